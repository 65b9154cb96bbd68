-- An order saved under a number of its own (a copy, an import, a hand at a prompt) moves the table's numbering past
-- it, so the next order the table numbers does not run into it; so does one renumbered by hand.
CREATE OR REPLACE FUNCTION tr_Zamowienia_Nr()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_seq text := pg_get_serial_sequence(TG_TABLE_NAME::text, 'nr');
    v_max bigint;
    v_last bigint;
    v_wydany boolean;
BEGIN
    SELECT max(n.Nr) INTO v_max FROM nowe n;
    IF v_max IS NULL THEN
        RETURN NULL;
    END IF;
    EXECUTE format('SELECT last_value, is_called FROM %s', v_seq) INTO v_last, v_wydany;
    IF v_max > v_last OR (v_max = v_last AND NOT v_wydany) THEN
        PERFORM setval(v_seq, v_max, true);
    END IF;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tr_Zamowienia_Nr() OWNER TO kalvero_silnik;
GRANT SELECT, UPDATE ON SEQUENCE tblZamowienia_nr_seq, tblZamowieniaWlasne_nr_seq TO kalvero_silnik;

-- Once the numbering has given out its last number (a new start set at the top of the range), a save is refused
-- in the program's words before the server's own error of an exhausted sequence.
CREATE OR REPLACE FUNCTION tr_Zamowienia_NrWyczerpane()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_seq text := pg_get_serial_sequence(TG_TABLE_NAME::text, 'nr');
    v_last bigint;
    v_wydany boolean;
    v_max bigint;
BEGIN
    EXECUTE format('SELECT last_value, is_called FROM %s', v_seq) INTO v_last, v_wydany;
    SELECT s.seqmax INTO v_max FROM pg_sequence s WHERE s.seqrelid = v_seq::regclass;
    IF v_wydany AND v_last >= v_max THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030',
            MESSAGE = format('Wyczerpano numery ID zamówień (ostatni: %s). Administrator musi ustawić nowy numer '
                             'początkowy.', v_last);
    END IF;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tr_Zamowienia_NrWyczerpane() OWNER TO kalvero_silnik;

DO $$
DECLARE
    v_tabela text;
BEGIN
    FOREACH v_tabela IN ARRAY ARRAY['tblZamowienia', 'tblZamowieniaWlasne'] LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER tr_Zamowienia_Nr AFTER INSERT ON %s REFERENCING NEW TABLE AS nowe '
                       'FOR EACH STATEMENT EXECUTE FUNCTION tr_Zamowienia_Nr()', v_tabela);
        EXECUTE format('CREATE OR REPLACE TRIGGER tr_Zamowienia_NrZmieniony AFTER UPDATE ON %s '
                       'REFERENCING NEW TABLE AS nowe FOR EACH STATEMENT EXECUTE FUNCTION tr_Zamowienia_Nr()',
                       v_tabela);
        EXECUTE format('CREATE OR REPLACE TRIGGER tr_Zamowienia_NrWyczerpane BEFORE INSERT ON %s '
                       'FOR EACH STATEMENT EXECUTE FUNCTION tr_Zamowienia_NrWyczerpane()', v_tabela);
    END LOOP;
END;
$$;
