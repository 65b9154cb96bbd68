-- The accounting period of a sales document's issue date, the period its number is looked up in.
CREATE OR REPLACE FUNCTION Fn_Wplaty_OkresSpraw(p_UID varchar)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT left(Fn_OkresSpraw(f.DataWystawienia::date)::text, 10)::varchar
      FROM tblDokSprzedazy f WHERE f.UID = p_UID::citext;
$$;
