-- The client that pays for a client: its payer when it names one, else the client itself; NULL for no such client.
CREATE OR REPLACE FUNCTION Fn_PobierzIDPlatnika(p_IDOdbiorcy integer)
RETURNS integer
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN coalesce(k.IDPlatnika, 0) > 0 THEN k.IDPlatnika ELSE k.IDOdbiorcy END
      FROM tblKlienci k WHERE k.IDOdbiorcy = p_IDOdbiorcy;
$$;
