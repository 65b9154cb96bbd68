-- The next number of an auto-numbered span of the item code: for the catalogue, the code typed before the span
-- and the span's position and length, one more than both the largest number items already carry there and the
-- last number handed out. Each call hands out its number at once (the counter row is committed with the call),
-- so two users numbering at the same time get different numbers; a number not saved is skipped.
CREATE OR REPLACE FUNCTION fn_FormatIndeksuNextIDGrupy(p_WK integer, p_Indeks varchar, p_Pozycja integer,
                                                       p_Dlugosc integer)
RETURNS bigint
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_prefiks text;
    v_max bigint;
    v_nr bigint;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_KartOp');
    IF p_Pozycja IS NULL OR p_Dlugosc IS NULL OR p_Pozycja NOT BETWEEN 1 AND 18 OR p_Dlugosc NOT BETWEEN 1 AND 18
       OR p_Pozycja + p_Dlugosc > 19 THEN
        RAISE EXCEPTION 'Nieprawidłowe pole autonumeracji indeksu (%, %)', p_Pozycja, p_Dlugosc USING ERRCODE = '22023';
    END IF;
    v_prefiks := upper(rpad(left(COALESCE(p_Indeks, ''), p_Pozycja - 1), p_Pozycja - 1, ' '));
    SELECT max(substr(k.Indeks::text, p_Pozycja, p_Dlugosc)::bigint) INTO v_max
    FROM tblKartOp k
    WHERE k.WK = p_WK AND upper(rpad(left(k.Indeks::text, p_Pozycja - 1), p_Pozycja - 1, ' ')) = v_prefiks
      AND substr(k.Indeks::text, p_Pozycja, p_Dlugosc) ~ ('^[0-9]{' || p_Dlugosc || '}$');
    INSERT INTO toolNumeracjaIndeksu AS t (WK, Prefiks, Pozycja, OstatniNr)
    VALUES (p_WK, v_prefiks, p_Pozycja, COALESCE(v_max, 0) + 1)
    ON CONFLICT (WK, Prefiks, Pozycja) DO UPDATE SET OstatniNr = greatest(t.OstatniNr, COALESCE(v_max, 0)) + 1
    RETURNING OstatniNr INTO v_nr;
    IF length(v_nr::text) > p_Dlugosc THEN
        RAISE EXCEPTION 'Wyczerpano numery pola autonumeracji od pozycji % (% cyfr)', p_Pozycja, p_Dlugosc
            USING ERRCODE = '22003';
    END IF;
    RETURN v_nr;
END;
$$;
-- It runs as the engine's role, which alone writes the counters.
ALTER FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer, integer) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer, integer) TO kalvero_uzytkownicy;
