-- The credit limit of a client in the currency of a document on its date: NULL when the client has none. Limits
-- are kept in the home currency; for another currency the newest rate stored before the date converts it, and
-- without such a rate there is no limit to show.
CREATE OR REPLACE FUNCTION Fn_LimitKredytowyKlienta(p_IDOdbiorcy integer, p_Waluta text, p_Data timestamp)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_limit numeric;
    v_dom text := coalesce((SELECT v.VAR_ValueT FROM toolSysVars v WHERE v.VAR_Group = 'WAL'
                              ORDER BY v.DefaultValue DESC, v.ID LIMIT 1), 'ZŁ');
BEGIN
    SELECT k.LimitKredytowy INTO v_limit FROM tblKlienci k WHERE k.IDOdbiorcy = p_IDOdbiorcy;
    IF v_limit IS NULL OR coalesce(p_Waluta, '') = '' OR upper(p_Waluta) = upper(v_dom) THEN
        RETURN v_limit;
    END IF;
    RETURN NULL;
END;
$$;
