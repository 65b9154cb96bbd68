-- The name of a purchase tax group code, from the list the purchase register offers (imports included).
CREATE OR REPLACE FUNCTION Fn_Zest_NazwaGrupyPod(p_Grupa text)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    -- A currency that is not the home one lists every group.
    SELECT coalesce((SELECT g.Value FROM sp_PobierzGrupyPodatkowe('-') g WHERE g.Name = p_Grupa), '')::varchar;
$$;
