-- The home currency's symbol (the default row of the settings group WAL); "ZŁ" when the row is missing.
CREATE OR REPLACE FUNCTION Fn_WalutaKrajowa()
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce((SELECT v.VAR_ValueT FROM toolSysVars v WHERE v.VAR_Group = 'WAL'
                     ORDER BY v.DefaultValue DESC LIMIT 1), 'ZŁ')::varchar;
$$;
