-- A cost calculation about to be recalculated, locked for the caller; refused when it is missing or approved.
CREATE OR REPLACE FUNCTION Fn_KalkCDoZmiany(p_Nr integer)
RETURNS tblKalkC
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_k tblKalkC;
BEGIN
    SELECT c.* INTO v_k FROM tblKalkC c WHERE c.Nr = p_Nr FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = format('Nie ma kalkulacji nr %s.', p_Nr);
    END IF;
    IF v_k.Zatw THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = format('Kalkulacja nr %s jest zatwierdzona.', p_Nr);
    END IF;
    RETURN v_k;
END;
$$;
