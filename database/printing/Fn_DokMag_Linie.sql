-- The lines of a stock document as its print templates value them, with each line's sign in the document's totals:
-- in the document's currency or in the home one (p_Waluta), at the document's prices or at register (purchase)
-- prices (p_WgCenEw, always in the home currency). The document's prices are after the line's discount to the grosz
-- and a line's value is reckoned as the document states it (Fn_Zest_WartoscLinii: in the home currency the value in
-- the document's currency times the rate); its tax is Fn_PodatekStawki's, taken out of the gross value for a stock
-- document bound to a gross-priced sales document (a receipt). The lines print their quantities and values without
-- a sign; Znak is -1 for a correction's "było" line, so that a table summing them states the correction's
-- difference, as the document's own totals do.
CREATE OR REPLACE FUNCTION Fn_DokMag_Linie(p_UID text, p_Waluta boolean, p_WgCenEw boolean)
RETURNS TABLE (UID citext, WK smallint, Indeks citext, KNazwa text, KJM text, Ilosc numeric, C numeric, VAT text,
               W numeric, zBrutto boolean, Znak integer, Opis text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT s.UID, s.WK, s.Indeks, k.Nazwa::text, k.JM::text, abs(s.IloscBrutto),
           CASE WHEN coalesce(p_WgCenEw, false) THEN coalesce(s.CenaZakupu, 0)
                WHEN coalesce(p_Waluta, false) THEN Fn_CenaPoRabacie(s.Cena, s.UpustProcent)
                ELSE round(Fn_CenaPoRabacie(s.Cena, s.UpustProcent) * coalesce(nullif(d.Kurs, 0), 1), 4) END,
           s.VAT::text,
           CASE WHEN coalesce(p_WgCenEw, false) THEN round(abs(s.IloscBrutto) * coalesce(s.CenaZakupu, 0), 2)
                ELSE Fn_Zest_WartoscLinii(abs(s.IloscBrutto), CASE WHEN b.zBrutto THEN s.CenaBrutto ELSE s.Cena END,
                                          s.UpustProcent, CASE WHEN coalesce(p_Waluta, false) THEN 1
                                                               ELSE coalesce(nullif(d.Kurs, 0), 1) END) END,
           b.zBrutto,
           CASE WHEN coalesce(s.WskaznikZmiany, 1) < 0 THEN -1 ELSE 1 END,
           s.Opis::text
    FROM tblDokTransSzcz s
    JOIN tblDokTrans d ON d.UID = s.UID_MainTab
    JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
    LEFT JOIN tblDokSprzedazy ds ON ds.UID = d.UID_DokSprzedazy
    CROSS JOIN LATERAL (SELECT NOT coalesce(p_WgCenEw, false) AND coalesce(Fn_TypDokSprzBrutto(ds.Typ), false)
                                   AS zBrutto) b
    WHERE s.UID_MainTab = p_UID;
$$;
