-- Name of a client, as the document lists show it.
CREATE OR REPLACE FUNCTION Fn_NazwaFirmy(p_IDOdbiorcy integer)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Nazwa_Firmy::varchar FROM tblKlienci WHERE IDOdbiorcy = p_IDOdbiorcy;
$$;
