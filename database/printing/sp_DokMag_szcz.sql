-- The lines of a stock document for the user's print templates: in the document's currency or in the home one
-- (p_Waluta), at the document's prices or at register (purchase) prices (p_WgCenEw, always in the home currency).
CREATE OR REPLACE FUNCTION sp_DokMag_szcz(p_UID text, p_Waluta boolean, p_WgCenEw boolean)
RETURNS TABLE (Lp bigint, WK smallint, Indeks text, Nazwa text, JM text, Ilosc numeric, Cena numeric, VAT text,
               Wartosc numeric, WartoscBrutto numeric, Opis text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    WITH l AS (
        SELECT s.*, k.Nazwa AS KNazwa, k.JM AS KJM,
               CASE WHEN coalesce(p_WgCenEw, false) THEN coalesce(s.CenaZakupu, 0)
                    WHEN coalesce(p_Waluta, false) THEN s.Cena
                    ELSE round(s.Cena * coalesce(nullif(d.Kurs, 0), 1), 4) END AS C
        FROM tblDokTransSzcz s
        JOIN tblDokTrans d ON d.UID = s.UID_MainTab
        JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
        WHERE s.UID_MainTab = p_UID)
    SELECT row_number() OVER (ORDER BY l.WK, l.Indeks, l.UID), l.WK, l.Indeks::text, l.KNazwa::text, l.KJM::text,
           abs(l.IloscBrutto), l.C, l.VAT::text, round(abs(l.IloscBrutto) * l.C, 2),
           round(round(abs(l.IloscBrutto) * l.C, 2) * (1 + coalesce(v.Stawka, 0) / 100), 2), l.Opis::text
    FROM l LEFT JOIN LATERAL (SELECT CASE WHEN l.VAT ~ '^[0-9]+$' THEN l.VAT::numeric END AS Stawka) v ON true
    ORDER BY l.WK, l.Indeks, l.UID;
$$;
