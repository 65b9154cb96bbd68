-- Makes a sales document from one stock issue document in one step and binds the two; returns the new document's
-- UID (the stock document's UID_DokSprzedazy names it too). The stock document must be an issue of a sale code
-- without a sales document, and the kind must fit it: a correction kind only for a correction of a document of a
-- kind it may correct (any correction kind for a period correction), "FaVat" never under a retail code, "FaDoPar"
-- never. The client is the stock document's. Dates come as dates; no issue date is today, no sale date the issue
-- date. The document is numbered by the numbering trigger.
DROP FUNCTION IF EXISTS sp_AutoCreateDokSprz(integer, text, text, integer, text, text, text, integer, text, text, text,
                                             integer, text, text, text, integer, text);
CREATE OR REPLACE FUNCTION sp_AutoCreateDokSprz(
    p_NrMag integer, p_Typ text, p_UIDDokTrans text, p_Rezerwa integer, p_DataWystawienia date,
    p_DataSprzedazy date, p_SposobZaplaty text, p_TerminDni integer, p_FaktureOdebral text, p_TowarOdebral text,
    p_NrRej text, p_IDBanku integer, p_PrzyczynaKorekty text, p_Opis text, p_DataZaliczki date,
    p_CentrumSprzedazy integer, p_OkresVAT text)
RETURNS varchar
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok record;
    v_uid varchar := '{' || upper(gen_random_uuid()::text) || '}';
    v_wyst timestamp;
    v_sprz timestamp;
    v_zal timestamp;
    v_korekta boolean;
    v_dozwolony boolean;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_DokSprzedazy');
    SELECT h.UID, h.Nr_Mag, h.IDOdbiorcy, h.UID_DokSprzedazy, h.DokSprz_NrDok, h.DokSprz_Typ, h.TypKorekty,
           k.Rodzaj, k.FnDok, k.Detal
      INTO v_dok
      FROM tblDokTrans h JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
     WHERE h.UID = p_UIDDokTrans::citext
       FOR UPDATE OF h;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV008', MESSAGE = format('Nie ma dokumentu magazynowego %s.', p_UIDDokTrans);
    END IF;
    IF v_dok.UID_DokSprzedazy IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV020', MESSAGE = 'Dokument magazynowy ma już dokument sprzedaży.';
    END IF;
    IF Fn_KierunekDok(v_dok.Rodzaj) IS DISTINCT FROM 'R' OR v_dok.FnDok <> 2 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV021',
            MESSAGE = 'Dokument sprzedaży można wystawić tylko do dokumentu rozchodowego sprzedaży.';
    END IF;
    v_korekta := v_dok.DokSprz_NrDok IS NOT NULL OR coalesce(v_dok.TypKorekty, 0) = 2;
    v_dozwolony := CASE WHEN v_korekta THEN
                            p_Typ IN ('FaKor', 'FaKorPar', 'KorPar')
                            AND (coalesce(v_dok.TypKorekty, 0) = 2 OR v_dok.DokSprz_Typ = ANY (Fn_TypyKorygowane(p_Typ)))
                        WHEN v_dok.Detal THEN p_Typ IN ('Paragon', 'FaVatPar')
                        ELSE p_Typ IN ('FaVat', 'FaVatPar', 'Paragon') END;
    IF NOT coalesce(v_dozwolony, false) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV021',
            MESSAGE = format('Z tego dokumentu magazynowego nie można wystawić dokumentu %s.', p_Typ);
    END IF;
    IF coalesce(trim(p_SposobZaplaty), '') = '' OR p_TerminDni IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = 'Wprowadź prawidłowe dane do wystawienia dokumentu sprzedaży';
    END IF;
    v_wyst := coalesce(Fn_SprawdzDate(p_DataWystawienia), current_date);
    v_sprz := coalesce(Fn_SprawdzDate(p_DataSprzedazy), v_wyst);
    v_zal := Fn_SprawdzDate(p_DataZaliczki);

    INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, ZmienNaTyp, NrDokumentu, Prefix, Suffix, DataWystawienia,
                                 DataSprzedazy, OkresSprawVAT, IDOdbiorcy, DlaPlatnika, ID_CentraSprz, SposobZaplaty,
                                 TerminZaplaty, IDBanku, DataZaliczki, PrzyczynaKorekty, Opis, FaktureOdebral,
                                 TowarOdebral, UprPoj_NrRej)
    VALUES (v_uid, coalesce(p_NrMag, v_dok.Nr_Mag), p_Typ, p_Typ, 0,
            Fn_FormatNrFaUzytkownika(0, coalesce(p_NrMag, v_dok.Nr_Mag), v_wyst, p_Typ),
            Fn_FormatNrFaUzytkownika(1, coalesce(p_NrMag, v_dok.Nr_Mag), v_wyst, p_Typ), v_wyst, v_sprz,
            nullif(trim(coalesce(p_OkresVAT, '')), ''), v_dok.IDOdbiorcy, false, nullif(p_CentrumSprzedazy, 0),
            Fn_TekstPola(p_SposobZaplaty, 30, 'Sposób zapłaty'), v_wyst + make_interval(days => p_TerminDni),
            nullif(p_IDBanku, 0), v_zal, Fn_TekstPola(p_PrzyczynaKorekty, 50, 'Przyczyna korekty'),
            Fn_TekstPola(p_Opis, 255, 'Opis'), Fn_TekstPola(p_FaktureOdebral, 40, 'Fakturę odebrał'),
            Fn_TekstPola(p_TowarOdebral, 40, 'Towar odebrał'), Fn_TekstPola(p_NrRej, 30, 'Nr rejestracyjny'));
    UPDATE tblDokTrans SET UID_DokSprzedazy = v_uid WHERE UID = v_dok.UID;
    -- The rate the user confirmed for the stock document in the rate window.
    PERFORM sp_ZastosujKursDokSprz(v_uid, v_dok.UID);
    RETURN v_uid;
END;
$$;
