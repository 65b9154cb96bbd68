-- A typed text for a column of p_Max characters, trimmed; NULL for an empty one. A longer text is refused with the
-- field's name, never cut quietly.
CREATE OR REPLACE FUNCTION Fn_TekstPola(p_Tekst text, p_Max integer, p_Pole text)
RETURNS text
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v text := nullif(trim(coalesce(p_Tekst, '')), '');
BEGIN
    IF length(v) > p_Max THEN
        RAISE EXCEPTION USING ERRCODE = '22001',
            MESSAGE = format('Pole "%s" może mieć najwyżej %s znaków (wpisano %s).', p_Pole, p_Max, length(v));
    END IF;
    RETURN v;
END;
$$;
