-- A price or an amount a line is priced at: at least 0 and below what a money column holds. NaN, infinity, a
-- negative price and one past the column are refused naming the line (p_Opis); NULL passes as NULL (the caller
-- decides what a missing price means).
CREATE OR REPLACE FUNCTION Fn_SprawdzCene(p_Cena numeric, p_Opis text)
RETURNS numeric
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_Cena IS NULL OR (p_Cena >= 0 AND p_Cena < 1e15) THEN
        RETURN p_Cena;
    END IF;
    RAISE EXCEPTION USING ERRCODE = 'KV054',
        MESSAGE = format('%s: nieprawidłowa cena %s (kwota nie mniejsza od zera, mniejsza od '
                         '1 000 000 000 000 000).', p_Opis, left(p_Cena::text, 30));
END;
$$;
