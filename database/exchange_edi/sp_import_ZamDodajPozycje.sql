-- Adds a line to an order read from a partner's file: the item as Fn_ZnajdzIndeksZamowienia finds it, the price
-- from the file or else the client's price list of the order day (0 when it has none), gross by the item's rate.
-- An item that cannot be found, a quantity that is no quantity of the item's unit (Fn_SprawdzIlosc) and a price
-- below 0 or beyond what a column holds are refused, so that the whole order is left unwritten.
CREATE OR REPLACE FUNCTION sp_import_ZamDodajPozycje(p_MainUID text, p_Indeks text, p_EAN text, p_CenaNetto numeric,
                                                     p_Ilosc numeric)
RETURNS text
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_z tblZamowienia%ROWTYPE;
    v_wk smallint;
    v_indeks citext;
    v_vat text;
    v_netto numeric;
    v_uid text;
BEGIN
    -- Only a login with full rights to the customer orders imports them.
    PERFORM sp_SprawdzPrawoZapisu('miTB_Zamowienia');
    SELECT * INTO v_z FROM tblZamowienia WHERE UID = p_MainUID::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Brak zamówienia %', p_MainUID USING ERRCODE = 'KV052';
    END IF;
    SELECT f.WK, f.Indeks INTO v_wk, v_indeks FROM Fn_ZnajdzIndeksZamowienia(p_MainUID, p_Indeks, p_EAN) f;
    IF v_wk IS NULL THEN
        RAISE EXCEPTION 'Nie znaleziono towaru % (EAN %)', coalesce(p_Indeks, ''), coalesce(p_EAN, '')
            USING ERRCODE = 'KV053';
    END IF;
    PERFORM Fn_SprawdzIlosc(p_Ilosc, v_wk, v_indeks, 'Pozycja ' || v_indeks);
    PERFORM Fn_SprawdzCene(p_CenaNetto, 'Pozycja ' || v_indeks);
    SELECT ko.VAT INTO v_vat FROM tblKartOp ko WHERE ko.WK = v_wk AND ko.Indeks = v_indeks;
    v_netto := coalesce(p_CenaNetto,
                        Fn_SzFa_CenaCennika(v_z.Dok_NrMag, v_wk, v_indeks, v_z.IDOdbiorcy, v_z.Data::date), 0);
    INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                   CenaZbytuBrutto, IndeksKlienta, IloscKlienta)
    VALUES (p_MainUID, (SELECT (count(*) + 1)::text FROM tblZamowieniaSzcz s WHERE s.MainUID = p_MainUID::citext),
            v_z.Dok_NrMag, v_wk, v_indeks, p_Ilosc, round(v_netto, 4),
            round(v_netto * (100 + Fn_SzFa_StawkaVat(v_vat)) / 100, 4),
            left(nullif(btrim(p_Indeks), ''), 18), p_Ilosc)
    RETURNING UID INTO v_uid;
    RETURN v_uid;
END;
$$;
