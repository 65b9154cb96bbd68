-- Orders and production: what was realised is reckoned from the documents, production-order numbers read apart.
--
-- * A realised quantity is reckoned from the documents that realise it (sp_ZamowieniePrzelicz) instead of being kept
--   by differences. What an order line realised before documents were counted into orders stays its own, apart from
--   them: ZrealizowanoBO holds what the documents counted do not explain, so no realised quantity changes here.
ALTER TABLE tblZamowieniaSzcz ADD COLUMN ZrealizowanoBO numeric(15, 3) NOT NULL DEFAULT 0
    CHECK (ZrealizowanoBO > '-Infinity' AND ZrealizowanoBO < 'Infinity');
ALTER TABLE tblZamowieniaWlasneSzcz ADD COLUMN ZrealizowanoBO numeric(15, 3) NOT NULL DEFAULT 0
    CHECK (ZrealizowanoBO > '-Infinity' AND ZrealizowanoBO < 'Infinity');
-- Lines are found by what they name, so that a line changed reckons only the order lines it counts into; the one
-- index of what lines name leads with it, and still finds a document's line naming a row.
DROP INDEX tblDokTransSzcz_Zrodlo;
CREATE INDEX tblDokTransSzcz_Zrodlo ON tblDokTransSzcz (UID_Zrodla, UID_MainTab) WHERE UID_Zrodla IS NOT NULL;
-- A counted document that is gone counts nothing; one deleted from now on takes its count with it.
DELETE FROM tblZamowieniaDokumenty d WHERE NOT EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.UID = d.UID_Dok);
ALTER TABLE tblZamowieniaDokumenty ADD CONSTRAINT tblZamowieniaDokumenty_Dok
    FOREIGN KEY (UID_Dok) REFERENCES tblDokTrans (UID) ON DELETE CASCADE ON UPDATE CASCADE;
-- What the lines of the counted documents hold for each order line, by the rule the engine reckons it with: the
-- lines of its order's documents naming it with its item, and the lines correcting them, in its warehouse, each
-- with its sign, in the order's direction (issues for customers' orders, receipts for own orders).
CREATE TEMP TABLE tmpPoliczone ON COMMIT DROP AS
WITH RECURSIVE rd AS (
    SELECT coalesce((SELECT v.VAR_ValueI FROM toolSysVars v WHERE v.VAR_Group = 'RD' AND v.VAR_Name = 'P'), 1) AS p,
           coalesce((SELECT v.VAR_ValueI FROM toolSysVars v WHERE v.VAR_Group = 'RD' AND v.VAR_Name = 'R'), 2) AS r),
poz AS (
    SELECT s.UID, s.MainUID AS Zam, s.WK, s.Indeks, z.Dok_NrMag AS NrMag, -1 AS Znak, false AS Wlasna
      FROM tblZamowieniaSzcz s JOIN tblZamowienia z ON z.UID = s.MainUID
    UNION ALL
    SELECT s.UID, s.UIDMain, s.WK, s.Indeks, z.NrMagDostawy, 1, true
      FROM tblZamowieniaWlasneSzcz s JOIN tblZamowieniaWlasne z ON z.UID = s.UIDMain),
linie(Poz, Wlasna, UID, Ilosc) AS (
    SELECT p.UID, p.Wlasna, x.UID,
           p.Znak * CASE k.Rodzaj WHEN rd.p THEN 1 WHEN rd.r THEN -1 ELSE 0 END * x.WskaznikZmiany * x.IloscBrutto
      FROM poz p
      CROSS JOIN rd
      JOIN tblDokTransSzcz x ON x.UID_Zrodla = p.UID AND x.WK = p.WK AND x.Indeks = p.Indeks
      JOIN tblZamowieniaDokumenty d ON d.UID_Dok = x.UID_MainTab AND d.UID_Zam = p.Zam
      JOIN tblDokTrans h ON h.UID = x.UID_MainTab AND h.Nr_Mag = p.NrMag
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
    UNION ALL
    SELECT l.Poz, l.Wlasna, c.UID,
           p.Znak * CASE k.Rodzaj WHEN rd.p THEN 1 WHEN rd.r THEN -1 ELSE 0 END * c.WskaznikZmiany * c.IloscBrutto
      FROM linie l
      CROSS JOIN rd
      JOIN poz p ON p.UID = l.Poz
      JOIN tblDokTransSzcz c ON c.UID_Zrodla = l.UID AND c.WK = p.WK AND c.Indeks = p.Indeks
      JOIN tblDokTrans h ON h.UID = c.UID_MainTab AND h.Nr_Mag = p.NrMag
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok)
SELECT l.Poz, l.Wlasna, sum(l.Ilosc) AS Ilosc FROM linie l GROUP BY l.Poz, l.Wlasna;
UPDATE tblZamowieniaSzcz s SET ZrealizowanoBO = coalesce(s.IloscZrealizowana, 0) - coalesce(p.Ilosc, 0)
  FROM tblZamowieniaSzcz t LEFT JOIN tmpPoliczone p ON p.Poz = t.UID AND NOT p.Wlasna
 WHERE t.UID = s.UID AND coalesce(s.IloscZrealizowana, 0) <> coalesce(p.Ilosc, 0);
UPDATE tblZamowieniaWlasneSzcz s SET ZrealizowanoBO = coalesce(s.IlZreal, 0) - coalesce(p.Ilosc, 0)
  FROM tblZamowieniaWlasneSzcz t LEFT JOIN tmpPoliczone p ON p.Poz = t.UID AND p.Wlasna
 WHERE t.UID = s.UID AND coalesce(s.IlZreal, 0) <> coalesce(p.Ilosc, 0);
-- The engine counts into orders under their locks, and takes an order that its documents no longer cover out of
-- "realised".
GRANT UPDATE (Status) ON tblZamowienia TO kalvero_silnik;

-- * A yield of 0 % was read as 100 %: it is stored as the 100 % it was read as, and refused from now on.
UPDATE tblRecepturySzcz SET Wydajnosc = 100 WHERE Wydajnosc = 0;
UPDATE tslSzablonReceptury_Szcz SET Wydajnosc = 100 WHERE Wydajnosc = 0;

-- * Two production orders whose numbers read alike once blanks and tabs at either end are dropped and a tab inside is
--   read as a blank (" PA/1" and "<TAB>PA/1", "PB 1" and "PB<TAB>1") stood for one number: each counted the other's
--   documents, and neither could be renamed while a document named it. They are kept apart under numbers that read
--   apart: the one already written as it reads (else the first) keeps the number, written as it reads, and the others
--   take it with " (2)", " (3)" and so on within its 20 characters. A renamed order takes along the documents that
--   name it: those written with its number (letter case aside), or else read as the numbering read it before
--   (trailing blanks and letter case aside) when that names it alone. The upgrade tells the user which numbers changed
--   (tmpUwagiAktualizacji, read by the program after the migration).
DO $$
DECLARE
    g record;
    m record;
    v_nowy text;
    v_n integer;
    v_rdzen text;
    v_wylaczone text[];
    v_t text;
    v_widoczny text;
BEGIN
    CREATE TEMP TABLE IF NOT EXISTS tmpUwagiAktualizacji (Nr serial, Tekst text) ON COMMIT DROP;
    CREATE TEMP TABLE tmpNoweNumery (UID citext, Klucz text, Stary text, Nowy text, Zostaje boolean) ON COMMIT DROP;
    FOR g IN
        SELECT x.klucz,
               (array_agg(x.czysty ORDER BY (x.nr = x.czysty) DESC, x.nr COLLATE "C", x.UID::text COLLATE "C"))[1]
                   AS czysty,
               array_agg(x.UID ORDER BY (x.nr = x.czysty) DESC, x.nr COLLATE "C", x.UID::text COLLATE "C") AS uids
          FROM (SELECT n.UID, n.NrZlecenia::text AS nr, btrim(translate(n.NrZlecenia::text, E'\t', ' ')) AS czysty,
                       lower(btrim(translate(n.NrZlecenia::text, E'\t', ' '))) AS klucz
                  FROM tslNryZlecen n) x
         GROUP BY x.klucz
        HAVING count(*) > 1
         ORDER BY x.klucz
    LOOP
        FOR i IN 1 .. cardinality(g.uids) LOOP
            IF i = 1 THEN
                v_nowy := coalesce(nullif(g.czysty, ''), (SELECT n.NrZlecenia::text FROM tslNryZlecen n
                                                           WHERE n.UID = g.uids[1]));
            ELSE
                v_n := i;
                LOOP
                    v_rdzen := left(g.czysty, 20 - length(format(' (%s)', v_n)));
                    v_nowy := btrim(v_rdzen || format(' (%s)', v_n));
                    EXIT WHEN NOT EXISTS (SELECT 1 FROM tslNryZlecen o
                                           WHERE lower(btrim(translate(o.NrZlecenia::text, E'\t', ' ')))
                                                 = lower(v_nowy))
                          AND NOT EXISTS (SELECT 1 FROM tmpNoweNumery t WHERE lower(t.Nowy) = lower(v_nowy));
                    v_n := v_n + 1;
                END LOOP;
            END IF;
            INSERT INTO tmpNoweNumery
            SELECT n.UID, g.klucz, n.NrZlecenia::text, v_nowy, i = 1 FROM tslNryZlecen n WHERE n.UID = g.uids[i];
        END LOOP;
    END LOOP;
    IF NOT EXISTS (SELECT 1 FROM tmpNoweNumery t WHERE t.Nowy <> t.Stary) THEN
        RETURN;
    END IF;

    -- Only the numbers change: the rules of the tables (a number with documents is kept, a document sent or approved
    -- is not changed) are for their users, so they rest while the numbers and their documents move together.
    SELECT array_agg(format('%s %I', t.tgrelid::regclass, t.tgname)) INTO v_wylaczone
      FROM pg_trigger t
     WHERE t.tgrelid IN ('tslnryzlecen'::regclass, 'tbldoktrans'::regclass, 'tbldoktransszcz'::regclass,
                         'tblzamowieniawlasneszcz'::regclass)
       AND NOT t.tgisinternal AND t.tgenabled <> 'D' AND t.tgname <> 'tr_tslnryzlecen_nr';
    FOREACH v_t IN ARRAY coalesce(v_wylaczone, '{}') LOOP
        EXECUTE format('ALTER TABLE %s DISABLE TRIGGER %s', split_part(v_t, ' ', 1), split_part(v_t, ' ', 2));
    END LOOP;

    -- Each document of a group goes to its order: the one written with its number, else the one the numbering read
    -- it as before when that was one order alone, else the order that keeps the number.
    CREATE TEMP TABLE tmpNumeryDokumentow ON COMMIT DROP AS
    SELECT d.tabela, d.uid, coalesce(
               (SELECT t.Nowy FROM tmpNoweNumery t WHERE t.Klucz = d.klucz AND t.Stary::citext = d.nr::citext),
               (SELECT min(t.Nowy) FROM tmpNoweNumery t
                 WHERE t.Klucz = d.klucz AND lower(rtrim(t.Stary, E' \t')) = lower(rtrim(d.nr, E' \t'))
                HAVING count(*) = 1),
               (SELECT t.Nowy FROM tmpNoweNumery t WHERE t.Klucz = d.klucz AND t.Zostaje)) AS nowy, d.nr
      FROM (SELECT 'H' AS tabela, h.UID AS uid, h.NrZlecenia AS nr,
                   lower(btrim(translate(h.NrZlecenia, E'\t', ' '))) AS klucz
              FROM tblDokTrans h
             WHERE h.NrZlecenia <> ''
               AND lower(btrim(translate(h.NrZlecenia, E'\t', ' '))) IN (SELECT t.Klucz FROM tmpNoweNumery t)
            UNION ALL
            SELECT 'L', l.UID, l.NrZlecenia, lower(btrim(translate(l.NrZlecenia, E'\t', ' ')))
              FROM tblDokTransSzcz l
             WHERE l.NrZlecenia <> ''
               AND lower(btrim(translate(l.NrZlecenia, E'\t', ' '))) IN (SELECT t.Klucz FROM tmpNoweNumery t)
            UNION ALL
            SELECT 'Z', w.UID, w.NrZlec, lower(btrim(translate(w.NrZlec, E'\t', ' ')))
              FROM tblZamowieniaWlasneSzcz w
             WHERE w.NrZlec <> ''
               AND lower(btrim(translate(w.NrZlec, E'\t', ' '))) IN (SELECT t.Klucz FROM tmpNoweNumery t)) d;
    DELETE FROM tmpNumeryDokumentow d
     WHERE NOT EXISTS (SELECT 1 FROM tmpNoweNumery t WHERE t.Nowy = d.nowy AND NOT t.Zostaje);
    UPDATE tblDokTrans h SET NrZlecenia = d.nowy FROM tmpNumeryDokumentow d WHERE d.tabela = 'H' AND h.UID = d.uid;
    UPDATE tblDokTransSzcz l SET NrZlecenia = d.nowy
      FROM tmpNumeryDokumentow d WHERE d.tabela = 'L' AND l.UID = d.uid;
    UPDATE tblZamowieniaWlasneSzcz w SET NrZlec = d.nowy
      FROM tmpNumeryDokumentow d WHERE d.tabela = 'Z' AND w.UID = d.uid;
    -- The orders last: those renamed leave their numbers free before the one keeping it is written as it reads.
    UPDATE tslNryZlecen n SET NrZlecenia = t.Nowy FROM tmpNoweNumery t WHERE n.UID = t.UID AND NOT t.Zostaje;
    UPDATE tslNryZlecen n SET NrZlecenia = t.Nowy
      FROM tmpNoweNumery t WHERE n.UID = t.UID AND t.Zostaje AND t.Nowy <> t.Stary;

    FOREACH v_t IN ARRAY coalesce(v_wylaczone, '{}') LOOP
        EXECUTE format('ALTER TABLE %s ENABLE TRIGGER %s', split_part(v_t, ' ', 1), split_part(v_t, ' ', 2));
    END LOOP;

    FOR m IN
        SELECT t.Stary, t.Nowy, t.Zostaje, (SELECT k.Nowy FROM tmpNoweNumery k WHERE k.Klucz = t.Klucz AND k.Zostaje)
                   AS Wspolny,
               -- Documents, not their rows: a stock document whose header and lines name the order is one, and
               -- so is an own order with several lines for it.
               (SELECT count(DISTINCT CASE d.tabela
                                          WHEN 'H' THEN 'D' || lower(d.uid::text)
                                          WHEN 'L' THEN 'D' || (SELECT lower(l.UID_MainTab::text)
                                                                   FROM tblDokTransSzcz l WHERE l.UID = d.uid)
                                          ELSE 'Z' || (SELECT lower(w.UIDMain::text)
                                                         FROM tblZamowieniaWlasneSzcz w WHERE w.UID = d.uid) END)
                  FROM tmpNumeryDokumentow d WHERE d.nowy = t.Nowy) AS Dokumentow
          FROM tmpNoweNumery t
         WHERE t.Nowy <> t.Stary
         ORDER BY t.Klucz, NOT t.Zostaje, t.Nowy
    LOOP
        v_widoczny := '„' || replace(m.Stary, E'\t', '<TAB>') || '”';
        INSERT INTO tmpUwagiAktualizacji (Tekst)
        VALUES (CASE WHEN m.Zostaje
                     THEN format('Zlecenie produkcyjne %s ma teraz numer „%s” (bez odstępów i tabulatorów na '
                                 'końcach).', v_widoczny, m.Nowy)
                     ELSE format('Zlecenie produkcyjne %s ma teraz numer „%s”: jego numer czytał się tak samo jak '
                                 'numer zlecenia „%s”. Dokumentów przeniesionych z nim: %s.', v_widoczny, m.Nowy,
                                 m.Wspolny, m.Dokumentow) END);
    END LOOP;
END;
$$;
