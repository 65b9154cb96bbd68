-- Gives the stock documents of a sales document the exchange rate the user chose for it in the rate window
-- (Fn_KursDlaDokSprz of p_Klucz: the stock document's UID when the invoice is issued from the stock-document window,
-- the sales document's UID when its stock documents were fetched into it). A document in another currency than the
-- rate's keeps its own rate. Returns how many documents took the rate.
CREATE OR REPLACE FUNCTION sp_ZastosujKursDokSprz(p_UIDDokSprzedazy text, p_Klucz text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_id integer := Fn_KursDlaDokSprz(p_Klucz);
    v_kurs record;
    v_n integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans');
    IF v_id IS NULL THEN
        RETURN 0;
    END IF;
    SELECT k.IDWaluty, round(Fn_KursJednostkowy(k.ID), 4) AS kurs, k.Dzien, k.NrTabeli INTO v_kurs
      FROM tslKursyWalut k WHERE k.ID = v_id;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV008', MESSAGE = 'Wybranego kursu waluty nie ma już w tabeli kursów.',
            DETAIL = format('Kurs %s.', v_id);
    END IF;
    UPDATE tblDokTrans h SET Kurs = v_kurs.kurs, DzienTabeli = v_kurs.Dzien, NrTabeli = v_kurs.NrTabeli
     WHERE h.UID_DokSprzedazy = p_UIDDokSprzedazy::citext AND upper(h.Waluta) = upper(v_kurs.IDWaluty)
       AND (h.Kurs, h.DzienTabeli, h.NrTabeli) IS DISTINCT FROM (v_kurs.kurs, v_kurs.Dzien, v_kurs.NrTabeli);
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END;
$$;
