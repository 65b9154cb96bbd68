-- A price or an amount a line is priced at: at least 0 and below what a money column holds. NaN, infinity, a
-- negative price and one past the column are refused naming the line (p_Opis); NULL passes as NULL (the caller
-- decides what a missing price means).
CREATE OR REPLACE FUNCTION Fn_SprawdzCene(p_Cena numeric, p_Opis text)
RETURNS numeric
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_SprawdzZakres(p_Cena, p_Opis, 0, 1e15, 'nieprawidłowa cena',
                            'kwota nie mniejsza od zera, mniejsza od 1 000 000 000 000 000');
$$;
