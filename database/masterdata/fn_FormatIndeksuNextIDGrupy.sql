-- The number to propose for an auto-numbered span of the item code: for the catalogue, the code typed before the span
-- and the span's position, one more than the largest number items hold or held there; once that is the span's last
-- number, the first number no item holds or held. A number an item held and left (deleted, or its code changed,
-- remembered then in toolNumeryOpuszczone by tr_tblKartOp_NumerOpuszczony) is never proposed again: the rows that keep
-- an item by its code (the price list, discounts, substitutes...) would pass to the new item. The span is used up only
-- when every number of it is held or was held. The span's length is the format's (tblFormatIndeksu), never the
-- caller's: a number longer than the span could never be typed.
--
-- Proposing takes no number: a window may ask each time a list opens and two users may be proposed one number. The
-- number is settled when the item is saved, under the code's key (tr_tblKartOp_Numer): the second to save it waits
-- for the first and is refused (KV426), and asks again. The proposal queues on the series' lock, which a save into
-- the span or an item leaving it holds in share until it ends, so it is never a number a save in progress is taking
-- or one an item is leaving.
--
-- The series' items are found through the index of the codes' capitals by their bytes (tblKartOp_IndeksWielkimi):
-- every code whose span starts with a digit lies between the code before the span in capitals followed by "0" and by
-- ":", so a proposal reads the items of its series, never the whole catalogue, and the largest number is the last of
-- them. Whether an item is of the series and the number it holds are read from its code as it stands, since a code's
-- capitals may be longer than the code ("ß" is "SS"). At the span's end the search for a free number goes on from
-- where the last one stood (toolNumeracjaSerii: every number below is held or was held, for good) and passes a run
-- of numbers held at once, reading the run in the index's order only up to its first gap.
-- The shape that took the span's length from the caller goes.
DROP FUNCTION IF EXISTS fn_FormatIndeksuNextIDGrupy(integer, varchar, integer, integer);
CREATE OR REPLACE FUNCTION fn_FormatIndeksuNextIDGrupy(p_WK integer, p_Indeks varchar, p_Pozycja integer)
RETURNS bigint
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_prefiks text;
    v_dlugosc integer;
    v_gora bigint;
    v_wzor text;
    v_max bigint;
    v_nr bigint;
    v_wolny bigint;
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
    -- Read after the lock, so that the items saved meanwhile are seen.
    SELECT greatest(
               (SELECT substr(k.Indeks::text, p_Pozycja, v_dlugosc)::bigint
                  FROM tblKartOp k
                 WHERE upper(k.Indeks::text) COLLATE "C" >= v_prefiks || '0'
                   AND upper(k.Indeks::text) COLLATE "C" < v_prefiks || ':'
                   AND k.WK = p_WK
                   AND substr(k.Indeks::text, p_Pozycja, v_dlugosc) ~ v_wzor
                   AND upper(left(k.Indeks::text, p_Pozycja - 1)) = v_prefiks
                 ORDER BY upper(k.Indeks::text) COLLATE "C" DESC
                 LIMIT 1),
               (SELECT max(o.Nr) FROM toolNumeryOpuszczone o
                 WHERE o.WK = p_WK AND o.Pozycja = p_Pozycja AND o.Dlugosc = v_dlugosc AND o.Prefiks = v_prefiks),
               0)
      INTO v_max;
    IF v_max < v_gora THEN
        RETURN v_max + 1;
    END IF;
    -- At the span's end: from where the search stood, past the runs of numbers items hold and of numbers they held,
    -- until one is neither.
    SELECT s.Zajete + 1 INTO v_nr FROM toolNumeracjaSerii s
     WHERE s.WK = p_WK AND s.Pozycja = p_Pozycja AND s.Dlugosc = v_dlugosc AND s.Prefiks = v_prefiks;
    v_nr := coalesce(v_nr, 1);
    LOOP
        EXIT WHEN v_nr > v_gora;
        -- The first number from v_nr no item holds: v_nr itself when the first item from it holds another, else the
        -- first number after one held that the next item (in the index's order) does not hold.
        SELECT CASE WHEN g.lp = 1 AND g.nr > v_nr THEN v_nr ELSE g.nr + 1 END INTO v_wolny
          FROM (SELECT z.nr, row_number() OVER w AS lp, lead(z.nr) OVER w AS nastepny
                  FROM (SELECT upper(k.Indeks::text) COLLATE "C" AS u,
                               substr(k.Indeks::text, p_Pozycja, v_dlugosc)::bigint AS nr
                          FROM tblKartOp k
                         WHERE upper(k.Indeks::text) COLLATE "C" >= v_prefiks || lpad(v_nr::text, v_dlugosc, '0')
                           AND upper(k.Indeks::text) COLLATE "C" < v_prefiks || ':'
                           AND k.WK = p_WK
                           AND substr(k.Indeks::text, p_Pozycja, v_dlugosc) ~ v_wzor
                           AND upper(left(k.Indeks::text, p_Pozycja - 1)) = v_prefiks) z
                WINDOW w AS (ORDER BY z.u)) g
         WHERE (g.lp = 1 AND g.nr > v_nr) OR (g.nastepny IS DISTINCT FROM g.nr AND g.nastepny IS DISTINCT FROM g.nr + 1)
         LIMIT 1;
        v_wolny := coalesce(v_wolny, v_nr);
        -- The first number from there that no item held before, found the same way.
        SELECT CASE WHEN g.lp = 1 AND g.Nr > v_wolny THEN v_wolny ELSE g.Nr + 1 END INTO v_nr
          FROM (SELECT o.Nr, row_number() OVER w AS lp, lead(o.Nr) OVER w AS nastepny
                  FROM toolNumeryOpuszczone o
                 WHERE o.WK = p_WK AND o.Pozycja = p_Pozycja AND o.Dlugosc = v_dlugosc AND o.Prefiks = v_prefiks
                   AND o.Nr >= v_wolny
                WINDOW w AS (ORDER BY o.Nr)) g
         WHERE (g.lp = 1 AND g.Nr > v_wolny) OR g.nastepny IS DISTINCT FROM g.Nr + 1
         LIMIT 1;
        v_nr := coalesce(v_nr, v_wolny);
        EXIT WHEN v_nr = v_wolny;
    END LOOP;
    IF v_nr > v_gora THEN
        RAISE EXCEPTION 'Wyczerpano numery pola autonumeracji od pozycji % (% cyfr)', p_Pozycja, v_dlugosc
            USING ERRCODE = '22003';
    END IF;
    INSERT INTO toolNumeracjaSerii AS s (WK, Pozycja, Dlugosc, Prefiks, Zajete)
    VALUES (p_WK, p_Pozycja, v_dlugosc, v_prefiks, v_nr - 1)
    ON CONFLICT (WK, Pozycja, Dlugosc, Prefiks) DO UPDATE SET Zajete = EXCLUDED.Zajete
     WHERE s.Zajete < EXCLUDED.Zajete;
    RETURN v_nr;
END;
$$;
-- It runs as the engine's role, which alone takes the series' lock and writes where the search stands.
ALTER FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer) TO kalvero_uzytkownicy;
