-- The guard's check of one value of a column of kind p_Rodzaj (as the trigger's arguments give it), read from its
-- text; p_Opis names it in the refusal, p_Wiersz is the row it belongs to (an order line's quantity is checked at
-- its item's unit: without the row it is not checked here). Refuses with KV054 (22007 for a date).
CREATE OR REPLACE FUNCTION Fn_SprawdzWartoscKolumny(p_Rodzaj text, p_Tekst text, p_Opis text, p_Wiersz jsonb)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_data timestamp;
BEGIN
    IF p_Tekst IS NULL THEN
        RETURN;
    END IF;
    CASE p_Rodzaj
    WHEN 'D' THEN
        v_data := p_Tekst::timestamp;
        IF NOT (v_data >= '1753-01-01'::timestamp AND v_data < '10000-01-01'::timestamp) THEN
            RAISE EXCEPTION USING ERRCODE = '22007',
                MESSAGE = format('%s: "%s" nie jest poprawną datą (od 01-01-1753 do 31-12-9999).', p_Opis, p_Tekst);
        END IF;
    WHEN 'R' THEN
        v_data := p_Tekst::timestamp;
        IF NOT (v_data >= '1900-01-01'::timestamp AND v_data < '10000-01-01'::timestamp) THEN
            RAISE EXCEPTION USING ERRCODE = '22007',
                MESSAGE = format('%s: "%s" nie jest poprawną datą (dd-mm-rrrr, od roku 1900).', p_Opis,
                                 CASE WHEN isfinite(v_data) THEN to_char(v_data, 'DD-MM-YYYY') ELSE p_Tekst END);
        END IF;
    WHEN 'K' THEN
        PERFORM Fn_SprawdzKurs(p_Tekst::numeric, p_Opis);
    WHEN 'C' THEN
        PERFORM Fn_SprawdzCene(p_Tekst::numeric,
                               CASE WHEN p_Wiersz IS NULL THEN p_Opis ELSE format('Pozycja %s', p_Wiersz ->> 'indeks') END);
    WHEN 'L' THEN
        PERFORM Fn_SprawdzZakres(p_Tekst::numeric, p_Opis, 0, 1e15, 'nieprawidłowa liczba',
                                 'liczba nie mniejsza od zera');
    WHEN 'P' THEN
        -- Nought is as wrong here as a number below the range, and is told the same way.
        IF p_Tekst::numeric = 0 THEN
            RAISE EXCEPTION USING ERRCODE = 'KV054',
                MESSAGE = format('%s: nieprawidłowa liczba %s (liczba większa od zera).', p_Opis,
                                 replace(p_Tekst, '.', ','));
        END IF;
        PERFORM Fn_SprawdzZakres(p_Tekst::numeric, p_Opis, 0, 1e15, 'nieprawidłowa liczba',
                                 'liczba większa od zera');
    WHEN 'N' THEN
        IF p_Tekst IN ('NaN', 'Infinity', '-Infinity') THEN
            RAISE EXCEPTION USING ERRCODE = 'KV054', MESSAGE = format('%s: "%s" nie jest liczbą.', p_Opis, p_Tekst);
        END IF;
    WHEN 'I' THEN
        IF p_Wiersz IS NOT NULL AND p_Tekst::numeric <> 0 THEN
            PERFORM Fn_SprawdzIlosc(p_Tekst::numeric, (p_Wiersz ->> 'wk')::integer, p_Wiersz ->> 'indeks',
                                    format('Pozycja %s', p_Wiersz ->> 'indeks'));
        END IF;
    END CASE;
END;
$$;

-- One guard of the values a login writes into the program's tables, whatever writes them (a window, a routine, a
-- plain statement): every date and time column keeps a day the program's date fields can hold (01-01-1753 to
-- 31-12-9999, never infinity), the dates of orders and production orders one their routines take (from 1900, as
-- Fn_SprawdzDate reads a date handed to a routine), every exchange rate column a rate Fn_SprawdzKurs takes, and the
-- ordered quantities and prices of order lines what Fn_SprawdzIlosc and Fn_SprawdzCene take (an ordered quantity of
-- 0 stays allowed: a line may be kept while its quantity is still to be agreed), the amounts that are never below
-- zero (prices of stock lines and count sheets, counted quantities, recipes' quantities, weights, unit factors, the
-- numerators of clients' own codes, terms) at least 0, recipes' yields and the denominators of clients' own codes
-- (what something is divided by) above 0, and every other number a finite one: NaN is named here rather than refused
-- by the column's own check in the server's words. Its arguments name the columns, each with its kind: 'D:column', 'R:column' (a date from 1900), 'K:column',
-- 'I:column' (with the row's WK and Indeks), 'C:column', 'L:column' (at least 0), 'P:column' (above 0) or
-- 'N:column' (finite). The trigger fires only for a row that breaks one of them (its WHEN clause), so ordinary
-- writes pay nothing for it.
CREATE OR REPLACE FUNCTION tr_SprawdzWartosci()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_wiersz jsonb := to_jsonb(NEW);
    v_arg text;
    v_kol text;
    v_stan text;
    v_tekst text;
BEGIN
    FOREACH v_arg IN ARRAY TG_ARGV LOOP
        v_kol := substr(v_arg, 3);
        BEGIN
            PERFORM Fn_SprawdzWartoscKolumny(left(v_arg, 1), v_wiersz ->> lower(v_kol),
                                             format('%s.%s', TG_TABLE_NAME, v_kol), v_wiersz);
        EXCEPTION WHEN OTHERS THEN
            -- The refusal carries its table and column, so that a window tells it by the field's caption.
            GET STACKED DIAGNOSTICS v_stan = RETURNED_SQLSTATE, v_tekst = MESSAGE_TEXT;
            RAISE EXCEPTION USING ERRCODE = v_stan, MESSAGE = v_tekst, TABLE = TG_TABLE_NAME, COLUMN = lower(v_kol);
        END;
    END LOOP;
    RETURN NEW;
END;
$$;

-- Puts the guard on every table a login may write, from the catalogue, so that a table added later is guarded as
-- soon as the routines are applied again: its date and time columns, its exchange rate columns (named Kurs) and
-- every other number; the order lines' quantities and prices and the amounts never below zero by name below. The
-- trigger's name sorts before the tables' own triggers, so a bad value is named before any other rule reads it.
DO $$
DECLARE
    v_t record;
BEGIN
    FOR v_t IN
        SELECT t.tgrelid::regclass AS tabela FROM pg_trigger t WHERE t.tgname = '_sprawdzwartosci'
    LOOP
        EXECUTE format('DROP TRIGGER _SprawdzWartosci ON %s', v_t.tabela);
    END LOOP;
    FOR v_t IN
        WITH kolumny AS (
            SELECT c.oid, a.attname::text AS kol,
                   CASE WHEN z.rodzaj IS NOT NULL THEN z.rodzaj
                        WHEN a.atttypid IN ('date'::regtype, 'timestamp'::regtype, 'timestamptz'::regtype) THEN 'D'
                        WHEN a.atttypid = 'numeric'::regtype AND a.attname = 'kurs' THEN 'K'
                        WHEN a.atttypid = 'numeric'::regtype THEN 'N' END AS rodzaj
              FROM pg_class c
              JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
                                 AND a.attgenerated = ''
              LEFT JOIN (VALUES ('tblzamowieniaszcz', 'ilosczamawiana', 'I'),
                                ('tblzamowieniaszcz', 'cenazbytunetto', 'C'),
                                ('tblzamowieniaszcz', 'cenazbytubrutto', 'C'),
                                ('tblzamowieniawlasneszcz', 'ilzam', 'I'),
                                ('tblzamowieniawlasneszcz', 'cenareal', 'C'),
                                ('tslnryzlecenszcz', 'ilosc', 'I'),
                                ('tslnryzlecenszcz', 'cena', 'C'),
                                ('tblinwspis', 'cena', 'L'),
                                ('tblinwspis', 'ilosc_fakt', 'L'),
                                ('tblinwspis', 'iloscnetto', 'L'),
                                ('tblkartop', 'jm_sp_przelicznik', 'L'),
                                ('tblkartop', 'jm_ilosc', 'L'),
                                ('tblreceptury', 'nailosc', 'P'),
                                ('tblrecepturyszcz', 'ilosc', 'L'),
                                ('tblrecepturyszcz', 'wydajnosc', 'P'),
                                ('tblrecepturyszcz', 'czasoperacyjny', 'L'),
                                ('tslszablonreceptury_szcz', 'ilosc', 'L'),
                                ('tslszablonreceptury_szcz', 'wydajnosc', 'P'),
                                ('tblkalkc', 'gramatura', 'L'),
                                ('tblkalkcszcz', 'ilosc', 'L'),
                                ('tslobceindeksy', 'obcyprzelicznikjm', 'L'),
                                ('tslobceindeksy', 'obcymianownikjm', 'P'),
                                ('tblzamowienia', 'terminrealizacji', 'L'),
                                ('tblzamowieniaszcz', 'ilosczrealizowana', 'L'),
                                ('tblzamowieniawlasneszcz', 'ilzreal', 'L'),
                                ('tblzamowienia', 'data', 'R'),
                                ('tblzamowieniaszcz', 'datareal', 'R'),
                                ('tblzamowieniawlasne', 'datazam', 'R'),
                                ('tblzamowieniawlasne', 'datadost', 'R'),
                                ('tblzamowieniawlasne', 'terminzaplaty', 'R'),
                                ('tblzamowieniawlasneszcz', 'datadost', 'R'),
                                ('tslnryzlecen', 'datarozpoczecia', 'R'),
                                ('tslnryzlecen', 'datazakonczenia', 'R'),
                                ('tslnryzlecen', 'datarealizacji', 'R'),
                                ('tslnryzlecenszcz', 'oczdatareal', 'R'),
                                ('tslnryzlecenprzestoje', 'dataod', 'R'),
                                ('tslnryzlecenprzestoje', 'datado', 'R'),
                                ('tslnryzlecendok', 'datadodania', 'R')) z(tabela, kolumna, rodzaj)
                ON z.tabela = c.relname AND z.kolumna = a.attname
             WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p') AND NOT c.relispartition
               AND (has_table_privilege(Fn_RolaZapisu(), c.oid, 'INSERT')
                    OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'UPDATE')))
        SELECT k.oid::regclass AS tabela,
               string_agg(quote_literal(k.rodzaj || ':' || k.kol), ', ' ORDER BY k.kol) AS argumenty,
               string_agg(quote_ident(k.kol), ', ' ORDER BY k.kol) AS lista,
               string_agg(CASE k.rodzaj
                          WHEN 'D' THEN format('NEW.%1$I < ''1753-01-01'' OR NEW.%1$I >= ''10000-01-01''', k.kol)
                          WHEN 'R' THEN format('NEW.%1$I < ''1900-01-01'' OR NEW.%1$I >= ''10000-01-01''', k.kol)
                          WHEN 'K' THEN format('NOT (NEW.%1$I >= 0 AND NEW.%1$I < 1000000)', k.kol)
                          WHEN 'C' THEN format('NOT (NEW.%1$I >= 0 AND NEW.%1$I < 1e15)', k.kol)
                          WHEN 'L' THEN format('NOT (NEW.%1$I >= 0 AND NEW.%1$I < 1e15)', k.kol)
                          WHEN 'P' THEN format('NOT (NEW.%1$I > 0 AND NEW.%1$I < 1e15)', k.kol)
                          WHEN 'N' THEN format('NEW.%1$I IN (''NaN'', ''Infinity'', ''-Infinity'')', k.kol)
                          ELSE format('NOT (NEW.%1$I = 0 OR NEW.%1$I >= 1 AND NEW.%1$I < 1e12)', k.kol) END,
                          ' OR ' ORDER BY k.kol) AS warunek
          FROM kolumny k
         WHERE k.rodzaj IS NOT NULL
         GROUP BY k.oid
    LOOP
        EXECUTE format('CREATE TRIGGER _SprawdzWartosci BEFORE INSERT OR UPDATE OF %s ON %s FOR EACH ROW '
                       'WHEN (%s) EXECUTE FUNCTION tr_SprawdzWartosci(%s)',
                       v_t.lista, v_t.tabela, v_t.warunek, v_t.argumenty);
    END LOOP;
END;
$$;
