-- Writes the header of a customer order read from a partner's file: the client is the one whose GLN is the delivery
-- point's; the order waits (status 1) in the warehouse under the chosen issue code. A GLN no client has is refused,
-- and so is an order number already stored for that delivery point (KV056) or longer than the column (KV055): an
-- order is never imported twice, also when two users import the same file at once.
CREATE OR REPLACE FUNCTION sp_import_ZamDodajNaglowek(p_UID text, p_NrZamKlienta text, p_ILN text, p_Data timestamp,
                                                      p_Termin integer, p_Uwagi text, p_NrMag integer, p_KodDok integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_klient integer;
    v_nr integer;
BEGIN
    -- Only a login with full rights to the customer orders imports them.
    PERFORM sp_SprawdzPrawoZapisu('miTB_Zamowienia');
    IF char_length(p_NrZamKlienta) > 50 THEN
        RAISE EXCEPTION 'Numer zamówienia "%" jest dłuższy niż 50 znaków', p_NrZamKlienta USING ERRCODE = 'KV055';
    END IF;
    -- Imports of one order number for one delivery point queue here, so the second sees the first one's order.
    PERFORM pg_advisory_xact_lock(hashtext('sp_import_ZamDodajNaglowek'),
                                  hashtext(coalesce(btrim(p_ILN), '') || '|' || coalesce(p_NrZamKlienta, '')));
    IF EXISTS (SELECT 1 FROM tblZamowienia z JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
                WHERE z.NrZamKlienta = p_NrZamKlienta AND k.ILN = btrim(p_ILN)) THEN
        RAISE EXCEPTION 'Zamówienie o takim numerze już istnieje' USING ERRCODE = 'KV056';
    END IF;
    SELECT k.IDOdbiorcy INTO v_klient FROM tblKlienci k
     WHERE k.ILN = btrim(p_ILN) ORDER BY k.Aktualny DESC, k.IDOdbiorcy LIMIT 1;
    IF v_klient IS NULL THEN
        RAISE EXCEPTION 'Brak klienta o numerze GLN %', coalesce(p_ILN, '') USING ERRCODE = 'KV051';
    END IF;
    INSERT INTO tblZamowienia (UID, NrZamKlienta, IDOdbiorcy, Data, TerminRealizacji, Dok_KodDok, Dok_NrMag, Uwagi,
                               Zrodlo, Status)
    VALUES (p_UID, p_NrZamKlienta, v_klient, p_Data, least(greatest(coalesce(p_Termin, 0), 0), 9999),
            p_KodDok, p_NrMag, p_Uwagi, 'EDI', 1)
    RETURNING Nr INTO v_nr;
    RETURN v_nr;
END;
$$;
