-- The lines of a stock document for the user's print templates: in the document's currency or in the home one
-- (p_Waluta), at the document's prices or at register (purchase) prices (p_WgCenEw, always in the home currency).
-- The document's prices are after the line's discount to the grosz and a line's value is reckoned as the document
-- states it (Fn_Zest_WartoscLinii: in the home currency the value in the document's currency times the rate); its
-- gross value adds the line's tax (Fn_PodatekStawki), or, for a stock document bound to a gross-priced sales document
-- (a receipt), is the value at the gross price, whose tax the net value leaves out.
CREATE OR REPLACE FUNCTION sp_DokMag_szcz(p_UID text, p_Waluta boolean, p_WgCenEw boolean)
RETURNS TABLE (Lp bigint, WK smallint, Indeks text, Nazwa text, JM text, Ilosc numeric, Cena numeric, VAT text,
               Wartosc numeric, WartoscBrutto numeric, Opis text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    WITH l AS (
        SELECT s.*, k.Nazwa AS KNazwa, k.JM AS KJM, b.zBrutto,
               CASE WHEN coalesce(p_WgCenEw, false) THEN coalesce(s.CenaZakupu, 0)
                    WHEN coalesce(p_Waluta, false) THEN Fn_CenaPoRabacie(s.Cena, s.UpustProcent)
                    ELSE round(Fn_CenaPoRabacie(s.Cena, s.UpustProcent) * coalesce(nullif(d.Kurs, 0), 1), 4) END AS C,
               CASE WHEN coalesce(p_WgCenEw, false) THEN round(abs(s.IloscBrutto) * coalesce(s.CenaZakupu, 0), 2)
                    ELSE Fn_Zest_WartoscLinii(abs(s.IloscBrutto), CASE WHEN b.zBrutto THEN s.CenaBrutto ELSE s.Cena END,
                                              s.UpustProcent, CASE WHEN coalesce(p_Waluta, false) THEN 1
                                                                   ELSE coalesce(nullif(d.Kurs, 0), 1) END) END AS W
        FROM tblDokTransSzcz s
        JOIN tblDokTrans d ON d.UID = s.UID_MainTab
        JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
        LEFT JOIN tblDokSprzedazy ds ON ds.UID = d.UID_DokSprzedazy
        CROSS JOIN LATERAL (SELECT NOT coalesce(p_WgCenEw, false) AND coalesce(Fn_TypDokSprzBrutto(ds.Typ), false)
                                       AS zBrutto) b
        WHERE s.UID_MainTab = p_UID),
    v AS (SELECT l.*, Fn_PodatekStawki(l.W, Fn_StawkaVAT(l.VAT), l.zBrutto) AS P FROM l)
    SELECT row_number() OVER (ORDER BY v.WK, v.Indeks, v.UID), v.WK, v.Indeks::text, v.KNazwa::text, v.KJM::text,
           abs(v.IloscBrutto), v.C, v.VAT::text, CASE WHEN v.zBrutto THEN v.W - v.P ELSE v.W END,
           CASE WHEN v.zBrutto THEN v.W ELSE v.W + v.P END, v.Opis::text
    FROM v
    ORDER BY v.WK, v.Indeks, v.UID;
$$;
