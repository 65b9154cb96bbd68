-- Keeps the assortment tree's paths true. A node's AsortRecPath must be its parent's path and the parent's
-- identifier, its AsortNamePath is derived here (the program never writes it), and its Typ follows from the path.
-- Renaming or moving a node carries the change to its descendants and to the items of all of them. A node with
-- sub-nodes or items is not deleted.
CREATE OR REPLACE FUNCTION tr_tslAsortyment_Sciezka()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_parent_id integer;
    v_parent record;
    v_own text;
BEGIN
    IF TG_OP = 'UPDATE' AND NEW.Asortyment <> OLD.Asortyment THEN
        RAISE EXCEPTION 'Nie można zmienić identyfikatora grupy asortymentu' USING ERRCODE = '23514';
    END IF;
    NEW.AsortRecPath := upper(COALESCE(NEW.AsortRecPath, ''));
    -- Descendants re-written by the cascade below already carry their new paths.
    IF pg_trigger_depth() > 1 THEN
        RETURN NEW;
    END IF;
    v_own := upper(lpad(to_hex(NEW.Asortyment), 8, '0')) || E'\\';
    IF NEW.AsortRecPath = '' THEN
        NEW.AsortNamePath := '';
        NEW.Typ := 'GŁÓWNY';
        RETURN NEW;
    END IF;
    IF position(v_own IN NEW.AsortRecPath) > 0 AND (position(v_own IN NEW.AsortRecPath) - 1) % 9 = 0 THEN
        RAISE EXCEPTION 'Grupa asortymentu nie może leżeć we własnej podgrupie' USING ERRCODE = '23514';
    END IF;
    v_parent_id := ('x' || right(left(NEW.AsortRecPath, length(NEW.AsortRecPath) - 1), 8))::bit(32)::integer;
    SELECT a.AsortRecPath, a.AsortNamePath, a.Nazwa INTO v_parent FROM tslAsortyment a
    WHERE a.Asortyment = v_parent_id;
    IF NOT FOUND OR v_parent.AsortRecPath || upper(lpad(to_hex(v_parent_id), 8, '0')) || E'\\' <> NEW.AsortRecPath THEN
        RAISE EXCEPTION 'Ścieżka grupy asortymentu "%" nie odpowiada drzewu', NEW.AsortRecPath USING ERRCODE = '23503';
    END IF;
    NEW.AsortNamePath := v_parent.AsortNamePath || v_parent.Nazwa || E'\\';
    NEW.Typ := 'PODRZĘDNY';
    RETURN NEW;
END;
$$;

CREATE OR REPLACE FUNCTION tr_tslAsortyment_Kaskada()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_own text := upper(lpad(to_hex(NEW.Asortyment), 8, '0')) || E'\\';
    v_old_rec text := OLD.AsortRecPath || v_own;
    v_new_rec text := NEW.AsortRecPath || v_own;
    v_old_names text := OLD.AsortNamePath || OLD.Nazwa || E'\\';
    v_new_names text := NEW.AsortNamePath || NEW.Nazwa || E'\\';
BEGIN
    -- The descendants re-written below are carried by this first cascade, not by their own.
    IF pg_trigger_depth() > 1 OR (v_old_rec = v_new_rec AND v_old_names = v_new_names) THEN
        RETURN NULL;
    END IF;
    UPDATE tslAsortyment d
    SET AsortRecPath = v_new_rec || substr(d.AsortRecPath, length(v_old_rec) + 1),
        AsortNamePath = v_new_names || substr(d.AsortNamePath, length(v_old_names) + 1)
    WHERE d.AsortRecPath LIKE replace(v_old_rec, E'\\', E'\\\\') || '%';
    UPDATE tblKartOp k
    SET AsortymentNazwa = a.Nazwa, AsortNamePath = a.AsortNamePath
    FROM tslAsortyment a
    WHERE k.Asortyment = a.Asortyment
      AND (a.Asortyment = NEW.Asortyment OR a.AsortRecPath LIKE replace(v_new_rec, E'\\', E'\\\\') || '%')
      AND (k.AsortymentNazwa IS DISTINCT FROM a.Nazwa OR k.AsortNamePath IS DISTINCT FROM a.AsortNamePath);
    RETURN NULL;
END;
$$;

CREATE OR REPLACE FUNCTION tr_tslAsortyment_Usun()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_own text := OLD.AsortRecPath || upper(lpad(to_hex(OLD.Asortyment), 8, '0')) || E'\\';
BEGIN
    IF EXISTS (SELECT 1 FROM tslAsortyment d WHERE d.AsortRecPath LIKE replace(v_own, E'\\', E'\\\\') || '%') THEN
        RAISE EXCEPTION 'Grupa asortymentu "%" ma podgrupy: usuń najpierw je', OLD.Nazwa USING ERRCODE = '23503';
    END IF;
    IF EXISTS (SELECT 1 FROM tblKartOp k WHERE k.Asortyment = OLD.Asortyment) THEN
        RAISE EXCEPTION 'Grupa asortymentu "%" ma przypisane indeksy', OLD.Nazwa USING ERRCODE = '23503';
    END IF;
    RETURN OLD;
END;
$$;

DROP TRIGGER IF EXISTS tslAsortyment_Sciezka ON tslAsortyment;
CREATE TRIGGER tslAsortyment_Sciezka BEFORE INSERT OR UPDATE ON tslAsortyment
    FOR EACH ROW EXECUTE FUNCTION tr_tslAsortyment_Sciezka();
DROP TRIGGER IF EXISTS tslAsortyment_Kaskada ON tslAsortyment;
CREATE TRIGGER tslAsortyment_Kaskada AFTER UPDATE OF Nazwa, AsortRecPath ON tslAsortyment
    FOR EACH ROW EXECUTE FUNCTION tr_tslAsortyment_Kaskada();
DROP TRIGGER IF EXISTS tslAsortyment_Usun ON tslAsortyment;
CREATE TRIGGER tslAsortyment_Usun BEFORE DELETE ON tslAsortyment
    FOR EACH ROW EXECUTE FUNCTION tr_tslAsortyment_Usun();
