-- A window's claim on the row it edits (a dataset that locks the row it edits, from Edit until Post or Cancel): the
-- row of table p_Tabela whose key columns p_Pola hold p_Wartosci, claimed for this session (sp_ZajmijDlaSesji) while
-- the user types, with no transaction open. p_Pola are the columns of one of the table's unique keys, so the values
-- name one row and no column of another row that holds them; the claim's key is the table's, that key's columns and
-- their values as the columns read them. Only a row the login may edit in a window is claimed: the table's right from
-- a window (a table every login writes for itself is written by rules of its own rows, which a claim cannot ask), and
-- the warehouse of the row or of its header, as the guard of the warehouses' writes finds it in the catalogue. False
-- when another session edits the row; p_Zajmij false lets the session's own claim go.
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
    v_wartosci text;
    v_kolumny text;
    v_klucz text;
    v_ctid tid;
    v_mag integer[] := '{}';
    v_jeden integer;
    r record;
BEGIN
    SELECT c.oid::regclass, c.relname::text INTO v_tabela, v_nazwa FROM pg_catalog.pg_class c
     WHERE c.oid = p_Tabela AND c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p');
    -- The unique key whose columns are those named, each once, the primary key first: the row's condition and the
    -- values as its columns read them, in the key's own order.
    IF coalesce(cardinality(p_Pola), 0) > 0 AND cardinality(p_Pola) = coalesce(cardinality(p_Wartosci), 0)
       AND cardinality(p_Pola) = (SELECT count(DISTINCT lower(n.n)) FROM unnest(p_Pola) AS n(n)) THEN
        SELECT string_agg(format('t.%I = ($1[%s])::%I.%I', a.attname, p.o, tn.nspname, ty.typname), ' AND '
                          ORDER BY k.o),
               string_agg(format('lower((($1[%s])::%I.%I)::text)', p.o, tn.nspname, ty.typname), ', ' ORDER BY k.o),
               string_agg(a.attname::text, ',' ORDER BY k.o)
          INTO v_warunek, v_wartosci, v_kolumny
          FROM pg_catalog.pg_index i
         CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS k(n, o)
          JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.n
          JOIN pg_catalog.pg_type ty ON ty.oid = a.atttypid
          JOIN pg_catalog.pg_namespace tn ON tn.oid = ty.typnamespace
          JOIN unnest(p_Pola) WITH ORDINALITY AS p(n, o) ON lower(p.n) = a.attname
         WHERE i.indrelid = v_tabela AND i.indisunique AND i.indisvalid AND i.indpred IS NULL
           AND i.indexprs IS NULL AND i.indnkeyatts = cardinality(p_Pola) AND k.o <= i.indnkeyatts
         GROUP BY i.indexrelid, i.indisprimary
        HAVING count(*) = cardinality(p_Pola)
         ORDER BY i.indisprimary DESC, i.indexrelid
         LIMIT 1;
    END IF;
    IF v_warunek IS NOT NULL THEN
        BEGIN
            EXECUTE format('SELECT md5(ARRAY[%s]::text)', v_wartosci) INTO v_wartosci USING p_Wartosci;
            v_klucz := format('W/%s/%s/%s', v_tabela::oid, v_kolumny, v_wartosci);
        EXCEPTION WHEN data_exception THEN
            v_klucz := NULL; -- values the key's columns cannot hold name no row
        END;
    END IF;
    IF NOT coalesce(p_Zajmij, true) THEN
        RETURN v_klucz IS NULL OR sp_ZajmijDlaSesji(v_klucz, false);
    END IF;
    -- A table no window writes is no login's (refused as a write of it would be).
    PERFORM sp_PrawoZapisu(coalesce(v_nazwa, ''));
    IF v_tabela IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('Nie ma tabeli o numerze %s.', coalesce(p_Tabela::text, ''));
    END IF;
    IF NOT Fn_IsSysAdmin() AND NOT EXISTS (SELECT 1 FROM public.toolPrawaTabel t
                                            WHERE t.Tabela = v_nazwa::citext AND t.Name <> '*'
                                              AND Fn_PrawoDoMenu(t.Name::varchar) = 1) THEN
        RAISE EXCEPTION 'Masz dostęp tylko do odczytu. Zmiany w tym oknie są niedozwolone.'
            USING ERRCODE = '42501', DETAIL = 'MSGBOX_2', HINT = v_nazwa;
    END IF;
    IF NOT has_table_privilege(v_tabela, 'SELECT') THEN
        RAISE EXCEPTION USING ERRCODE = 'KV422',
            MESSAGE = format('Pozycji tabeli %s nie można zająć do poprawiania.', v_nazwa);
    END IF;
    IF v_warunek IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('Klucz %s nie jest kluczem pozycji tabeli %s.',
                             left(coalesce(array_to_string(p_Pola, ', '), ''), 100), v_nazwa);
    END IF;
    IF v_klucz IS NOT NULL THEN
        EXECUTE format('SELECT t.ctid FROM %s t WHERE %s', v_tabela, v_warunek) INTO v_ctid USING p_Wartosci;
    END IF;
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
