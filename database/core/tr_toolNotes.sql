-- A note's writer is the login that adds it and stays so; the login a note is sent to may mark it read or delete it
-- (its list of received notes offers both), but not change it. Other logins' notes are out of reach by the table's
-- row policies.
CREATE OR REPLACE FUNCTION tr_toolNotes()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        NEW.Uzytkownik := session_user;
        RETURN NEW;
    END IF;
    NEW.Uzytkownik := OLD.Uzytkownik;
    IF OLD.Uzytkownik IS DISTINCT FROM session_user::citext AND NOT Fn_IsSysAdmin() THEN
        IF (NEW.Priorytet, NEW.Poufnosc, NEW.Tytul, NEW.Tresc, NEW.PokazDla)
           IS DISTINCT FROM (OLD.Priorytet, OLD.Poufnosc, OLD.Tytul, OLD.Tresc, OLD.PokazDla) THEN
            RAISE EXCEPTION USING ERRCODE = '42501',
                MESSAGE = 'Notkę może zmienić tylko jej autor; odbiorca może ją tylko oznaczyć jako przeczytaną '
                          'albo usunąć.',
                DETAIL = format('Notka %s, autor %s, użytkownik %s.', OLD.ID, OLD.Uzytkownik, session_user);
        END IF;
        NEW.Aktualizacja := OLD.Aktualizacja;
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tr_toolNotes ON toolNotes;
CREATE TRIGGER tr_toolNotes
    BEFORE INSERT OR UPDATE ON toolNotes
    FOR EACH ROW EXECUTE FUNCTION tr_toolNotes();
