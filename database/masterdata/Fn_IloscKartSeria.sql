-- How many serial numbers a receipt line has of how many units: "recorded / quantity".
CREATE OR REPLACE FUNCTION Fn_IloscKartSeria(p_UID text)
RETURNS text
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (SELECT count(*) FROM tblKartSeria WHERE UID_DokTransSzcz = p_UID::citext) || ' / ' ||
           coalesce((SELECT trim_scale(IloscBrutto)::text FROM tblDokTransSzcz WHERE UID = p_UID::citext), '0');
$$;
