-- The header of an approved or fiscalised sales document, or of a receipt sent to the fiscal printer, is as fixed as
-- its lines: its kind, number, client and payer, dates and payment terms do not change, whoever writes (a changed
-- kind would move it to another series and leave a gap in its own). Taking the approval back frees it again.
CREATE OR REPLACE FUNCTION tblDokSprzedazy_Wystawiony()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF Fn_DokSprzWystawiony(OLD.UID) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV331',
            MESSAGE = 'Dokument sprzedaży jest zatwierdzony lub zafiskalizowany: nie można zmienić jego rodzaju, '
                      'numeru, odbiorcy, płatnika, dat ani warunków zapłaty.',
            DETAIL = format('Dokument %s.', OLD.UID);
    END IF;
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokSprzedazy_Wystawiony
    BEFORE UPDATE ON tblDokSprzedazy
    FOR EACH ROW
    WHEN ((OLD.NrMag, OLD.Typ, OLD.Prefix, OLD.NrDokumentu, OLD.Suffix, OLD.OkresNumeracji,
           OLD.DataWystawienia, OLD.DataSprzedazy, OLD.IDOdbiorcy, OLD.DlaPlatnika, OLD.SposobZaplaty,
           OLD.TerminZaplaty, OLD.IDBanku)
          IS DISTINCT FROM
          (NEW.NrMag, NEW.Typ, NEW.Prefix, NEW.NrDokumentu, NEW.Suffix, NEW.OkresNumeracji,
           NEW.DataWystawienia, NEW.DataSprzedazy, NEW.IDOdbiorcy, NEW.DlaPlatnika, NEW.SposobZaplaty,
           NEW.TerminZaplaty, NEW.IDBanku))
    EXECUTE FUNCTION tblDokSprzedazy_Wystawiony();
