-- The VAT summary of a customer order: per VAT symbol (exempt "zw" apart from 0 %, as on the invoice) the net sum of
-- its lines after discounts, the VAT worked out on that sum and the gross, as the order's totals count them.
CREATE OR REPLACE FUNCTION rp_Zamowienia_VAT(p_UID varchar)
RETURNS TABLE (VAT text, Netto numeric, WartoscVAT numeric, Brutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT l.symbol, sum(l.netto), round(sum(l.netto) * l.stawka / 100, 2),
           sum(l.netto) + round(sum(l.netto) * l.stawka / 100, 2)
      FROM (SELECT coalesce(trim(t.VAT::text), '') AS symbol, coalesce(Fn_StawkaVAT(t.VAT), 0) AS stawka,
                   round(s.IloscZamawiana * s.CenaZbytuNetto * (1 - coalesce(s.UpustProcent, 0) / 100), 2) AS netto
              FROM tblZamowieniaSzcz s LEFT JOIN tblKartOp t ON t.WK = s.WK AND t.Indeks = s.Indeks
             WHERE s.MainUID = p_UID::citext) l
     GROUP BY l.symbol, l.stawka
     ORDER BY l.stawka, l.symbol;
$$;
