-- Open items of a contractor in the older accounting program, found by tax number. That program's data is not
-- reachable from here: the columns are given and no row.
CREATE OR REPLACE FUNCTION sp_NalezNIP(p_NIP varchar)
RETURNS TABLE (Lp integer, Napis varchar, DataF date, DniF integer, KwotaWn numeric, KwotaMa numeric, DataZ date,
               PrzetermDni integer, NrDowodu varchar, NrPaczki varchar, Konto varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT NULL::integer, NULL::varchar, NULL::date, NULL::integer, NULL::numeric, NULL::numeric, NULL::date,
           NULL::integer, NULL::varchar, NULL::varchar, NULL::varchar
     WHERE false AND p_NIP IS NULL;
$$;
