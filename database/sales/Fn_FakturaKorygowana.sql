-- "K" when a correcting stock document names the sales document (by UID, or among the documents a period correction
-- covers), else empty.
CREATE OR REPLACE FUNCTION Fn_FakturaKorygowana(p_UID text)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.DokSprz_UID = p_UID::citext)
                  OR EXISTS (SELECT 1 FROM tblDokSprzedazy_Korekty k WHERE k.UID_DokSprzedazy_K = p_UID::citext)
                THEN 'K' ELSE '' END::varchar;
$$;
