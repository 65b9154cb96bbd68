-- Registers packages issued from a pallet on a stock-document line: books the issue from the pallet and stores the
-- registration with the next number of the pallet log. A pallet number that is not a number, an unknown or empty
-- pallet refuse the registration with the reason; nothing is stored then.
CREATE OR REPLACE FUNCTION sp_RejestracjaPaletyDodaj(p_UID text, p_EAN text, p_IloscOpakowan integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    ean text := btrim(coalesce(p_EAN, ''));
    r record;
    nr integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblEtykietaPaletyLog');
    IF ean = '' THEN
        RAISE EXCEPTION 'Podaj numer palety' USING ERRCODE = 'P0001';
    END IF;
    IF ean !~ '^[0-9]{1,18}$' THEN
        RAISE EXCEPTION 'Numer palety "%" nie jest liczbą', ean USING ERRCODE = 'P0001';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tblDokTransSzcz WHERE UID = p_UID) THEN
        RAISE EXCEPTION 'Pozycja dokumentu nie istnieje' USING ERRCODE = 'P0001';
    END IF;
    SELECT * INTO r FROM pr_RozchodPalety(ean::bigint, p_IloscOpakowan);
    -- The number after the highest logged, or the first after it that no other user is taking at this moment, taken
    -- as the label numbering takes it.
    SELECT coalesce(max(NrPalety), 0) + 1 INTO nr FROM tblEtykietaPaletyLog;
    IF nr <= 9999999 THEN
        nr := sp_ZajmijNumerPalety(nr);
    END IF;
    IF nr > 9999999 THEN
        RAISE EXCEPTION 'Wyczerpano siedmiocyfrowe numery rejestracji palet (ostatni %)', nr - 1
            USING ERRCODE = 'P0001';
    END IF;
    INSERT INTO tblEtykietaPaletyLog (UID_DokTransSzcz, NrPalety, EAN, IloscOpakowan, NrSer, Waga, EANTow,
                                      NrPaletyZrodla, Uzytkownik)
    VALUES (p_UID, nr, ean, r.Wydano, r.NrSer, r.Waga, r.EAN, ean::bigint, current_user);
    RETURN nr;
END;
$$;
