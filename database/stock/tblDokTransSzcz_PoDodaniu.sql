-- After a statement inserted lines, one pass over them does what the engine asks of new lines. Its checks come in
-- this order: the halves of a transfer among their documents are guarded once more (whatever tblDokTransSzcz_Przed
-- remembered), the lines of sale issues are checked (no negative price; an item sold only under a permit goes to a
-- client holding one, checked when the item is put on the line: returns and corrections need none), and the lines
-- of a document issued before are refused. Its writes refuse nothing: the documents' kept line counts are added to
-- through sp_StanDokTransDodaj, the one routine that keeps them (under their rows' locks, with the counts of the sales
-- documents they are bound to), and the lines are queued in the order written with the booking of the transaction
-- armed. Last, the planner's setting is put back (sp_PlanLinii); until then the documents are read by their key, as in
-- tblDokTransSzcz_Przed.
--
-- The window writes a statement per line, and each statement here is paid once per line there: so this is one
-- trigger, not one for each rule, and the lines of one document (nearly every statement) take the short way: its kept
-- row added to, handing back what the issued check needs, and the document read and the lines queued by one
-- statement. The rules are those of a line-by-line check: the first line refused is the one reported.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_PoDodaniu()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_xid xid8 := pg_current_xact_id();
    s record;
    r record;
    v_jeden boolean;
    -- Their one document's key, compared as its keys are (the bytes found it, the key's collation looks it up).
    v_dokument citext;
    v_zwiazany boolean;
    v_sprz citext;
    v_stan boolean := false;
    v_zatw integer;
    v_fisk integer;
    v_przesuniecia citext[];
    v_przed integer;
    v_nr bigint;
    v_dok text;
BEGIN
    IF TG_RELID IS DISTINCT FROM 'public.tbldoktransszcz'::regclass THEN
        PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTransSzcz');
    END IF;
    -- The statement's lines at a glance: how many, how many approved or fiscalised, whether one has a negative price,
    -- and whether all name one document with the same bytes (then that is their document).
    SELECT count(*)::integer AS poz, count(*) FILTER (WHERE x.Zatwierdzone)::integer AS zatw,
           count(*) FILTER (WHERE coalesce(x.DrukarkaFiskalna, false))::integer AS fisk,
           min(x.UID_MainTab::text COLLATE "C") AS dok, max(x.UID_MainTab::text COLLATE "C") AS dok_do,
           coalesce(bool_or(x.Cena < 0 OR x.CenaBrutto < 0), false) AS ujemne,
           EXISTS (SELECT 1 FROM tslZezwoleniaKlienta) AS zezwolenia
      INTO s
      FROM nowe x;
    IF s.poz = 0 THEN
        PERFORM sp_PlanLinii(false);
        RETURN NULL;
    END IF;
    v_jeden := s.dok = s.dok_do;

    IF v_jeden THEN
        -- The document's kept row is added to first (and the counts of the sales document it is bound to, under its
        -- lock), handing back the counts the issued check needs; one statement then reads the document and queues the
        -- lines with its warehouse. Nothing of it refuses anything, so the checks below still come in their order.
        v_dokument := s.dok;
        SELECT d.o_Sprzedaz, d.o_Zatwierdzonych, d.o_Zafiskalizowanych INTO v_sprz, v_zatw, v_fisk
          FROM sp_StanDokTransDodaj(v_dokument, s.poz, s.zatw, s.fisk) d;
        v_stan := v_zatw IS NOT NULL;
        WITH h AS MATERIALIZED (
            SELECT h.UID, h.Nr_Mag, h.Z_UID_DokTrans, h.Nr_MagPMM, h.UID_DokSprzedazy FROM tblDokTrans h
             WHERE h.UID = v_dokument),
        k AS (
            INSERT INTO toolKsiegowanie (xid, Rodzaj, UID, Pelne, Klucz)
            SELECT v_xid, 'L', n.UID, true, Fn_KluczIndeksu((SELECT h.Nr_Mag FROM h), n.WK, n.Indeks) FROM nowe n
            UNION ALL
            SELECT v_xid, 'T', '', false, NULL
             WHERE NOT EXISTS (SELECT 1 FROM toolKsiegowanie t WHERE t.xid = v_xid AND t.Rodzaj = 'T'))
        SELECT h.UID, h.Z_UID_DokTrans, h.Nr_MagPMM, h.UID_DokSprzedazy IS NOT NULL AS zwiazany
          INTO r
          FROM (SELECT) x LEFT JOIN h ON true;
        v_zwiazany := r.zwiazany;
        -- Transfers.
        IF r.Z_UID_DokTrans IS NOT NULL OR r.Nr_MagPMM IS NOT NULL THEN
            PERFORM sp_PrzesuniecieMM_Ochrona(r.UID, r.Z_UID_DokTrans, r.Nr_MagPMM, true);
        END IF;
    ELSE
        -- Transfers: each document probed by its key, not compared with every transfer there is.
        SELECT array_agg(h.UID) INTO v_przesuniecia
          FROM tblDokTrans h
         WHERE h.UID = ANY (ARRAY(SELECT DISTINCT n.UID_MainTab FROM nowe n))
           AND (h.Z_UID_DokTrans IS NOT NULL OR h.Nr_MagPMM IS NOT NULL);
        IF v_przesuniecia IS NOT NULL THEN
            PERFORM sp_PrzesuniecieMM_Ochrona(h.UID, h.Z_UID_DokTrans, h.Nr_MagPMM, true)
               FROM tblDokTrans h WHERE h.UID = ANY (v_przesuniecia);
        END IF;
    END IF;

    -- Sale lines: where no line can ask for anything (no permits held, no negative price), no document is looked at.
    -- A line taken here either has a negative price or asks for a permit.
    IF s.zezwolenia OR s.ujemne THEN
        FOR r IN
            SELECT n.UID, n.WK, n.Indeks, n.Cena, n.CenaBrutto, d.IDOdbiorcy, d.Data_wystawienia
              FROM (SELECT x.*, row_number() OVER () AS nr FROM nowe x) n
              JOIN (SELECT d.UID, d.IDOdbiorcy, d.Data_wystawienia,
                           d.DokSprz_UID IS NOT NULL OR d.DokSprz_NrDok IS NOT NULL OR coalesce(d.TypKorekty, 0) = 2
                               AS korekta
                      FROM tblDokTrans d JOIN tslKodyDok k ON k.Nr_Mag = d.Nr_Mag AND k.KodDok = d.KodDok
                     WHERE d.UID IN (SELECT DISTINCT x.UID_MainTab FROM nowe x)
                       AND Fn_KierunekDok(k.Rodzaj) = 'R' AND k.FnDok = 2) d ON d.UID = n.UID_MainTab
             WHERE n.Cena < 0 OR n.CenaBrutto < 0
                OR (s.zezwolenia AND n.IloscBrutto > 0 AND n.WskaznikZmiany = 1 AND NOT d.korekta)
             ORDER BY n.nr
        LOOP
            PERFORM sp_SprawdzPozycjeSprzedazy(r.UID, r.WK, r.Indeks, r.Cena, r.CenaBrutto, true, r.IDOdbiorcy,
                                               r.Data_wystawienia);
        END LOOP;
    END IF;

    -- The kept line counts of several documents, added to in the order of their keys; the description of the sales
    -- documents they are bound to (of one document's, whose counts were added to above) follows.
    IF v_jeden THEN
        IF v_sprz IS NOT NULL THEN
            PERFORM sp_StanDokSprzOpis(v_sprz);
        END IF;
    ELSE
        FOR r IN SELECT z.UID_MainTab AS dok, count(*)::integer AS poz,
                        count(*) FILTER (WHERE z.Zatwierdzone)::integer AS zatw,
                        count(*) FILTER (WHERE coalesce(z.DrukarkaFiskalna, false))::integer AS fisk
                   FROM nowe z GROUP BY z.UID_MainTab ORDER BY 1
        LOOP
            SELECT d.o_Sprzedaz INTO v_sprz FROM sp_StanDokTransDodaj(r.dok, r.poz, r.zatw, r.fisk) d;
            IF v_sprz IS NOT NULL THEN
                PERFORM sp_StanDokSprzOpis(v_sprz);
            END IF;
        END LOOP;
    END IF;

    -- Issued documents (Fn_DokTransWystawiony): a line is refused when its document was issued before the statement
    -- (counting none of the statement's own lines), or when an approved or fiscalised line of the statement came
    -- before it in the same document or in a document bound to the same sales document.
    IF v_stan AND s.zatw = 0 AND s.fisk = 0 AND v_sprz IS NULL AND NOT v_zwiazany THEN
        -- A document bound to no sales document was issued when a line of it is approved or fiscalised, which its
        -- kept row counts: the counts just handed back answer it.
        IF v_zatw > 0 OR v_fisk > 0 THEN
            v_nr := 1;
            v_dok := s.dok;
        END IF;
    ELSIF s.zatw = 0 AND s.fisk = 0 THEN
        -- Each document asked once (the fence keeps the question from being asked for every line), in the order of
        -- its first line.
        SELECT d.dok, d.nr INTO v_dok, v_nr
          FROM (SELECT x.dok, min(x.nr) AS nr
                  FROM (SELECT y.UID_MainTab::text AS dok, row_number() OVER () AS nr FROM nowe y) x
                 GROUP BY x.dok
                OFFSET 0) d
         WHERE Fn_DokTransWystawiony(d.dok)
         ORDER BY d.nr
         LIMIT 1;
    ELSE
        FOR r IN
            WITH n AS (
                SELECT x.UID_MainTab AS dok, x.Zatwierdzone OR coalesce(x.DrukarkaFiskalna, false) AS wyst,
                       row_number() OVER () AS nr
                  FROM nowe x),
            -- Documents bound to one sales document are issued together; any other document alone.
            g AS (
                SELECT n.*, d.sprz, CASE WHEN d.sprz IS NULL THEN n.dok END AS sam
                  FROM n
                  JOIN (SELECT y.dok, (SELECT h.UID_DokSprzedazy FROM tblDokTrans h WHERE h.UID = y.dok) AS sprz
                          FROM n y GROUP BY y.dok) d ON d.dok = n.dok),
            w AS (
                SELECT g.*, min(g.nr) FILTER (WHERE g.wyst) OVER (PARTITION BY g.sprz, g.sam) AS pierwsza_wyst FROM g)
            SELECT w.sprz, w.sam, count(*) FILTER (WHERE w.wyst)::integer AS wyst,
                   min(w.nr) AS pierwsza, (array_agg(w.dok ORDER BY w.nr))[1]::text AS dok,
                   min(w.nr) FILTER (WHERE w.nr > w.pierwsza_wyst) AS po_wyst,
                   (array_agg(w.dok ORDER BY w.nr) FILTER (WHERE w.nr > w.pierwsza_wyst))[1]::text AS dok_po_wyst
              FROM w
             GROUP BY w.sprz, w.sam
        LOOP
            IF r.sprz IS NULL THEN
                SELECT count(*) INTO v_przed FROM tblDokTransSzcz l
                 WHERE l.UID_MainTab = r.sam AND (l.Zatwierdzone OR coalesce(l.DrukarkaFiskalna, false));
            ELSE
                SELECT count(*) INTO v_przed FROM tblDokTrans b JOIN tblDokTransSzcz l ON l.UID_MainTab = b.UID
                 WHERE b.UID_DokSprzedazy = r.sprz AND (l.Zatwierdzone OR coalesce(l.DrukarkaFiskalna, false));
                IF EXISTS (SELECT 1 FROM tblParagonWyslany p WHERE p.UID_DokSprzedazy = r.sprz) THEN
                    v_przed := v_przed + 1;
                END IF;
            END IF;
            -- Issued before: every line of the statement is refused, else those after its first issued line.
            IF v_przed > r.wyst THEN
                r.po_wyst := r.pierwsza;
                r.dok_po_wyst := r.dok;
            END IF;
            IF r.po_wyst < v_nr OR (v_nr IS NULL AND r.po_wyst IS NOT NULL) THEN
                v_nr := r.po_wyst;
                v_dok := r.dok_po_wyst;
            END IF;
        END LOOP;
    END IF;
    IF v_nr IS NOT NULL THEN
        PERFORM sp_PozycjeWystawionegoOdmowa(v_dok);
    END IF;

    -- The queue of several documents' lines, in the order written, each with its document's warehouse, and the
    -- booking armed by the same statement unless the transaction's is already (only the transaction itself writes
    -- entries of its own).
    IF NOT v_jeden THEN
        INSERT INTO toolKsiegowanie (xid, Rodzaj, UID, Pelne, Klucz)
        SELECT v_xid, 'L', n.UID, true,
               Fn_KluczIndeksu((SELECT h.Nr_Mag FROM tblDokTrans h WHERE h.UID = n.UID_MainTab), n.WK, n.Indeks)
          FROM nowe n
        UNION ALL
        SELECT v_xid, 'T', '', false, NULL
         WHERE NOT EXISTS (SELECT 1 FROM toolKsiegowanie t WHERE t.xid = v_xid AND t.Rodzaj = 'T');
    END IF;
    PERFORM sp_PlanLinii(false);
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblDokTransSzcz_PoDodaniu() OWNER TO kalvero_silnik;

-- The checks that were triggers of their own.
DROP TRIGGER IF EXISTS tblDokTransSzcz_SprzedazDodane ON tblDokTransSzcz;
DROP TRIGGER IF EXISTS tblDokTransSzcz_StanDodane ON tblDokTransSzcz;
DROP TRIGGER IF EXISTS tblDokTransSzcz_WystawionyDodane ON tblDokTransSzcz;
DROP FUNCTION IF EXISTS tblDokTransSzcz_SprzedazDodane();
DROP FUNCTION IF EXISTS tblDokTransSzcz_WystawionyDodane();

CREATE OR REPLACE TRIGGER tblDokTransSzcz_PoDodaniu
    AFTER INSERT ON tblDokTransSzcz REFERENCING NEW TABLE AS nowe
    FOR EACH STATEMENT EXECUTE FUNCTION tblDokTransSzcz_PoDodaniu();
