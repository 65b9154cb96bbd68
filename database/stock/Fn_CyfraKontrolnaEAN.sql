-- GS1 (EAN-8/EAN-13) check digit of the digits of a text: weights 3 and 1 alternating from the rightmost digit.
CREATE OR REPLACE FUNCTION Fn_CyfraKontrolnaEAN(p_Tekst text)
RETURNS char(1)
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_cyfry text := regexp_replace(coalesce(p_Tekst, ''), '[^0-9]', '', 'g');
    v_suma integer := 0;
    v_waga integer := 3;
    i integer;
BEGIN
    FOR i IN REVERSE length(v_cyfry)..1 LOOP
        v_suma := v_suma + substr(v_cyfry, i, 1)::integer * v_waga;
        v_waga := 4 - v_waga;
    END LOOP;
    RETURN ((10 - v_suma % 10) % 10)::text;
END;
$$;
