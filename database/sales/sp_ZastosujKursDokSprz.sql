-- Gives the stock documents of a sales document the exchange rate the user chose for it in the rate window
-- (Fn_WybranyKursDokumentu of p_Klucz: the stock document's UID when the invoice is issued from the stock-document
-- window, the sales document's UID when its stock documents were fetched into it). A document in another currency
-- than the rate's keeps its own rate. Returns how many documents took the rate.
CREATE OR REPLACE FUNCTION sp_ZastosujKursDokSprz(p_UIDDokSprzedazy text, p_Klucz text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_kurs record;
    v_n integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans');
    SELECT * INTO v_kurs FROM Fn_WybranyKursDokumentu(p_Klucz);
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    UPDATE tblDokTrans h SET Kurs = v_kurs.Kurs, DzienTabeli = v_kurs.Dzien, NrTabeli = v_kurs.NrTabeli
     WHERE h.UID_DokSprzedazy = p_UIDDokSprzedazy::citext AND upper(h.Waluta) = upper(v_kurs.IDWaluty)
       AND (h.Kurs, h.DzienTabeli, h.NrTabeli) IS DISTINCT FROM (v_kurs.Kurs, v_kurs.Dzien, v_kurs.NrTabeli);
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END;
$$;
