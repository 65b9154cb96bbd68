-- What a production order needs of each raw material and what has been issued of it so far: the component lines of
-- each item's recipe for the item's quantity (Fn_PotrzebaReceptury: base quantity, yield, and for a recipe given per
-- kilogram of product the item's quantity in kilograms, refused naming the product when its weight per unit is
-- missing), summed per material, for one product (p_WK, p_Indeks) or, with both Null, for the whole order. Wydano is
-- what issue documents of any warehouse carry against the order number (on the line, else on the header), returns
-- netted out, whatever the product. The number is compared as the user reads it: without regard to letter case,
-- blanks or tabs at either end, and a tab inside as a blank. OdbWew is the internal recipient of the first recipe.
CREATE OR REPLACE FUNCTION Fn_MaterialyZlecenia(p_ZlecUID text, p_WK integer, p_Indeks text)
RETURNS TABLE (WK smallint, Indeks citext, Potrzeba numeric, Wydano numeric, OdbWew integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH z AS (
        SELECT n.UID, lower(btrim(translate(n.NrZlecenia::text, E'\t', ' '))) AS klucz
          FROM tslNryZlecen n WHERE n.UID = p_ZlecUID::citext
    ),
    potrzeba AS (
        SELECT s.WK, s.Indeks,
               sum(Fn_PotrzebaReceptury(coalesce(i.Ilosc, 0), Fn_WagaJednostki(i.WK, i.Indeks, coalesce(i.Ilosc, 0)),
                                        r.TypJM, r.NaIlosc, s.Ilosc, s.Wydajnosc, i.WK, i.Indeks)) AS ilosc,
               min(r.IDOdbWew) AS odbwew
          FROM z
          JOIN tslNryZlecenSzcz i ON i.UID_MainTab = z.UID
          JOIN tblReceptury r ON r.UID = i.UID_Receptura
          JOIN tblRecepturySzcz s ON s.UID_MainTab = r.UID AND s.Typ = 0
         WHERE p_WK IS NULL OR (i.WK = p_WK AND i.Indeks = p_Indeks::citext)
         GROUP BY s.WK, s.Indeks
    ),
    -- Lines with the number of their own, and lines without one under a header that has it; each by its index.
    linie AS (
        SELECT l.UID_MainTab, l.WK, l.Indeks, l.WskaznikZmiany * l.IloscBrutto AS ilosc
          FROM z JOIN tblDokTransSzcz l ON lower(btrim(translate(l.NrZlecenia, E'\t', ' '))) = z.klucz
         WHERE l.NrZlecenia <> ''
        UNION ALL
        SELECT l.UID_MainTab, l.WK, l.Indeks, l.WskaznikZmiany * l.IloscBrutto
          FROM z
          JOIN tblDokTrans h ON lower(btrim(translate(h.NrZlecenia, E'\t', ' '))) = z.klucz AND h.NrZlecenia <> ''
          JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID AND coalesce(l.NrZlecenia, '') = ''
    ),
    wydano AS (
        SELECT l.WK, l.Indeks, sum(l.ilosc) AS ilosc
          FROM linie l
          JOIN tblDokTrans h ON h.UID = l.UID_MainTab
          JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok AND Fn_KierunekDok(k.Rodzaj) = 'R'
         GROUP BY l.WK, l.Indeks
    )
    SELECT p.WK::smallint, p.Indeks::citext, p.ilosc, coalesce(w.ilosc, 0), (SELECT min(x.odbwew) FROM potrzeba x)
      FROM potrzeba p
      LEFT JOIN wydano w ON w.WK = p.WK AND w.Indeks = p.Indeks;
$$;
