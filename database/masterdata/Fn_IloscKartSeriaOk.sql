-- Whether a receipt line has exactly one serial number per unit received.
CREATE OR REPLACE FUNCTION Fn_IloscKartSeriaOk(p_UID text)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (SELECT count(*) FROM tblKartSeria WHERE UID_DokTransSzcz = p_UID::citext) =
           coalesce((SELECT IloscBrutto FROM tblDokTransSzcz WHERE UID = p_UID::citext), 0);
$$;
