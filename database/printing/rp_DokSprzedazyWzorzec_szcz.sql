-- The lines of a sales document (the lines of its stock documents) for the user's print templates, valued as the
-- invoice prints them: Cena is the price after the line's discount rounded to the grosz (gross when p_Paragon, else
-- net), so that quantity x Cena gives the line's value; CenaN is the price before the discount and UpustProcent the
-- discount. By net price the net value is the quantity's value at that price (Fn_Zest_WartoscLinii) and the gross
-- value adds its tax; by gross price the gross value is the quantity's value and the net value is taken out of it.
-- Values are signed by WskaznikZmiany, the quantity is not.
DROP FUNCTION IF EXISTS rp_DokSprzedazyWzorzec_szcz(text, boolean, boolean);
CREATE FUNCTION rp_DokSprzedazyWzorzec_szcz(p_UID text, p_Paragon boolean, p_Opakowania boolean)
RETURNS TABLE (Lp bigint, WK smallint, Indeks text, Nazwa text, KWiU text, JM text, Ilosc numeric,
               WskaznikZmiany smallint, Cena numeric, VAT text, WartoscNetto numeric, WartoscBrutto numeric,
               Opis text, CenaN numeric, UpustProcent numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT row_number() OVER (ORDER BY s.WK, s.Indeks, s.UID), s.WK, s.Indeks::text, k.Nazwa::text, k.KWiU::text,
           k.JM::text, abs(s.IloscBrutto), s.WskaznikZmiany, Fn_CenaPoRabacie(c.cena, s.UpustProcent), s.VAT::text,
           s.WskaznikZmiany * CASE WHEN b.brutto THEN w.wartosc - w.podatek ELSE w.wartosc END,
           s.WskaznikZmiany * CASE WHEN b.brutto THEN w.wartosc ELSE w.wartosc + w.podatek END,
           s.Opis::text, c.cena, coalesce(s.UpustProcent, 0)
    FROM tblDokTrans d
    JOIN tblDokTransSzcz s ON s.UID_MainTab = d.UID
    JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
    CROSS JOIN (SELECT coalesce(p_Paragon, false) AS brutto) b
    CROSS JOIN LATERAL (SELECT CASE WHEN b.brutto THEN s.CenaBrutto ELSE s.Cena END AS cena) c
    CROSS JOIN LATERAL (SELECT Fn_Zest_WartoscLinii(abs(s.IloscBrutto), c.cena, s.UpustProcent, 1) AS wartosc) w0
    CROSS JOIN LATERAL (SELECT w0.wartosc, Fn_PodatekStawki(w0.wartosc, Fn_StawkaVAT(s.VAT), b.brutto) AS podatek) w
    WHERE d.UID_DokSprzedazy = p_UID
    ORDER BY s.WK, s.Indeks, s.UID;
$$;
