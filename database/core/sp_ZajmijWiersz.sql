-- A window's claim on the row it edits (a dataset that locks the row it edits, from Edit until Post or Cancel): the
-- row of table p_Tabela whose key columns p_Pola hold p_Wartosci, claimed for this session (sp_ZajmijDlaSesji) while
-- the user types, with no transaction open. Only a row the login may write is claimed: the table's right, and the
-- warehouse of the row or of its header, as the guard of the warehouses' writes finds it in the catalogue. False when
-- another session edits the row; p_Zajmij false lets the session's own claim go.
CREATE OR REPLACE FUNCTION sp_ZajmijWiersz(p_Tabela oid, p_Pola text[], p_Wartosci text[], p_Zajmij boolean)
RETURNS boolean
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_tabela regclass;
    v_nazwa text;
    v_warunek text;
    v_pol integer;
    v_ctid tid;
    v_mag integer[] := '{}';
    v_jeden integer;
    r record;
    -- The key as the engine writes it: the table and the key's values, in any letter case.
    v_klucz text := 'W/' || coalesce(p_Tabela::text, '') || '/'
                    || coalesce((SELECT string_agg(lower(coalesce(v.v, '')), E'\x1f' ORDER BY v.o)
                                   FROM unnest(p_Wartosci) WITH ORDINALITY AS v(v, o)), '');
BEGIN
    IF NOT coalesce(p_Zajmij, true) THEN
        RETURN sp_ZajmijDlaSesji(v_klucz, false);
    END IF;
    SELECT c.oid::regclass, c.relname::text INTO v_tabela, v_nazwa FROM pg_catalog.pg_class c
     WHERE c.oid = p_Tabela AND c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p');
    -- A table no window writes is no login's (refused as a write of it would be).
    PERFORM sp_PrawoZapisu(coalesce(v_nazwa, ''));
    IF v_tabela IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('Nie ma tabeli o numerze %s.', coalesce(p_Tabela::text, ''));
    END IF;
    IF NOT has_table_privilege(v_tabela, 'SELECT') THEN
        RAISE EXCEPTION USING ERRCODE = 'KV422',
            MESSAGE = format('Pozycji tabeli %s nie można zająć do poprawiania.', v_nazwa);
    END IF;
    SELECT string_agg(format('t.%I = $1[%s]::%s', a.attname, p.o, format_type(a.atttypid, a.atttypmod)), ' AND '
                      ORDER BY p.o) FILTER (WHERE a.attname IS NOT NULL),
           count(a.attname)
      INTO v_warunek, v_pol
      FROM unnest(p_Pola) WITH ORDINALITY AS p(n, o)
      LEFT JOIN pg_catalog.pg_attribute a
             ON a.attrelid = v_tabela AND a.attname = lower(p.n) AND a.attnum > 0 AND NOT a.attisdropped;
    IF coalesce(cardinality(p_Pola), 0) = 0 OR v_pol <> cardinality(p_Pola)
       OR cardinality(p_Pola) <> coalesce(cardinality(p_Wartosci), 0) THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('Klucz %s nie jest kluczem pozycji tabeli %s.',
                             left(coalesce(array_to_string(p_Pola, ', '), ''), 100), v_nazwa);
    END IF;
    BEGIN
        EXECUTE format('SELECT t.ctid FROM %s t WHERE %s LIMIT 1', v_tabela, v_warunek) INTO v_ctid USING p_Wartosci;
    EXCEPTION WHEN data_exception THEN
        v_ctid := NULL;
    END;
    IF v_ctid IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV423',
            MESSAGE = format('Tej pozycji nie ma w tabeli %s: odczytaj dane ponownie.', v_nazwa);
    END IF;
    -- The row's warehouses: its own column, or its header's, as the warehouses' guard is attached to the table.
    FOR r IN SELECT t.tgname::text AS n, string_to_array(encode(t.tgargs, 'escape'), E'\\000') AS a
               FROM pg_catalog.pg_trigger t
              WHERE t.tgrelid = v_tabela AND NOT t.tgisinternal
                AND (t.tgname = 'tr_magazynuzytkownika' OR left(t.tgname, 26) = 'tr_magazynuzytkownika_nad_') LOOP
        IF r.n = 'tr_magazynuzytkownika' THEN
            EXECUTE format('SELECT t.%I::integer FROM %s t WHERE t.ctid = $1', r.a[1], v_tabela)
                INTO v_jeden USING v_ctid;
        ELSE
            EXECUTE format('SELECT h.%I::integer FROM %s t JOIN public.%I h ON h.%I = t.%I::%s WHERE t.ctid = $1',
                           r.a[4], v_tabela, r.a[2], r.a[3], r.a[1], r.a[5])
                INTO v_jeden USING v_ctid;
        END IF;
        v_mag := v_mag || v_jeden;
    END LOOP;
    IF v_tabela = 'public.tbldoktransszcz'::regclass THEN
        SELECT h.Nr_Mag INTO v_jeden
          FROM public.tblDokTransSzcz s JOIN public.tblDokTrans h ON h.UID = s.UID_MainTab WHERE s.ctid = v_ctid;
        v_mag := v_mag || v_jeden;
    END IF;
    PERFORM sp_MagazynUzytkownika(VARIADIC v_mag);
    RETURN sp_ZajmijDlaSesji(v_klucz, true);
END;
$$;

ALTER FUNCTION sp_ZajmijWiersz(oid, text[], text[], boolean) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION sp_ZajmijWiersz(oid, text[], text[], boolean) FROM PUBLIC;
-- The datasets that lock the row they edit call it for a login; it checks the login's rights and warehouse itself.
GRANT EXECUTE ON FUNCTION sp_ZajmijWiersz(oid, text[], text[], boolean) TO kalvero_uzytkownicy;
