-- What was realised of an order stays as the documents realised it. The realised quantity of a line is the engine's
-- count of the documents that issued or received it (sp_ZamowieniePrzelicz), with what it realised before documents
-- were counted: no one else writes either, and a line starts with none. A line realised in part or in whole keeps
-- its item, warehouse, order and prices, is not ordered below what was realised and is not deleted; an order with
-- such a line is not deleted. The order's status stays the user's, as the window sets it. The arguments: 'L' for
-- lines, then the realised column, the column of what was realised before the count, the ordered column and the
-- columns kept, the first of them naming the order; 'N' for orders deleted and 'M' for orders whose warehouse or key
-- changes, then the lines' table, their column naming the order and their realised column.
--
-- The count reads a document's lines only with its order line's item and only in the order's warehouse, so a change
-- of either on the order's side would leave the realised quantity other than what the documents hold. A line that
-- lines of documents counted into its order name keeps its item, its order and its key, realised or not (its
-- realised quantity may be 0 while they name it with another item), and no line takes a key that lines of counted
-- documents name; an order with documents counted into it or with a line realised keeps its warehouse and its key.
-- A document counted into another order holds nothing of the line (its lines may not name it, and an older one that
-- does counts nothing into it). Every writer but the engine is held to these rules, the login that made the database
-- and administrators as well; the cascades of foreign keys (Fn_KaskadaKlucza) follow a change of what the order
-- names (a warehouse or item card renumbered, which takes the documents along) or of the order itself, which the
-- same rules let through. Refused rather than reckoned again: a
-- recount here would lock the order after its line, against the one order every writer of realised quantities keeps
-- (orders, then their lines), and an order moved away from the warehouse of what it realised could be realised once
-- more in full. A document line naming the line, written by another user meanwhile, is counted by its own recount,
-- which waits for the line and reads it as changed, so the figure stays what the documents hold either way.
CREATE OR REPLACE FUNCTION tr_ZamowienieZrealizowane()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_stary jsonb := CASE WHEN TG_OP <> 'INSERT' THEN to_jsonb(OLD) END;
    v_nowy jsonb := CASE WHEN TG_OP <> 'DELETE' THEN to_jsonb(NEW) END;
    v_wlasne boolean := TG_TABLE_NAME IN ('tblzamowieniawlasne', 'tblzamowieniawlasneszcz');
    v_zreal numeric;
    v_kol text;
    v_blad text;
BEGIN
    -- A cascade follows a renumbered warehouse or item card, which takes the documents along with the order.
    IF Fn_KaskadaKlucza(TG_RELID) THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    IF TG_ARGV[0] IN ('N', 'M') THEN
        EXECUTE format('SELECT 1 FROM public.%I WHERE %I = $1 AND coalesce(%I, 0) <> 0 LIMIT 1', TG_ARGV[1],
                       TG_ARGV[2], TG_ARGV[3])
           INTO v_zreal USING (v_stary ->> 'uid')::citext;
        IF v_zreal IS NOT NULL AND TG_ARGV[0] = 'N' THEN
            v_blad := 'Zamówienie jest już realizowane: nie można go usunąć.';
        ELSIF TG_ARGV[0] = 'M'
              AND (v_zreal IS NOT NULL
                   OR EXISTS (SELECT 1 FROM tblZamowieniaDokumenty d WHERE d.UID_Zam = (v_stary ->> 'uid')::citext))
        THEN
            v_blad := format(CASE WHEN v_wlasne
                                  THEN 'Zamówienie własne nr %s jest już realizowane: nie można zmienić jego magazynu '
                                       'dostawy ani identyfikatora.'
                                  ELSE 'Zamówienie nr %s jest już realizowane: nie można zmienić jego magazynu ani '
                                       'identyfikatora.' END,
                             v_stary ->> 'nr');
        END IF;
    ELSE
        v_zreal := coalesce((v_stary ->> TG_ARGV[1])::numeric, 0);
        IF TG_OP <> 'DELETE' AND (coalesce((v_nowy ->> TG_ARGV[1])::numeric, 0) <> v_zreal
                                  OR coalesce((v_nowy ->> TG_ARGV[2])::numeric, 0)
                                     <> coalesce((v_stary ->> TG_ARGV[2])::numeric, 0)) THEN
            v_blad := 'Ilość zrealizowaną zamówienia zapisują tylko dokumenty, które je realizują.';
        ELSIF v_zreal <> 0 AND TG_OP = 'DELETE' THEN
            v_blad := 'Pozycja zamówienia jest już realizowana: nie można jej usunąć.';
        ELSIF v_zreal <> 0 THEN
            FOREACH v_kol IN ARRAY TG_ARGV[4:] LOOP
                IF (v_stary -> v_kol) IS DISTINCT FROM (v_nowy -> v_kol) THEN
                    v_blad := 'Pozycja zamówienia jest już realizowana: nie można zmienić jej towaru, magazynu ani '
                              'ceny.';
                END IF;
            END LOOP;
            IF v_blad IS NULL AND abs((v_nowy ->> TG_ARGV[3])::numeric) < abs(v_zreal) THEN
                v_blad := format('Pozycja zamówienia jest już realizowana: zamówiona ilość nie może być mniejsza od '
                                 'zrealizowanej (%s).', replace(trim_scale(v_zreal)::text, '.', ','));
            END IF;
        END IF;
        IF v_blad IS NULL AND TG_OP <> 'DELETE'
           AND (v_stary -> 'uid', v_stary -> TG_ARGV[4], v_stary -> 'wk', v_stary -> 'indeks')
               IS DISTINCT FROM (v_nowy -> 'uid', v_nowy -> TG_ARGV[4], v_nowy -> 'wk', v_nowy -> 'indeks')
           AND (EXISTS (SELECT 1 FROM tblDokTransSzcz x JOIN tblZamowieniaDokumenty d ON d.UID_Dok = x.UID_MainTab
                         WHERE x.UID_Zrodla = (v_stary ->> 'uid')::citext
                           AND d.UID_Zam = (v_stary ->> TG_ARGV[4])::citext)
                OR ((v_nowy ->> 'uid') IS DISTINCT FROM (v_stary ->> 'uid')
                    AND EXISTS (SELECT 1 FROM tblDokTransSzcz x
                                  JOIN tblZamowieniaDokumenty d ON d.UID_Dok = x.UID_MainTab
                                 WHERE x.UID_Zrodla = (v_nowy ->> 'uid')::citext))) THEN
            v_blad := format('%s jest wskazana w dokumentach realizacji zamówienia: nie można zmienić jej towaru ani '
                             'zamówienia.',
                             Fn_NazwaPozycjiZamowienia(v_wlasne, coalesce(v_stary, v_nowy) ->> TG_ARGV[4],
                                                       coalesce(v_stary, v_nowy) ->> 'pozzam',
                                                       coalesce(v_stary, v_nowy) ->> 'indeks'));
        END IF;
    END IF;
    IF v_blad IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV352', MESSAGE = v_blad,
            DETAIL = format('%s %s.', TG_TABLE_NAME, coalesce(v_stary ->> 'uid', v_nowy ->> 'uid'));
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END;
$$;

CREATE OR REPLACE TRIGGER tr_ZamowienieZrealizowane
    BEFORE INSERT OR UPDATE OR DELETE ON tblZamowieniaSzcz
    FOR EACH ROW WHEN (current_user <> 'kalvero_silnik')
    EXECUTE FUNCTION tr_ZamowienieZrealizowane('L', 'ilosczrealizowana', 'zrealizowanobo', 'ilosczamawiana',
                                               'mainuid', 'nrmag', 'wk', 'indeks', 'cenazbytunetto',
                                               'cenazbytubrutto', 'upustprocent');
CREATE OR REPLACE TRIGGER tr_ZamowienieZrealizowane
    BEFORE INSERT OR UPDATE OR DELETE ON tblZamowieniaWlasneSzcz
    FOR EACH ROW WHEN (current_user <> 'kalvero_silnik')
    EXECUTE FUNCTION tr_ZamowienieZrealizowane('L', 'ilzreal', 'zrealizowanobo', 'ilzam', 'uidmain', 'nrmag', 'wk',
                                               'indeks', 'cenareal');
CREATE OR REPLACE TRIGGER tr_ZamowienieZrealizowane
    BEFORE DELETE ON tblZamowienia
    FOR EACH ROW WHEN (current_user <> 'kalvero_silnik')
    EXECUTE FUNCTION tr_ZamowienieZrealizowane('N', 'tblzamowieniaszcz', 'mainuid', 'ilosczrealizowana');
CREATE OR REPLACE TRIGGER tr_ZamowienieZrealizowane
    BEFORE DELETE ON tblZamowieniaWlasne
    FOR EACH ROW WHEN (current_user <> 'kalvero_silnik')
    EXECUTE FUNCTION tr_ZamowienieZrealizowane('N', 'tblzamowieniawlasneszcz', 'uidmain', 'ilzreal');
CREATE OR REPLACE TRIGGER tr_ZamowienieZrealizowane_Magazyn
    BEFORE UPDATE OF UID, Dok_NrMag ON tblZamowienia
    FOR EACH ROW WHEN (current_user <> 'kalvero_silnik'
                       AND (OLD.UID, OLD.Dok_NrMag) IS DISTINCT FROM (NEW.UID, NEW.Dok_NrMag))
    EXECUTE FUNCTION tr_ZamowienieZrealizowane('M', 'tblzamowieniaszcz', 'mainuid', 'ilosczrealizowana');
CREATE OR REPLACE TRIGGER tr_ZamowienieZrealizowane_Magazyn
    BEFORE UPDATE OF UID, NrMagDostawy ON tblZamowieniaWlasne
    FOR EACH ROW WHEN (current_user <> 'kalvero_silnik'
                       AND (OLD.UID, OLD.NrMagDostawy) IS DISTINCT FROM (NEW.UID, NEW.NrMagDostawy))
    EXECUTE FUNCTION tr_ZamowienieZrealizowane('M', 'tblzamowieniawlasneszcz', 'uidmain', 'ilzreal');
