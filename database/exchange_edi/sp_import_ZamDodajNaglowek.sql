-- Writes the header of a customer order read from a partner's file: the client is the one whose GLN is the delivery
-- point's; the order waits (status 1) in the warehouse under the chosen issue code. A GLN no client has is refused,
-- and so are a warehouse that does not exist, a code that is not a sale issue code of it, a date outside the years
-- 1900 to 9999, a term below 0 or above 9999 days, an order number longer than its column (never cut) and an order
-- number already stored for that delivery point (KV056), in whatever letter case and with whatever blanks or tabs
-- around it: an order is never imported twice, also when two users import the same file at once.
CREATE OR REPLACE FUNCTION sp_import_ZamDodajNaglowek(p_UID text, p_NrZamKlienta text, p_ILN text, p_Data timestamp,
                                                      p_Termin integer, p_Uwagi text, p_NrMag integer, p_KodDok integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_klient integer;
    v_nr integer;
    v_data timestamp := Fn_SprawdzDate(p_Data);
    v_nrZam text;
BEGIN
    -- Only a login with full rights to the customer orders imports them.
    PERFORM sp_SprawdzPrawoZapisu('miTB_Zamowienia');
    IF char_length(btrim(p_NrZamKlienta)) > 50 THEN
        RAISE EXCEPTION USING ERRCODE = '22001',
            MESSAGE = format('Numer zamówienia jest dłuższy niż 50 znaków (pole "Nr zam. klienta", wpisano %s).',
                             char_length(btrim(p_NrZamKlienta)));
    END IF;
    -- The number as the user reads it: blanks and tabs around it are no part of it.
    v_nrZam := nullif(btrim(Fn_TekstPola(p_NrZamKlienta, 50, 'Nr zam. klienta'), E' \t\r\n'), '');
    IF p_Termin IS NULL OR p_Termin NOT BETWEEN 0 AND 9999 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV054',
            MESSAGE = format('Termin realizacji musi mieścić się w granicach od 0 do 9999 dni (jest %s).',
                             coalesce(p_Termin::text, 'pusty'));
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tslMagazyn m WHERE m.Nr_Mag = p_NrMag) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV054', MESSAGE = format('Nie ma magazynu nr %s.', coalesce(p_NrMag::text, ''));
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tslKodyDok k WHERE k.Nr_Mag = p_NrMag AND k.KodDok = p_KodDok AND k.Rodzaj = 2
                                                AND k.FnDok = 2) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV054',
            MESSAGE = format('Kod %s nie jest kodem dokumentu rozchodu magazynu %s.', coalesce(p_KodDok::text, ''),
                             p_NrMag);
    END IF;
    -- Imports of one order number for one delivery point queue here, so the second sees the first one's order.
    PERFORM sp_ZamekZapisu('ImportZamowienia', p_NrMag,
                           coalesce(btrim(p_ILN), '') || '|' || coalesce(lower(v_nrZam), ''), true);
    IF EXISTS (SELECT 1 FROM tblZamowienia z JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
                WHERE lower(btrim(z.NrZamKlienta, E' \t\r\n')) = lower(v_nrZam) AND k.ILN = btrim(p_ILN)) THEN
        RAISE EXCEPTION 'Zamówienie o takim numerze już istnieje' USING ERRCODE = 'KV056';
    END IF;
    SELECT k.IDOdbiorcy INTO v_klient FROM tblKlienci k
     WHERE k.ILN = btrim(p_ILN) ORDER BY k.Aktualny DESC, k.IDOdbiorcy LIMIT 1;
    IF v_klient IS NULL THEN
        RAISE EXCEPTION 'Brak klienta o numerze GLN %', coalesce(p_ILN, '') USING ERRCODE = 'KV051';
    END IF;
    INSERT INTO tblZamowienia (UID, NrZamKlienta, IDOdbiorcy, Data, TerminRealizacji, Dok_KodDok, Dok_NrMag, Uwagi,
                               Zrodlo, Status)
    VALUES (p_UID, v_nrZam, v_klient, v_data, p_Termin,
            p_KodDok, p_NrMag, p_Uwagi, 'EDI', 1)
    RETURNING Nr INTO v_nr;
    RETURN v_nr;
END;
$$;
