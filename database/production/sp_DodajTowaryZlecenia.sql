-- Adds one line of a production order's material to a stock document through the stock engine's line writer, with
-- the order number on the line (and on the header when the order number is kept there and the header has none).
-- The price is the material's last purchase price in the document's warehouse. Returns the line's UID.
CREATE OR REPLACE FUNCTION sp_DodajTowaryZlecenia(p_DokUID text, p_WK integer, p_Indeks text, p_Ilosc numeric,
                                                  p_NrZlecenia text)
RETURNS citext
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok record;
    v_uid citext;
BEGIN
    SELECT h.Nr_Mag, h.Data_wystawienia, h.NrZlecenia INTO v_dok FROM tblDokTrans h WHERE h.UID = p_DokUID::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nie ma takiego dokumentu.';
    END IF;
    v_uid := sp_DokMag_DodajPozycje(p_DokUID, p_WK, p_Indeks, coalesce(p_Ilosc, 0),
                                    Fn_OstatniaCenaZakupu(v_dok.Nr_Mag, p_WK, p_Indeks, 1, v_dok.Data_wystawienia));
    UPDATE tblDokTransSzcz SET NrZlecenia = nullif(p_NrZlecenia, '') WHERE UID = v_uid;
    IF v_dok.NrZlecenia IS NULL AND nullif(p_NrZlecenia, '') IS NOT NULL
       AND (SELECT s.VAR_ValueT FROM toolSysVars s WHERE s.VAR_Group = 'Zlecenia' AND s.VAR_Name = 'ZlecInHdr') = '1'
    THEN
        UPDATE tblDokTrans SET NrZlecenia = p_NrZlecenia WHERE UID = p_DokUID::citext;
    END IF;
    RETURN v_uid;
END;
$$;
