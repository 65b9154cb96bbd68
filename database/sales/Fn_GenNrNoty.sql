-- The number of a new correcting note of a date: the next of its year as "n/yyyy". The year's counter is locked
-- until the inserting transaction ends, so two notes never share a number and a failed insert leaves no gap.
CREATE OR REPLACE FUNCTION Fn_GenNrNoty(p_Data timestamp)
RETURNS varchar
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_rok integer := extract(year FROM coalesce(p_Data, current_date))::integer;
    v_nr integer;
BEGIN
    INSERT INTO toolNumeracjaNoty AS t (Rok, OstatniNr) VALUES (v_rok, 1)
    ON CONFLICT (Rok) DO UPDATE SET OstatniNr = t.OstatniNr + 1
    RETURNING t.OstatniNr INTO v_nr;
    RETURN (v_nr || '/' || v_rok)::varchar;
END;
$$;

ALTER FUNCTION Fn_GenNrNoty(timestamp) OWNER TO kalvero_silnik;
-- Numbers are drawn only by sp_DodajNote, for the note it stores: a number drawn by hand would be a gap.
REVOKE ALL ON FUNCTION Fn_GenNrNoty(timestamp) FROM PUBLIC;
