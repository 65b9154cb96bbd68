-- The lines of an RR invoice: the products bought at the price after the line's discount to the grosz, their value
-- without the flat-rate refund as the stock document states it (Fn_Zest_WartoscLinii, to the grosz per line) and the
-- refund rate in percent (the line's VAT rate).
CREATE OR REPLACE FUNCTION rp_FakturaRR_szcz(p_UID text)
RETURNS TABLE (WK smallint, Indeks text, Nazwa text, IloscBrutto numeric, Precyzja integer, JM text, Cena numeric,
               WartoscTowaruNetto numeric, VAT text, Opis text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT s.WK, s.Indeks::text, k.Nazwa::text, abs(s.IloscBrutto), coalesce(j.Precyzja, 0)::integer, k.JM::text,
           Fn_CenaPoRabacie(s.Cena, s.UpustProcent),
           Fn_Zest_WartoscLinii(abs(s.IloscBrutto), s.Cena, s.UpustProcent, 1), s.VAT::text, s.Opis::text
    FROM tblDokTransSzcz s
    JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
    LEFT JOIN tslJednostkaMiary j ON j.JM = k.JM
    WHERE s.UID_MainTab = p_UID
    ORDER BY s.WK, s.Indeks, s.UID;
$$;
