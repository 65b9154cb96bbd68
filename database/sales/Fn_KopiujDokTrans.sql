-- Copies a stock document with its lines to a new document dated p_Data under the same code (numbered by the
-- database), not bound to any sales document. The copied lines name no delivery, so an issue draws its stock anew
-- by the warehouse's method when the transaction is booked. Returns the copy's UID.
CREATE OR REPLACE FUNCTION Fn_KopiujDokTrans(p_UID text, p_Data date)
RETURNS varchar
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_uid varchar := '{' || upper(gen_random_uuid()::text) || '}';
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans', 'tblDokTransSzcz');
    PERFORM Fn_SprawdzDate(p_Data);
    INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Prefix, Nr_dokum, Suffix, Data_wystawienia, IDOdbiorcy, IDOdbWew,
                             Termin_Zaplaty, SposobZaplaty, Zamowienie, ZamNr, Waluta, DzienTabeli, NrTabeli, Kurs,
                             Opis, NrZlecenia, UID_tblPracownicy)
    SELECT v_uid, h.Nr_Mag, h.KodDok, h.Prefix, 0, h.Suffix, p_Data, h.IDOdbiorcy, h.IDOdbWew,
           CASE WHEN h.Termin_Zaplaty IS NULL THEN NULL ELSE p_Data + (h.Termin_Zaplaty::date - h.Data_wystawienia::date) END,
           h.SposobZaplaty, h.Zamowienie, h.ZamNr, h.Waluta, h.DzienTabeli, h.NrTabeli, h.Kurs, h.Opis, h.NrZlecenia,
           h.UID_tblPracownicy
      FROM tblDokTrans h WHERE h.UID = p_UID::citext;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IndeksKlienta, IloscKlienta, IloscBrutto, IloscNetto,
                                 Cena, CenaBrutto, VAT, CenaZakupu, UpustProcent, RabatProcent, CenaZbytuNetto,
                                 CenaZbytuBrutto, WskaznikZmiany, WybranaDostawaUID, NrZlecenia, Opis)
    SELECT n.uid, v_uid, s.WK, s.Indeks, s.IndeksKlienta, s.IloscKlienta, s.IloscBrutto, s.IloscNetto, s.Cena,
           s.CenaBrutto, s.VAT, s.CenaZakupu, s.UpustProcent, s.RabatProcent, s.CenaZbytuNetto, s.CenaZbytuBrutto,
           s.WskaznikZmiany, n.uid, s.NrZlecenia, s.Opis
      FROM tblDokTransSzcz s
      CROSS JOIN LATERAL (SELECT ('{' || upper(gen_random_uuid()::text) || '}')::varchar AS uid) n
     WHERE s.UID_MainTab = p_UID::citext AND s.WskaznikZmiany = 1
     ORDER BY s.Aktualizacja, s.UID;
    RETURN v_uid;
END;
$$;
