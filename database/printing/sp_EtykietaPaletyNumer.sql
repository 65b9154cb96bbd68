-- Hands out the number of a pallet whose label is being printed: the first number from p_NrOd on that no pallet
-- or registration holds yet, logged at once with the label's line, packages and net mass. Each number is taken under
-- a lock of its own (sp_ZamekZapisu), so two users printing at once never get the same one, and neither waits for
-- the other; the unique key stands behind it.
CREATE OR REPLACE FUNCTION sp_EtykietaPaletyNumer(p_UID text, p_NrOd integer, p_IloscOpakowan integer,
                                                  p_Waga numeric)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    nr integer := greatest(coalesce(p_NrOd, 1), 1);
BEGIN
    PERFORM sp_PrawoZapisu('tblEtykietaPaletyLog');
    IF p_UID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tblDokTransSzcz WHERE UID = p_UID::citext) THEN
        RAISE EXCEPTION 'Pozycja dokumentu nie istnieje' USING ERRCODE = 'P0001';
    END IF;
    IF p_Waga < 0 THEN
        RAISE EXCEPTION 'Masa palety nie może być ujemna' USING ERRCODE = 'P0001';
    END IF;
    IF p_IloscOpakowan < 0 THEN
        RAISE EXCEPTION 'Ilość opakowań nie może być ujemna' USING ERRCODE = 'P0001';
    END IF;
    -- A number another user is taking at this moment (its key held) is stepped over, as one already logged is; the log
    -- is read again once the key is taken, so a number its last holder logged meanwhile is seen.
    LOOP
        WHILE EXISTS (SELECT 1 FROM tblEtykietaPaletyLog WHERE NrPalety = nr) LOOP
            nr := nr + 1;
        END LOOP;
        IF sp_ZamekZapisu('Paleta', NULL, nr::text, false) THEN
            EXIT WHEN NOT EXISTS (SELECT 1 FROM tblEtykietaPaletyLog WHERE NrPalety = nr);
        END IF;
        nr := nr + 1;
    END LOOP;
    IF nr > 9999999 THEN
        RAISE EXCEPTION 'Numer palety % przekracza 7 cyfr: podaj wolny numer od 1 do 9999999', nr
            USING ERRCODE = 'P0001';
    END IF;
    INSERT INTO tblEtykietaPaletyLog (UID_DokTransSzcz, NrPalety, IloscOpakowan, Waga, Uzytkownik)
    VALUES (p_UID, nr, p_IloscOpakowan, p_Waga, current_user);
    RETURN nr;
END;
$$;
