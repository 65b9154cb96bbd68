-- The stock engine, second round: who may write its records, when it books, and what it keeps for stock at a date.
--
-- * The engine's own records (deliveries, allocations, number counters, the booking queue) are written only by the
--   engine. Logins keep writing documents; the triggers that book them run as kalvero_silnik, a role that no login
--   is a member of, and the engine's inner routines can be executed by that role only. Every routine has a fixed
--   search_path with temporary objects last, so a login's temporary table or view never stands in for ours.
--
-- * Booking at the end of the transaction. A line trigger only queues the line (toolKsiegowanie); the queue of a
--   transaction is booked by a deferred trigger when it commits, all its lines at once: first the locks of every
--   item the transaction touches (a transaction-level advisory lock per warehouse and item, taken in one fixed
--   order), then the lines, item by item. Two clerks saving items A+B and B+A therefore queue one behind the other
--   instead of deadlocking, and a delivery is locked only by the update that takes from it. A writer that needs the
--   bookings of its own transaction before it commits asks for them with
--   SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE.
--
-- * Stock at a date. Every allocation row carries the warehouse, item and day of its document and whether the
--   document was an issue, so the stock of any day is one sum over allocations (a delivery's own receipt is an
--   allocation too). An issue takes only from deliveries received by its day, and no delivery may be below zero on
--   any day from the change on, so stock at a past date never goes negative.
--
-- * Deliveries that hold stock are found through a partial index on the generated flag Otwarta rather than on the
--   stock itself: an update that leaves a delivery open changes no indexed column and stays on its page (HOT), and
--   the fill factor leaves room there for it.

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kalvero_silnik') THEN
        CREATE ROLE kalvero_silnik NOLOGIN NOINHERIT;
    END IF;
END;
$$;

-- The booking queue of running transactions: 'T' arms the deferred booking of the transaction (once), 'L' a line to
-- book (Pelne: its stock, otherwise only the data of the delivery it makes; a line changed several times has several
-- rows), 'D' a transfer receipt whose lines follow its issue, 'S' the engine is writing the lines of that transfer
-- receipt. Rows live only until their transaction ends, so the table needs no crash safety.
CREATE UNLOGGED TABLE toolKsiegowanie (
    xid xid8 NOT NULL,
    Rodzaj char(1) NOT NULL CHECK (Rodzaj IN ('T', 'L', 'D', 'S')),
    -- The line's or document's UID as written.
    UID text COLLATE "C" NOT NULL,
    Pelne boolean NOT NULL DEFAULT false,
    -- The lock key (Fn_KluczIndeksu) of the line's warehouse and item as last written, when known.
    Klucz bigint,
    -- The order the writer made the changes in.
    Nr bigint GENERATED ALWAYS AS IDENTITY
);
CREATE INDEX toolKsiegowanie_Wpis ON toolKsiegowanie (xid, Rodzaj, UID);
CREATE UNIQUE INDEX toolKsiegowanie_Uzbrojenie ON toolKsiegowanie (xid) WHERE Rodzaj = 'T';

-- What stock at a date and the engine's date checks need on every allocation, kept right by the engine.
ALTER TABLE tblDokTransSzczDostawy
    ADD COLUMN Nr_Mag smallint,
    ADD COLUMN WK smallint,
    ADD COLUMN Indeks citext,
    -- The day of the document that made the movement.
    ADD COLUMN Data date,
    -- The movement belongs to a line of an issue document.
    ADD COLUMN Rozchod boolean NOT NULL DEFAULT false;
UPDATE tblDokTransSzczDostawy a
   SET Nr_Mag = s.Nr_Mag, WK = s.WK, Indeks = s.Indeks, Data = h.Data_wystawienia::date,
       Rozchod = k.Rodzaj = coalesce((SELECT v.VAR_ValueI FROM toolSysVars v
                                       WHERE v.VAR_Group = 'RD' AND v.VAR_Name = 'R'), 2)
  FROM tblKartStanB s, tblDokTransSzcz l, tblDokTrans h, tslKodyDok k
 WHERE s.UID_MainTab = a.UID_Dostawy AND l.UID = a.UID_Linii AND h.UID = l.UID_MainTab
   AND k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok;
ALTER TABLE tblDokTransSzczDostawy
    ALTER COLUMN Nr_Mag SET NOT NULL,
    ALTER COLUMN WK SET NOT NULL,
    ALTER COLUMN Indeks SET NOT NULL,
    ALTER COLUMN Data SET NOT NULL,
    -- The item code byte for byte. The engine writes the catalogue's own spelling and a recoded item carries its
    -- allocations along (trigger on tblKartStanB), so equal codes are equal bytes: stock is summed item by item
    -- comparing bytes instead of folding the letter case of every row.
    ADD COLUMN IndeksC text COLLATE "C" GENERATED ALWAYS AS (Indeks::text) STORED,
    -- The line's UID byte for byte, as the engine wrote it from the line: the engine finds a line's allocations by it.
    ADD COLUMN LiniaC text COLLATE "C" GENERATED ALWAYS AS (UID_Linii::text) STORED;
DROP INDEX tblDokTransSzczDostawy_Linia;
CREATE INDEX tblDokTransSzczDostawy_Linia ON tblDokTransSzczDostawy (LiniaC);
-- A delivery's movements by day (its stock on any day), and the stock of a warehouse or item at a date.
DROP INDEX tblDokTransSzczDostawy_Dostawa;
CREATE INDEX tblDokTransSzczDostawy_Dostawa ON tblDokTransSzczDostawy (UID_Dostawy, Data);
CREATE INDEX tblDokTransSzczDostawy_Stan ON tblDokTransSzczDostawy (Nr_Mag, WK, IndeksC, Data)
    INCLUDE (Ilosc, CenaZakupu);

-- Open deliveries without indexing their stock (see the top).
ALTER TABLE tblKartStanB SET (fillfactor = 80);
DROP INDEX tblKartStanB_Stan;
ALTER TABLE tblKartStanB ADD COLUMN Otwarta boolean GENERATED ALWAYS AS (BO + PR > 0) STORED;
-- The item code byte for byte (see tblDokTransSzczDostawy.IndeksC): the open deliveries of an item are found without
-- folding the letter case of the codes on the way.
ALTER TABLE tblKartStanB ADD COLUMN IndeksC text COLLATE "C" GENERATED ALWAYS AS (Indeks::text) STORED;
-- No allocation of the delivery is dated after this day (kept by the engine with every stock change, never lowered):
-- stock on days before it is only looked at when something moved the delivery later.
ALTER TABLE tblKartStanB ADD COLUMN OstatniRuch date;
UPDATE tblKartStanB s SET OstatniRuch = (SELECT max(a.Data) FROM tblDokTransSzczDostawy a
                                          WHERE a.UID_Dostawy = s.UID_MainTab);
UPDATE tblKartStanB SET OstatniRuch = Data_wystawienia::date WHERE OstatniRuch IS NULL;
ALTER TABLE tblKartStanB ALTER COLUMN OstatniRuch SET DEFAULT '-infinity', ALTER COLUMN OstatniRuch SET NOT NULL;
CREATE INDEX tblKartStanB_Otwarte ON tblKartStanB (Nr_Mag, WK, IndeksC, Data_wystawienia, Aktualizacja, ID)
    WHERE Otwarta;

-- A number is given once in its series (warehouse, code, year of the issue date); counters start after every
-- number already used, typed ones included.
DROP INDEX tblDokTrans_Seria;
CREATE UNIQUE INDEX tblDokTrans_Seria ON tblDokTrans (Nr_Mag, KodDok, (extract(year FROM Data_wystawienia)), Nr_dokum);
INSERT INTO toolNumeracjaDok AS t (Nr_Mag, KodDok, Rok, OstatniNr)
SELECT Nr_Mag, KodDok, extract(year FROM Data_wystawienia)::integer, max(Nr_dokum)
  FROM tblDokTrans GROUP BY 1, 2, 3
ON CONFLICT (Nr_Mag, KodDok, Rok) DO UPDATE SET OstatniNr = greatest(t.OstatniNr, EXCLUDED.OstatniNr);

-- Transfers: the issues waiting for a warehouse, and one receipt per issue.
CREATE INDEX tblDokTrans_Nr_MagPMM ON tblDokTrans (Nr_MagPMM) WHERE Nr_MagPMM IS NOT NULL;
CREATE UNIQUE INDEX tblDokTrans_Z_UID_DokTrans ON tblDokTrans (Z_UID_DokTrans) WHERE Z_UID_DokTrans IS NOT NULL;

-- Logins write documents; the engine's records are the engine's.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON tblKartStanB, tblDokTransSzczDostawy, toolNumeracjaDok,
    toolNumeracjaPartii FROM kalvero_uzytkownicy, PUBLIC;
REVOKE ALL ON toolKsiegowanie FROM kalvero_uzytkownicy, PUBLIC;
DO $$
DECLARE
    v_seq text;
BEGIN
    -- The identity counters order deliveries of one moment; only the engine's inserts move them.
    FOR v_seq IN SELECT pg_get_serial_sequence(t, c)
                   FROM (VALUES ('tblkartstanb', 'id'), ('tbldoktransszczdostawy', 'id'), ('toolksiegowanie', 'nr'))
                        AS s(t, c) LOOP
        EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM kalvero_uzytkownicy, PUBLIC', v_seq);
    END LOOP;
END;
$$;
GRANT SELECT ON tslKodyDok, tslMagazyn, tslKartMag, tblKartOp, toolSysVars TO kalvero_silnik;
GRANT SELECT, INSERT, UPDATE, DELETE ON tblDokTrans, tblDokTransSzcz, tblKartStanB, tblDokTransSzczDostawy,
    toolNumeracjaDok, toolNumeracjaPartii, toolKsiegowanie TO kalvero_silnik;

-- No number of the program holds NaN or infinity (NaN would even pass "stock >= 0"): every numeric column gets a
-- check that refuses them. Tables of later migrations declare the same check themselves.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN
        SELECT c.relname, a.attname
          FROM pg_attribute a
          JOIN pg_class c ON c.oid = a.attrelid
          JOIN pg_namespace n ON n.oid = c.relnamespace
         WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped
           AND a.atttypid IN ('numeric'::regtype, 'real'::regtype, 'double precision'::regtype)
           AND NOT EXISTS (SELECT 1 FROM pg_constraint k
                            WHERE k.conrelid = c.oid AND k.contype = 'c' AND a.attnum = ANY (k.conkey)
                              AND pg_get_constraintdef(k.oid) ~ 'Infinity')
         ORDER BY c.relname, a.attnum
    LOOP
        EXECUTE format('ALTER TABLE %I ADD CONSTRAINT %I CHECK (%I > ''-Infinity'' AND %I < ''Infinity'')',
                       r.relname, left(r.relname || '_' || r.attname || '_skonczona', 63), r.attname, r.attname);
    END LOOP;
END;
$$;
