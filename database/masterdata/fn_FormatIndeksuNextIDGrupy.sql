-- The next number of an auto-numbered span of the item code: for the catalogue, the code typed before the span
-- and the span's position, one more than both the largest number items already carry there and the last number
-- handed out. The span's length is the format's (tblFormatIndeksu), never the caller's: a number longer than the
-- span could never be typed and would leave the span exhausted for everybody. A last number handed out that no
-- longer fits the span (left by a longer span before) is not counted. Each call hands out its number at once (the
-- counter row is committed with the call), so two users numbering at the same time get different numbers; a number
-- not saved is skipped.
-- The shape that took the span's length from the caller goes.
DROP FUNCTION IF EXISTS fn_FormatIndeksuNextIDGrupy(integer, varchar, integer, integer);
CREATE OR REPLACE FUNCTION fn_FormatIndeksuNextIDGrupy(p_WK integer, p_Indeks varchar, p_Pozycja integer)
RETURNS bigint
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_prefiks text;
    v_max bigint;
    v_nr bigint;
    v_dlugosc integer;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_KartOp');
    SELECT f.AutoNumPrecyzja INTO v_dlugosc FROM tblFormatIndeksu f WHERE f.ID = p_Pozycja AND f.AutoNumPrecyzja > 0;
    IF v_dlugosc IS NULL OR p_Pozycja + v_dlugosc > 19 THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('Pole %s formatu indeksu nie jest numerowane automatycznie.',
                             coalesce(p_Pozycja::text, '?'));
    END IF;
    v_prefiks := upper(rpad(left(COALESCE(p_Indeks, ''), p_Pozycja - 1), p_Pozycja - 1, ' '));
    SELECT max(substr(k.Indeks::text, p_Pozycja, v_dlugosc)::bigint) INTO v_max
    FROM tblKartOp k
    WHERE k.WK = p_WK AND upper(rpad(left(k.Indeks::text, p_Pozycja - 1), p_Pozycja - 1, ' ')) = v_prefiks
      AND substr(k.Indeks::text, p_Pozycja, v_dlugosc) ~ ('^[0-9]{' || v_dlugosc || '}$');
    INSERT INTO toolNumeracjaIndeksu AS t (WK, Prefiks, Pozycja, OstatniNr)
    VALUES (p_WK, v_prefiks, p_Pozycja, COALESCE(v_max, 0) + 1)
    ON CONFLICT (WK, Prefiks, Pozycja) DO UPDATE
        SET OstatniNr = greatest(CASE WHEN length(t.OstatniNr::text) <= v_dlugosc THEN t.OstatniNr ELSE 0 END,
                                 COALESCE(v_max, 0)) + 1
    RETURNING OstatniNr INTO v_nr;
    IF length(v_nr::text) > v_dlugosc THEN
        RAISE EXCEPTION 'Wyczerpano numery pola autonumeracji od pozycji % (% cyfr)', p_Pozycja, v_dlugosc
            USING ERRCODE = '22003';
    END IF;
    RETURN v_nr;
END;
$$;
-- It runs as the engine's role, which alone writes the counters.
ALTER FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer) TO kalvero_uzytkownicy;
