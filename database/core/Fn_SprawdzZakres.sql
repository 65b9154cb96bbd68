-- The one check of a number against the range its meaning allows (p_Od inclusive, p_Do exclusive): NaN, infinity
-- and anything outside are refused with p_Blad ("nieprawidłowa cena", say) naming what it belongs to (p_Opis) and
-- the range in words (p_Zakres), the number with a decimal comma. NULL passes as NULL. The checks of prices, rates
-- and other numbers are this one.
CREATE OR REPLACE FUNCTION Fn_SprawdzZakres(p_Wartosc numeric, p_Opis text, p_Od numeric, p_Do numeric,
                                            p_Blad text, p_Zakres text)
RETURNS numeric
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    -- NaN sorts above every number, so it fails the upper bound.
    IF p_Wartosc IS NULL OR (p_Wartosc >= p_Od AND p_Wartosc < p_Do) THEN
        RETURN p_Wartosc;
    END IF;
    RAISE EXCEPTION USING ERRCODE = 'KV054',
        MESSAGE = format('%s: %s %s (%s).', p_Opis, p_Blad, replace(left(p_Wartosc::text, 30), '.', ','), p_Zakres);
END;
$$;
