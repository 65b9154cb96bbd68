-- Before a new sales document is numbered, the stock documents chosen for it are locked in one fixed order (by key).
-- Numbering locks the series' counter; a one-step sale locks its stock document first and the counter second, so a
-- binder that took the counter before the stock documents would deadlock with it. Now both take the stock documents
-- first, and the later one meets the refusal that the document is already bound.
CREATE OR REPLACE FUNCTION tblDokSprzedazy_PowiazanieBlokada()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokSprzedazy');
    PERFORM 1 FROM tblDokTrans h
     WHERE h.UID IN (SELECT l.UID_DokTrans FROM tblListaDokTrans l
                      WHERE l.UID_DokSprzedazy = NEW.UID AND l.Selected AND l.Uzytkownik = session_user)
     ORDER BY h.UID FOR UPDATE;
    RETURN NEW;
END;
$$;

ALTER FUNCTION tblDokSprzedazy_PowiazanieBlokada() OWNER TO kalvero_silnik;

-- Named to fire before tblDokSprzedazy_Numeracja (triggers of one event fire in name order).
CREATE OR REPLACE TRIGGER tblDokSprzedazy_Blokada
    BEFORE INSERT ON tblDokSprzedazy
    FOR EACH ROW EXECUTE FUNCTION tblDokSprzedazy_PowiazanieBlokada();
