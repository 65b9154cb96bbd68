-- Adds one line of a production order's material to a stock document: an ordinary insert, as the stock engine's
-- line writer makes it (the line triggers check it and queue it for booking), with the order number on the line (and
-- on the header when the order number is kept there and the header has none). The price is the material's last
-- purchase price in the document's warehouse, the gross price follows at the item's VAT rate. Returns the line's UID.
CREATE OR REPLACE FUNCTION sp_DodajTowaryZlecenia(p_DokUID text, p_WK integer, p_Indeks text, p_Ilosc numeric,
                                                  p_NrZlecenia text)
RETURNS citext
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok record;
    v_vat varchar;
    v_cena numeric;
    v_uid citext := ('{' || upper(gen_random_uuid()::text) || '}')::citext;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans', 'tblDokTransSzcz');
    SELECT h.Nr_Mag, h.Data_wystawienia, h.NrZlecenia INTO v_dok FROM tblDokTrans h WHERE h.UID = p_DokUID::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nie ma takiego dokumentu.';
    END IF;
    SELECT k.VAT INTO v_vat FROM tblKartOp k WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = format('Nie ma indeksu %s w kartotece %s.', p_Indeks, p_WK);
    END IF;
    v_cena := coalesce(Fn_OstatniaCenaZakupu(v_dok.Nr_Mag, p_WK, p_Indeks, 1, v_dok.Data_wystawienia), 0);
    INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany,
                                 WybranaDostawaUID, NrZlecenia)
    VALUES (v_uid, p_DokUID::citext, p_WK, p_Indeks::citext, coalesce(p_Ilosc, 0), v_cena,
            round(v_cena * (1 + coalesce(Fn_StawkaVAT(v_vat), 0) / 100), 2), v_vat, 1, v_uid,
            nullif(p_NrZlecenia, ''));
    IF v_dok.NrZlecenia IS NULL AND nullif(p_NrZlecenia, '') IS NOT NULL
       AND (SELECT s.VAR_ValueT FROM toolSysVars s WHERE s.VAR_Group = 'Zlecenia' AND s.VAR_Name = 'ZlecInHdr') = '1'
    THEN
        UPDATE tblDokTrans SET NrZlecenia = p_NrZlecenia WHERE UID = p_DokUID::citext;
    END IF;
    RETURN v_uid;
END;
$$;
