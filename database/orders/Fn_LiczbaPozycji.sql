-- A number of a line issued or received from an order, as the caller sent it (JSON text): a quantity is a finite
-- number above 0 with at most three decimals, the precision the order lines keep; a price (p_Cena) a finite amount
-- of at least 0, none being 0. Anything else is refused naming the line, so that no document is left with a line of
-- 0 or without the lines it was made for.
CREATE OR REPLACE FUNCTION Fn_LiczbaPozycji(p_Tekst text, p_Pozycja text, p_Cena boolean)
RETURNS numeric
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_t text := trim(coalesce(p_Tekst, ''));
    v numeric;
BEGIN
    IF p_Cena AND v_t = '' THEN
        RETURN 0;
    END IF;
    IF v_t ~ '^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)$' THEN
        v := v_t::numeric;
        IF p_Cena AND v >= 0 AND v < 1e15 THEN
            RETURN round(v, 4);
        ELSIF NOT p_Cena AND v > 0 AND v < 1e12 AND v = round(v, 3) THEN
            RETURN v;
        END IF;
    END IF;
    RAISE EXCEPTION USING ERRCODE = 'KV030',
        MESSAGE = CASE WHEN p_Cena
                       THEN format('Pozycja %s: nieprawidłowa cena %s (kwota nie mniejsza od zera).',
                                   coalesce(nullif(p_Pozycja, ''), '?'), replace(left(v_t, 30), '.', ','))
                       ELSE format('Pozycja %s: nieprawidłowa ilość %s (liczba większa od zera, z dokładnością '
                                   'do 0,001).', coalesce(nullif(p_Pozycja, ''), '?'),
                                   replace(left(v_t, 30), '.', ',')) END;
END;
$$;
