-- A quantity or an amount that may be below 0 (a correction's difference, say): a finite number whose size is below
-- p_Granica, what its column holds. NaN, infinity and a number past the column are refused naming it (p_Opis);
-- NULL passes as NULL.
CREATE OR REPLACE FUNCTION Fn_SprawdzLiczbe(p_Wartosc numeric, p_Opis text, p_Granica numeric)
RETURNS numeric
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_SprawdzZakres(p_Wartosc, p_Opis, -p_Granica, p_Granica, 'nieprawidłowa liczba',
                            format('liczba o wartości bezwzględnej mniejszej od %s', p_Granica));
$$;
