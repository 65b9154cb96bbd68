-- A number in at least so many digits, zero-padded; never cut (lpad alone would cut 12345 to "1234").
CREATE OR REPLACE FUNCTION Fn_RozwinMaske_Cyfry(p_Liczba bigint, p_Cyfry integer)
RETURNS text
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT lpad(p_Liczba::text, greatest(p_Cyfry, length(p_Liczba::text)), '0');
$$;
