-- The invoices that a correction over a period covers.
CREATE OR REPLACE FUNCTION rp_DokSprzedazy_KorOkr(p_UID text)
RETURNS TABLE (Prefix text, NrDokumentu integer, Suffix text, Typ text, DataWystawienia date, DataSprzedazy date)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT DISTINCT f.Prefix::text, f.NrDokumentu, f.Suffix::text, f.Typ::text, f.DataWystawienia::date,
           f.DataSprzedazy::date
    FROM tblDokTrans d
    JOIN tblDokSprzedazy_Korekty k ON k.UID_DokTrans = d.UID
    JOIN tblDokSprzedazy f ON f.UID = k.UID_DokSprzedazy_K
    WHERE d.UID_DokSprzedazy = p_UID
    ORDER BY 5, 2;
$$;
