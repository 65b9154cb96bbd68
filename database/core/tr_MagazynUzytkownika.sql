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
-- with it is not: the document was checked). Deleted lines are checked once per statement (inserted ones with the
-- other checks of their writer, tblDokTransSzcz_ZapisujacyDodane); changed ones row by row, and only for the writers
-- checked, so the engine's own bookings carry no copy of their rows.
CREATE OR REPLACE FUNCTION tr_MagazynUzytkownika_Pozycje()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
-- Each document of the statement's lines probed by its key, however many documents there are or the statistics
-- say there are: joined plainly, the planner may walk every document and look it up among the lines.
SET enable_seqscan = off
AS $$
DECLARE
    v_mag integer[];
BEGIN
    IF NOT Fn_ZapisSprawdzany(TG_RELID) THEN
        RETURN NULL;
    END IF;
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT h.Nr_Mag::integer) INTO v_mag
          FROM tblDokTrans h WHERE h.UID = ANY (ARRAY(SELECT DISTINCT n.UID_MainTab FROM nowe n));
    ELSE
        SELECT array_agg(DISTINCT h.Nr_Mag::integer) INTO v_mag
          FROM tblDokTrans h WHERE h.UID = ANY (ARRAY(SELECT DISTINCT o.UID_MainTab FROM stare o));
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

-- A row below a header of a warehouse (a payment's line, a stocktaking sheet's line, a purchase entry's VAT line, an
-- order's line, a payment tied to an invoice, a stock document bound to an invoice): checked in the warehouses of the
-- headers it leaves and joins, as the header itself would be. The arguments name the row's column pointing at the
-- header, the header's table, its key, its column of the warehouse and the key's type.
CREATE OR REPLACE FUNCTION tr_MagazynUzytkownika_Nadrzedny()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_sql text;
    v_stary integer;
    v_nowy integer;
BEGIN
    IF Fn_ZapisSprawdzany(TG_RELID) THEN
        v_sql := format('SELECT h.%I::integer FROM public.%I h WHERE h.%I = $1::%s', TG_ARGV[3], TG_ARGV[1],
                        TG_ARGV[2], TG_ARGV[4]);
        IF TG_OP <> 'INSERT' THEN
            EXECUTE v_sql INTO v_stary USING to_jsonb(OLD) ->> TG_ARGV[0];
        END IF;
        IF TG_OP <> 'DELETE' THEN
            EXECUTE v_sql INTO v_nowy USING to_jsonb(NEW) ->> TG_ARGV[0];
        END IF;
        PERFORM sp_MagazynUzytkownika(v_stary, v_nowy);
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END;
$$;

-- The headers of a warehouse, each with its column naming the warehouse, and every row below them: the rows pointing
-- at a header by a foreign key, found in the catalogue (so a table added later is guarded as soon as the routines are
-- applied again), and those pointing at one by a key the schema does not declare, listed here. The lines of stock
-- documents have their own triggers below.
DO $$
DECLARE
    r record;
    v_naglowki constant jsonb := '{"tbldoktrans": "nr_mag", "tbldoksprzedazy": "nrmag", "tblwplaty": "nrmag",
        "tblrejzakupu": "nrmag", "tblinwwykaz": "nrmag", "tblzamowienia": "dok_nrmag", "tblzamowieniaszcz": "nrmag",
        "tblzamowieniawlasne": "nrmagdostawy", "tblzamowieniawlasneszcz": "nrmag", "tslnryzlecen": "nrmag",
        "tblfakturycykliczne": "nrmag", "tbllokacje_stany": "nr_mag"}';
BEGIN
    FOR r IN SELECT t.tgrelid::regclass AS tabela, t.tgname FROM pg_trigger t
              WHERE t.tgname LIKE 'tr_magazynuzytkownika_nad_%' LOOP
        EXECUTE format('DROP TRIGGER %I ON %s', r.tgname, r.tabela);
    END LOOP;
    FOR r IN SELECT n.key AS tabela, n.value AS kolumna FROM jsonb_each_text(v_naglowki) n LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER tr_MagazynUzytkownika BEFORE INSERT OR UPDATE OR DELETE ON public.%I '
                       'FOR EACH ROW WHEN (current_user <> ''kalvero_silnik'') '
                       'EXECUTE FUNCTION tr_MagazynUzytkownika(%L)', r.tabela, r.kolumna);
    END LOOP;
    FOR r IN
        SELECT c.relname::text AS tabela, a.attname::text AS kolumna, p.relname::text AS naglowek,
               pa.attname::text AS klucz, n.kolumna AS mag, format_type(pa.atttypid, NULL) AS typ
          FROM pg_constraint k
          JOIN pg_class c ON c.oid = k.conrelid
          JOIN pg_class p ON p.oid = k.confrelid
          JOIN jsonb_each_text(v_naglowki) n(tabela, kolumna) ON n.tabela = p.relname
          JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = k.conkey[1]
          JOIN pg_attribute pa ON pa.attrelid = k.confrelid AND pa.attnum = k.confkey[1]
         WHERE k.contype = 'f' AND cardinality(k.conkey) = 1 AND c.relnamespace = 'public'::regnamespace
           AND c.relname <> 'tbldoktransszcz'
           AND (has_table_privilege(Fn_RolaZapisu(), c.oid, 'INSERT')
                OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'UPDATE')
                OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'DELETE'))
        UNION
        SELECT l.tabela, l.kolumna, l.naglowek, l.klucz, n.kolumna, 'citext'
          FROM (VALUES ('tbldoktrans', 'uid_doksprzedazy', 'tbldoksprzedazy', 'uid'),
                       ('tblrejzakupu', 'doktransuid', 'tbldoktrans', 'uid'),
                       ('tblautoryzacjakredytu', 'uid_doktrans', 'tbldoktrans', 'uid'),
                       ('tblrozliczeniezaliczek', 'uid_doksprz', 'tbldoksprzedazy', 'uid'),
                       ('tblzamowieniawlasneszcz', 'uidmain', 'tblzamowieniawlasne', 'uid'),
                       ('tslnryzlecendok', 'uid_maintab', 'tslnryzlecen', 'uid'),
                       ('tslnryzlecenprzestoje', 'uid_maintab', 'tslnryzlecen', 'uid'))
               AS l(tabela, kolumna, naglowek, klucz)
          JOIN jsonb_each_text(v_naglowki) n(tabela, kolumna) ON n.tabela = l.naglowek
    LOOP
        EXECUTE format('CREATE TRIGGER %I BEFORE INSERT OR UPDATE OR DELETE ON public.%I FOR EACH ROW '
                       'WHEN (current_user <> ''kalvero_silnik'') '
                       'EXECUTE FUNCTION tr_MagazynUzytkownika_Nadrzedny(%L, %L, %L, %L, %L)',
                       left('tr_magazynuzytkownika_nad_' || r.kolumna, 63), r.tabela, r.kolumna, r.naglowek, r.klucz,
                       r.mag, r.typ);
    END LOOP;
END;
$$;
CREATE OR REPLACE TRIGGER tr_MagazynUzytkownika_PozycjeZmienione
    BEFORE UPDATE ON tblDokTransSzcz
    FOR EACH ROW WHEN (current_user <> 'kalvero_silnik') EXECUTE FUNCTION tr_MagazynUzytkownika_Pozycja();
CREATE OR REPLACE TRIGGER tr_MagazynUzytkownika_PozycjeUsuniete
    AFTER DELETE ON tblDokTransSzcz REFERENCING OLD TABLE AS stare
    FOR EACH STATEMENT EXECUTE FUNCTION tr_MagazynUzytkownika_Pozycje();
