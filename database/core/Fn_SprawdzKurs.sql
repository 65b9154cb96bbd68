-- An exchange rate: zlotys for the currency's units, so never below 0 and never a million or more (no currency a
-- firm trades in is worth that, even counted per hundred units); 0 and NULL stand for "no rate" and pass. NaN and
-- infinity are refused too, naming what the rate belongs to (p_Opis).
CREATE OR REPLACE FUNCTION Fn_SprawdzKurs(p_Kurs numeric, p_Opis text)
RETURNS numeric
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_SprawdzZakres(p_Kurs, p_Opis, 0, 1000000, 'nieprawidłowy kurs waluty', 'liczba od 0 do 999 999,9999');
$$;
