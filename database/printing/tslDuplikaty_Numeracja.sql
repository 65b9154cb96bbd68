-- Numbers each new duplicate of an invoice after the ones before it. Concurrent duplicates of one invoice queue on a
-- lock of the engine's own for that invoice (sp_ZajmijZamki), so two never get the same number. Every login prints
-- duplicates, a read-only one too: a lock on the invoice's own row would let any of them hold up the invoice's saves.
CREATE OR REPLACE FUNCTION tslDuplikaty_Numeracja() RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tslDuplikaty');
    IF NOT sp_ZajmijZamki(ARRAY[(x'4B44'::bigint << 48)
                                | (hashtext(upper(NEW.FaUID::text))::bigint & x'FFFFFFFF'::bigint)], false) THEN
        PERFORM sp_ZamekZajety('numerację duplikatów tej faktury');
    END IF;
    SELECT COALESCE(MAX(d.NrDuplikatu), 0) + 1 INTO NEW.NrDuplikatu FROM public.tslDuplikaty d WHERE d.FaUID = NEW.FaUID;
    RETURN NEW;
END;
$$;

ALTER FUNCTION tslDuplikaty_Numeracja() OWNER TO kalvero_silnik;

DROP TRIGGER IF EXISTS tslDuplikaty_Numeracja ON tslDuplikaty;
CREATE TRIGGER tslDuplikaty_Numeracja BEFORE INSERT ON tslDuplikaty
    FOR EACH ROW EXECUTE FUNCTION tslDuplikaty_Numeracja();
