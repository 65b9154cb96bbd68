-- What a line of a sale issue must satisfy whoever writes it: its prices are not negative, and an item sold only
-- under a permit goes to a client holding a permit valid on the document's date (checked when the item is put on
-- the line; returns and corrections need none). A changed line is checked by the row trigger below; the lines a
-- statement inserts are checked together after it (tblDokTransSzcz_PoDodaniu), with one look at their documents
-- instead of one a line.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_Sprzedaz()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
-- The document is found by its key however few documents there are: a case-insensitive key compared row by row
-- costs more than the planner counts, and this runs for every line written.
SET enable_seqscan = off
AS $$
DECLARE
    v_dok record;
BEGIN
    IF (OLD.WK, OLD.Indeks::text, OLD.UID_MainTab::text) IS DISTINCT FROM
       (NEW.WK, NEW.Indeks::text, NEW.UID_MainTab::text) AND Fn_PozycjaPrzeniesiona(OLD, NEW) THEN
        RETURN NEW;
    END IF;
    SELECT h.IDOdbiorcy, h.Data_wystawienia,
           h.DokSprz_UID IS NOT NULL OR h.DokSprz_NrDok IS NOT NULL OR coalesce(h.TypKorekty, 0) = 2 AS korekta
      INTO v_dok
      FROM tblDokTrans h JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
     WHERE h.UID = NEW.UID_MainTab AND Fn_KierunekDok(k.Rodzaj) = 'R' AND k.FnDok = 2;
    IF NOT FOUND THEN
        RETURN NEW;
    END IF;
    PERFORM sp_SprawdzPozycjeSprzedazy(
        NEW.UID, NEW.WK, NEW.Indeks, NEW.Cena, NEW.CenaBrutto,
        (OLD.WK, OLD.Indeks::text) IS DISTINCT FROM (NEW.WK, NEW.Indeks::text) AND NEW.IloscBrutto > 0
            AND NEW.WskaznikZmiany = 1 AND NOT v_dok.korekta,
        v_dok.IDOdbiorcy, v_dok.Data_wystawienia);
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_Sprzedaz
    BEFORE UPDATE OF UID_MainTab, WK, Indeks, Cena, CenaBrutto, IloscBrutto ON tblDokTransSzcz
    FOR EACH ROW EXECUTE FUNCTION tblDokTransSzcz_Sprzedaz();
