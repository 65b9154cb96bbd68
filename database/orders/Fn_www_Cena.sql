-- The net price an order line of a client starts from on a day: the client's own price-list price, else the general
-- one (the newest valid row of each); NULL when the price list has none.
CREATE OR REPLACE FUNCTION Fn_www_Cena(p_IDOdbiorcy integer, p_WK integer, p_Indeks text, p_Dzien timestamp)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_SzFa_CenaCennika(NULL, p_WK, p_Indeks, p_IDOdbiorcy, p_Dzien::date);
$$;
