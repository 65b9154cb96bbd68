-- Gives an item its central price-list row (type "CY") at the net price p_Cena, valid from today, when the item
-- has no central row in the home currency yet; the price-list editor then sets the real sale price.
CREATE OR REPLACE FUNCTION sp_UtworzCennik(p_WK integer, p_Indeks text, p_Cena numeric)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_typ varchar;
    v_vat varchar;
BEGIN
    PERFORM sp_PrawoZapisu('tblCennik');
    PERFORM Fn_SprawdzCene(p_Cena, 'Pozycja ' || p_Indeks);
    SELECT v.VAR_ValueT INTO v_typ FROM toolSysVars v WHERE v.VAR_Group = 'TC' AND v.VAR_Name = 'CY';
    v_typ := coalesce(v_typ, 'Centralny');
    SELECT o.VAT INTO v_vat FROM tblKartOp o WHERE o.WK = p_WK AND o.Indeks = p_Indeks::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV033', MESSAGE = format('Nie ma indeksu %s w kartotece %s', p_Indeks, p_WK);
    END IF;
    IF p_Cena IS NULL OR p_Cena < 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV033', MESSAGE = 'Cena cennika nie może być ujemna';
    END IF;
    PERFORM sp_ZamekZapisu('Cennik', NULL, p_WK || '/' || upper(p_Indeks), true);
    IF EXISTS (SELECT 1 FROM tblCennik c
                WHERE c.WK = p_WK AND c.Indeks = p_Indeks::citext AND c.Typ = v_typ
                  AND upper(coalesce(nullif(c.Waluta, ''), Fn_WalutaKrajowa())) = upper(Fn_WalutaKrajowa())) THEN
        RETURN;
    END IF;
    INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto)
    VALUES (v_typ, p_WK, p_Indeks::citext, current_date, round(p_Cena, 2), Fn_BruttoZNetto(round(p_Cena, 2), v_vat));
END;
$$;
