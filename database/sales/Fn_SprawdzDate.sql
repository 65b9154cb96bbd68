-- A date given to a routine as a value: the same span as a typed date (the years 1900 to 9999), so that neither
-- 'infinity' nor a day before 1900 or BC is ever stored in a document. NULL passes as NULL.
CREATE OR REPLACE FUNCTION Fn_SprawdzDate(p_Data timestamp)
RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_Data IS NOT NULL AND NOT (p_Data >= '1900-01-01'::timestamp AND p_Data < '10000-01-01'::timestamp) THEN
        RAISE EXCEPTION USING ERRCODE = '22007',
            MESSAGE = format('"%s" nie jest poprawną datą (dd-mm-rrrr, od roku 1900).',
                             CASE WHEN NOT isfinite(p_Data) THEN p_Data::text
                                  WHEN p_Data < '0001-01-01'::timestamp THEN to_char(p_Data, 'DD-MM-YYYY') || ' p.n.e.'
                                  ELSE to_char(p_Data, 'DD-MM-YYYY') END);
    END IF;
    RETURN p_Data;
END;
$$;
