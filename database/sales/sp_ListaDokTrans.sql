-- Fills the list of candidate stock documents of a sales document being written (tblListaDokTrans rows of its UID,
-- made anew on each call) and returns it when p_Zwroc is 1. Candidates are issue documents of a sale code not bound
-- to any sales document whose correction state fits the kind: a correction kind takes only corrections of a document
-- of a kind it may correct (any correction kind for a period correction), other kinds take no correction. Filters
-- that are empty are not applied: the warehouse (-1 all of the login's), the client (with p_Platnik 1: the clients
-- whose payer it is, and itself), a horizon in days (documents issued up to that many days after today), a
-- comma-separated list of numbers, a document code, one document (which is then chosen at once).
-- A list is its login's own and is made for a document still being written: a list of that UID made by another login
-- within the day, or for a sales document already saved, is refused, not replaced.
CREATE OR REPLACE FUNCTION sp_ListaDokTrans(
    p_UID text, p_NrMag integer, p_Typ text, p_Klient text, p_KlientDok text, p_Dni text, p_Numery text,
    p_KodDok text, p_UIDDokTrans text, p_Zwroc integer DEFAULT 1, p_Platnik integer DEFAULT 0)
RETURNS TABLE (ID integer, Selected boolean, KodDok smallint, Nr_dokum integer, Suffix varchar,
               Data_wystawienia timestamp, IDOdbiorcy integer, Waluta varchar, Kurs numeric, Opis varchar,
               DokTransSzcz boolean, UID_DokTrans citext, UID_DokSprzedazy citext, IDPlatnika integer,
               Ilosc_Bylo integer, Ilosc_WinnoByc integer)
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_klient integer;
    v_dni integer;
    v_numery integer[];
    v_kod integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokSprzedazy');
    IF coalesce(trim(p_UID), '') = '' THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Lista dokumentów magazynowych wymaga UID dokumentu.';
    END IF;
    -- Typed values are parsed here; a text that is no number is refused rather than read as something else.
    BEGIN
        v_klient := nullif(trim(coalesce(p_Klient, '')), '')::integer;
        v_dni := nullif(replace(trim(coalesce(p_Dni, '')), ' ', ''), '')::integer;
        v_kod := nullif(trim(coalesce(p_KodDok, '')), '')::integer;
        v_numery := CASE WHEN trim(coalesce(p_Numery, '')) = '' THEN NULL
                         ELSE string_to_array(replace(trim(both ',' FROM p_Numery), ' ', ''), ',')::integer[] END;
    EXCEPTION WHEN invalid_text_representation OR numeric_value_out_of_range THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Nieprawidłowy klient, liczba dni, kod lub numer dokumentu.';
    END;
    IF EXISTS (SELECT 1 FROM tblListaDokTrans l
                WHERE l.UID_DokSprzedazy = p_UID::citext AND l.Uzytkownik <> session_user
                  AND l.Utworzono >= now() - interval '1 day') THEN
        RAISE EXCEPTION USING ERRCODE = '42501',
            MESSAGE = 'Listę dokumentów magazynowych tego dokumentu sprzedaży wybiera inny użytkownik.';
    END IF;
    IF EXISTS (SELECT 1 FROM tblDokSprzedazy d WHERE d.UID = p_UID::citext) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV020',
            MESSAGE = 'Dokument sprzedaży jest już zapisany: nie wybiera się dla niego dokumentów magazynowych.';
    END IF;
    DELETE FROM tblListaDokTrans l WHERE l.UID_DokSprzedazy = p_UID::citext;
    INSERT INTO tblListaDokTrans (UID_DokSprzedazy, Selected, KodDok, Nr_dokum, Suffix, Data_wystawienia, IDOdbiorcy,
                                  Waluta, Kurs, Opis, DokTransSzcz, UID_DokTrans, IDPlatnika, Ilosc_Bylo,
                                  Ilosc_WinnoByc)
    SELECT p_UID, coalesce(trim(p_UIDDokTrans), '') <> '', h.KodDok, h.Nr_dokum, h.Suffix, h.Data_wystawienia,
           h.IDOdbiorcy, h.Waluta, nullif(h.Kurs, 0), left(m.Nazwa || ' / ' || k.Symbol || coalesce(' / ' || h.Opis, ''), 500),
           EXISTS (SELECT 1 FROM tblDokTransSzcz s WHERE s.UID_MainTab = h.UID), h.UID, kl.IDPlatnika,
           (SELECT count(*) FROM tblDokTransSzcz s WHERE s.UID_MainTab = h.UID AND s.WskaznikZmiany = -1),
           (SELECT count(*) FROM tblDokTransSzcz s WHERE s.UID_MainTab = h.UID AND s.WskaznikZmiany = 1)
      FROM tblDokTrans h
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
      JOIN tslMagazyn m ON m.Nr_Mag = h.Nr_Mag
      LEFT JOIN tblKlienci kl ON kl.IDOdbiorcy = h.IDOdbiorcy
     WHERE h.UID_DokSprzedazy IS NULL
       AND Fn_KierunekDok(k.Rodzaj) = 'R' AND k.FnDok = 2
       AND (p_NrMag = -1 OR h.Nr_Mag = p_NrMag) AND h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika()))
       AND (v_klient IS NULL OR h.IDOdbiorcy = v_klient
            OR (p_Platnik = 1 AND kl.IDPlatnika = v_klient))
       AND (v_dni IS NULL OR h.Data_wystawienia::date <= current_date + v_dni)
       AND (v_numery IS NULL OR h.Nr_dokum = ANY (v_numery))
       AND (v_kod IS NULL OR h.KodDok = v_kod)
       AND (coalesce(trim(p_UIDDokTrans), '') = '' OR h.UID = trim(p_UIDDokTrans)::citext)
       AND CASE WHEN p_Typ IN ('FaKor', 'FaKorPar', 'KorPar') THEN
                    coalesce(h.TypKorekty, 0) = 2
                    OR (h.DokSprz_NrDok IS NOT NULL AND h.DokSprz_Typ = ANY (Fn_TypyKorygowane(p_Typ)))
                ELSE h.DokSprz_NrDok IS NULL AND coalesce(h.TypKorekty, 0) <> 2 END
     ORDER BY h.Data_wystawienia, h.Nr_dokum
     LIMIT 5000
    ON CONFLICT DO NOTHING;
    IF p_Zwroc = 1 THEN
        RETURN QUERY SELECT l.ID, l.Selected, l.KodDok, l.Nr_dokum, l.Suffix, l.Data_wystawienia, l.IDOdbiorcy,
                            l.Waluta, l.Kurs, l.Opis, l.DokTransSzcz, l.UID_DokTrans, l.UID_DokSprzedazy,
                            l.IDPlatnika, l.Ilosc_Bylo, l.Ilosc_WinnoByc
                       FROM tblListaDokTrans l WHERE l.UID_DokSprzedazy = p_UID::citext ORDER BY l.ID;
    END IF;
END;
$$;

ALTER FUNCTION sp_ListaDokTrans(text, integer, text, text, text, text, text, text, text, integer, integer)
    OWNER TO kalvero_silnik;
-- The program calls it for a login; it checks the login's rights itself.
GRANT EXECUTE ON FUNCTION sp_ListaDokTrans(text, integer, text, text, text, text, text, text, text, integer, integer)
    TO kalvero_uzytkownicy;
