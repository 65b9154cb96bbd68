-- Gives a stock document the exchange rate the user chose for it in the rate window (Fn_WybranyKursDokumentu of its
-- UID). A document in another currency than the rate's keeps its own. True when the document took the rate.
CREATE OR REPLACE FUNCTION sp_ZastosujKursDokMag(p_UID text)
RETURNS boolean
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_kurs record;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans');
    SELECT * INTO v_kurs FROM Fn_WybranyKursDokumentu(p_UID);
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    UPDATE tblDokTrans h SET Kurs = v_kurs.Kurs, DzienTabeli = v_kurs.Dzien, NrTabeli = v_kurs.NrTabeli
     WHERE h.UID = p_UID::citext AND upper(h.Waluta) = upper(v_kurs.IDWaluty)
       AND (h.Kurs, h.DzienTabeli, h.NrTabeli) IS DISTINCT FROM (v_kurs.Kurs, v_kurs.Dzien, v_kurs.NrTabeli);
    RETURN FOUND;
END;
$$;
