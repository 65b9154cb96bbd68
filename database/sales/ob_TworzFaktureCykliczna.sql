-- Issues one client's recurring invoice: an issue document under p_KodDok of warehouse p_NrMag dated p_DataWyst with
-- the client's fixed items that fell due since the previous run up to p_DataSprz, each as often as it fell due
-- (p_TypPoz holds "C"), and its issued items not yet on a document (holds "W"), then the sales document of kind
-- p_Typ bound to it (sp_AutoCreateDokSprz), recorded so that the same sale date is not invoiced twice. Returns the
-- new invoice's number and UID, or no row when the client has nothing to invoice.
-- Everything is written in the caller's one statement: a refusal (stock, rights, kind) leaves nothing behind.
CREATE OR REPLACE FUNCTION ob_TworzFaktureCykliczna(
    p_NrMag integer, p_IDOdbiorcy integer, p_Typ text, p_KodDok integer, p_DataWyst date, p_DataSprz date,
    p_SposobZaplaty text, p_TerminDni integer, p_TypPoz text)
RETURNS TABLE (NrFa varchar, UID varchar)
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_dok varchar := '{' || upper(gen_random_uuid()::text) || '}';
    v_fa varchar;
    v_linie integer := 0;
    r record;
    v_poz varchar;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans', 'tblDokTransSzcz', 'tblFakturyCykliczne', 'tblKlienciIndeksyWydane');
    PERFORM Fn_SprawdzDate(p_DataWyst);
    PERFORM Fn_SprawdzDate(p_DataSprz);
    IF EXISTS (SELECT 1 FROM tblFakturyCykliczne f WHERE f.IDOdbiorcy = p_IDOdbiorcy AND f.DataSprzedazy = p_DataSprz) THEN
        RETURN;
    END IF;
    INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, SposobZaplaty, Opis)
    VALUES (v_dok, p_NrMag, p_KodDok, 0, p_DataWyst, p_IDOdbiorcy, Fn_WalutaKrajowa(),
            Fn_TekstPola(p_SposobZaplaty, 30, 'Sposób zapłaty'),
            'Faktura cykliczna');
    IF position('C' IN upper(coalesce(p_TypPoz, ''))) > 0 THEN
        -- Each fixed item as many times as it fell due since the previous run.
        FOR r IN SELECT s.WK, s.Indeks, s.Ilosc * n.razy AS Ilosc, coalesce(s.Cena, 0) AS Cena, ko.VAT
                   FROM tblKlienciStaleIndeksy s JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
                  CROSS JOIN LATERAL (SELECT Fn_CyklWystapienia(s.Cykliczny, s.DataOd::date,
                                                                Fn_OstatniPrzebiegFaktCykl(p_DataSprz),
                                                                least(p_DataSprz, s.DataDo::date)) AS razy) n
                  WHERE s.IDOdbiorcy = p_IDOdbiorcy AND coalesce(s.Cykliczny, 0) > 0 AND n.razy > 0
                    AND coalesce(s.Ilosc, 0) <> 0
                  ORDER BY s.WK, s.Indeks, s.UID LOOP
            v_poz := '{' || upper(gen_random_uuid()::text) || '}';
            INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT,
                                         WskaznikZmiany, WybranaDostawaUID)
            VALUES (v_poz, v_dok, r.WK, r.Indeks, r.Ilosc, r.Cena,
                    round(r.Cena * (100 + coalesce(Fn_StawkaVAT(r.VAT), 0)) / 100, 2), r.VAT, 1, v_poz);
            v_linie := v_linie + 1;
        END LOOP;
    END IF;
    IF position('W' IN upper(coalesce(p_TypPoz, ''))) > 0 THEN
        FOR r IN SELECT i.UID AS IUID, i.WK, i.Indeks, i.Ilosc, coalesce(i.Cena, 0) AS Cena, ko.VAT
                   FROM tblKlienciIndeksyWydane i JOIN tblKartOp ko ON ko.WK = i.WK AND ko.Indeks = i.Indeks
                  WHERE i.IDODbiorcy = p_IDOdbiorcy AND i.UID_DokTransSzcz IS NULL
                    AND coalesce(i.DataWydania::date, p_DataSprz) <= p_DataSprz AND coalesce(i.Ilosc, 0) <> 0
                  ORDER BY i.DataWydania, i.UID
                    FOR UPDATE OF i LOOP
            v_poz := '{' || upper(gen_random_uuid()::text) || '}';
            INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT,
                                         WskaznikZmiany, WybranaDostawaUID)
            VALUES (v_poz, v_dok, r.WK, r.Indeks, r.Ilosc, r.Cena,
                    round(r.Cena * (100 + coalesce(Fn_StawkaVAT(r.VAT), 0)) / 100, 2), r.VAT, 1, v_poz);
            UPDATE tblKlienciIndeksyWydane SET UID_DokTransSzcz = v_poz WHERE tblKlienciIndeksyWydane.UID = r.IUID;
            v_linie := v_linie + 1;
        END LOOP;
    END IF;
    IF v_linie = 0 THEN
        DELETE FROM tblDokTrans WHERE tblDokTrans.UID = v_dok;
        RETURN;
    END IF;
    v_fa := sp_AutoCreateDokSprz(p_NrMag, p_Typ, v_dok, 0, p_DataWyst, p_DataSprz, p_SposobZaplaty,
                                 coalesce(p_TerminDni, 0), NULL, NULL, NULL, 0, NULL, NULL, NULL, 0, NULL);
    INSERT INTO tblFakturyCykliczne (IDOdbiorcy, NrMag, DataSprzedazy, UID_DokSprzedazy)
    VALUES (p_IDOdbiorcy, p_NrMag, p_DataSprz, v_fa);
    RETURN QUERY SELECT Fn_NrDokSprz(v_fa), v_fa;
END;
$$;
