-- Direction of a document code: 'P' when its Rodzaj equals the receipt setting RD/P, 'R' when it equals the issue
-- setting RD/R, NULL otherwise. The two settings are read once per transaction (1 and 2 when the settings table
-- or its rows are missing).
CREATE OR REPLACE FUNCTION Fn_KierunekDok(p_Rodzaj integer)
RETURNS char(1)
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_cache text := current_setting('kalvero.kierunki_dok', true);
    v_p integer;
    v_r integer;
BEGIN
    IF v_cache IS NULL OR v_cache = '' THEN
        IF to_regclass('toolsysvars') IS NOT NULL THEN
            EXECUTE 'SELECT max(VAR_ValueI) FILTER (WHERE upper(VAR_Name) = ''P''), '
                    '       max(VAR_ValueI) FILTER (WHERE upper(VAR_Name) = ''R'') '
                    'FROM toolSysVars WHERE upper(VAR_Group) = ''RD'''
                INTO v_p, v_r;
        END IF;
        v_p := coalesce(v_p, 1);
        v_r := coalesce(v_r, 2);
        PERFORM set_config('kalvero.kierunki_dok', v_p || ',' || v_r, true);
    ELSE
        v_p := split_part(v_cache, ',', 1)::integer;
        v_r := split_part(v_cache, ',', 2)::integer;
    END IF;
    RETURN CASE p_Rodzaj WHEN v_p THEN 'P' WHEN v_r THEN 'R' END;
END;
$$;
