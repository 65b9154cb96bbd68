-- What a customer order needs for a warehouse: each ordered product that has a recipe exploded through the recipes
-- (sp_ListaPozDlaRecTree) for its ordered quantity, and each product without one as the goods themselves (level 0),
-- with name, unit, stock, last purchase price and its supplier. Rec is the material's own recipe when it is made,
-- Null when it is bought. The columns are those of the materials list's scratch table, in its order.
CREATE OR REPLACE FUNCTION sp_ListaPozDoZamZRec(p_ZamUID text, p_NrMag integer)
RETURNS TABLE (Zam boolean, Poziom varchar(255), WK smallint, Indeks varchar(18), WKmat smallint,
               IndeksMat varchar(18), IloscJM numeric(15, 3), IloscKG numeric(15, 3), NaIlosc numeric(15, 3),
               TypJM smallint, Rec varchar(40), Nazwa varchar(50), JM varchar(4), CenaZakupu numeric(19, 4),
               IDDostawcy integer, Stan numeric(15, 3))
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH linie AS (
        SELECT s.WK, s.Indeks, s.IloscZamawiana, Fn_RecepturaGlowna(s.WK, s.Indeks) AS rec,
               row_number() OVER (ORDER BY s.PozZam, s.Aktualizacja, s.UID) AS lp
          FROM tblZamowieniaSzcz s
         WHERE s.MainUID = p_ZamUID::citext AND s.Indeks IS NOT NULL
    ),
    wiersze AS (
        SELECT l.lp, t.Kolejnosc, t.Poziom::text AS Poziom, l.WK, l.Indeks, t.WKMat, t.IndeksMat, t.IloscJM, t.IloscKG,
               t.NaIlosc, t.TypJM, t.CenaZakupu, t.IDDostawcy, t.Stan
          FROM linie l
          CROSS JOIN LATERAL sp_ListaPozDlaRecTree(l.WK, l.Indeks, l.IloscZamawiana, p_NrMag, l.rec) t
         WHERE l.rec IS NOT NULL
        UNION ALL
        SELECT l.lp, '', '0', l.WK, l.Indeks, l.WK, l.Indeks, l.IloscZamawiana, NULL, NULL, NULL,
               Fn_OstatniaCenaZakupu(p_NrMag, l.WK, l.Indeks, 1, localtimestamp),
               (SELECT h.IDOdbiorcy FROM tblKartStanB b JOIN tblDokTransSzcz x ON x.UID = b.UID_MainTab
                                    JOIN tblDokTrans h ON h.UID = x.UID_MainTab
                 WHERE b.Nr_Mag = p_NrMag AND b.WK = l.WK AND b.Indeks = l.Indeks
                 ORDER BY b.Data_wystawienia DESC, b.Aktualizacja DESC, b.ID DESC LIMIT 1),
               Fn_IndeksIlosc(p_NrMag, l.WK, l.Indeks)
          FROM linie l
         WHERE l.rec IS NULL
    )
    SELECT true, w.Poziom::varchar(255), w.WK::smallint, w.Indeks::varchar(18), w.WKMat::smallint,
           w.IndeksMat::varchar(18), round(w.IloscJM, 3), round(w.IloscKG, 3), round(w.NaIlosc, 3),
           w.TypJM::smallint, Fn_RecepturaGlowna(w.WKMat, w.IndeksMat::citext)::varchar(40),
           left(k.Nazwa, 50)::varchar(50), k.JM::varchar(4), w.CenaZakupu, w.IDDostawcy, round(w.Stan, 3)
      FROM wiersze w
      LEFT JOIN tblKartOp k ON k.WK = w.WKMat AND k.Indeks = w.IndeksMat::citext
     ORDER BY w.lp, w.Kolejnosc COLLATE "C";
$$;
