-- Expands a warehouse number mask (Prefix, Suffix or MaskaPartii) for one document:
--   <MAG2>, <MAG4> warehouse number in 2 / 4 digits; <R2>, <R4>, <MC> year and month of the document date;
--   <DOK>, <SD> the code's symbol; <KD> the code number in 3 digits; <NRD4>, <NRD5> the document number in 4 / 5
--   digits; N..N in angle brackets the running number p_NrKolejny padded to as many digits as there are N's (left as
--   the marker '#' when p_NrKolejny is NULL, so the caller can tell series apart); <CK> the GS1 check digit of the
--   digits before it. Angle brackets of anything else are dropped, as the warehouse window's preview does.
CREATE OR REPLACE FUNCTION Fn_RozwinMaske(p_Maska text, p_NrMag integer, p_Data timestamp, p_KodDok integer,
                                          p_Symbol text, p_NrDok integer, p_NrKolejny integer DEFAULT NULL)
RETURNS text
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v text := coalesce(p_Maska, '');
    v_n text;
    v_pos integer;
BEGIN
    IF v = '' THEN
        RETURN v;
    END IF;
    v := replace(v, '<MAG2>', Fn_RozwinMaske_Cyfry(p_NrMag, 2));
    v := replace(v, '<MAG4>', Fn_RozwinMaske_Cyfry(p_NrMag, 4));
    v := replace(v, '<R2>', to_char(p_Data, 'YY'));
    v := replace(v, '<R4>', to_char(p_Data, 'YYYY'));
    v := replace(v, '<MC>', to_char(p_Data, 'MM'));
    v := replace(v, '<DOK>', coalesce(trim(p_Symbol), ''));
    v := replace(v, '<NRD4>', Fn_RozwinMaske_Cyfry(coalesce(p_NrDok, 0), 4));
    v := replace(v, '<NRD5>', Fn_RozwinMaske_Cyfry(coalesce(p_NrDok, 0), 5));
    v := replace(v, '<KD>', Fn_RozwinMaske_Cyfry(p_KodDok, 3));
    v := replace(v, '<SD>', coalesce(trim(p_Symbol), ''));
    LOOP
        v_n := substring(v FROM '<(N+)>');
        EXIT WHEN v_n IS NULL;
        v := regexp_replace(v, '<N+>',
                            CASE WHEN p_NrKolejny IS NULL THEN '#'
                                 ELSE Fn_RozwinMaske_Cyfry(p_NrKolejny, length(v_n))
                            END);
    END LOOP;
    LOOP
        v_pos := position('<CK>' IN v);
        EXIT WHEN v_pos = 0;
        v := overlay(v PLACING Fn_CyfraKontrolnaEAN(left(v, v_pos - 1)) FROM v_pos FOR 4);
    END LOOP;
    RETURN replace(replace(v, '<', ''), '>', '');
END;
$$;
