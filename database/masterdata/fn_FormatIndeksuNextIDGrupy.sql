-- The next number of an auto-numbered span of the item code: for the catalogue, the code typed before the span and
-- the span's position, one more than both the largest number items carry there and the last number handed out. The
-- span's length is the format's (tblFormatIndeksu), never the caller's: a number longer than the span could never be
-- typed. A last number handed out that no longer fits the span (left by a longer span before) is not counted. Each
-- call hands out its number at once (the counter row is committed with the call), so two users numbering at the same
-- time get different numbers; a number not saved is skipped. Numbering queues on the series' lock, which a code typed
-- into the span holds in share while it is saved (tr_tblKartOp_Numer), so a number is handed out after the typed
-- ones and never meets them.
--
-- The numbering keeps where it stands of its own (OstatniAuto): a number that follows a code typed ahead of it leaves
-- that place as it was. Once nothing is left after the last number (a code typed at the span's end, or a number handed
-- out after one whose item is gone since), the numbering goes on from where it stood, stepping over the numbers items
-- hold and those that left the series ahead of it (Pominiete, kept by tr_tblKartOp_Numer): what decides is what
-- exists, never a counter alone. Only when every number after that place is taken is the span exhausted.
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
    v_gora bigint;
    v_licznik record;
    v_ostatni bigint;
    v_od bigint;
    v_wzor text;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_KartOp');
    SELECT f.AutoNumPrecyzja INTO v_dlugosc FROM tblFormatIndeksu f WHERE f.ID = p_Pozycja AND f.AutoNumPrecyzja > 0;
    IF v_dlugosc IS NULL OR p_Pozycja + v_dlugosc > 19 THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('Pole %s formatu indeksu nie jest numerowane automatycznie.',
                             coalesce(p_Pozycja::text, '?'));
    END IF;
    v_gora := (10::numeric ^ v_dlugosc)::bigint - 1;
    v_prefiks := upper(rpad(left(COALESCE(p_Indeks, ''), p_Pozycja - 1), p_Pozycja - 1, ' '));
    v_wzor := '^[0-9]{' || v_dlugosc || '}$';
    IF NOT sp_ZajmijZamki(ARRAY[Fn_KluczSeriiIndeksu(p_WK, p_Pozycja, v_prefiks)], false) THEN
        PERFORM sp_ZamekZajety(format('numerację indeksów %s kartoteki %s', rtrim(v_prefiks), p_WK));
    END IF;
    INSERT INTO toolNumeracjaIndeksu (WK, Prefiks, Pozycja, OstatniNr)
    VALUES (p_WK, v_prefiks, p_Pozycja, 0)
    ON CONFLICT (WK, Prefiks, Pozycja) DO NOTHING;
    SELECT t.OstatniNr, t.OstatniAuto, t.Pominiete INTO v_licznik FROM toolNumeracjaIndeksu t
     WHERE t.WK = p_WK AND t.Prefiks = v_prefiks AND t.Pozycja = p_Pozycja
       FOR UPDATE;
    -- Read after the lock, so that the items typed and saved before are seen.
    SELECT max(substr(k.Indeks::text, p_Pozycja, v_dlugosc)::bigint) INTO v_max
    FROM tblKartOp k
    WHERE k.WK = p_WK AND upper(rpad(left(k.Indeks::text, p_Pozycja - 1), p_Pozycja - 1, ' ')) = v_prefiks
      AND substr(k.Indeks::text, p_Pozycja, v_dlugosc) ~ v_wzor;
    v_ostatni := CASE WHEN v_licznik.OstatniNr <= v_gora THEN v_licznik.OstatniNr ELSE 0 END;
    v_nr := greatest(v_ostatni, coalesce(v_max, 0)) + 1;
    IF v_nr <= v_gora THEN
        UPDATE toolNumeracjaIndeksu t
           SET OstatniNr = v_nr,
               OstatniAuto = CASE WHEN coalesce(v_max, 0) > v_ostatni THEN t.OstatniAuto ELSE v_nr END
         WHERE t.WK = p_WK AND t.Prefiks = v_prefiks AND t.Pozycja = p_Pozycja;
        RETURN v_nr;
    END IF;
    v_od := greatest(CASE WHEN v_licznik.OstatniAuto <= v_gora THEN v_licznik.OstatniAuto ELSE 0 END,
                     CASE WHEN v_ostatni < v_gora THEN v_ostatni ELSE 0 END) + 1;
    WITH zajete AS (
        SELECT substr(k.Indeks::text, p_Pozycja, v_dlugosc)::bigint AS n
          FROM tblKartOp k
         WHERE k.WK = p_WK AND upper(rpad(left(k.Indeks::text, p_Pozycja - 1), p_Pozycja - 1, ' ')) = v_prefiks
           AND substr(k.Indeks::text, p_Pozycja, v_dlugosc) ~ v_wzor
        UNION
        SELECT p FROM unnest(v_licznik.Pominiete) p
    )
    -- The first number after where it stood that none of them is: in their order, the first one whose next is not
    -- the next number.
    SELECT min(g.n) INTO v_nr
      FROM (SELECT z.n + 1 AS n, lead(z.n) OVER (ORDER BY z.n) AS nastepny
              FROM (SELECT y.n FROM zajete y WHERE y.n >= v_od UNION SELECT v_od - 1) z) g
     WHERE g.nastepny IS DISTINCT FROM g.n AND g.n <= v_gora;
    IF v_nr IS NULL THEN
        RAISE EXCEPTION 'Wyczerpano numery pola autonumeracji od pozycji % (% cyfr)', p_Pozycja, v_dlugosc
            USING ERRCODE = '22003';
    END IF;
    UPDATE toolNumeracjaIndeksu t SET OstatniAuto = v_nr
     WHERE t.WK = p_WK AND t.Prefiks = v_prefiks AND t.Pozycja = p_Pozycja;
    RETURN v_nr;
END;
$$;
-- It runs as the engine's role, which alone writes the counters.
ALTER FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer) TO kalvero_uzytkownicy;
