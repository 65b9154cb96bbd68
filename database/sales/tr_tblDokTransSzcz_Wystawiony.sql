-- Lines of an approved or fiscalised document keep their item, quantity, prices, discounts and rate, and are neither
-- added nor deleted, whoever writes. Only the status marks change; taking an approval or a fiscal mark back needs
-- full rights to the window that owns it (the sales documents for a line of an invoice, else the stock documents).
-- A line carried along by a recoded item or a re-keyed document is left alone; a line moved to another document is
-- a line added there, so the document it moves to is asked as well as the one it leaves, whatever statement moves it
-- (an update, an insert that updates on conflict, a merge). Changed lines are checked row by row; the lines a
-- statement inserts or deletes together after it (tblDokTransSzcz_WystawionyDodane, _WystawionyUsuniete).
CREATE OR REPLACE FUNCTION tblDokTransSzcz_Wystawiony()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok text := OLD.UID_MainTab;
    v_prawo text;
BEGIN
    IF TG_OP = 'UPDATE' THEN
        IF (OLD.WK, OLD.Indeks::text, OLD.UID_MainTab::text) IS DISTINCT FROM
           (NEW.WK, NEW.Indeks::text, NEW.UID_MainTab::text) AND Fn_PozycjaPrzeniesiona(OLD, NEW) THEN
            RETURN NEW;
        END IF;
        IF (OLD.Zatwierdzone AND NOT NEW.Zatwierdzone)
           OR (coalesce(OLD.DrukarkaFiskalna, false) AND NOT coalesce(NEW.DrukarkaFiskalna, false)) THEN
            v_prawo := CASE WHEN EXISTS (SELECT 1 FROM tblDokTrans h
                                          WHERE h.UID = OLD.UID_MainTab AND h.UID_DokSprzedazy IS NOT NULL)
                            THEN 'miTB_DokSprzedazy' ELSE 'miTB_DokList' END;
            IF Fn_PrawoDoMenu(v_prawo) <> 1 THEN
                RAISE EXCEPTION USING ERRCODE = '42501',
                    MESSAGE = 'Cofnąć zatwierdzenie lub fiskalizację może tylko użytkownik z pełnym prawem do okna '
                              'dokumentu.',
                    DETAIL = format('Pozycja %s.', OLD.UID), HINT = v_prawo;
            END IF;
        END IF;
        IF (OLD.UID_MainTab::text, OLD.WK, OLD.Indeks::text, OLD.IloscBrutto, OLD.IloscNetto, OLD.Cena,
            OLD.CenaBrutto, OLD.VAT, OLD.UpustProcent, OLD.RabatProcent, OLD.WskaznikZmiany, OLD.WybranaDostawaUID::text)
           IS NOT DISTINCT FROM
           (NEW.UID_MainTab::text, NEW.WK, NEW.Indeks::text, NEW.IloscBrutto, NEW.IloscNetto, NEW.Cena,
            NEW.CenaBrutto, NEW.VAT, NEW.UpustProcent, NEW.RabatProcent, NEW.WskaznikZmiany, NEW.WybranaDostawaUID::text)
        THEN
            RETURN NEW;
        END IF;
    END IF;
    IF TG_OP = 'UPDATE' AND OLD.UID_MainTab::text <> NEW.UID_MainTab::text
       AND Fn_DokTransWystawiony(NEW.UID_MainTab) THEN
        v_dok := NEW.UID_MainTab;
    ELSIF NOT (OLD.Zatwierdzone OR coalesce(OLD.DrukarkaFiskalna, false) OR Fn_DokTransWystawiony(v_dok)) THEN
        v_dok := NULL;
    END IF;
    IF v_dok IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV331',
            MESSAGE = 'Dokument jest zatwierdzony lub zafiskalizowany: jego pozycji nie można dodawać, zmieniać ani '
                      'usuwać.',
            DETAIL = format('Dokument %s.', v_dok);
    END IF;
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_Wystawiony
    BEFORE UPDATE ON tblDokTransSzcz
    FOR EACH ROW EXECUTE FUNCTION tblDokTransSzcz_Wystawiony();

-- The lines one statement deleted, checked as if one by one in the order it deleted them, each document once: a
-- document is refused when a line of it deleted here was approved or fiscalised, when one of the lines of the
-- documents bound to its sales document deleted here was, or when it was issued by the lines that remain
-- (Fn_DokTransWystawiony). Deleted one by one, its first line would have met the same lines, so the document of the
-- first line refused so is the one reported. A line deleted with its document finds no header and so no binding,
-- as before.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_WystawionyUsuniete()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
-- Documents by their key, as in Fn_DokTransWystawiony.
SET enable_seqscan = off
AS $$
DECLARE
    v_dok text;
BEGIN
    WITH o AS MATERIALIZED (
        SELECT x.UID_MainTab::text AS dok, x.Zatwierdzone OR coalesce(x.DrukarkaFiskalna, false) AS wyst,
               row_number() OVER () AS nr
          FROM usuniete x),
    d AS MATERIALIZED (
        SELECT y.dok, y.nr, y.wyst,
               (SELECT h.UID_DokSprzedazy FROM tblDokTrans h WHERE h.UID = y.dok::citext) AS sprz
          FROM (SELECT o.dok, min(o.nr) AS nr, bool_or(o.wyst) AS wyst FROM o GROUP BY o.dok) y)
    SELECT d.dok INTO v_dok
      FROM d
     WHERE d.wyst
        OR (d.sprz IS NOT NULL AND EXISTS (SELECT 1 FROM d b WHERE b.sprz = d.sprz AND b.wyst))
        OR Fn_DokTransWystawiony(d.dok)
     ORDER BY d.nr
     LIMIT 1;
    IF v_dok IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV331',
            MESSAGE = 'Dokument jest zatwierdzony lub zafiskalizowany: jego pozycji nie można dodawać, zmieniać ani '
                      'usuwać.',
            DETAIL = format('Dokument %s.', v_dok);
    END IF;
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_WystawionyUsuniete
    AFTER DELETE ON tblDokTransSzcz REFERENCING OLD TABLE AS usuniete
    FOR EACH STATEMENT EXECUTE FUNCTION tblDokTransSzcz_WystawionyUsuniete();

-- The lines one statement inserted, checked as if one by one in the order it wrote them: a line is refused when its
-- document was issued before the statement (Fn_DokTransWystawiony, counting none of the statement's own lines), or
-- when an approved or fiscalised line of the statement came before it in the same document or in a document bound
-- to the same sales document. The first line so refused is the one reported. Documents are looked at once each, not
-- once a line.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_WystawionyDodane()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
-- Documents by their key, as in Fn_DokTransWystawiony.
SET enable_seqscan = off
AS $$
DECLARE
    r record;
    v_przed integer;
    v_nr bigint;
    v_dok text;
BEGIN
    -- Most statements bring no approved or fiscalised line: then a line is refused only when its document was issued
    -- before, and the first such line is reported. Each document is asked once (the fence keeps the question from
    -- being asked for every line), in the order of its first line.
    IF NOT EXISTS (SELECT 1 FROM nowe x WHERE x.Zatwierdzone OR coalesce(x.DrukarkaFiskalna, false)) THEN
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
                SELECT count(*) INTO v_przed FROM tblDokTransSzcz s
                 WHERE s.UID_MainTab = r.sam AND (s.Zatwierdzone OR coalesce(s.DrukarkaFiskalna, false));
            ELSE
                SELECT count(*) INTO v_przed FROM tblDokTrans b JOIN tblDokTransSzcz s ON s.UID_MainTab = b.UID
                 WHERE b.UID_DokSprzedazy = r.sprz AND (s.Zatwierdzone OR coalesce(s.DrukarkaFiskalna, false));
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
        RAISE EXCEPTION USING ERRCODE = 'KV331',
            MESSAGE = 'Dokument jest zatwierdzony lub zafiskalizowany: jego pozycji nie można dodawać, zmieniać ani '
                      'usuwać.',
            DETAIL = format('Dokument %s.', v_dok);
    END IF;
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_WystawionyDodane
    AFTER INSERT ON tblDokTransSzcz REFERENCING NEW TABLE AS nowe
    FOR EACH STATEMENT EXECUTE FUNCTION tblDokTransSzcz_WystawionyDodane();
