-- A login writes documents only in its own warehouses (sp_MagazynUzytkownika): a header is checked in the warehouse
-- it leaves and in the one it is written to, whatever statement writes it. The column naming a header's warehouse
-- is the trigger's argument.
CREATE OR REPLACE FUNCTION tr_MagazynUzytkownika()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF Fn_ZapisSprawdzany(TG_RELID) THEN
        PERFORM sp_MagazynUzytkownika(CASE WHEN TG_OP = 'INSERT' THEN NULL ELSE (to_jsonb(OLD) ->> TG_ARGV[0])::integer END,
                                      CASE WHEN TG_OP = 'DELETE' THEN NULL ELSE (to_jsonb(NEW) ->> TG_ARGV[0])::integer END);
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END;
$$;

-- Lines of stock documents, in the warehouses of the documents the lines leave and join (a line of a document deleted
-- with it is not: the document was checked). Inserted and deleted lines are checked once per statement; changed
-- ones row by row, and only for the writers checked, so the engine's own bookings carry no copy of their rows.
CREATE OR REPLACE FUNCTION tr_MagazynUzytkownika_Pozycje()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_mag integer[];
BEGIN
    IF NOT Fn_ZapisSprawdzany(TG_RELID) THEN
        RETURN NULL;
    END IF;
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT h.Nr_Mag::integer) INTO v_mag
          FROM tblDokTrans h WHERE h.UID IN (SELECT n.UID_MainTab FROM nowe n);
    ELSE
        SELECT array_agg(DISTINCT h.Nr_Mag::integer) INTO v_mag
          FROM tblDokTrans h WHERE h.UID IN (SELECT o.UID_MainTab FROM stare o);
    END IF;
    PERFORM sp_MagazynUzytkownika(VARIADIC coalesce(v_mag, '{}'));
    RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION tr_MagazynUzytkownika_Pozycja()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF Fn_ZapisSprawdzany(TG_RELID) THEN
        PERFORM sp_MagazynUzytkownika((SELECT h.Nr_Mag FROM tblDokTrans h WHERE h.UID = OLD.UID_MainTab),
                                      (SELECT h.Nr_Mag FROM tblDokTrans h WHERE h.UID = NEW.UID_MainTab));
    END IF;
    RETURN NEW;
END;
$$;

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT * FROM (VALUES ('tblDokTrans', 'nr_mag'), ('tblDokSprzedazy', 'nrmag'), ('tblWplaty', 'nrmag'),
                                   ('tblRejZakupu', 'nrmag'), ('tblInwWykaz', 'nrmag')) AS t(tabela, kolumna) LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER tr_MagazynUzytkownika BEFORE INSERT OR UPDATE OR DELETE ON %s '
                       'FOR EACH ROW WHEN (current_user <> ''kalvero_silnik'') '
                       'EXECUTE FUNCTION tr_MagazynUzytkownika(%L)', r.tabela, r.kolumna);
    END LOOP;
END;
$$;
CREATE OR REPLACE TRIGGER tr_MagazynUzytkownika_PozycjeNowe
    AFTER INSERT ON tblDokTransSzcz REFERENCING NEW TABLE AS nowe
    FOR EACH STATEMENT EXECUTE FUNCTION tr_MagazynUzytkownika_Pozycje();
CREATE OR REPLACE TRIGGER tr_MagazynUzytkownika_PozycjeZmienione
    BEFORE UPDATE ON tblDokTransSzcz
    FOR EACH ROW WHEN (current_user <> 'kalvero_silnik') EXECUTE FUNCTION tr_MagazynUzytkownika_Pozycja();
CREATE OR REPLACE TRIGGER tr_MagazynUzytkownika_PozycjeUsuniete
    AFTER DELETE ON tblDokTransSzcz REFERENCING OLD TABLE AS stare
    FOR EACH STATEMENT EXECUTE FUNCTION tr_MagazynUzytkownika_Pozycje();
