-- A date typed as text: "dd-MM-yyyy" (the program's format), "dd.MM.yyyy" or ISO "yyyy-MM-dd"; NULL for an empty
-- text or one that is no date.
CREATE OR REPLACE FUNCTION Fn_DataZTekstu(p_Tekst text)
RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v text := trim(coalesce(p_Tekst, ''));
BEGIN
    IF v ~ '^\d{1,2}[-.]\d{1,2}[-.]\d{4}$' THEN
        RETURN to_date(replace(v, '.', '-'), 'DD-MM-YYYY')::timestamp;
    ELSIF v ~ '^\d{4}-\d{1,2}-\d{1,2}' THEN
        RETURN left(v, 10)::date::timestamp;
    END IF;
    RETURN NULL;
EXCEPTION WHEN others THEN
    RETURN NULL;
END;
$$;
