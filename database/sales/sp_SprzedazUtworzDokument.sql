-- Makes a quick sale from the items chosen in the session's list of the sales window (rows of
-- Temp_SprzedazSzukanieTowarow with a quantity above 0): a stock issue document of the code for the client dated
-- today, one line per item at the chosen gross price (net from it at the item's rate), and the sales document p_UID of
-- the kind bound to it, in one transaction. Stock is issued by the engine's triggers like any other writer's lines,
-- so a shortage refuses the whole sale. The login is the session's: the p_Login argument is not trusted for it.
-- Returns one row, result 1, with the stock document's UID.
--
-- p_UID is the save's identity, made by the window before its first attempt and kept until it has an answer: an
-- attempt repeated after a lost answer finds the documents the lost one saved and returns them with result 2 instead
-- of selling again. Attempts with one identity run one after another.
CREATE OR REPLACE FUNCTION sp_SprzedazUtworzDokument(p_UID text, p_NrMag integer, p_KodDok integer,
                                                     p_IDOdbiorcy integer, p_Typ text, p_SposobZaplaty text,
                                                     p_Dni integer, p_Opis text, p_Login text)
RETURNS TABLE (result integer, UID_DokTrans varchar)
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok varchar := '{' || upper(gen_random_uuid()::text) || '}';
    v_dzien timestamp := current_date;
    v_ile integer;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miFakturowanie');
    IF coalesce(trim(p_UID), '') <> '' THEN
        PERFORM sp_ZamekZapisu('SprzedazSzybka', p_NrMag, upper(trim(p_UID)), true);
        RETURN QUERY SELECT 2, h.UID::varchar FROM tblDokTrans h
                      WHERE h.UID_DokSprzedazy = p_UID::citext
                        AND EXISTS (SELECT 1 FROM tblDokSprzedazy d WHERE d.UID = h.UID_DokSprzedazy)
                      ORDER BY h.UID LIMIT 1;
        IF FOUND THEN
            RETURN;
        END IF;
    END IF;
    IF coalesce(trim(p_UID), '') = '' OR coalesce(trim(p_Typ), '') = '' OR coalesce(trim(p_SposobZaplaty), '') = ''
       OR p_Dni IS NULL OR p_Dni < 0 THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = 'Wprowadź prawidłowe dane do wystawienia dokumentu sprzedaży';
    END IF;
    IF p_Typ NOT IN ('FaVat', 'FaVatPar', 'Paragon') THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('Sprzedaż nie wystawia dokumentu rodzaju "%s".', left(p_Typ, 20));
    END IF;
    PERFORM Fn_TekstPola(p_SposobZaplaty, 30, 'Sposób zapłaty');
    PERFORM Fn_TekstPola(p_Opis, 255, 'Opis');
    PERFORM 1 FROM tslKodyDok k
     WHERE k.Nr_Mag = p_NrMag AND k.KodDok = p_KodDok AND Fn_KierunekDok(k.Rodzaj) = 'R' AND k.FnDok IN (2, 13)
       AND k.SzybkaFaktura;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Wybierz kod dokumentu rozchodowego sprzedaży.';
    END IF;
    PERFORM 1 FROM tblKlienci c WHERE c.IDOdbiorcy = p_IDOdbiorcy;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Wybierz odbiorcę dokumentu.';
    END IF;
    -- The list lives as long as the session: a connection made again after a loss has none.
    IF to_regclass('pg_temp.temp_sprzedazszukanietowarow') IS NOT NULL THEN
        SELECT count(*) INTO v_ile FROM pg_temp.Temp_SprzedazSzukanieTowarow t WHERE t.ilosc > 0;
    END IF;
    IF coalesce(v_ile, 0) = 0 THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Nie wybrano towarów';
    END IF;

    INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, Opis)
    VALUES (v_dok, p_NrMag, p_KodDok, 0, v_dzien, p_IDOdbiorcy, Fn_WalutaKrajowa(),
            Fn_TekstPola(p_Opis, 255, 'Opis'));
    INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, IloscKlienta, Cena, CenaBrutto, VAT,
                                 WskaznikZmiany, WybranaDostawaUID, WazneOd)
    SELECT w.uid, v_dok, t.wk, t.indeks, t.ilosc, t.ilosc,
           round(coalesce(t.cena, 0) / (1 + Fn_SzFa_StawkaVat(t.vat) / 100), 2), coalesce(t.cena, 0), k.VAT, 1,
           w.uid, v_dzien
      FROM pg_temp.Temp_SprzedazSzukanieTowarow t
      JOIN tblKartOp k ON k.WK = t.wk AND k.Indeks = t.indeks::citext
      CROSS JOIN LATERAL (SELECT '{' || upper(gen_random_uuid()::text) || '}' AS uid) w
     WHERE t.ilosc > 0
     ORDER BY t.indeks;

    PERFORM 1 FROM sp_ListaDokTrans(p_UID, p_NrMag, p_Typ, p_IDOdbiorcy::text, p_IDOdbiorcy::text, '', '', '',
                                    v_dok, 0);
    INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, ZmienNaTyp, NrDokumentu, Prefix, Suffix, DataWystawienia,
                                 DataSprzedazy, IDOdbiorcy, DlaPlatnika, SposobZaplaty, TerminZaplaty, Opis)
    VALUES (p_UID, p_NrMag, p_Typ, p_Typ, 0, Fn_FormatNrFaUzytkownika(0, p_NrMag, v_dzien, p_Typ),
            Fn_FormatNrFaUzytkownika(1, p_NrMag, v_dzien, p_Typ), v_dzien, v_dzien, p_IDOdbiorcy, false,
            Fn_TekstPola(p_SposobZaplaty, 30, 'Sposób zapłaty'), v_dzien + make_interval(days => p_Dni),
            Fn_TekstPola(p_Opis, 255, 'Opis'));
    PERFORM 1 FROM tblDokTrans h WHERE h.UID = v_dok AND h.UID_DokSprzedazy = p_UID::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV021',
            MESSAGE = format('Z tego dokumentu magazynowego nie można wystawić dokumentu %s.', p_Typ);
    END IF;
    RETURN QUERY SELECT 1, v_dok;
END;
$$;
