-- The client or payer a sales statement groups by (1 clients, 2 payers; other: no group, empty texts).
CREATE OR REPLACE FUNCTION Fn_Zest_GrupaKlienta(p_Uklad integer, p_IDOdbiorcy integer, p_IDPlatnika integer)
RETURNS TABLE (Symbol varchar, Nazwa varchar, Adres varchar, NIPa varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN p_Uklad IN (1, 2) THEN k.IDOdbiorcy::text ELSE '' END::varchar,
           CASE WHEN p_Uklad IN (1, 2) THEN k.Nazwa_Firmy::text ELSE '' END::varchar,
           CASE WHEN p_Uklad IN (1, 2)
                THEN concat_ws(', ', nullif(trim(k.Ulica), ''), nullif(trim(concat_ws(' ', k.Kod_Pocztowy, k.Miasto)), ''))
                ELSE '' END::varchar,
           CASE WHEN p_Uklad IN (1, 2) THEN coalesce(k.NIP, '') ELSE '' END::varchar
      FROM (SELECT 1) one
      LEFT JOIN tblKlienci k ON p_Uklad IN (1, 2)
                            AND k.IDOdbiorcy = CASE p_Uklad WHEN 2 THEN p_IDPlatnika ELSE p_IDOdbiorcy END;
$$;
