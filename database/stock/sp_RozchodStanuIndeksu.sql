-- Issues the whole stock of an assortment node (with p_Podrzedne 1 also of the nodes below it) on an issue
-- document: one line per item in stock in the document's warehouse that the document does not hold yet, at the
-- item's expected issue cost and its VAT rate. Returns the number of lines added.
CREATE OR REPLACE FUNCTION sp_RozchodStanuIndeksu(p_Asortyment integer, p_UID_Dok text, p_Podrzedne integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_mag integer;
    v_data timestamp;
    v_kierunek char(1);
    v_sciezka varchar;
    v_ile integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz');
    SELECT h.Nr_Mag, h.Data_wystawienia, Fn_KierunekDok(k.Rodzaj) INTO v_mag, v_data, v_kierunek
      FROM tblDokTrans h JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
     WHERE h.UID = p_UID_Dok::citext FOR UPDATE OF h;
    IF NOT FOUND OR v_kierunek IS DISTINCT FROM 'R' THEN
        RAISE EXCEPTION USING ERRCODE = 'KV032', MESSAGE = 'Rozchód całego stanu dotyczy tylko dokumentów rozchodu';
    END IF;
    SELECT a.AsortRecPath || lpad(upper(to_hex(a.Asortyment)), 8, '0') || E'\\' INTO v_sciezka
      FROM tslAsortyment a WHERE a.Asortyment = p_Asortyment;
    IF NOT FOUND THEN
        RETURN 0;
    END IF;
    WITH stany AS (
        SELECT s.WK, s.Indeks, sum(s.BO + s.PR) AS Stan
          FROM tblKartStanB s
          JOIN tblKartOp o ON o.WK = s.WK AND o.Indeks = s.Indeks
          LEFT JOIN tslAsortyment a ON a.Asortyment = o.Asortyment
         WHERE s.Nr_Mag = v_mag AND s.BO + s.PR > 0
           AND (o.Asortyment = p_Asortyment
                OR (p_Podrzedne = 1 AND a.AsortRecPath LIKE replace(v_sciezka, E'\\', E'\\\\') || '%'))
           AND NOT EXISTS (SELECT 1 FROM tblDokTransSzcz d
                            WHERE d.UID_MainTab = p_UID_Dok::citext AND d.WK = s.WK AND d.Indeks = s.Indeks)
         GROUP BY s.WK, s.Indeks),
    nowe AS (
        SELECT ('{' || upper(gen_random_uuid()::text) || '}')::citext AS UID, st.WK, st.Indeks, st.Stan, o.VAT,
               Fn_KosztRozchodu(v_mag, st.WK, st.Indeks::text, NULL, 0) AS Cena
          FROM stany st JOIN tblKartOp o ON o.WK = st.WK AND o.Indeks = st.Indeks)
    INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany,
                                 WybranaDostawaUID, Zatwierdzone, WazneOd)
    SELECT n.UID, p_UID_Dok::citext, n.WK, n.Indeks, n.Stan, n.Cena, Fn_BruttoZNetto(n.Cena, n.VAT), n.VAT, 1,
           n.UID, false, v_data
      FROM nowe n ORDER BY n.Indeks;
    GET DIAGNOSTICS v_ile = ROW_COUNT;
    RETURN v_ile;
END;
$$;
