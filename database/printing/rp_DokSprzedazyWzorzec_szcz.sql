-- The lines of a sales document (the lines of its stock documents) for the user's print templates: by gross
-- price when p_Paragon, else by net price; values rounded to the grosz per line.
CREATE OR REPLACE FUNCTION rp_DokSprzedazyWzorzec_szcz(p_UID text, p_Paragon boolean, p_Opakowania boolean)
RETURNS TABLE (Lp bigint, WK smallint, Indeks text, Nazwa text, KWiU text, JM text, Ilosc numeric,
               WskaznikZmiany smallint, Cena numeric, VAT text, WartoscNetto numeric, WartoscBrutto numeric,
               Opis text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT row_number() OVER (ORDER BY s.WK, s.Indeks, s.UID), s.WK, s.Indeks::text, k.Nazwa::text, k.KWiU::text,
           k.JM::text, abs(s.IloscBrutto), s.WskaznikZmiany,
           CASE WHEN coalesce(p_Paragon, false) THEN s.CenaBrutto ELSE s.Cena END, s.VAT::text,
           round(abs(s.IloscBrutto) * s.Cena, 2) * s.WskaznikZmiany,
           round(abs(s.IloscBrutto) * s.CenaBrutto, 2) * s.WskaznikZmiany, s.Opis::text
    FROM tblDokTrans d
    JOIN tblDokTransSzcz s ON s.UID_MainTab = d.UID
    JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
    WHERE d.UID_DokSprzedazy = p_UID
    ORDER BY s.WK, s.Indeks, s.UID;
$$;
