-- Makes the real issue documents in warehouse p_WirtDlaMag for the stock documents that invoice p_UID has in the
-- virtual warehouse p_NrMag (which must stand for it): one real document per virtual one, under the same code when
-- the real warehouse has it as an issue code, else under its first sale issue code, with the same client, date and
-- lines; a real document made before is remade with the lines as they are now. Refused with "Brak stanu" when the
-- real warehouse lacks stock. Returns the number of documents made or remade.
CREATE OR REPLACE FUNCTION ob_TworzWzZWirt(p_UID text, p_NrMag integer, p_WirtDlaMag integer)
RETURNS TABLE (IloscWz integer)
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_wirt record;
    v_real varchar;
    v_kod integer;
    v_ile integer := 0;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_DokSprzedazy');
    IF NOT EXISTS (SELECT 1 FROM tslMagazyn m WHERE m.Nr_Mag = p_NrMag AND m.WirtDlaMag = p_WirtDlaMag) THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('Magazyn %s nie jest magazynem wirtualnym magazynu %s.', p_NrMag, p_WirtDlaMag);
    END IF;
    PERFORM 1 FROM tblDokSprzedazy d WHERE d.UID = p_UID::citext FOR UPDATE;
    IF EXISTS (SELECT 1 FROM ob_SprawdzBrakiWzWirt(p_UID, p_NrMag, p_WirtDlaMag)) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Brak stanu';
    END IF;
    FOR v_wirt IN SELECT h.UID, h.KodDok, h.Data_wystawienia, h.IDOdbiorcy, h.Waluta, h.Kurs, h.Opis
                    FROM tblDokTrans h JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
                   WHERE h.UID_DokSprzedazy = p_UID::citext AND h.Nr_Mag = p_NrMag AND Fn_KierunekDok(k.Rodzaj) = 'R'
                   ORDER BY h.Data_wystawienia, h.UID LOOP
        SELECT r.UID INTO v_real FROM tblDokTrans r
         WHERE r.UID_DokWirt = v_wirt.UID AND r.Nr_Mag = p_WirtDlaMag ORDER BY r.UID LIMIT 1;
        IF v_real IS NULL THEN
            SELECT k.KodDok INTO v_kod FROM tslKodyDok k
             WHERE k.Nr_Mag = p_WirtDlaMag AND Fn_KierunekDok(k.Rodzaj) = 'R'
             ORDER BY (k.KodDok = v_wirt.KodDok) DESC, (k.FnDok = 2) DESC, k.KodDok LIMIT 1;
            IF v_kod IS NULL THEN
                RAISE EXCEPTION USING ERRCODE = '22023',
                    MESSAGE = format('Magazyn %s nie ma kodu dokumentu rozchodu.', p_WirtDlaMag);
            END IF;
            v_real := '{' || upper(gen_random_uuid()::text) || '}';
            INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, Kurs, Opis,
                                     UID_DokWirt)
            VALUES (v_real, p_WirtDlaMag, v_kod, 0, v_wirt.Data_wystawienia, v_wirt.IDOdbiorcy, v_wirt.Waluta,
                    v_wirt.Kurs, v_wirt.Opis, v_wirt.UID);
        ELSE
            DELETE FROM tblDokTransSzcz s WHERE s.UID_MainTab = v_real::citext;
        END IF;
        INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, UpustProcent,
                                     RabatProcent, IndeksKlienta, IloscKlienta, WskaznikZmiany, WybranaDostawaUID)
        SELECT n.uid, v_real, s.WK, s.Indeks, s.IloscBrutto, s.Cena, s.CenaBrutto, s.VAT, s.UpustProcent,
               s.RabatProcent, s.IndeksKlienta, s.IloscKlienta, s.WskaznikZmiany, n.uid
          FROM tblDokTransSzcz s
          CROSS JOIN LATERAL (SELECT ('{' || upper(gen_random_uuid()::text) || '}')::varchar AS uid) n
         WHERE s.UID_MainTab = v_wirt.UID AND s.WskaznikZmiany = 1
         ORDER BY s.Aktualizacja, s.UID;
        v_ile := v_ile + 1;
        v_real := NULL;
    END LOOP;
    RETURN QUERY SELECT v_ile;
END;
$$;
