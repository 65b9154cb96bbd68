-- One counted sheet: its lines with the price from the settlement (p_Co 0; the book price while none is computed)
-- or as entered (1), only the lines with a quantity found when p_Co1 is 1.
CREATE OR REPLACE FUNCTION rp_Inw_arkR(p_ID integer, p_NrArkusza text, p_Co integer, p_Co1 integer)
RETURNS TABLE (Lp integer, Indeks citext, Nr_Katalog varchar, Nazwa varchar, Jm varchar, Cena numeric,
               Ilosc numeric, Wartosc numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT x.Lp, x.Indeks, x.Nr_Katalog, x.Nazwa, x.JM, x.Cena, x.Ilosc, round(x.Ilosc * coalesce(x.Cena, 0), 2)
      FROM (SELECT s.Lp, s.Indeks, k.Nr_Katalog, k.Nazwa, k.JM, s.Ilosc_fakt AS Ilosc,
                   CASE WHEN p_Co = 1 THEN s.Cena
                        ELSE coalesce((SELECT r.Cena_ewid FROM tblInwRozliczenie r
                                        WHERE r.ID = s.ID AND r.WK = s.WK AND r.Indeks = s.Indeks
                                        ORDER BY (r.NrPartii = coalesce(trim(s.NrPartii), '')) DESC LIMIT 1),
                                      s.Cena, Fn_CenaEwidencyjna(h.NrMag, s.WK, s.Indeks, h.DataInw + time '23:59:59'))
                   END AS Cena
              FROM tblInwSpis s
              JOIN tblInwWykaz h ON h.ID = s.ID
              JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
             WHERE s.ID = p_ID AND s.NrArkusza = trim(coalesce(p_NrArkusza, ''))
               AND (p_Co1 <> 1 OR s.Ilosc_fakt <> 0)) x
     ORDER BY x.Lp;
$$;
