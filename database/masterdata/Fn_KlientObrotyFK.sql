-- How many postings the accounting side holds for a client in an accounting period; 0 while this database has no
-- accounting tables. Asked before a client's tax number is changed.
CREATE OR REPLACE FUNCTION Fn_KlientObrotyFK(p_IDOdbiorcy integer, p_RokObr varchar)
RETURNS bigint
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_il bigint;
BEGIN
    IF to_regclass('public.fktdowodyksszcz') IS NULL OR to_regclass('public.fktplankont') IS NULL THEN
        RETURN 0;
    END IF;
    EXECUTE 'SELECT count(*) FROM public.fktDowodyKsSzcz ds JOIN public.fktPlanKont k ON ds.UID_fktPlanKont = k.UID '
            'WHERE k.RokObr = $1 AND ds.IDKontrahenta = $2'
        INTO v_il USING p_RokObr, p_IDOdbiorcy;
    RETURN v_il;
END;
$$;
