-- The name the firm gives a kind of sales document (setting group "DokSp"), as every list of kinds shows it; the
-- code itself when none.
CREATE OR REPLACE FUNCTION Fn_NazwaTypuDokSprz(p_Typ text)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce((SELECT nullif(trim(v.VAR_ValueT), '') FROM toolSysVars v
                      WHERE v.VAR_Group = 'DokSp' AND v.VAR_Name = p_Typ LIMIT 1), p_Typ)::varchar;
$$;
