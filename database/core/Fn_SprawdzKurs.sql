-- An exchange rate: zlotys for the currency's units, so never below 0 and never a million or more (no currency a
-- firm trades in is worth that, even counted per hundred units); 0 and NULL stand for "no rate" and pass. NaN and
-- infinity are refused too, naming what the rate belongs to (p_Opis).
CREATE OR REPLACE FUNCTION Fn_SprawdzKurs(p_Kurs numeric, p_Opis text)
RETURNS numeric
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_Kurs IS NULL OR (p_Kurs >= 0 AND p_Kurs < 1000000) THEN
        RETURN p_Kurs;
    END IF;
    RAISE EXCEPTION USING ERRCODE = 'KV054',
        MESSAGE = format('%s: nieprawidłowy kurs waluty %s (liczba od 0 do 999 999,9999).', p_Opis,
                         left(p_Kurs::text, 30));
END;
$$;
