-- Hands out the number of a pallet whose label is being printed: the first number from p_NrOd on that no pallet
-- or registration holds yet (sp_ZajmijNumerPalety, which takes it under a lock of its own, so two users printing at
-- once never get the same one, and neither waits for the other), logged at once with the label's line, packages and
-- net mass; the unique key stands behind it.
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
    IF nr <= 9999999 THEN
        nr := sp_ZajmijNumerPalety(nr);
    END IF;
    IF nr > 9999999 THEN
        RAISE EXCEPTION 'Numer palety % przekracza 7 cyfr: podaj wolny numer od 1 do 9999999', nr
            USING ERRCODE = 'P0001';
    END IF;
    INSERT INTO tblEtykietaPaletyLog (UID_DokTransSzcz, NrPalety, IloscOpakowan, Waga, Uzytkownik)
    VALUES (p_UID, nr, p_IloscOpakowan, p_Waga, current_user);
    RETURN nr;
END;
$$;
