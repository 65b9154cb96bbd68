-- The name of the party that pays for a client: its payer's name when it has one, else its own.
CREATE OR REPLACE FUNCTION Fn_PobierzNazwePlatnika(p_IDOdbiorcy integer)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(p.Nazwa_Firmy, k.Nazwa_Firmy)::varchar
    FROM tblKlienci k
    LEFT JOIN tblKlienci p ON p.IDOdbiorcy = k.IDPlatnika
    WHERE k.IDOdbiorcy = p_IDOdbiorcy;
$$;
