-- The lines a program window hands a routine as JSON: an array of objects (NULL is no lines). Anything else (an
-- object, a text, a number, an array of other things) is refused with the program's words before a line is read.
CREATE OR REPLACE FUNCTION Fn_SprawdzListe(p_Linie jsonb)
RETURNS jsonb
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_Linie IS NULL THEN
        RETURN '[]'::jsonb;
    END IF;
    IF jsonb_typeof(p_Linie) = 'array'
       AND NOT EXISTS (SELECT 1 FROM jsonb_array_elements(p_Linie) e(x) WHERE jsonb_typeof(e.x) <> 'object') THEN
        RETURN p_Linie;
    END IF;
    RAISE EXCEPTION USING ERRCODE = 'KV054',
        MESSAGE = format('Nieprawidłowa lista pozycji: %s.', left(p_Linie::text, 30));
END;
$$;
