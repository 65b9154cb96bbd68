-- Books the plain issue lines of a transaction's queue together, before sp_KsiegujKolejke books the rest line by
-- line: new lines of issue documents (no transfer, no opening balance) that take a positive quantity of a goods item
-- by FIFO or LIFO, naming no other delivery, serial number or batch. The lines of one item (in the order they were
-- written) take from its open deliveries, read once in the method's order, what the running sums of demand against
-- supply give: the same as booking them one by one with sp_KsiegujPozycje, in one update of the deliveries and one
-- insert of the allocation rows for all of them.
--
-- An item is left to the line-by-line booking, which then gives its result or refusal as ever, when any other line of
-- the queue touches it (p_Klucze of the lines not plain, p_Skazone the items their earlier bookings touched), when
-- its lines are of different days, when a delivery they take from moved after their day (its stock on past days
-- must be looked at), or when its first 50 open deliveries do not cover them (too little stock among them).
--
-- p_Linie, p_Pelne, p_Nr, p_Klucze: the queue as sp_KsiegujKolejke reads it; p_R the code of issue documents.
-- Returns which lines of p_Linie were booked here.
CREATE OR REPLACE FUNCTION sp_KsiegujWydania(p_Linie citext[], p_Pelne boolean[], p_Nr bigint[], p_Klucze bigint[],
                                             p_Skazone bigint[], p_R integer)
RETURNS boolean[]
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
-- The queue's own sets (lines, documents, items) are matched a thousand to a thousand here: by hashing or by sorting,
-- unlike the caller's probes. The tables are reached only by their keys' indexes, one probe per line, item or
-- delivery (subqueries kept whole by OFFSET 0), so the work grows with the queue's lines whatever plan the server
-- keeps, on young tables whose statistics call them empty as on grown ones: with scans allowed, a plain join of
-- the deliveries let the planner walk the whole table and look each row up in the queue's; nor is an index read
-- whole where it alone could answer (sp_KsiegujKolejke says why).
SET enable_hashjoin = on
SET enable_mergejoin = off
SET enable_seqscan = off
SET enable_indexonlyscan = off
-- Its matching of the queue's sets by hashing is planned for each call's lines, as before, whatever its caller
-- keeps: a plan kept for the session reckons the arrays at ten lines, where a nested loop over every pair would do.
SET plan_cache_mode = auto
AS $$
DECLARE
    -- The allocation rows to write, in booking order.
    a_linia citext[];
    a_dost citext[];
    a_id bigint[];
    a_ilosc numeric[];
    a_cena numeric[];
    a_mag smallint[];
    a_wk smallint[];
    a_indeks text[];
    a_dzien date[];
    v_ksiegowane integer[];
    v_wynik boolean[] := array_fill(false, ARRAY[cardinality(p_Linie)]);
    v_i integer;
    v_ile integer;
    v_zmienione integer;
BEGIN
    -- A queue of removed lines only (a document deleted) has nothing to book here: the first line still there is
    -- enough to go on, probed as the lines are below.
    IF NOT EXISTS (SELECT 1
                     FROM unnest(p_Linie, p_Pelne) AS u(UID, Pelne)
                    CROSS JOIN LATERAL (SELECT 1 FROM tblDokTransSzcz x
                                         WHERE x.UID::text COLLATE "C" = u.UID::text
                                        OFFSET 0) x
                    WHERE u.Pelne) THEN
        RETURN v_wynik;
    END IF;
    WITH lx AS MATERIALIZED (
        SELECT u.i, u.UID, u.Pelne, u.Nr, u.Klucz, x.UID AS Linia, x.UID_MainTab::text AS Dok, x.WK, x.Indeks,
               x.IloscBrutto, x.WskaznikZmiany, x.WybranaDostawaUID, x.UID_KartSeria, x.NrPartiiWpr
          FROM unnest(p_Linie, p_Pelne, p_Nr, p_Klucze) WITH ORDINALITY AS u(UID, Pelne, Nr, Klucz, i)
          -- The line by its key's bytes (tblDokTransSzcz_UIDC), as the queue holds them; a line not found so is
          -- left to the line-by-line booking. Each line is probed on its own (the subquery is kept whole by its
          -- OFFSET), whatever the table holds: joined plainly, from about 100,000 lines on the planner read and
          -- hashed the whole table for a queue of a thousand, twenty times the cost of the probes.
          LEFT JOIN LATERAL (SELECT x.UID, x.UID_MainTab, x.WK, x.Indeks, x.IloscBrutto, x.WskaznikZmiany,
                                    x.WybranaDostawaUID, x.UID_KartSeria, x.NrPartiiWpr
                               FROM tblDokTransSzcz x
                              WHERE x.UID::text COLLATE "C" = u.UID::text
                             OFFSET 0) x ON true),
    -- Each document once, matched to its lines by its key as they hold it: bytes are cheap to compare, a
    -- case-insensitive key is folded for every line.
    hd AS MATERIALIZED (
        SELECT y.Dok, h.Nr_Mag, h.Data_wystawienia, h.Nr_MagPMM, h.Z_UID_DokTrans, k.Rodzaj, k.FnDok,
               m.MetodaRozchodu
          FROM (SELECT DISTINCT lx.Dok FROM lx WHERE lx.Dok IS NOT NULL) y
          -- Probed by its key for the same reason as the lines, however many documents the year holds.
          CROSS JOIN LATERAL (SELECT h.Nr_Mag, h.KodDok, h.Data_wystawienia, h.Nr_MagPMM, h.Z_UID_DokTrans
                                FROM tblDokTrans h
                               WHERE h.UID = y.Dok::citext
                              OFFSET 0) h
          LEFT JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
          LEFT JOIN tslMagazyn m ON m.Nr_Mag = h.Nr_Mag),
    l AS MATERIALIZED (
        SELECT x.i, x.UID, x.Nr, x.Klucz, h.Nr_Mag, x.WK, ko.Indeks,
               h.Data_wystawienia::date AS Dzien, h.MetodaRozchodu AS Metoda, x.IloscBrutto AS Ilosc,
               coalesce(coalesce(x.Pelne, false) AND x.Linia IS NOT NULL AND ko.Indeks IS NOT NULL
               AND h.Rodzaj = p_R AND h.FnDok IS DISTINCT FROM 12 AND h.MetodaRozchodu IN (1, 2)
               AND h.Nr_MagPMM IS NULL AND h.Z_UID_DokTrans IS NULL AND coalesce(km.TypKartoteki, 1) <> 2
               AND x.WskaznikZmiany = 1 AND x.IloscBrutto > 0 AND x.WybranaDostawaUID = x.UID
               AND x.UID_KartSeria IS NULL AND coalesce(trim(x.NrPartiiWpr), '') = ''
               AND x.Klucz = Fn_KluczIndeksu(h.Nr_Mag, x.WK, x.Indeks)
               AND (SELECT 1 FROM tblDokTransSzczDostawy a WHERE a.LiniaC = x.UID::text LIMIT 1) IS NULL, false)
                   AS Zwykla
          FROM lx x
          LEFT JOIN hd h ON h.Dok = x.Dok
          LEFT JOIN tslKartMag km ON km.WK = x.WK
          -- The card file's spelling of the code: by the line's bytes first (tblKartOp_IndeksC), as nearly every
          -- line spells it.
          LEFT JOIN LATERAL (SELECT coalesce((SELECT k.Indeks::text FROM tblKartOp k
                                               WHERE k.WK = x.WK AND k.Indeks::text COLLATE "C" = x.Indeks::text),
                                             (SELECT k.Indeks::text FROM tblKartOp k
                                               WHERE k.WK = x.WK AND k.Indeks = x.Indeks)) COLLATE "C" AS Indeks) ko
                 ON true),
    -- The lines beside the items the earlier bookings of the queue's lines touched, each item's rows together by
    -- sorting: a plain line goes on when every row of its item is a plain line.
    lk AS (
        SELECT l.*, true AS Linia FROM l
        UNION ALL
        SELECT NULL, NULL, NULL, k.k, NULL, NULL, NULL, NULL, NULL, NULL, false, false FROM unnest(p_Skazone) AS k(k)),
    -- The plain lines of items no other line touches, with the running sums of their item's demand.
    z AS (
        SELECT l.*, sum(l.Ilosc) OVER w - l.Ilosc AS Pocz, sum(l.Ilosc) OVER w AS Kon
          FROM (SELECT lk.*, bool_and(lk.Zwykla) OVER (PARTITION BY lk.Klucz) AS Same FROM lk) l
         WHERE l.Linia AND l.Same
        WINDOW w AS (PARTITION BY l.Nr_Mag, l.WK, l.Indeks ORDER BY l.Nr)),
    -- Each item once, with its whole demand and its lines in the order they were written.
    g AS (
        SELECT z.Nr_Mag, z.WK, z.Indeks, min(z.Dzien) AS Dzien, min(z.Metoda) AS Metoda, sum(z.Ilosc) AS Popyt,
               min(z.Klucz) AS Klucz, array_agg(z.i ORDER BY z.Nr) AS l_i, array_agg(z.UID ORDER BY z.Nr) AS l_uid,
               array_agg(z.Nr ORDER BY z.Nr) AS l_nr, array_agg(z.Pocz ORDER BY z.Nr) AS l_pocz,
               array_agg(z.Kon ORDER BY z.Nr) AS l_kon
          FROM z GROUP BY z.Nr_Mag, z.WK, z.Indeks HAVING min(z.Dzien) = max(z.Dzien)),
    -- Its first open deliveries received by that day, in the method's order, with the running sums of supply, and
    -- whether they cover the item's demand without one of those taken from having moved after the day. Reckoned
    -- within each item's probe, on rows its index gives in the method's order: no sort and no window over the whole
    -- queue's deliveries. Deliveries carry the catalogue's spelling of the code, so they are found by its bytes.
    t AS (
        SELECT g.*, s.ID, s.UID_MainTab, s.CenaZakupu, s.n, s.Pocz, s.Kon
          FROM g
         CROSS JOIN LATERAL (
               SELECT s.*, max(s.Kon) OVER () >= g.Popyt AND NOT bool_or(s.Pozniej) OVER () AS Dosc
                 FROM ((SELECT s.ID, s.UID_MainTab, s.CenaZakupu, s.OstatniRuch > g.Dzien AS Pozniej,
                               row_number() OVER w AS n, sum(s.BO + s.PR) OVER w - (s.BO + s.PR) AS Pocz,
                               sum(s.BO + s.PR) OVER w AS Kon
                          FROM tblKartStanB s
                         WHERE g.Metoda = 1 AND s.Nr_Mag = g.Nr_Mag AND s.WK = g.WK AND s.IndeksC = g.Indeks
                           AND s.Otwarta AND s.Data_wystawienia < (g.Dzien + 1)::timestamp
                        WINDOW w AS (ORDER BY s.Data_wystawienia, s.Aktualizacja, s.ID ROWS UNBOUNDED PRECEDING)
                         ORDER BY s.Data_wystawienia, s.Aktualizacja, s.ID
                         LIMIT 50)
                       UNION ALL
                       (SELECT s.ID, s.UID_MainTab, s.CenaZakupu, s.OstatniRuch > g.Dzien AS Pozniej,
                               row_number() OVER w AS n, sum(s.BO + s.PR) OVER w - (s.BO + s.PR) AS Pocz,
                               sum(s.BO + s.PR) OVER w AS Kon
                          FROM tblKartStanB s
                         WHERE g.Metoda = 2 AND s.Nr_Mag = g.Nr_Mag AND s.WK = g.WK AND s.IndeksC = g.Indeks
                           AND s.Otwarta AND s.Data_wystawienia < (g.Dzien + 1)::timestamp
                        WINDOW w AS (ORDER BY s.Data_wystawienia DESC, s.Aktualizacja DESC, s.ID DESC
                                     ROWS UNBOUNDED PRECEDING)
                         ORDER BY s.Data_wystawienia DESC, s.Aktualizacja DESC, s.ID DESC
                         LIMIT 50)) s
                WHERE s.Pocz < g.Popyt) s
         WHERE s.Dosc),
    -- What each line takes from each delivery: the overlap of its share of the demand with the delivery's share of
    -- the supply.
    r AS (
        SELECT x.i, x.UID, t.Klucz, x.Nr, t.Nr_Mag, t.WK, t.Indeks, t.Dzien, t.ID, t.UID_MainTab, t.n, t.CenaZakupu,
               least(x.Kon, t.Kon) - greatest(x.Pocz, t.Pocz) AS Ilosc
          FROM t
         CROSS JOIN LATERAL unnest(t.l_i, t.l_uid, t.l_nr, t.l_pocz, t.l_kon) AS x(i, UID, Nr, Pocz, Kon)
         WHERE t.Pocz < x.Kon AND x.Pocz < t.Kon)
    -- The rows come out of the subquery in booking order and every array is filled from the same rows in that
    -- order: one sort instead of one for each array. A line taking from several deliveries is named once for each.
    SELECT array_agg(r.UID), array_agg(r.UID_MainTab), array_agg(r.ID), array_agg(r.Ilosc), array_agg(r.CenaZakupu),
           array_agg(r.Nr_Mag), array_agg(r.WK), array_agg(r.Indeks), array_agg(r.Dzien), array_agg(r.i)
      INTO a_linia, a_dost, a_id, a_ilosc, a_cena, a_mag, a_wk, a_indeks, a_dzien, v_ksiegowane
      FROM (SELECT r.* FROM r ORDER BY r.Klucz, r.Nr, r.n) r;

    IF a_linia IS NULL THEN
        RETURN v_wynik;
    END IF;

    -- The item's lock keeps other bookings away, so the rows read are current. Each delivery is probed by its key's
    -- index, the only join left to the planner here (joined by hashing, it would walk the whole table instead); the
    -- setting lasts until the routine returns.
    PERFORM set_config('enable_hashjoin', 'off', true);
    UPDATE tblKartStanB s SET PR = s.PR - b.q, OstatniRuch = greatest(s.OstatniRuch, b.t)
      FROM (SELECT u.id, sum(u.q) AS q, max(u.t) AS t FROM unnest(a_id, a_ilosc, a_dzien) AS u(id, q, t)
             GROUP BY u.id) b
     WHERE s.ID = b.id AND s.BO + s.PR >= b.q;
    GET DIAGNOSTICS v_zmienione = ROW_COUNT;
    SELECT count(DISTINCT x) INTO v_ile FROM unnest(a_id) AS x;
    IF v_zmienione <> v_ile THEN
        RAISE EXCEPTION USING ERRCODE = 'KV001',
            MESSAGE = 'Stan dostaw zmienił się w trakcie zapisu.';
    END IF;

    INSERT INTO tblDokTransSzczDostawy (UID_Linii, UID_Dostawy, Ilosc, NaBO, CenaZakupu, CenaUstalona, Nr_Mag, WK,
                                        Indeks, Data, Rozchod)
    SELECT u.l, u.d, -u.q, false, u.c, false, u.m, u.w, u.x, u.t, true
      FROM unnest(a_linia, a_dost, a_ilosc, a_cena, a_mag, a_wk, a_indeks, a_dzien) WITH ORDINALITY
           AS u(l, d, q, c, m, w, x, t, n)
     ORDER BY u.n;
    FOREACH v_i IN ARRAY v_ksiegowane LOOP
        v_wynik[v_i] := true;
    END LOOP;
    RETURN v_wynik;
END;
$$;

REVOKE ALL ON FUNCTION sp_KsiegujWydania(citext[], boolean[], bigint[], bigint[], bigint[], integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_KsiegujWydania(citext[], boolean[], bigint[], bigint[], bigint[], integer)
    TO kalvero_silnik;
