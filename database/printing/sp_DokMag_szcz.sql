-- The lines of a stock document for the user's print templates (Fn_DokMag_Linie): in the document's currency or in
-- the home one (p_Waluta), at the document's prices or at register (purchase) prices (p_WgCenEw); a line's gross
-- value adds the line's tax, or, for a stock document bound to a gross-priced sales document (a receipt), is the
-- value at the gross price, whose tax the net value leaves out.
CREATE OR REPLACE FUNCTION sp_DokMag_szcz(p_UID text, p_Waluta boolean, p_WgCenEw boolean)
RETURNS TABLE (Lp bigint, WK smallint, Indeks text, Nazwa text, JM text, Ilosc numeric, Cena numeric, VAT text,
               Wartosc numeric, WartoscBrutto numeric, Opis text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    WITH v AS (SELECT l.*, Fn_PodatekStawki(l.W, Fn_StawkaVAT(l.VAT), l.zBrutto) AS P
                 FROM Fn_DokMag_Linie(p_UID, p_Waluta, p_WgCenEw) l)
    SELECT row_number() OVER (ORDER BY v.WK, v.Indeks, v.UID), v.WK, v.Indeks::text, v.KNazwa, v.KJM,
           v.Ilosc, v.C, v.VAT, CASE WHEN v.zBrutto THEN v.W - v.P ELSE v.W END,
           CASE WHEN v.zBrutto THEN v.W ELSE v.W + v.P END, v.Opis
    FROM v
    ORDER BY v.WK, v.Indeks, v.UID;
$$;
