-- Copies an invoice of warehouse p_NrMag into a new one with new issue and sale dates: every stock document bound
-- to it is copied to the new issue date (Fn_KopiujDokTrans) and bound to the copy, whose header keeps the client,
-- kind, payment method and term in days of the source and takes a new number from the numbering trigger. A
-- correction is not copied. Returns the new number and UID, or no row when nothing is copied.
CREATE OR REPLACE FUNCTION sp_AutoCopyFa(p_UID text, p_DataWyst date, p_DataSprz date, p_NrMag integer,
                                         p_Centrum integer)
RETURNS TABLE (NrFa varchar, UID varchar)
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_src record;
    v_uid varchar := '{' || upper(gen_random_uuid()::text) || '}';
    v_dok record;
    v_kopia varchar;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_DokSprzedazy');
    PERFORM Fn_SprawdzDate(p_DataWyst);
    PERFORM Fn_SprawdzDate(p_DataSprz);
    SELECT d.* INTO v_src FROM tblDokSprzedazy d WHERE d.UID = p_UID::citext AND d.NrMag = p_NrMag;
    IF NOT FOUND OR v_src.Typ IN ('FaKor', 'FaKorPar', 'KorPar')
       OR NOT EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.UID_DokSprzedazy = v_src.UID) THEN
        RETURN;
    END IF;
    INSERT INTO tblDokSprzedazy (UID, NrMag, Typ, ZmienNaTyp, NrDokumentu, Prefix, Suffix, DataWystawienia,
                                 DataSprzedazy, IDOdbiorcy, DlaPlatnika, ID_CentraSprz, SposobZaplaty, TerminZaplaty,
                                 IDBanku, pp, RodzajTransportu, Opis, OpisDokum)
    VALUES (v_uid, v_src.NrMag, v_src.Typ, v_src.Typ, 0,
            Fn_FormatNrFaUzytkownika(0, v_src.NrMag, p_DataWyst, v_src.Typ),
            Fn_FormatNrFaUzytkownika(1, v_src.NrMag, p_DataWyst, v_src.Typ), p_DataWyst, p_DataSprz,
            v_src.IDOdbiorcy, v_src.DlaPlatnika, coalesce(nullif(p_Centrum, 0), v_src.ID_CentraSprz),
            v_src.SposobZaplaty, p_DataWyst + (v_src.TerminZaplaty::date - v_src.DataWystawienia::date),
            v_src.IDBanku, v_src.pp, v_src.RodzajTransportu, v_src.Opis, v_src.OpisDokum);
    FOR v_dok IN SELECT h.UID FROM tblDokTrans h WHERE h.UID_DokSprzedazy = v_src.UID ORDER BY h.Data_wystawienia, h.UID
    LOOP
        v_kopia := Fn_KopiujDokTrans(v_dok.UID, p_DataWyst);
        UPDATE tblDokTrans SET UID_DokSprzedazy = v_uid WHERE tblDokTrans.UID = v_kopia::citext;
    END LOOP;
    RETURN QUERY SELECT Fn_NrDokSprz(v_uid), v_uid;
END;
$$;
