-- Books what a transaction queued in toolKsiegowanie, when it commits (or earlier when the writer asks with
-- SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE).
--
-- First the transaction-level locks of every warehouse and item the queued lines touch, before and after their
-- change (Fn_KluczIndeksu, written with the queue entry; a large save locks groups of items instead), in one order:
-- concurrent saves queue instead of deadlocking, and while a transaction books an item nobody else changes that
-- item's deliveries. Then the plain issue lines of items no other queued line touches,
-- all together (sp_KsiegujWydania), and the other lines item by item: removed lines first (those that had made a
-- delivery last), then the lines that add stock, then those that take it, each group in the order they were
-- written; a line naming another line of the same transaction comes after it. Plain receipt lines and their
-- removals are booked together too (sp_KsiegujPrzyjecia). Then the rules that a save must leave
-- true whatever order its lines were booked in (no delivery below zero on any day, no more returned than issued).
-- Last, the transfer receipts that must follow their issue get their lines; those lines queue themselves and are
-- booked by the next round, which the queue arms again.
CREATE OR REPLACE FUNCTION sp_KsiegujKolejke()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
-- The times the engine stamps on deliveries order those of one day (FIFO, LIFO): one zone for every session.
SET TimeZone = 'UTC'
-- Its queries look up a few hundred lines, documents and items by key: by the index, not by hashing whole tables
-- (the probes are written as single-row subqueries for the same reason).
SET enable_hashjoin = off
SET enable_mergejoin = off
-- Probing a thousand lines by key is reckoned above the server's bar for compiling a statement, and compiling cost
-- as much as the reading itself; the routines it calls work under this setting too.
SET jit = off
-- Every statement of the booking grows with the queue's lines whatever plan the server keeps (made for a call's
-- values, or the generic one a session keeps after five calls; on young tables whose statistics call them empty, or
-- on grown ones): tables are reached only through their keys' indexes, one probe per line (a subquery kept whole
-- by OFFSET 0, or the key = ANY of the lines' keys), never by a plain join, where the planner may walk the table and
-- look each of its rows up in the queue. With scans allowed, a table the statistics called empty was scanned whole
-- for each of 2,000 lines. Nor is an index read whole: a key looked for by its bytes in a table whose primary key
-- holds the key itself could be read from that key's index alone, and where the statistics call the table empty
-- the planner took the whole index so, once per line (with 2,000 deleted lines, 22 s where the probes of the bytes'
-- index take 0.06 s). The routines it calls work under these settings too.
SET enable_seqscan = off
SET enable_indexonlyscan = off
-- Planned once per session, not once per commit: a plan made for each call's queue cost more than the booking of a
-- small document (a receipt of one line took 8.5 ms to delete, 2.5 ms with the plans kept), and the planner keeps
-- making them while the plan it would keep reckons the queue's arrays at ten lines and a custom one at their true
-- few. Since every statement is written to grow with the lines under the kept plan too, nothing else changes. The
-- routines it calls work under this setting as well, the issue lines' booking apart (sp_KsiegujWydania).
SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    v_xid xid8 := pg_current_xact_id();
    v_p integer;
    v_r integer;
    v_linie citext[];
    v_wszystkie citext[];
    v_pelne boolean[];
    v_nr bigint[];
    v_klucze bigint[];
    v_dok citext[];
    -- Whether the last change of every queued line removed it.
    v_usuniete boolean;
    -- The lock keys of the items the lines' earlier bookings touched, and of every item the round books.
    v_stare bigint[];
    v_zamki bigint[];
    v_grupy bigint[];
    v_zamkniete boolean;
    v_indeksy text[];
    v_mag integer;
    -- Which lines were booked together (sp_KsiegujWydania).
    v_razem boolean[];
    v_uid citext;
    r record;
    -- Deliveries to check once every line is booked (sp_KsiegujPozycje_Sprawdz).
    c_dost citext[] := '{}';
    c_od date[] := '{}';
    c_zwrot boolean[] := '{}';
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.toolKsiegowanie');
    DELETE FROM toolKsiegowanie WHERE xid = v_xid AND Rodzaj = 'T';
    -- One entry per line (in the order it was first changed, booked in full if any change asked for it, with the
    -- item it was last written with, and whether its last change removed it) and per transfer receipt. The lines a
    -- statement deleted come fifty to a row ('U', tblDokTransSzcz_PoUsunieciu), in the order deleted: a change is
    -- numbered by its row's number and its place in the row.
    WITH q AS (DELETE FROM toolKsiegowanie WHERE xid = v_xid AND Rodzaj IN ('L', 'D', 'U')
               RETURNING Rodzaj, UID, Pelne, Klucz, Nr, Linie, Klucze),
    e AS (SELECT q.Rodzaj, q.UID, q.Pelne, q.Klucz, q.Nr * 64 AS Kol, false AS Usunieta
            FROM q WHERE q.Rodzaj <> 'U'
          UNION ALL
          SELECT 'L', u.UID, true, u.Klucz, q.Nr * 64 + u.Poz, true
            FROM q CROSS JOIN LATERAL unnest(q.Linie, q.Klucze) WITH ORDINALITY AS u(UID, Klucz, Poz)
           WHERE q.Rodzaj = 'U'),
    w AS (SELECT e.Rodzaj, e.UID, bool_or(e.Pelne) AS Pelne, min(e.Kol) AS Nr,
                 (array_agg(e.Klucz ORDER BY e.Kol DESC) FILTER (WHERE e.Klucz IS NOT NULL))[1] AS Klucz,
                 (array_agg(e.Usunieta ORDER BY e.Kol DESC))[1] AS Usunieta
            FROM e GROUP BY e.Rodzaj, e.UID)
    SELECT array_agg(w.UID::citext ORDER BY w.Nr) FILTER (WHERE w.Rodzaj = 'L'),
           array_agg(w.Pelne ORDER BY w.Nr) FILTER (WHERE w.Rodzaj = 'L'),
           array_agg(w.Nr ORDER BY w.Nr) FILTER (WHERE w.Rodzaj = 'L'),
           array_agg(w.Klucz ORDER BY w.Nr) FILTER (WHERE w.Rodzaj = 'L'),
           array_agg(w.UID::citext ORDER BY w.UID) FILTER (WHERE w.Rodzaj = 'D'),
           coalesce(bool_and(w.Usunieta) FILTER (WHERE w.Rodzaj = 'L'), false)
      INTO v_linie, v_pelne, v_nr, v_klucze, v_dok, v_usuniete
      FROM w;

    IF v_linie IS NOT NULL THEN
        SELECT coalesce(max(v.VAR_ValueI) FILTER (WHERE v.VAR_Name = 'P'), 1),
               coalesce(max(v.VAR_ValueI) FILTER (WHERE v.VAR_Name = 'R'), 2)
          INTO v_p, v_r
          FROM toolSysVars v WHERE v.VAR_Group = 'RD';

        -- The items as the lines were last written, and those their earlier bookings touched.
        SELECT coalesce(array_agg(DISTINCT Fn_KluczIndeksu(a.Nr_Mag, a.WK, a.Indeks)), '{}') INTO v_stare
          FROM tblDokTransSzczDostawy a WHERE a.LiniaC = ANY (v_linie::text[]);
        SELECT coalesce(array_agg(k.k ORDER BY k.k), '{}') INTO v_zamki
          FROM (SELECT x.k FROM unnest(v_klucze) AS x(k) WHERE x.k IS NOT NULL
                UNION
                SELECT x.k FROM unnest(v_stare) AS x(k)) k;
        -- The locks are the engine's own (sp_ZajmijZamki), so no login can take a key to stop the saves of an item;
        -- a wait longer than the session's lock_timeout refuses the save, naming the items it books. A lock per
        -- item would make a document of a whole catalogue lock thousands of keys at its commit. So each warehouse's
        -- items fall into 256 groups (the warehouse and the low bits of the item's hash, keys apart from the items'
        -- own): a save of a few items takes its groups shared and its items alone, a larger one takes its groups
        -- whole, at most 256 locks a warehouse however many items. Either way a save holds every group it
        -- touches, so a whole group shuts out the saves of its items, and two saves of one item meet on the item.
        -- Each call takes its keys in ascending order and every save takes the groups before the items, so
        -- concurrent saves queue instead of deadlocking.
        v_grupy := ARRAY(SELECT DISTINCT (x'4B57'::bigint << 48) | (((x.k >> 16) & 255) << 16)
                                         | (x.k & x'FFFF'::bigint)
                           FROM unnest(v_zamki) AS x(k)
                          ORDER BY 1);
        IF cardinality(v_zamki) <= 64 THEN
            v_zamkniete := sp_ZajmijZamki(v_grupy, true);
            IF v_zamkniete THEN
                v_zamkniete := sp_ZajmijZamki(v_zamki, false);
            END IF;
        ELSE
            v_zamkniete := sp_ZajmijZamki(v_grupy, false);
        END IF;
        IF NOT v_zamkniete THEN
            SELECT array_agg(DISTINCT l.Indeks::text), min(h.Nr_Mag) INTO v_indeksy, v_mag
              FROM unnest(v_linie) AS u(u)
              JOIN tblDokTransSzcz l ON l.UID = u.u
              JOIN tblDokTrans h ON h.UID = l.UID_MainTab;
            PERFORM sp_ZamekZajety(CASE WHEN v_indeksy IS NULL THEN 'stan tych samych towarów'
                                        ELSE format('stan towarów %s magazynu %s',
                                                    array_to_string(v_indeksy[1:5], ', ')
                                                    || CASE WHEN cardinality(v_indeksy) > 5 THEN '...' ELSE '' END,
                                                    v_mag) END);
        END IF;

        -- Plain issue lines are booked together, then plain receipt lines and their removals; the rest go on line
        -- by line. Lines whose last change removed them are none of the issue lines' booking's (a line written
        -- again after its removal queues itself again), so a queue of such lines alone is not offered to it.
        IF NOT v_usuniete THEN
            v_razem := sp_KsiegujWydania(v_linie, v_pelne, v_nr, v_klucze, v_stare, v_r);
        END IF;
        v_wszystkie := v_linie;
        IF true = ANY (v_razem) THEN
            SELECT array_agg(u.UID ORDER BY u.i), array_agg(u.Pelne ORDER BY u.i), array_agg(u.Nr ORDER BY u.i),
                   array_agg(u.Klucz ORDER BY u.i)
              INTO v_linie, v_pelne, v_nr, v_klucze
              FROM unnest(v_linie, v_pelne, v_nr, v_klucze, v_razem) WITH ORDINALITY AS u(UID, Pelne, Nr, Klucz, r, i)
             WHERE NOT u.r;
        END IF;
        IF v_linie IS NOT NULL THEN
            v_razem := sp_KsiegujPrzyjecia(v_linie, v_pelne, v_nr, v_klucze, v_p);
            IF true = ANY (v_razem) THEN
                SELECT array_agg(u.UID ORDER BY u.i), array_agg(u.Pelne ORDER BY u.i), array_agg(u.Nr ORDER BY u.i),
                       array_agg(u.Klucz ORDER BY u.i)
                  INTO v_linie, v_pelne, v_nr, v_klucze
                  FROM unnest(v_linie, v_pelne, v_nr, v_klucze, v_razem) WITH ORDINALITY
                       AS u(UID, Pelne, Nr, Klucz, r, i)
                 WHERE NOT u.r;
            END IF;
        END IF;

        FOR r IN
            WITH q0 AS MATERIALIZED (
                SELECT u.UID, u.Pelne, u.Nr, u.Klucz, x.l AS Linia,
                       (SELECT 1 FROM tblDokTransSzczDostawy a WHERE a.LiniaC = u.UID::text LIMIT 1) IS NULL AS Nowa
                  FROM unnest(v_linie, v_pelne, v_nr, v_klucze) AS u(UID, Pelne, Nr, Klucz)
                  LEFT JOIN LATERAL (SELECT l FROM tblDokTransSzcz l WHERE l.UID = u.UID OFFSET 0) x ON true),
            -- Whether a line names another line of the transaction: the named keys sorted together with the queue's
            -- (folded once each, as the keys compare), not each looked for in the whole queue.
            q AS MATERIALIZED (
                SELECT y.UID, y.Pelne, y.Nr, y.Klucz, y.Linia, y.Nowa, y.Wskazana
                  FROM (SELECT z.*, bool_or(z.Kolejka) OVER (PARTITION BY z.Wsk) AS Wskazana
                          FROM (SELECT q0.*,
                                       CASE WHEN (q0.Linia).WybranaDostawaUID <> q0.UID
                                            THEN lower((q0.Linia).WybranaDostawaUID::text) COLLATE "C"
                                       END AS Wsk,
                                       false AS Kolejka
                                  FROM q0
                                UNION ALL
                                SELECT NULL, NULL, NULL, NULL, NULL, NULL, lower(w.w::text) COLLATE "C", true
                                  FROM unnest(v_wszystkie) AS w(w)
                                 WHERE EXISTS (SELECT 1 FROM q0
                                                WHERE (q0.Linia).WybranaDostawaUID <> q0.UID)) z) y
                 WHERE NOT y.Kolejka),
            d AS MATERIALIZED (
                SELECT h.UID, h.Nr_Mag, h.KodDok, h.Nr_dokum, h.Data_wystawienia, h.Kurs, h.Nr_MagPMM,
                       h.Z_UID_DokTrans, k.Rodzaj, k.FnDok, k.Symbol, m.MetodaRozchodu, m.ProwadzicPartie,
                       m.MaskaPartii
                  FROM tblDokTrans h
                  JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
                  JOIN tslMagazyn m ON m.Nr_Mag = h.Nr_Mag
                 WHERE h.UID = ANY (ARRAY(SELECT DISTINCT (q.Linia).UID_MainTab FROM q
                                           WHERE (q.Linia).UID IS NOT NULL)))
            SELECT q.UID AS UIDLinii, q.Pelne, q.Linia, q.Nowa,
                   d.Nr_Mag, d.KodDok, d.Nr_dokum, d.Data_wystawienia, d.Data_wystawienia::date AS Dzien, d.Kurs,
                   d.Nr_MagPMM IS NOT NULL AS Przesuniecie, d.Z_UID_DokTrans IS NOT NULL AS Przyjecie,
                   (CASE d.Rodzaj WHEN v_p THEN 'P' WHEN v_r THEN 'R' END)::char(1) AS Kier,
                   d.FnDok, d.Symbol, d.MetodaRozchodu, d.ProwadzicPartie, d.MaskaPartii, km.TypKartoteki,
                   ko.BezPartii, ko.Indeks AS IndeksKartoteki
              FROM q
              LEFT JOIN d ON d.UID = (q.Linia).UID_MainTab
              LEFT JOIN tslKartMag km ON km.WK = (q.Linia).WK
              LEFT JOIN LATERAL (SELECT ko.BezPartii, ko.Indeks FROM tblKartOp ko
                                  WHERE ko.WK = (q.Linia).WK AND ko.Indeks = (q.Linia).Indeks
                                 OFFSET 0) ko ON true
             ORDER BY coalesce(q.Klucz,
                               (SELECT min(Fn_KluczIndeksu(a.Nr_Mag, a.WK, a.Indeks))
                                  FROM tblDokTransSzczDostawy a WHERE a.LiniaC = q.UID::text)),
                      CASE WHEN (q.Linia).UID IS NOT NULL THEN NULL
                           WHEN (SELECT 1 FROM tblKartStanB s WHERE s.UID_MainTab = q.UID LIMIT 1) IS NOT NULL THEN 1
                           ELSE 0
                      END,
                      CASE WHEN (q.Linia).UID IS NULL THEN 0
                           WHEN (q.Linia).WybranaDostawaUID <> q.UID AND q.Wskazana THEN 3
                           WHEN (CASE d.Rodzaj WHEN v_p THEN 1 WHEN v_r THEN -1 ELSE 0 END)
                                * (q.Linia).WskaznikZmiany * (q.Linia).IloscBrutto >= 0 THEN 1
                           ELSE 2
                      END,
                      q.Nr
        LOOP
            SELECT c_dost || coalesce(array_agg(x.SprDostawa), '{}'), c_od || coalesce(array_agg(x.SprOd), '{}'),
                   c_zwrot || coalesce(array_agg(x.SprZwrot), '{}')
              INTO c_dost, c_od, c_zwrot
              FROM sp_KsiegujPozycje(r.UIDLinii, r.Linia, r.Pelne, r.Nowa, r) x;
        END LOOP;

        FOR r IN SELECT x.d, min(x.o) AS o, bool_or(x.z) AS z FROM unnest(c_dost, c_od, c_zwrot) AS x(d, o, z)
                  GROUP BY x.d ORDER BY x.d LOOP
            PERFORM sp_KsiegujPozycje_Sprawdz(r.d, r.o, r.z);
        END LOOP;
    END IF;

    IF v_dok IS NOT NULL THEN
        FOREACH v_uid IN ARRAY v_dok LOOP
            PERFORM sp_PrzesuniecieMM_Przyjmij(v_uid);
        END LOOP;
    END IF;
    RETURN NULL;
END;
$$;

ALTER FUNCTION sp_KsiegujKolejke() OWNER TO kalvero_silnik;

DROP TRIGGER IF EXISTS toolKsiegowanie_Ksieguj ON toolKsiegowanie;
CREATE CONSTRAINT TRIGGER toolKsiegowanie_Ksieguj
    AFTER INSERT ON toolKsiegowanie
    DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW WHEN (NEW.Rodzaj = 'T') EXECUTE FUNCTION sp_KsiegujKolejke();
