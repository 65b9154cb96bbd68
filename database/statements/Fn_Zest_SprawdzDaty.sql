-- Refuses at once a statement date outside the dates the program keeps (those of its date fields, 1 January 1753 to
-- 31 December 9999): an infinite or far date would otherwise walk every day up to it, or fail only after a long
-- search. A NULL date is an open end and passes.
CREATE OR REPLACE FUNCTION Fn_Zest_SprawdzDaty(VARIADIC p_Daty timestamp[])
RETURNS void
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_d timestamp;
BEGIN
    FOREACH v_d IN ARRAY p_Daty LOOP
        IF v_d < '1753-01-01' OR v_d >= '10000-01-01' THEN
            RAISE EXCEPTION USING ERRCODE = '22008',
                MESSAGE = 'Data zestawienia poza zakresem dat programu (od 01-01-1753 do 31-12-9999): '
                          || CASE WHEN isfinite(v_d) THEN to_char(v_d, 'DD-MM-YYYY') ELSE v_d::text END;
        END IF;
    END LOOP;
END;
$$;
