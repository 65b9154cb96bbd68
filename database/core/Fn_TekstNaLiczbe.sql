-- A number handed over as text (a field of a JSON line list, say): a decimal written with a point or a comma, NULL
-- when empty. Anything else ("abc", "NaN", "Infinity", an exponent) is refused naming the field, so that no server
-- conversion error reaches the user and nothing half-read is stored.
CREATE OR REPLACE FUNCTION Fn_TekstNaLiczbe(p_Tekst text, p_Opis text)
RETURNS numeric
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_t text := btrim(coalesce(p_Tekst, ''));
BEGIN
    IF v_t = '' THEN
        RETURN NULL;
    END IF;
    IF length(v_t) <= 40 AND v_t ~ '^[-+]?([0-9]+([.,][0-9]*)?|[.,][0-9]+)$' THEN
        RETURN replace(v_t, ',', '.')::numeric;
    END IF;
    RAISE EXCEPTION USING ERRCODE = 'KV054',
        MESSAGE = format('%s: "%s" nie jest liczbą.', p_Opis, left(v_t, 30));
END;
$$;
