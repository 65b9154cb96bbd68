-- Line triggers: every writer of stock-document lines goes through them.
--
-- Before a change: a new line that names no delivery points to itself; an update marked DontFireTrigger 'U'
-- (approval) may change no quantity, item, delivery or delivery data, and the marker is cleared so that it holds
-- for that one update only; a deleted line gives its stock back (before the row goes, so its bookings are still
-- there to be reversed).
CREATE OR REPLACE FUNCTION tblDokTransSzcz_Przed()
RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        IF coalesce(NEW.WybranaDostawaUID, '') = '' THEN
            NEW.WybranaDostawaUID := NEW.UID;
        END IF;
        NEW.DontFireTrigger := NULL;
        RETURN NEW;
    ELSIF TG_OP = 'UPDATE' THEN
        IF NEW.DontFireTrigger = 'U' THEN
            IF (OLD.UID, OLD.UID_MainTab, OLD.WK, OLD.Indeks, OLD.IloscBrutto, OLD.WskaznikZmiany,
                OLD.WybranaDostawaUID, OLD.Cena, OLD.CenaZakupu, OLD.NrPartiiWpr, OLD.TerminPrzydDoSpoz,
                OLD.NrZezwSanepidu, OLD.IDKrajuPochTowaru)
               IS DISTINCT FROM
               (NEW.UID, NEW.UID_MainTab, NEW.WK, NEW.Indeks, NEW.IloscBrutto, NEW.WskaznikZmiany,
                NEW.WybranaDostawaUID, NEW.Cena, NEW.CenaZakupu, NEW.NrPartiiWpr, NEW.TerminPrzydDoSpoz,
                NEW.NrZezwSanepidu, NEW.IDKrajuPochTowaru) THEN
                RAISE EXCEPTION USING ERRCODE = 'KV006',
                    MESSAGE = 'Zmiana oznaczona jako zatwierdzenie nie może zmieniać ilości, indeksu, ceny ani dostawy '
                              'pozycji.',
                    DETAIL = format('Pozycja %s.', OLD.UID);
            END IF;
            NEW.DontFireTrigger := NULL;
        ELSIF coalesce(NEW.WybranaDostawaUID, '') = '' THEN
            NEW.WybranaDostawaUID := NEW.UID;
        END IF;
        RETURN NEW;
    ELSE
        PERFORM sp_KsiegujPozycje(OLD.UID, NULL, true);
        RETURN OLD;
    END IF;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_Przed
    BEFORE INSERT OR UPDATE OR DELETE ON tblDokTransSzcz
    FOR EACH ROW EXECUTE FUNCTION tblDokTransSzcz_Przed();

-- After a change: book the new line, or rebook a changed one. Only a change of what moves stock (quantity, sign,
-- item, delivery, document) rebooks; a change of the data of the line's own delivery only refreshes that delivery,
-- and any other change (descriptions, prices of an issue, approval) moves nothing.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_Po()
RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        PERFORM sp_KsiegujPozycje(NEW.UID, NEW, true, true);
    ELSIF OLD.UID <> NEW.UID THEN
        PERFORM sp_KsiegujPozycje(OLD.UID, NULL, true);
        PERFORM sp_KsiegujPozycje(NEW.UID, NEW, true);
    ELSIF (OLD.UID_MainTab, OLD.WK, OLD.Indeks, OLD.IloscBrutto, OLD.WskaznikZmiany, OLD.WybranaDostawaUID)
          IS DISTINCT FROM
          (NEW.UID_MainTab, NEW.WK, NEW.Indeks, NEW.IloscBrutto, NEW.WskaznikZmiany, NEW.WybranaDostawaUID) THEN
        PERFORM sp_KsiegujPozycje(NEW.UID, NEW, true);
    ELSIF (OLD.Cena, OLD.CenaZakupu, OLD.NrPartiiWpr, OLD.TerminPrzydDoSpoz, OLD.NrZezwSanepidu,
           OLD.IDKrajuPochTowaru)
          IS DISTINCT FROM
          (NEW.Cena, NEW.CenaZakupu, NEW.NrPartiiWpr, NEW.TerminPrzydDoSpoz, NEW.NrZezwSanepidu,
           NEW.IDKrajuPochTowaru) THEN
        PERFORM sp_KsiegujPozycje(NEW.UID, NEW, false);
    END IF;
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_Po
    AFTER INSERT OR UPDATE ON tblDokTransSzcz
    FOR EACH ROW EXECUTE FUNCTION tblDokTransSzcz_Po();
