-- Settles the fixed and associated items of a stock document: each standing item of the client valid on the
-- document's date (keeping no meter state) is added with its quantity and price, and each line whose item names
-- an associated item outside the packaging catalogues (tblKartOp.WK_Skoj / Indeks_Skoj) gets that item added with
-- the line's quantity ÷ Przel_Skoj (1 when not given), at the associated item's central price. Every added line
-- remembers its source, so settling again adds only what is new.
CREATE OR REPLACE FUNCTION ob_RozliczStalyIndeks(p_DokUID text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_DokUID);
    v_r record;
    v_n integer := 0;
BEGIN
    FOR v_r IN SELECT l.UID FROM sp_ListaPozycjiStaleIndeksy(p_DokUID) l LOOP
        v_n := v_n + sp_StaleIndeksy_KopiowaniePozycji(v_r.UID, p_DokUID, session_user, NULL);
    END LOOP;
    FOR v_r IN
        SELECT s.UID, t.WK_Skoj, t.Indeks_Skoj,
               round(s.IloscBrutto / coalesce(nullif(t.Przel_Skoj, 0), 1), 3) AS ilosc,
               (SELECT c.CenaZbytuNetto FROM tblCennik c
                 WHERE c.WK = t.WK_Skoj AND c.Indeks = t.Indeks_Skoj::citext AND c.Typ = 'Centralny'
                   AND c.WazneOd <= v_dok.Data_wystawienia ORDER BY c.WazneOd DESC LIMIT 1) AS cena
          FROM tblDokTransSzcz s
          JOIN tblKartOp t ON t.WK = s.WK AND t.Indeks = s.Indeks
          JOIN tslKartMag km ON km.WK = t.WK_Skoj AND km.TypKartoteki NOT IN (3, 4)
         WHERE s.UID_MainTab = v_dok.UID AND s.WskaznikZmiany = 1 AND t.Indeks_Skoj IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM tblDokTransSzcz x WHERE x.UID_MainTab = v_dok.UID AND x.UID_Zrodla = s.UID)
         ORDER BY s.Aktualizacja, s.UID
    LOOP
        PERFORM sp_DokMag_DodajPozycje(p_DokUID, v_r.WK_Skoj, v_r.Indeks_Skoj, v_r.ilosc, coalesce(v_r.cena, 0),
                                       NULL, v_r.UID);
        v_n := v_n + 1;
    END LOOP;
    RETURN v_n;
END;
$$;
