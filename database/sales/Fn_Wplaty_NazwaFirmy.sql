-- The name of the party that pays a sales document: the payer of its client when the client has one.
CREATE OR REPLACE FUNCTION Fn_Wplaty_NazwaFirmy(p_UID varchar)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT left(Fn_PobierzNazwePlatnika(f.IDOdbiorcy), 100)::varchar
      FROM tblDokSprzedazy f WHERE f.UID = p_UID::citext;
$$;
