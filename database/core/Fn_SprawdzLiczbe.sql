-- A quantity or an amount that may be below 0 (a correction's difference, say): a finite number whose size is below
-- p_Granica, what its column holds. NaN, infinity and a number past the column are refused naming it (p_Opis);
-- NULL passes as NULL.
CREATE OR REPLACE FUNCTION Fn_SprawdzLiczbe(p_Wartosc numeric, p_Opis text, p_Granica numeric)
RETURNS numeric
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_Wartosc IS NULL OR (p_Wartosc > -p_Granica AND p_Wartosc < p_Granica) THEN
        RETURN p_Wartosc;
    END IF;
    RAISE EXCEPTION USING ERRCODE = 'KV054',
        MESSAGE = format('%s: nieprawidłowa liczba %s (liczba większa od -%s i mniejsza od %s).', p_Opis,
                         left(p_Wartosc::text, 30), p_Granica::text, p_Granica::text);
END;
$$;
