-- Lines of an approved or fiscalised document keep their item, quantity, prices, discounts and rate, and are neither
-- added nor deleted, whoever writes. Only the status marks change; taking an approval or a fiscal mark back needs
-- full rights to the window that owns it (the sales documents for a line of an invoice, else the stock documents).
-- A line carried along by a recoded item or a re-keyed document is left alone; a line moved to another document is
-- a line added there, so the document it moves to is asked as well as the one it leaves, whatever statement moves it
-- (an update, an insert that updates on conflict, a merge). Changed lines are checked row by row; the lines a
-- statement inserts or deletes together after it (tblDokTransSzcz_PoDodaniu, tblDokTransSzcz_WystawionyUsuniete).
-- Refuses a change of the lines of the approved or fiscalised document p_Dok, in the words every writer of lines
-- meets, whichever trigger finds it.
CREATE OR REPLACE FUNCTION sp_PozycjeWystawionegoOdmowa(p_Dok text)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'KV331',
        MESSAGE = 'Dokument jest zatwierdzony lub zafiskalizowany: jego pozycji nie można dodawać, zmieniać ani usuwać.',
        DETAIL = format('Dokument %s.', p_Dok);
END;
$$;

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
        PERFORM sp_PozycjeWystawionegoOdmowa(v_dok);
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
        PERFORM sp_PozycjeWystawionegoOdmowa(v_dok);
    END IF;
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_WystawionyUsuniete
    AFTER DELETE ON tblDokTransSzcz REFERENCING OLD TABLE AS usuniete
    FOR EACH STATEMENT EXECUTE FUNCTION tblDokTransSzcz_WystawionyUsuniete();
