-- Lines of an approved or fiscalised document keep their item, quantity, prices, discounts and rate, and are neither
-- added nor deleted, whoever writes. Only the status marks change; taking an approval or a fiscal mark back needs
-- full rights to the window that owns it (the sales documents for a line of an invoice, else the stock documents).
-- A line carried along by a recoded item or a re-keyed document is left alone.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_Wystawiony()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok text := CASE WHEN TG_OP = 'INSERT' THEN NEW.UID_MainTab ELSE OLD.UID_MainTab END;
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
    IF (TG_OP <> 'INSERT' AND (OLD.Zatwierdzone OR coalesce(OLD.DrukarkaFiskalna, false)))
       OR Fn_DokTransWystawiony(v_dok) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV331',
            MESSAGE = 'Dokument jest zatwierdzony lub zafiskalizowany: jego pozycji nie można dodawać, zmieniać ani '
                      'usuwać.',
            DETAIL = format('Dokument %s.', v_dok);
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_Wystawiony
    BEFORE INSERT OR UPDATE OR DELETE ON tblDokTransSzcz
    FOR EACH ROW EXECUTE FUNCTION tblDokTransSzcz_Wystawiony();
