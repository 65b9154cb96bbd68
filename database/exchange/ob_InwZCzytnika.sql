-- Records one line read by the data collector on count sheet p_NrArkusza of a stocktaking, the item found by the
-- kind of its code: 1 an item's barcode, 2 a batch number in stock in the stocktaking's warehouse, 3 an own serial
-- number not yet issued, 4 an item code. Items of the stocktaking's card file are taken first. The line goes at
-- p_StartLp, or after the lines the sheet already has from there on (p_StartLp 0: after the sheet's last line), so
-- that consecutive calls number a file's lines on. A batch is written when the warehouse keeps batch stock
-- (p_PartiaStan 1) or the stocktaking goes by batch. A code that names nothing is refused, so the caller can list
-- it. Returns the position given to the line.
CREATE OR REPLACE FUNCTION ob_InwZCzytnika(p_ID integer, p_NrArkusza text, p_StartLp integer, p_Kod text,
                                           p_Rodzaj integer, p_Ilosc numeric, p_PartiaStan integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    h tblInwWykaz;
    v_ark text := trim(coalesce(p_NrArkusza, ''));
    v_kod text := trim(coalesce(p_Kod, ''));
    v_wk smallint;
    v_indeks citext;
    v_partia varchar;
    v_lp integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblInwSpis');
    h := sp_Inw_Naglowek(p_ID, 'import z kolektora');
    IF v_ark = '' THEN
        RAISE EXCEPTION USING ERRCODE = 'KV203', MESSAGE = 'Nie podano numeru arkusza spisowego.';
    END IF;
    IF p_Ilosc IS NULL OR p_Ilosc::text IN ('NaN', 'Infinity', '-Infinity') OR p_Ilosc < 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV401', MESSAGE = format('Niepoprawna ilość dla kodu %s.', v_kod);
    END IF;
    IF p_Rodzaj = 1 THEN
        SELECT k.WK, k.Indeks INTO v_wk, v_indeks FROM tblKartOp k
         WHERE k.KodKreskowy = v_kod
         ORDER BY k.WK IS DISTINCT FROM h.WK, k.WK, k.Indeks
         LIMIT 1;
    ELSIF p_Rodzaj = 4 THEN
        SELECT k.WK, k.Indeks INTO v_wk, v_indeks FROM tblKartOp k
         WHERE k.Indeks = v_kod::citext
         ORDER BY k.WK IS DISTINCT FROM h.WK, k.WK
         LIMIT 1;
    ELSIF p_Rodzaj = 2 THEN
        SELECT s.WK, s.Indeks, s.NrPartii INTO v_wk, v_indeks, v_partia FROM tblKartStanB s
         WHERE s.NrPartii = v_kod AND s.Nr_Mag = h.NrMag AND s.BO + s.PR > 0
         ORDER BY s.WK IS DISTINCT FROM h.WK, s.Data_wystawienia, s.ID
         LIMIT 1;
    ELSIF p_Rodzaj = 3 THEN
        SELECT l.WK, l.Indeks INTO v_wk, v_indeks FROM tblKartSeria ks
          JOIN tblDokTransSzcz l ON l.UID = ks.UID_DokTransSzcz
         WHERE ks.NrSeryjnyWlasny = v_kod::citext AND ks.UID_DokTrans_R IS NULL
         LIMIT 1;
    END IF;
    IF v_wk IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV402', MESSAGE = format('Nie rozpoznano kodu %s.', v_kod);
    END IF;
    IF coalesce(p_StartLp, 0) > 0 THEN
        SELECT coalesce(max(Lp) + 1, p_StartLp) INTO v_lp FROM tblInwSpis
         WHERE ID = p_ID AND NrArkusza = v_ark AND Lp >= p_StartLp;
    ELSE
        v_lp := Fn_InwSpis_NastepnyLp(p_ID, v_ark);
    END IF;
    INSERT INTO tblInwSpis (ID, NrArkusza, Lp, WK, Indeks, Ilosc_fakt, NrPartii, Poprawione)
    VALUES (p_ID, v_ark, v_lp, v_wk, v_indeks, p_Ilosc,
            CASE WHEN coalesce(p_PartiaStan, 0) = 1 OR h.WgPartii THEN v_partia END, false);
    RETURN v_lp;
END;
$$;
