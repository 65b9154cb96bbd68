-- The next batch number of a warehouse from its batch mask, for a receipt document. The running number counts per
-- warehouse and per expanded mask (so a mask with <R2> starts again each year); the counter row stays locked until
-- the saving transaction ends, so concurrent receipts never get the same number and a failed save gives its number
-- back.
CREATE OR REPLACE FUNCTION sp_NowyNrPartii(p_NrMag integer, p_Maska text, p_Data timestamp, p_KodDok integer,
                                           p_Symbol text, p_NrDok integer)
RETURNS varchar
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_wzorzec text := Fn_RozwinMaske(p_Maska, p_NrMag, p_Data, p_KodDok, p_Symbol, p_NrDok, NULL);
    v_nr integer;
    v_wynik text;
BEGIN
    IF v_wzorzec = '' THEN
        RETURN NULL;
    END IF;
    IF position('#' IN v_wzorzec) > 0 THEN
        INSERT INTO toolNumeracjaPartii AS t (Nr_Mag, Wzorzec, OstatniNr) VALUES (p_NrMag, left(v_wzorzec, 60), 1)
        ON CONFLICT (Nr_Mag, Wzorzec) DO UPDATE SET OstatniNr = t.OstatniNr + 1
        RETURNING OstatniNr INTO v_nr;
    END IF;
    v_wynik := Fn_RozwinMaske(p_Maska, p_NrMag, p_Data, p_KodDok, p_Symbol, p_NrDok, v_nr);
    IF length(v_wynik) > 18 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV005',
            MESSAGE = format('Maska partii magazynu %s daje numer partii "%s", dłuższy niż 18 znaków.', p_NrMag, v_wynik),
            HINT = 'Skróć maskę partii w oknie magazynów.';
    END IF;
    RETURN v_wynik;
END;
$$;

REVOKE ALL ON FUNCTION sp_NowyNrPartii(integer, text, timestamp, integer, text, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_NowyNrPartii(integer, text, timestamp, integer, text, integer) TO kalvero_silnik;
