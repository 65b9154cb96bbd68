-- The raw materials the recipes of a production order's items need (component lines of each item's recipe, for
-- the item's quantity: line quantity / the recipe's base quantity / yield), summed per material, for one product
-- (p_WK, p_Indeks) or, with both Null, for the whole order. Rozchod proposes what to issue: for the whole order what
-- is still missing after the issues already booked against the order number, never more than the order's warehouse
-- holds; for one product its whole need within the stock. Every row carries the order's client, number and the
-- internal recipient of the first recipe.
CREATE OR REPLACE FUNCTION sp_ListaPozycjiDlaReceptury(p_ZlecUID text, p_WK integer, p_Indeks text)
RETURNS TABLE (Nazwa varchar, Indeks varchar, Ilosc numeric(15, 3), Rozchod numeric(15, 3), WK smallint,
               IDODbiorcy integer, NrZlecenia varchar, IDODbWew integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH z AS (
        SELECT n.UID, n.NrZlecenia, n.IDOdbiorcy, n.NrMag FROM tslNryZlecen n WHERE n.UID = p_ZlecUID::citext
    ),
    potrzeba AS (
        SELECT s.WK, s.Indeks,
               sum(coalesce(i.Ilosc, 0) * s.Ilosc / coalesce(nullif(r.NaIlosc, 0), 1) * 100
                   / coalesce(nullif(s.Wydajnosc, 0), 100)) AS ilosc,
               min(r.IDOdbWew) AS odbwew
          FROM z
          JOIN tslNryZlecenSzcz i ON i.UID_MainTab = z.UID
          JOIN tblReceptury r ON r.UID = i.UID_Receptura
          JOIN tblRecepturySzcz s ON s.UID_MainTab = r.UID AND s.Typ = 0
         WHERE p_WK IS NULL OR (i.WK = p_WK AND i.Indeks = p_Indeks::citext)
         GROUP BY s.WK, s.Indeks
    ),
    wydano AS (
        SELECT l.WK, l.Indeks, sum(l.WskaznikZmiany * l.IloscBrutto) AS ilosc
          FROM z
          JOIN tblDokTrans h ON h.Nr_Mag = z.NrMag
          JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
                                AND coalesce(nullif(l.NrZlecenia, ''), h.NrZlecenia) = z.NrZlecenia::text
          JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok AND Fn_KierunekDok(k.Rodzaj) = 'R'
         WHERE p_WK IS NULL
         GROUP BY l.WK, l.Indeks
    )
    SELECT ko.Nazwa::varchar, p.Indeks::varchar, round(p.ilosc, 3),
           round(greatest(least(p.ilosc - coalesce(w.ilosc, 0), coalesce(Fn_IndeksIlosc(z.NrMag, p.WK, p.Indeks), 0)),
                          0), 3),
           p.WK::smallint, z.IDOdbiorcy, z.NrZlecenia::varchar,
           (SELECT min(x.odbwew) FROM potrzeba x)::integer
      FROM potrzeba p
      CROSS JOIN z
      LEFT JOIN wydano w ON w.WK = p.WK AND w.Indeks = p.Indeks
      LEFT JOIN tblKartOp ko ON ko.WK = p.WK AND ko.Indeks = p.Indeks
     ORDER BY p.WK, p.Indeks;
$$;
