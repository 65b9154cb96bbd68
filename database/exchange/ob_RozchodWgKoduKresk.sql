-- Adds to a stock document one line read by the data collector, found by the kind of its code: 1 an item's barcode,
-- 2 a batch number in stock in the document's warehouse, 3 an own serial number not yet issued, 4 an item code. A
-- batch or serial number names its delivery; the price is the item's current central price-list price, else 0. A
-- code that names nothing is refused, so the caller can list it.
CREATE OR REPLACE FUNCTION ob_RozchodWgKoduKresk(p_DokUID text, p_UID text, p_Kod text, p_Rodzaj integer,
                                                 p_Ilosc numeric)
RETURNS citext
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_DokUID);
    v_wk integer;
    v_indeks citext;
    v_dostawa citext;
    v_partia varchar;
    v_vat varchar;
    v_cena numeric;
    v_uid citext := coalesce(nullif(p_UID, ''), '{' || upper(gen_random_uuid()::text) || '}')::citext;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz', 'tblKartSeria');
    IF p_Ilosc IS NULL OR p_Ilosc::text IN ('NaN', 'Infinity', '-Infinity') THEN
        RAISE EXCEPTION USING ERRCODE = 'KV401', MESSAGE = format('Niepoprawna ilość dla kodu %s.', p_Kod);
    END IF;
    IF p_Rodzaj = 1 THEN
        SELECT k.WK, k.Indeks INTO v_wk, v_indeks FROM tblKartOp k
         WHERE k.KodKreskowy = p_Kod
         ORDER BY EXISTS (SELECT 1 FROM tblKartStanB s WHERE s.WK = k.WK AND s.Indeks = k.Indeks
                             AND s.Nr_Mag = v_dok.Nr_Mag AND s.BO + s.PR > 0) DESC, k.WK, k.Indeks
         LIMIT 1;
    ELSIF p_Rodzaj = 4 THEN
        SELECT k.WK, k.Indeks INTO v_wk, v_indeks FROM tblKartOp k
         WHERE k.Indeks = p_Kod::citext
         ORDER BY EXISTS (SELECT 1 FROM tblKartStanB s WHERE s.WK = k.WK AND s.Indeks = k.Indeks
                             AND s.Nr_Mag = v_dok.Nr_Mag AND s.BO + s.PR > 0) DESC, k.WK
         LIMIT 1;
    ELSIF p_Rodzaj = 2 THEN
        SELECT s.WK, s.Indeks, s.UID_MainTab, s.NrPartii INTO v_wk, v_indeks, v_dostawa, v_partia FROM tblKartStanB s
         WHERE s.NrPartii = p_Kod AND s.Nr_Mag = v_dok.Nr_Mag AND s.BO + s.PR > 0
         ORDER BY s.Data_wystawienia, s.ID
         LIMIT 1;
    ELSIF p_Rodzaj = 3 THEN
        SELECT l.WK, l.Indeks, l.WybranaDostawaUID INTO v_wk, v_indeks, v_dostawa FROM tblKartSeria ks
          JOIN tblDokTransSzcz l ON l.UID = ks.UID_DokTransSzcz
         WHERE ks.NrSeryjnyWlasny = p_Kod::citext AND ks.UID_DokTrans_R IS NULL
         LIMIT 1;
        UPDATE tblKartSeria SET UID_DokTrans_R = v_dok.UID
         WHERE NrSeryjnyWlasny = p_Kod::citext AND UID_DokTrans_R IS NULL;
    END IF;
    IF v_wk IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV402', MESSAGE = format('Nie rozpoznano kodu %s.', p_Kod);
    END IF;
    SELECT k.VAT INTO v_vat FROM tblKartOp k WHERE k.WK = v_wk AND k.Indeks = v_indeks;
    SELECT c.CenaZbytuNetto INTO v_cena FROM tblCennik c
     WHERE c.WK = v_wk AND c.Indeks = v_indeks AND c.Typ = 'Centralny' AND c.WazneOd <= localtimestamp
       AND (c.WazneDo IS NULL OR c.WazneDo >= localtimestamp)
     ORDER BY c.WazneOd DESC
     LIMIT 1;
    v_cena := coalesce(v_cena, 0);
    INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany,
                                 WybranaDostawaUID, NrPartiiWpr)
    VALUES (v_uid, v_dok.UID, v_wk, v_indeks, p_Ilosc, v_cena,
            round(v_cena * (1 + coalesce(Fn_StawkaVAT(v_vat), 0) / 100), 2), v_vat, 1, coalesce(v_dostawa, v_uid),
            v_partia);
    RETURN v_uid;
END;
$$;
