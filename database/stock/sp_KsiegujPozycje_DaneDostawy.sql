-- Creates or refreshes the delivery that a line makes (keyed by the line's UID): warehouse, item, date, purchase price
-- in the home currency (the line's price after its discount, at the document's rate; for a line of a transfer receipt
-- its CenaZakupu, the cost the units left the other warehouse at), batch number, expiry date and origin. A new delivery
-- gets its quantity at once (Utworzona); an existing one keeps its stock (the caller books the difference). Cena is the
-- delivery's purchase price. p_Nowa: the line was just inserted, so it can have no delivery yet. A delivery that other
-- lines already draw on cannot move to another warehouse or item. A changed purchase price is carried to the cost of
-- the units issued from the delivery (except those valued at a fixed price), and on to the receipts of the transfers
-- that moved them.
CREATE OR REPLACE FUNCTION sp_KsiegujPozycje_DaneDostawy(p_UID citext, p_Linia tblDokTransSzcz, c record,
                                                         p_Kier char(1), p_Utworz boolean, p_Nowa boolean,
                                                         OUT Utworzona boolean, OUT Cena numeric)
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_stara record;
    v_cena numeric(19, 4);
    v_partia varchar(18) := nullif(trim(p_Linia.NrPartiiWpr), '');
    v_E numeric;
    v_jest boolean := false;
    -- The catalogue's spelling of the code, whatever letter case the line was written in.
    v_indeks citext := coalesce(c.IndeksKartoteki, p_Linia.Indeks);
BEGIN
    IF p_Kier = 'P' AND c.Przyjecie THEN
        v_cena := coalesce(p_Linia.CenaZakupu, 0);
    ELSIF p_Kier = 'P' THEN
        -- A receipt line enters stock at the value its document gives it: its price after the line's discount.
        v_cena := round(Fn_CenaPoRabacie(p_Linia.Cena, p_Linia.UpustProcent) * coalesce(c.Kurs, 1), 4);
    ELSE
        v_cena := coalesce(p_Linia.CenaZakupu,
                           Fn_CenaEwidencyjna(c.Nr_Mag, p_Linia.WK, p_Linia.Indeks, c.Data_wystawienia));
    END IF;

    Cena := v_cena;
    Utworzona := false;
    IF NOT p_Nowa THEN
        SELECT * INTO v_stara FROM tblKartStanB WHERE UID_MainTab = p_UID FOR UPDATE;
        v_jest := FOUND;
    END IF;
    IF NOT v_jest THEN
        IF NOT p_Utworz THEN
            RETURN;
        END IF;
        IF v_partia IS NULL AND coalesce(c.ProwadzicPartie, false) AND NOT coalesce(c.BezPartii, false) THEN
            v_partia := sp_NowyNrPartii(c.Nr_Mag, c.MaskaPartii, c.Data_wystawienia, c.KodDok, c.Symbol, c.Nr_dokum);
        END IF;
        v_E := CASE p_Kier WHEN 'P' THEN 1 ELSE -1 END * p_Linia.WskaznikZmiany * p_Linia.IloscBrutto;
        INSERT INTO tblKartStanB (UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia, CenaZakupu, BO, PR, NrPartii,
                                  DataWaznosci, NrZezwSanepidu, IDKrajuPochTowaru, OstatniRuch)
        VALUES (p_UID, c.Nr_Mag, p_Linia.WK, v_indeks, c.Data_wystawienia, v_cena,
                CASE WHEN c.FnDok = 12 THEN v_E ELSE 0 END, CASE WHEN c.FnDok = 12 THEN 0 ELSE v_E END, v_partia,
                p_Linia.TerminPrzydDoSpoz, p_Linia.NrZezwSanepidu, p_Linia.IDKrajuPochTowaru, c.Dzien);
        Utworzona := true;
        RETURN;
    END IF;

    IF (v_stara.Nr_Mag, v_stara.WK, v_stara.Indeks) IS DISTINCT FROM (c.Nr_Mag, p_Linia.WK, p_Linia.Indeks)
       AND EXISTS (SELECT 1 FROM tblDokTransSzczDostawy WHERE UID_Dostawy = p_UID AND UID_Linii <> p_UID) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV004',
            MESSAGE = format('Dostawy indeksu %s (WK %s) w magazynie %s nie można przenieść na inny indeks ani '
                             'magazyn: inne pozycje dokumentów z niej korzystają.', v_stara.Indeks, v_stara.WK,
                             v_stara.Nr_Mag),
            DETAIL = format('Dostawa %s.', p_UID);
    END IF;
    IF (v_stara.Nr_Mag, v_stara.WK, v_stara.Indeks, v_stara.Data_wystawienia, v_stara.CenaZakupu,
        v_stara.DataWaznosci, v_stara.NrZezwSanepidu, v_stara.IDKrajuPochTowaru)
       IS DISTINCT FROM (c.Nr_Mag, p_Linia.WK, v_indeks, c.Data_wystawienia, v_cena,
                         p_Linia.TerminPrzydDoSpoz, p_Linia.NrZezwSanepidu, p_Linia.IDKrajuPochTowaru)
       OR (v_partia IS NOT NULL AND v_partia IS DISTINCT FROM v_stara.NrPartii) THEN
        UPDATE tblKartStanB
           SET Nr_Mag = c.Nr_Mag, WK = p_Linia.WK, Indeks = v_indeks, Data_wystawienia = c.Data_wystawienia,
               CenaZakupu = v_cena, NrPartii = coalesce(v_partia, NrPartii), DataWaznosci = p_Linia.TerminPrzydDoSpoz,
               NrZezwSanepidu = p_Linia.NrZezwSanepidu, IDKrajuPochTowaru = p_Linia.IDKrajuPochTowaru
         WHERE UID_MainTab = p_UID;
        IF v_stara.CenaZakupu IS DISTINCT FROM v_cena THEN
            UPDATE tblDokTransSzczDostawy SET CenaZakupu = v_cena
             WHERE UID_Dostawy = p_UID AND NOT CenaUstalona AND CenaZakupu IS DISTINCT FROM v_cena;
        END IF;
        -- Transfer receipts of units that left this delivery follow its data.
        INSERT INTO toolKsiegowanie (xid, Rodzaj, UID)
        SELECT DISTINCT pg_current_xact_id(), 'D', r.UID
          FROM tblDokTransSzczDostawy a
          JOIN tblDokTransSzcz l ON l.UID = a.UID_Linii
          JOIN tblDokTrans h ON h.UID = l.UID_MainTab AND h.Nr_MagPMM IS NOT NULL
          JOIN tblDokTrans r ON r.Z_UID_DokTrans = h.UID
         WHERE a.UID_Dostawy = p_UID AND a.Rozchod
        ON CONFLICT DO NOTHING;
        IF FOUND THEN
            INSERT INTO toolKsiegowanie (xid, Rodzaj, UID) VALUES (pg_current_xact_id(), 'T', '')
            ON CONFLICT DO NOTHING;
        END IF;
    END IF;
END;
$$;

REVOKE ALL ON FUNCTION sp_KsiegujPozycje_DaneDostawy(citext, tblDokTransSzcz, record, char, boolean, boolean)
    FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_KsiegujPozycje_DaneDostawy(citext, tblDokTransSzcz, record, char, boolean, boolean)
    TO kalvero_silnik;
