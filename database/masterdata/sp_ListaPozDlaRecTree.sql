-- The refusal of a recipe explosion that meets a loop: the recipe of p_Indeks holds p_Skladnik, which leads back to an
-- item already on the way down. Never returns.
CREATE OR REPLACE FUNCTION sp_PetlaRecepturyOdmowa(p_WK integer, p_Indeks text, p_WKSkladnika integer,
                                                   p_Skladnik text)
RETURNS boolean
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'KV441',
        MESSAGE = format('Receptura indeksu %s (WK %s) zawiera samą siebie przez składnik %s (WK %s): popraw '
                         'receptury, zanim zostaną rozwinięte.', p_Indeks, p_WK, p_Skladnik, p_WKSkladnika);
END;
$$;

-- A recipe exploded level by level down to its materials, for p_Ilosc of its product: every component line of
-- level 1 is the recipe's own, a component that has a recipe of its own (Fn_RecepturaGlowna) is exploded again
-- one level deeper for the quantity it is needed in. Each level needs what the recipe line needs for its parent's
-- quantity (Fn_PotrzebaReceptury: base quantity, yield, and the product's weight per unit for a recipe given per
-- kilogram, refused naming the product when that weight is missing), in exact decimals. A quantity that is no number
-- or below 0 (which would need less than nothing of every material) is refused. A loop saved before the recipes were guarded against it (an item repeating on its own path) is refused
-- naming the recipe and the component that close it, rather than cut where it repeats and shown as if whole.
DROP FUNCTION IF EXISTS sp_ListaPozDlaRecTree(integer, text, numeric, integer, text);
CREATE OR REPLACE FUNCTION sp_ListaPozDlaRecTree(p_WK integer, p_Indeks text, p_Ilosc numeric, p_NrMag integer,
                                                 p_UID text)
RETURNS TABLE (Poziom integer, Wk smallint, Indeks citext, WKMat smallint, IndeksMat citext, IloscJM numeric,
               IloscKG numeric, NaIlosc numeric, CenaZakupu numeric, IDDostawcy integer, Stan numeric,
               Zam numeric, Rec varchar, TypJM smallint, Kolejnosc text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
-- The recursion's row estimate is far above what a recipe holds; on a large catalogue it priced the statement high
-- enough to be compiled first, which took a second for a walk of milliseconds.
SET jit = off
AS $$
    SELECT Fn_SprawdzZakres(p_Ilosc, 'Ilość', 0, 1e12, 'nieprawidłowa liczba',
                            'liczba nie mniejsza od zera, mniejsza od 1 000 000 000 000');
    WITH RECURSIVE drzewo AS (
        SELECT 1 AS Poziom, r.WK, r.Indeks, s.WK AS WKMat, s.Indeks AS IndeksMat,
               -- The weight is looked up only for a recipe per kilogram: a large tree of per-unit recipes pays nothing.
               Fn_PotrzebaReceptury(q.ilosc,
                                    CASE WHEN r.TypJM <> 0 THEN Fn_WagaJednostki(r.WK, r.Indeks, q.ilosc) END,
                                    r.TypJM, r.NaIlosc, s.Ilosc, s.Wydajnosc, r.WK, r.Indeks) AS Ilosc,
               coalesce(r.NaIlosc, 1) AS NaIlosc, coalesce(r.TypJM, 0) AS TypJM,
               ARRAY[r.WK || '/' || upper(r.Indeks::text), s.WK || '/' || upper(s.Indeks::text)] AS Droga,
               (s.WK, upper(s.Indeks::text)) = (r.WK, upper(r.Indeks::text)) AS Petla,
               chr(1) || upper(s.Indeks::text) || '/' || s.UID::text AS Kolejnosc
          FROM (SELECT coalesce(p_Ilosc, 1) AS ilosc) q
          CROSS JOIN tblReceptury r
          JOIN tblRecepturySzcz s ON s.UID_MainTab = r.UID AND s.Typ = 0
         WHERE r.UID = p_UID::citext
        UNION ALL
        SELECT d.Poziom + 1, r.WK, r.Indeks, s.WK, s.Indeks,
               Fn_PotrzebaReceptury(d.Ilosc,
                                    CASE WHEN r.TypJM <> 0 THEN Fn_WagaJednostki(r.WK, r.Indeks, d.Ilosc) END,
                                    r.TypJM, r.NaIlosc, s.Ilosc, s.Wydajnosc, r.WK, r.Indeks),
               coalesce(r.NaIlosc, 1), coalesce(r.TypJM, 0),
               d.Droga || (s.WK || '/' || upper(s.Indeks::text)),
               (s.WK || '/' || upper(s.Indeks::text)) = ANY (d.Droga),
               d.Kolejnosc || chr(1) || upper(s.Indeks::text) || '/' || s.UID::text
          FROM drzewo d
          JOIN tblReceptury r ON r.UID = Fn_RecepturaGlowna(d.WKMat, d.IndeksMat)
          JOIN tblRecepturySzcz s ON s.UID_MainTab = r.UID AND s.Typ = 0
         WHERE NOT d.Petla
    )
    SELECT d.Poziom, d.WK, d.Indeks, d.WKMat, d.IndeksMat, trim_scale(round(d.Ilosc, 6)),
           trim_scale(round(CASE WHEN upper(ko.JM) = 'KG' THEN d.Ilosc
                                 WHEN coalesce(ko.JM_ilosc, 0) <> 0 AND upper(coalesce(ko.JM_sprzedazy, '')) = 'KG'
                                 THEN d.Ilosc * coalesce(ko.JM_sp_przelicznik, 0) / ko.JM_ilosc
                                 ELSE 0 END, 6)),
           d.NaIlosc,
           Fn_OstatniaCenaZakupu(p_NrMag, d.WKMat, d.IndeksMat, 1, localtimestamp),
           (SELECT h.IDOdbiorcy FROM tblKartStanB b JOIN tblDokTransSzcz l ON l.UID = b.UID_MainTab
                                JOIN tblDokTrans h ON h.UID = l.UID_MainTab
             WHERE b.Nr_Mag = p_NrMag AND b.WK = d.WKMat AND b.Indeks = d.IndeksMat
             ORDER BY b.Data_wystawienia DESC, b.Aktualizacja DESC, b.ID DESC LIMIT 1),
           Fn_IndeksIlosc(p_NrMag, d.WKMat, d.IndeksMat),
           0::numeric,
           CASE WHEN Fn_RecepturaGlowna(d.WKMat, d.IndeksMat) IS NULL THEN '' ELSE 'R' END::varchar,
           d.TypJM::smallint, d.Kolejnosc
      FROM drzewo d
      -- Each material's card is probed by its key: joined as a whole, a catalogue of a million items was read
      -- through for a recipe of two thousand lines.
      LEFT JOIN LATERAL (SELECT k.JM, k.JM_ilosc, k.JM_sprzedazy, k.JM_sp_przelicznik FROM tblKartOp k
                          WHERE k.WK = d.WKMat AND k.Indeks = d.IndeksMat LIMIT 1) ko ON true
     WHERE NOT d.Petla OR sp_PetlaRecepturyOdmowa(d.WK, d.Indeks, d.WKMat, d.IndeksMat)
     ORDER BY d.Kolejnosc COLLATE "C";
$$;
