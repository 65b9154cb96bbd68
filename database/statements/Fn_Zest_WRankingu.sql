-- Whether a row ranks among the best-selling: p_Ilosc rows by quantity (criterion 1), net value (2) or margin
-- (other); no ranking when p_Ilosc is NULL. Used as a filter over a ranked list (p_Miejsce: the row's place).
CREATE OR REPLACE FUNCTION Fn_Zest_WRankingu(p_Miejsce bigint, p_Ilosc integer)
RETURNS boolean
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT p_Ilosc IS NULL OR p_Miejsce <= p_Ilosc;
$$;
