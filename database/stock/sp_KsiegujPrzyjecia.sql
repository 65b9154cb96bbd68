-- Books the plain receipt lines of a transaction's queue together, and undoes them together when they are removed,
-- before sp_KsiegujKolejke books the rest line by line:
-- * a new line of a receipt document (no transfer, no transfer receipt) of a goods item that adds a positive quantity
--   and names no other delivery makes its own delivery, keyed by the line's UID (opening balances on BO, the rest on
--   PR, at the line's price after its discount in the home currency), and its allocation row; a line whose
--   warehouse keeps batches and that names no batch is left to the line-by-line booking, which numbers its batch;
-- * a removed line whose one allocation row made its own delivery, which no other line books on and which still
--   holds all it received, takes its delivery and its allocation row away.
-- The same rows as booking the lines one by one with sp_KsiegujPozycje, one statement a table for all of them.
--
-- An item is left to the line-by-line booking, which then gives its result or refusal as ever, when any line of the
-- queue that is not booked here touches it, now or through its earlier bookings.
--
-- p_Linie, p_Pelne, p_Nr, p_Klucze: the queue as sp_KsiegujKolejke reads it; p_P the code of receipt documents.
-- Returns which lines of p_Linie were booked here.
CREATE OR REPLACE FUNCTION sp_KsiegujPrzyjecia(p_Linie citext[], p_Pelne boolean[], p_Nr bigint[],
                                               p_Klucze bigint[], p_P integer)
RETURNS boolean[]
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
-- Its reading probes each line, document and card by key, which the planner reckons at more than the server's bar
-- for compiling a statement; the compiling took as long as the reading (a quarter of a second for 2,000 lines).
SET jit = off
-- Every statement here is written so that its work grows with the queue's lines whatever plan the server keeps
-- (one made for this call's values or the generic one a session keeps after five calls, on tables whose statistics
-- were taken while they were empty or before they grew): each table is reached only by its key's index, one probe
-- per line (a subquery kept whole by OFFSET 0, or the key = ANY of the lines' keys), and the queue's own sets are
-- matched by sorting, never line against line. With sequential scans allowed, a table the statistics call empty
-- was scanned whole for each of 2,000 lines, and a plain join let the planner walk the table and look each of its
-- rows up in the lines: deleting a receipt of 2,000 lines took 18 s against 0.2 s for its minimal writes. Nor is
-- an index read whole where the table alone could answer (sp_KsiegujKolejke says why).
SET enable_seqscan = off
SET enable_indexonlyscan = off
-- Planned once per session (sp_KsiegujKolejke says why): its reading, planned for each call's lines, was a third of
-- a small receipt's deletion.
SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    v_wynik boolean[] := array_fill(false, ARRAY[cardinality(p_Linie)]);
    v_i integer;
    v_usuniete bigint;
    v_Dokladnie boolean := false;
    -- The lines booked here: their places in p_Linie, keys, whether new (else removed), in booking order.
    b_i integer[];
    b_uid citext[];
    b_nowa boolean[];
    -- The removed lines' keys as the engine spells them.
    v_usun text[];
    -- The new lines' deliveries, in booking order.
    n_uid citext[];
    n_mag smallint[];
    n_wk smallint[];
    n_indeks citext[];
    n_data timestamp[];
    n_cena numeric[];
    n_nabo boolean[];
    n_ilosc numeric[];
    n_partia text[];
    n_waznosc date[];
    n_zezw text[];
    n_kraj text[];
BEGIN
    -- A removed line's delivery must have no other line booked on it. Asked of every removed line by the delivery's
    -- case-insensitive key, that was half the reading of a large document's removal; the delivery's foreign key asks
    -- it anyway when the delivery is deleted. So the lines are first sorted without asking, and only when a delivery's
    -- deletion is refused for another line's booking on it is all undone and sorted again asking (v_Dokladnie): the
    -- same lines are booked here either way.
    <<sortowanie>>
    LOOP
        WITH lx AS MATERIALIZED (
            SELECT u.i, u.UID, coalesce(u.Pelne, false) AS Pelne, u.Nr, u.Klucz, x.UID AS Linia,
                   x.UID_MainTab::text AS Dok, x.WK, x.Indeks, x.IloscBrutto, x.WskaznikZmiany, x.WybranaDostawaUID,
                   x.NrPartiiWpr,
                   -- The line's earlier bookings (two are read: a plain receipt has one), and whether the first made
                   -- the line's own delivery, which holds all it received since, and of which item.
                   w.Wpisy, w.Wlasna, w.KluczWpisu
              FROM unnest(p_Linie, p_Pelne, p_Nr, p_Klucze) WITH ORDINALITY AS u(UID, Pelne, Nr, Klucz, i)
              CROSS JOIN LATERAL (
                    SELECT count(*) AS Wpisy,
                           -- The delivery by its key's bytes first (tblKartStanB_UIDC), as the engine spelled it.
                           bool_and(a.UID_Dostawy = u.UID AND a.Ilosc > 0 AND NOT a.Rozchod
                                    AND coalesce((SELECT s.BO + s.PR FROM tblKartStanB s
                                                   WHERE s.UID_MainTab::text COLLATE "C" = a.UID_Dostawy::text),
                                                 (SELECT s.BO + s.PR FROM tblKartStanB s
                                                   WHERE s.UID_MainTab = a.UID_Dostawy))
                                        = a.Ilosc) AS Wlasna,
                           min(Fn_KluczIndeksu(a.Nr_Mag, a.WK, a.Indeks)) AS KluczWpisu
                      FROM (SELECT a.UID_Dostawy, a.Ilosc, a.Rozchod, a.Nr_Mag, a.WK, a.Indeks
                              FROM tblDokTransSzczDostawy a WHERE a.LiniaC = u.UID::text LIMIT 2) a) w
              -- Probed one by one by the key's bytes, as sp_KsiegujWydania does and for the same reason.
              LEFT JOIN LATERAL (SELECT x.UID, x.UID_MainTab, x.WK, x.Indeks, x.IloscBrutto, x.WskaznikZmiany,
                                        x.WybranaDostawaUID, x.NrPartiiWpr
                                   FROM tblDokTransSzcz x
                                  WHERE x.UID::text COLLATE "C" = u.UID::text
                                 OFFSET 0) x ON true),
        hd AS MATERIALIZED (
            SELECT y.Dok, h.Nr_Mag, h.Data_wystawienia, h.Nr_MagPMM, h.Z_UID_DokTrans, k.Rodzaj, m.ProwadzicPartie
              FROM (SELECT DISTINCT lx.Dok FROM lx WHERE lx.Dok IS NOT NULL) y
              CROSS JOIN LATERAL (SELECT h.Nr_Mag, h.KodDok, h.Data_wystawienia, h.Nr_MagPMM, h.Z_UID_DokTrans
                                    FROM tblDokTrans h
                                   WHERE h.UID = y.Dok::citext
                                  OFFSET 0) h
              LEFT JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
              LEFT JOIN tslMagazyn m ON m.Nr_Mag = h.Nr_Mag),
        l AS MATERIALIZED (
            SELECT x.i, x.UID, x.Nr, coalesce(x.Klucz, x.KluczWpisu) AS Klucz,
                   CASE
                       -- A new receipt line making its own delivery.
                       WHEN x.Pelne AND x.Linia IS NOT NULL AND x.Wpisy = 0 AND ko.Indeks IS NOT NULL
                            AND h.Rodzaj = p_P AND h.Nr_MagPMM IS NULL AND h.Z_UID_DokTrans IS NULL
                            AND coalesce(km.TypKartoteki, 1) <> 2
                            AND x.WskaznikZmiany = 1 AND x.IloscBrutto > 0 AND x.WybranaDostawaUID = x.UID
                            AND NOT (coalesce(trim(x.NrPartiiWpr), '') = '' AND coalesce(h.ProwadzicPartie, false)
                                     AND NOT coalesce(ko.BezPartii, false))
                            AND x.Klucz = Fn_KluczIndeksu(h.Nr_Mag, x.WK, x.Indeks) THEN 'N'
                       -- A removed line whose one booking made its own delivery, untouched since.
                       WHEN x.Pelne AND x.Linia IS NULL AND x.Wpisy = 1 AND x.Wlasna
                            AND x.KluczWpisu = coalesce(x.Klucz, x.KluczWpisu)
                            AND (NOT v_Dokladnie
                                 OR NOT EXISTS (SELECT 1 FROM tblDokTransSzczDostawy a
                                                 WHERE a.UID_Dostawy = x.UID AND a.LiniaC <> x.UID::text)) THEN 'U'
                   END AS Rodzaj
              FROM lx x
              LEFT JOIN hd h ON h.Dok = x.Dok
              LEFT JOIN tslKartMag km ON km.WK = x.WK
              -- The card by the line's bytes first (tblKartOp_IndeksC), as nearly every line spells it.
              LEFT JOIN LATERAL (SELECT coalesce((SELECT k.Indeks::text FROM tblKartOp k
                                                   WHERE k.WK = x.WK AND k.Indeks::text COLLATE "C" = x.Indeks::text),
                                                 (SELECT k.Indeks::text FROM tblKartOp k
                                                   WHERE k.WK = x.WK AND k.Indeks = x.Indeks)) AS Indeks,
                                        (SELECT k.BezPartii FROM tblKartOp k
                                          WHERE k.WK = x.WK AND k.Indeks = x.Indeks) AS BezPartii) ko
                     ON true),
        -- The lines that may be booked here beside the items the other lines touch (as they are written now, and
        -- through what they booked before), each item's rows together by sorting: a line goes on when no other
        -- line's row shares its item.
        k AS (
            SELECT l.i, l.UID, l.Nr, l.Klucz, l.Rodzaj, false AS Inna
              FROM l WHERE l.Rodzaj IS NOT NULL AND l.Klucz IS NOT NULL
            UNION ALL
            SELECT NULL, NULL, NULL, l.Klucz, NULL, true FROM l WHERE l.Rodzaj IS NULL AND l.Klucz IS NOT NULL
            UNION ALL
            SELECT NULL, NULL, NULL, a.Klucz, NULL, true
              FROM l
              CROSS JOIN LATERAL (SELECT Fn_KluczIndeksu(a.Nr_Mag, a.WK, a.Indeks) AS Klucz
                                    FROM tblDokTransSzczDostawy a WHERE a.LiniaC = l.UID::text
                                  OFFSET 0) a
             WHERE l.Rodzaj IS NULL)
        SELECT array_agg(k.i ORDER BY k.Klucz, k.Nr), array_agg(k.UID ORDER BY k.Klucz, k.Nr),
               array_agg(k.Rodzaj = 'N' ORDER BY k.Klucz, k.Nr)
          INTO b_i, b_uid, b_nowa
          FROM (SELECT k.*, bool_or(k.Inna) OVER (PARTITION BY k.Klucz) AS Zajety FROM k) k
         WHERE NOT k.Inna AND NOT k.Zajety;

        IF b_i IS NULL THEN
            RETURN v_wynik;
        END IF;

        -- Removed lines: the allocation rows, then the deliveries they made. The items' locks keep other bookings away,
        -- so the deliveries are as they were read.
        -- Each delivery is deleted by its key's bytes, as the engine spelled it (the keys looked up together in
        -- tblKartStanB_UIDC); one spelled otherwise, by its key.
        IF false = ANY (b_nowa) THEN
            SELECT array_agg(b.u::text) INTO v_usun FROM unnest(b_uid, b_nowa) AS b(u, nowa) WHERE NOT b.nowa;
            BEGIN
                DELETE FROM tblDokTransSzczDostawy a WHERE a.LiniaC = ANY (v_usun);
                DELETE FROM tblKartStanB s WHERE s.UID_MainTab::text COLLATE "C" = ANY (v_usun);
                GET DIAGNOSTICS v_usuniete = ROW_COUNT;
                IF v_usuniete < cardinality(v_usun) THEN
                    DELETE FROM tblKartStanB s WHERE s.UID_MainTab = ANY (v_usun::citext[]);
                END IF;
            EXCEPTION WHEN foreign_key_violation THEN
                IF v_Dokladnie THEN
                    RAISE;
                END IF;
                v_Dokladnie := true;
                CONTINUE sortowanie;
            END;
        END IF;
        EXIT sortowanie;
    END LOOP;

    -- New lines: their deliveries (in booking order, which orders deliveries of one moment), then their allocation
    -- rows, from the lines and documents read once into arrays.
    IF true = ANY (b_nowa) THEN
        SELECT array_agg(x.UID ORDER BY b.n), array_agg(h.Nr_Mag ORDER BY b.n), array_agg(x.WK ORDER BY b.n),
               array_agg(coalesce((SELECT k.Indeks FROM tblKartOp k
                                    WHERE k.WK = x.WK AND k.Indeks::text COLLATE "C" = x.Indeks::text),
                                  (SELECT k.Indeks FROM tblKartOp k WHERE k.WK = x.WK AND k.Indeks = x.Indeks))
                         ORDER BY b.n),
               array_agg(h.Data_wystawienia ORDER BY b.n),
               -- At the line's price after its discount, as sp_KsiegujPozycje_DaneDostawy books it.
               array_agg(round(Fn_CenaPoRabacie(x.Cena, x.UpustProcent) * coalesce(h.Kurs, 1), 4) ORDER BY b.n),
               array_agg(k.FnDok = 12 ORDER BY b.n),
               array_agg(x.IloscBrutto ORDER BY b.n), array_agg(nullif(trim(x.NrPartiiWpr), '') ORDER BY b.n),
               array_agg(x.TerminPrzydDoSpoz ORDER BY b.n), array_agg(x.NrZezwSanepidu ORDER BY b.n),
               array_agg(x.IDKrajuPochTowaru ORDER BY b.n)
          INTO n_uid, n_mag, n_wk, n_indeks, n_data, n_cena, n_nabo, n_ilosc, n_partia, n_waznosc, n_zezw, n_kraj
          FROM unnest(b_uid, b_nowa) WITH ORDINALITY AS b(u, nowa, n)
          CROSS JOIN LATERAL (SELECT x.* FROM tblDokTransSzcz x
                               WHERE x.UID::text COLLATE "C" = b.u::text
                              OFFSET 0) x
          CROSS JOIN LATERAL (SELECT h.* FROM tblDokTrans h WHERE h.UID = x.UID_MainTab OFFSET 0) h
          JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
         WHERE b.nowa;
        IF coalesce(cardinality(n_uid), 0) <> (SELECT count(*) FROM unnest(b_nowa) AS b(nowa) WHERE b.nowa) THEN
            RAISE EXCEPTION USING ERRCODE = 'KV001',
                MESSAGE = 'Pozycje dokumentu zmieniły się w trakcie zapisu.';
        END IF;
        INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, CenaZakupu, BO, PR, NrPartii,
                                  DataWaznosci, NrZezwSanepidu, IDKrajuPochTowaru, OstatniRuch)
        SELECT p.u, p.m, p.w, p.x, p.d, p.c, CASE WHEN p.bo THEN p.q ELSE 0 END, CASE WHEN p.bo THEN 0 ELSE p.q END,
               p.np, p.dw, p.nz, p.kr, p.d::date
          FROM unnest(n_uid, n_mag, n_wk, n_indeks, n_data, n_cena, n_nabo, n_ilosc, n_partia, n_waznosc, n_zezw,
                      n_kraj) WITH ORDINALITY AS p(u, m, w, x, d, c, bo, q, np, dw, nz, kr, n)
         ORDER BY p.n;
        INSERT INTO tblDokTransSzczDostawy (UID_Linii, UID_Dostawy, Ilosc, NaBO, CenaZakupu, CenaUstalona, Nr_Mag, WK,
                                            Indeks, Data, Rozchod)
        SELECT p.u, p.u, p.q, p.bo, p.c, false, p.m, p.w, p.x, p.d::date, false
          FROM unnest(n_uid, n_mag, n_wk, n_indeks, n_data, n_cena, n_nabo, n_ilosc)
               WITH ORDINALITY AS p(u, m, w, x, d, c, bo, q, n)
         ORDER BY p.n;
    END IF;

    FOREACH v_i IN ARRAY b_i LOOP
        v_wynik[v_i] := true;
    END LOOP;
    RETURN v_wynik;
END;
$$;

REVOKE ALL ON FUNCTION sp_KsiegujPrzyjecia(citext[], boolean[], bigint[], bigint[], integer) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_KsiegujPrzyjecia(citext[], boolean[], bigint[], bigint[], integer) TO kalvero_silnik;
