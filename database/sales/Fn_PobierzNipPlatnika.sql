-- The tax number of the party that pays for a client (its payer's when it has one).
CREATE OR REPLACE FUNCTION Fn_PobierzNipPlatnika(p_IDOdbiorcy integer)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(p.NIP, k.NIP)::varchar
      FROM tblKlienci k LEFT JOIN tblKlienci p ON p.IDOdbiorcy = k.IDPlatnika
     WHERE k.IDOdbiorcy = p_IDOdbiorcy;
$$;
