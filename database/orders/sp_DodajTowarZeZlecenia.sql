-- Adds one issue line to a stock document from an item, a quantity and a net price (the gross price follows at the
-- item's VAT rate, rounded to the grosz), with the production order, the customer order's line number and the
-- client's item code on it and the quantity in that code's unit (Fn_IloscKlienta, for the document's client); the
-- stock engine's line triggers check the line and book its deliveries. A quantity
-- that is no quantity of the item's unit and a price below 0 or past a money column are refused. Returns the
-- line's UID.
CREATE OR REPLACE FUNCTION sp_DodajTowarZeZlecenia(p_DokUID text, p_WK integer, p_Indeks text, p_Ilosc numeric,
                                                   p_Cena numeric, p_NrZlecenia text, p_PozZam text,
                                                   p_IndeksKlienta text)
RETURNS citext
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
-- The document by its key however few documents there are: a case-insensitive key compared row by row costs more
-- than the planner counts, and this runs for every line an order hands over.
SET enable_seqscan = off
AS $$
DECLARE
    v_vat varchar;
    v_klient integer;
    v_cena numeric := coalesce(Fn_SprawdzCene(p_Cena, 'Pozycja ' || p_Indeks), 0);
    v_uid citext := ('{' || upper(gen_random_uuid()::text) || '}')::citext;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz');
    SELECT h.IDOdbiorcy INTO v_klient FROM tblDokTrans h WHERE h.UID = p_DokUID::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nie ma takiego dokumentu.';
    END IF;
    SELECT k.VAT INTO v_vat FROM tblKartOp k WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = format('Nie ma indeksu %s w kartotece %s.', p_Indeks, p_WK);
    END IF;
    PERFORM Fn_SprawdzIlosc(p_Ilosc, p_WK, p_Indeks, 'Pozycja ' || p_Indeks);
    INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, IloscKlienta, IndeksKlienta, Cena,
                                 CenaBrutto, VAT, WskaznikZmiany, WybranaDostawaUID, NrZlecenia, PozZam)
    VALUES (v_uid, p_DokUID::citext, p_WK, p_Indeks::citext, p_Ilosc,
            Fn_IloscKlienta(v_klient, p_WK, p_Indeks, nullif(p_IndeksKlienta, ''), p_Ilosc),
            nullif(p_IndeksKlienta, ''), v_cena, round(v_cena * (1 + coalesce(Fn_StawkaVAT(v_vat), 0) / 100), 2),
            v_vat, 1, v_uid, Fn_TekstPola(p_NrZlecenia, 20, 'Nr zlecenia'), left(nullif(p_PozZam, ''), 5));
    RETURN v_uid;
END;
$$;
