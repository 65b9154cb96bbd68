-- The exchange rate (tslKursyWalut.ID) the user chose in the rate window for a document: the session's
-- 'KursDlaDokSprz' holds "<rate ID>;<document UID>". Null when no rate was chosen for that document (the user left
-- the document's own rate, or chose one for another document).
CREATE OR REPLACE FUNCTION Fn_KursDlaDokSprz(p_Klucz text)
RETURNS integer
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_wartosc text;
BEGIN
    IF to_regclass('pg_temp.sessionsysvars') IS NULL OR coalesce(p_Klucz, '') = '' THEN
        RETURN NULL;
    END IF;
    SELECT v.Value INTO v_wartosc FROM pg_temp.SessionSysVars v WHERE v.Name = 'KursDlaDokSprz';
    IF split_part(coalesce(v_wartosc, ''), ';', 1) !~ '^[0-9]{1,9}$'
       OR upper(trim(split_part(v_wartosc, ';', 2))) <> upper(trim(p_Klucz)) THEN
        RETURN NULL;
    END IF;
    RETURN split_part(v_wartosc, ';', 1)::integer;
END;
$$;
