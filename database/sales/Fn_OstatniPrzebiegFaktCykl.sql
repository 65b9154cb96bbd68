-- The sale date of the recurring-invoice run before p_Data (the latest one recorded earlier), or the day before
-- p_Data when there was none, so that a run bills what fell due since the previous one.
CREATE OR REPLACE FUNCTION Fn_OstatniPrzebiegFaktCykl(p_Data date)
RETURNS date
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce((SELECT max(f.DataSprzedazy) FROM tblFakturyCykliczne f WHERE f.DataSprzedazy < p_Data),
                    p_Data - 1);
$$;
