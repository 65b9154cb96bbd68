-- A stock document whose money is issued (Fn_DokTransWystawiony) keeps its sales document, currency and rate, and its
-- warehouse, code and number; it is bound to another invoice, freed or moved only when the approval is taken back.
-- An invoiced document that is not issued yet is moved to another code or number by an administrator only: its
-- invoice names it. A correction naming no sales document leaves the column empty, so the key to the corrected
-- document holds. Nor is a document bound to a sales document that is issued already (Fn_DokSprzWystawiony), by a
-- new header or a changed one, whatever statement writes it: its lines would join the issued money. The engine's
-- binding of a new sales document to the documents chosen for it checks them itself.
CREATE OR REPLACE FUNCTION tblDokTrans_Wystawiony()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF NEW.DokSprz_UID = '' THEN
        NEW.DokSprz_UID := NULL;
    END IF;
    IF NEW.UID_DokSprzedazy IS NOT NULL AND current_user <> 'kalvero_silnik'
       AND (TG_OP = 'INSERT' OR OLD.UID_DokSprzedazy IS DISTINCT FROM NEW.UID_DokSprzedazy)
       AND Fn_DokSprzWystawiony(NEW.UID_DokSprzedazy) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV331',
            MESSAGE = 'Dokument sprzedaży jest zatwierdzony lub zafiskalizowany: nie można dołączyć do niego '
                      'dokumentu magazynowego.',
            DETAIL = format('Dokument %s.', NEW.UID_DokSprzedazy);
    END IF;
    IF TG_OP = 'UPDATE' AND OLD.UID::text = NEW.UID::text
       AND ((OLD.UID_DokSprzedazy IS NOT NULL AND OLD.UID_DokSprzedazy IS DISTINCT FROM NEW.UID_DokSprzedazy)
            OR (OLD.Waluta, OLD.Kurs) IS DISTINCT FROM (NEW.Waluta, NEW.Kurs)
            OR (OLD.UID_DokSprzedazy IS NOT NULL
                AND (OLD.Nr_Mag, OLD.KodDok, OLD.Nr_dokum) IS DISTINCT FROM (NEW.Nr_Mag, NEW.KodDok, NEW.Nr_dokum)))
       AND Fn_DokTransWystawiony(OLD.UID) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV331',
            MESSAGE = 'Dokument jest zatwierdzony lub zafiskalizowany: nie można zmienić jego dokumentu sprzedaży, '
                      'waluty, kursu, kodu ani numeru.',
            DETAIL = format('Dokument %s.', OLD.UID);
    END IF;
    IF TG_OP = 'UPDATE' AND OLD.UID_DokSprzedazy IS NOT NULL
       AND (OLD.Nr_Mag, OLD.KodDok, OLD.Nr_dokum) IS DISTINCT FROM (NEW.Nr_Mag, NEW.KodDok, NEW.Nr_dokum)
       AND NOT Fn_IsSysAdmin() THEN
        RAISE EXCEPTION USING ERRCODE = '42501',
            MESSAGE = 'Dokument z wystawionym dokumentem sprzedaży może przenieść do innego kodu tylko administrator.',
            DETAIL = format('Dokument %s.', OLD.UID);
    END IF;
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTrans_Wystawiony
    BEFORE INSERT ON tblDokTrans
    FOR EACH ROW EXECUTE FUNCTION tblDokTrans_Wystawiony();
-- Called only for a change the routine may refuse or mend.
CREATE OR REPLACE TRIGGER tblDokTrans_WystawionyZmiana
    BEFORE UPDATE ON tblDokTrans FOR EACH ROW
    WHEN (NEW.DokSprz_UID = ''
          OR (NEW.UID_DokSprzedazy IS NOT NULL AND OLD.UID_DokSprzedazy IS DISTINCT FROM NEW.UID_DokSprzedazy)
          OR (OLD.Waluta, OLD.Kurs) IS DISTINCT FROM (NEW.Waluta, NEW.Kurs)
          OR (OLD.UID_DokSprzedazy IS NOT NULL
              AND (OLD.UID_DokSprzedazy IS DISTINCT FROM NEW.UID_DokSprzedazy
                   OR (OLD.Nr_Mag, OLD.KodDok, OLD.Nr_dokum) IS DISTINCT FROM (NEW.Nr_Mag, NEW.KodDok, NEW.Nr_dokum))))
    EXECUTE FUNCTION tblDokTrans_Wystawiony();
