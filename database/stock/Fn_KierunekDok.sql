-- Direction of a document code: 'P' when its Rodzaj equals the receipt setting RD/P, 'R' when it equals the issue
-- setting RD/R, NULL otherwise (1 and 2 when the settings rows are missing). Read from the settings table on every
-- call: nothing a session sets may change what a document means. PL/pgSQL keeps its plan between calls (every line
-- written asks).
CREATE OR REPLACE FUNCTION Fn_KierunekDok(p_Rodzaj integer)
RETURNS char(1)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
-- Two probes of the settings' key: scanning the few dozen rows compares every name without regard to case.
SET enable_seqscan = off
AS $$
BEGIN
    RETURN CASE p_Rodzaj
               WHEN coalesce((SELECT v.VAR_ValueI FROM toolSysVars v WHERE v.VAR_Group = 'RD' AND v.VAR_Name = 'P'), 1)
                   THEN 'P'
               WHEN coalesce((SELECT v.VAR_ValueI FROM toolSysVars v WHERE v.VAR_Group = 'RD' AND v.VAR_Name = 'R'), 2)
                   THEN 'R'
           END::char(1);
END;
$$;
