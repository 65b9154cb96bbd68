-- The VAT summary of a customer order: per VAT symbol (exempt "zw" apart from 0 %, as on the invoice) the net sum of
-- its lines valued as the invoice issued from the order will value them (Fn_Zest_WartoscLinii), the rate's VAT
-- reckoned once from that sum (Fn_PodatekStawki) and the gross, as the order's totals count them.
CREATE OR REPLACE FUNCTION rp_Zamowienia_VAT(p_UID varchar)
RETURNS TABLE (VAT text, Netto numeric, WartoscVAT numeric, Brutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT l.symbol, sum(l.netto), Fn_PodatekStawki(sum(l.netto), l.stawka, false),
           sum(l.netto) + Fn_PodatekStawki(sum(l.netto), l.stawka, false)
      FROM (SELECT coalesce(trim(t.VAT::text), '') AS symbol, coalesce(Fn_StawkaVAT(t.VAT), 0) AS stawka,
                   Fn_Zest_WartoscLinii(s.IloscZamawiana, s.CenaZbytuNetto, s.UpustProcent, 1) AS netto
              FROM tblZamowieniaSzcz s LEFT JOIN tblKartOp t ON t.WK = s.WK AND t.Indeks = s.Indeks
             WHERE s.MainUID = p_UID::citext) l
     GROUP BY l.symbol, l.stawka
     ORDER BY l.stawka, l.symbol;
$$;
