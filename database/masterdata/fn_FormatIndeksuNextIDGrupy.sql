-- The number to propose for an auto-numbered span of the item code: for the catalogue, the code typed before the span
-- and the span's position, one more than the largest number items hold there; once that is the span's last number,
-- the first number no item holds. What decides is which items exist: a number a deleted item held is free again, and
-- the span is used up only when every number of it is held by an item. The span's length is the format's
-- (tblFormatIndeksu), never the caller's: a number longer than the span could never be typed.
--
-- Proposing takes nothing: a window may ask each time a list opens and two users may be proposed one number. The
-- number is settled when the item is saved, under the code's key (tr_tblKartOp_Numer): the second to save it waits
-- for the first and is refused (KV426), and asks again. The proposal queues on the series' lock, which a save into
-- the span holds in share until it ends, so it is never a number a save in progress is taking.
--
-- The series' items are found through the index of the codes' capitals by their bytes (tblKartOp_IndeksWielkimi):
-- every code whose span starts with a digit lies between the code before the span followed by "0" and by ":", so a
-- proposal reads the items of its series, never the whole catalogue, and the largest number is the last of them.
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
    SELECT substr(s.u, p_Pozycja, v_dlugosc)::bigint INTO v_max
      FROM (SELECT upper(k.Indeks::text) COLLATE "C" AS u
              FROM tblKartOp k
             WHERE k.WK = p_WK
               AND upper(k.Indeks::text) COLLATE "C" >= v_prefiks || '0'
               AND upper(k.Indeks::text) COLLATE "C" < v_prefiks || ':') s
     WHERE substr(s.u, p_Pozycja, v_dlugosc) ~ v_wzor
     ORDER BY s.u DESC
     LIMIT 1;
    IF coalesce(v_max, 0) < v_gora THEN
        RETURN coalesce(v_max, 0) + 1;
    END IF;
    -- At the span's end: the first number that follows one held (or nothing) and is held by no item.
    SELECT min(g.n + 1) INTO v_nr
      FROM (SELECT z.n, lead(z.n) OVER (ORDER BY z.n) AS nastepny
              FROM (SELECT 0::bigint AS n
                    UNION
                    SELECT substr(s.u, p_Pozycja, v_dlugosc)::bigint
                      FROM (SELECT upper(k.Indeks::text) COLLATE "C" AS u
                              FROM tblKartOp k
                             WHERE k.WK = p_WK
                               AND upper(k.Indeks::text) COLLATE "C" >= v_prefiks || '0'
                               AND upper(k.Indeks::text) COLLATE "C" < v_prefiks || ':') s
                     WHERE substr(s.u, p_Pozycja, v_dlugosc) ~ v_wzor) z) g
     WHERE g.n < v_gora AND g.nastepny IS DISTINCT FROM g.n + 1;
    IF v_nr IS NULL THEN
        RAISE EXCEPTION 'Wyczerpano numery pola autonumeracji od pozycji % (% cyfr)', p_Pozycja, v_dlugosc
            USING ERRCODE = '22003';
    END IF;
    RETURN v_nr;
END;
$$;
-- It runs as the engine's role, which alone takes the series' lock.
ALTER FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION fn_FormatIndeksuNextIDGrupy(integer, varchar, integer) TO kalvero_uzytkownicy;
