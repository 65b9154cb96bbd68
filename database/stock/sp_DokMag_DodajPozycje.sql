-- Adds one line to a stock document the way every writer does: an ordinary insert that the line triggers check and
-- queue for booking. The gross price follows from the net one at the item's VAT rate, rounded to the grosz. Returns
-- the new line's UID. Shared by the operations that fill a document from another source. A quantity or price that
-- is no finite number a line can hold is refused naming the line (a correction's may be below 0).
CREATE OR REPLACE FUNCTION sp_DokMag_DodajPozycje(p_DokUID text, p_WK integer, p_Indeks text, p_Ilosc numeric,
                                                  p_Cena numeric, p_Dostawa text DEFAULT NULL,
                                                  p_Zrodlo text DEFAULT NULL, p_Wsk integer DEFAULT 1)
RETURNS citext
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_vat varchar;
    v_uid citext := ('{' || upper(gen_random_uuid()::text) || '}')::citext;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz');
    PERFORM Fn_SprawdzLiczbe(p_Ilosc, 'Pozycja ' || p_Indeks, 1e12),
            Fn_SprawdzLiczbe(p_Cena, 'Pozycja ' || p_Indeks, 1e15);
    SELECT k.VAT INTO v_vat FROM tblKartOp k WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = format('Nie ma indeksu %s w kartotece %s.', p_Indeks, p_WK);
    END IF;
    INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany,
                                 WybranaDostawaUID, UID_Zrodla)
    VALUES (v_uid, p_DokUID::citext, p_WK, p_Indeks::citext, p_Ilosc, p_Cena,
            round(p_Cena * (1 + coalesce(Fn_StawkaVAT(v_vat), 0) / 100), 2), v_vat, p_Wsk,
            coalesce(nullif(p_Dostawa, ''), v_uid), nullif(p_Zrodlo, '')::citext);
    RETURN v_uid;
END;
$$;
