-- A date typed as text: "dd-MM-yyyy" (the program's format), "dd.MM.yyyy" or ISO "yyyy-MM-dd", the whole text and
-- nothing more; NULL for an empty text. A text that is no such date, or a date before 1900, is refused with a clear
-- message: it is never taken for another day nor left to default to today.
CREATE OR REPLACE FUNCTION Fn_DataZTekstu(p_Tekst text)
RETURNS timestamp
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v text := trim(coalesce(p_Tekst, ''));
    m text[];
    d date;
BEGIN
    IF v = '' THEN
        RETURN NULL;
    END IF;
    m := regexp_match(v, '^([0-9]{1,2})[-.]([0-9]{1,2})[-.]([0-9]{4})$');
    IF m IS NULL THEN
        m := regexp_match(v, '^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$');
        IF m IS NOT NULL THEN
            m := ARRAY[m[3], m[2], m[1]];
        END IF;
    END IF;
    IF m IS NOT NULL AND m[3]::integer BETWEEN 1900 AND 9999 AND m[2]::integer BETWEEN 1 AND 12
       AND m[1]::integer BETWEEN 1 AND 31 THEN
        d := make_date(m[3]::integer, m[2]::integer, 1);
        -- make_date refuses the 31st of February; counted from the first so a wrong day is caught here.
        IF m[1]::integer <= extract(day FROM (d + interval '1 month' - interval '1 day'))::integer THEN
            RETURN (d + (m[1]::integer - 1))::timestamp;
        END IF;
    END IF;
    RAISE EXCEPTION USING ERRCODE = '22007',
        MESSAGE = format('"%s" nie jest poprawną datą (dd-mm-rrrr, od roku 1900).', left(v, 40));
END;
$$;
