-- A payment line names a sales document that exists, and the lines of a document never pay more than it is due
-- (its gross value with interest), nor refund more than a correction gives back; counted in the document's own
-- currency, as the remaining debt is. Payments of one document are checked one after another (its row is locked).
CREATE OR REPLACE FUNCTION tblWplatySzcz_Kontrola()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_naleznosc numeric;
    v_zaplacono numeric;
    v_krajowa boolean;
BEGIN
    PERFORM 1 FROM tblDokSprzedazy d WHERE d.UID = NEW.UID_DokSprzedazy FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = '23503',
            MESSAGE = 'Wpłata musi wskazywać istniejący dokument sprzedaży.',
            DETAIL = format('Dokument %s.', NEW.UID_DokSprzedazy);
    END IF;
    IF TG_OP = 'UPDATE' AND (OLD.UID_DokSprzedazy::text, OLD.Zaplacono, OLD.KwotaWaluty)
                            IS NOT DISTINCT FROM (NEW.UID_DokSprzedazy::text, NEW.Zaplacono, NEW.KwotaWaluty) THEN
        RETURN NEW;
    END IF;
    v_krajowa := Fn_WalutaDokumentuDomyslna(NEW.UID_DokSprzedazy) = 1;
    v_naleznosc := Fn_DoZaplatyDokSprz(NEW.UID_DokSprzedazy);
    SELECT coalesce(sum(CASE WHEN v_krajowa THEN s.Zaplacono ELSE coalesce(s.KwotaWaluty, 0) END), 0)
      INTO v_zaplacono
      FROM tblWplatySzcz s WHERE s.UID_DokSprzedazy = NEW.UID_DokSprzedazy AND s.UID <> NEW.UID;
    v_zaplacono := v_zaplacono + CASE WHEN v_krajowa THEN NEW.Zaplacono ELSE coalesce(NEW.KwotaWaluty, 0) END;
    IF (v_naleznosc >= 0 AND (v_zaplacono > v_naleznosc OR v_zaplacono < 0))
       OR (v_naleznosc < 0 AND (v_zaplacono < v_naleznosc OR v_zaplacono > 0)) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV333',
            MESSAGE = format('Wpłaty dokumentu (razem %s) przekroczyłyby kwotę do zapłaty %s. Nadpłaty nie zapisuje '
                             'się na dokumencie sprzedaży.',
                             replace(to_char(v_zaplacono, 'FM999999999990.00'), '.', ','),
                             replace(to_char(v_naleznosc, 'FM999999999990.00'), '.', ',')),
            DETAIL = format('Dokument %s.', NEW.UID_DokSprzedazy);
    END IF;
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER tblWplatySzcz_Kontrola
    BEFORE INSERT OR UPDATE ON tblWplatySzcz
    FOR EACH ROW EXECUTE FUNCTION tblWplatySzcz_Kontrola();
