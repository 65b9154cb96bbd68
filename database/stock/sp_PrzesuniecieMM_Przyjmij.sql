-- Makes the lines of a transfer receipt (a receipt whose Z_UID_DokTrans names a transfer issue) mirror its issue:
-- one line for every delivery each issue line took from (in the order they were taken, so the deliveries made here
-- keep that order), with the units taken, the issue line's document prices,
-- the cost the units left at (CenaZakupu, which the receipt's own delivery takes over) and the delivery's batch,
-- expiry date, permit and origin. A line's UID follows from the receipt, the issue line and the delivery, so a later
-- call changes only what differs; lines no longer wanted go. A receipt that takes nothing in (any more) has no lines.
CREATE OR REPLACE FUNCTION sp_PrzesuniecieMM_Przyjmij(p_UID citext)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_xid xid8 := pg_current_xact_id();
    v_zrodlo citext;
    v_chciane integer;
    v_sa integer;
BEGIN
    SELECT h.Z_UID_DokTrans INTO v_zrodlo FROM tblDokTrans h WHERE h.UID = p_UID;
    IF NOT FOUND THEN
        RETURN; -- the receipt went in the same transaction
    END IF;
    INSERT INTO toolKsiegowanie (xid, Rodzaj, UID) VALUES (v_xid, 'S', p_UID) ON CONFLICT DO NOTHING;

    WITH wzor AS (
        SELECT ('{' || upper(md5(lower(p_UID) || '|' || lower(l.UID) || '|' || lower(a.UID_Dostawy))::uuid::text)
                || '}')::citext AS UID,
               l.WK, l.Indeks, -sum(a.Ilosc) AS Ilosc, l.Cena, l.CenaBrutto, l.VAT, max(a.CenaZakupu) AS CenaZakupu,
               s.NrPartii, s.DataWaznosci, s.NrZezwSanepidu, s.IDKrajuPochTowaru, l.Opis, min(a.ID) AS Kolejnosc
          FROM tblDokTransSzcz l
          JOIN tblDokTransSzczDostawy a ON a.LiniaC = l.UID::text
          JOIN tblKartStanB s ON s.UID_MainTab = a.UID_Dostawy
         WHERE l.UID_MainTab = v_zrodlo
         GROUP BY l.UID, a.UID_Dostawy, s.UID_MainTab
        HAVING sum(a.Ilosc) < 0),
    usun AS (
        DELETE FROM tblDokTransSzcz x
         WHERE x.UID_MainTab = p_UID AND NOT EXISTS (SELECT 1 FROM wzor w WHERE w.UID = x.UID))
    INSERT INTO tblDokTransSzcz AS t (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, CenaZakupu,
                                      WskaznikZmiany, WybranaDostawaUID, NrPartiiWpr, TerminPrzydDoSpoz,
                                      NrZezwSanepidu, IDKrajuPochTowaru, Opis)
    SELECT w.UID, p_UID, w.WK, w.Indeks, w.Ilosc, w.Cena, w.CenaBrutto, w.VAT, w.CenaZakupu, 1, w.UID, w.NrPartii,
           w.DataWaznosci, w.NrZezwSanepidu, w.IDKrajuPochTowaru, w.Opis
      FROM wzor w
     ORDER BY w.Kolejnosc
    ON CONFLICT (UID) DO UPDATE
       SET IloscBrutto = EXCLUDED.IloscBrutto, Cena = EXCLUDED.Cena, CenaBrutto = EXCLUDED.CenaBrutto,
           VAT = EXCLUDED.VAT, CenaZakupu = EXCLUDED.CenaZakupu, NrPartiiWpr = EXCLUDED.NrPartiiWpr,
           TerminPrzydDoSpoz = EXCLUDED.TerminPrzydDoSpoz, NrZezwSanepidu = EXCLUDED.NrZezwSanepidu,
           IDKrajuPochTowaru = EXCLUDED.IDKrajuPochTowaru
     WHERE t.UID_MainTab = p_UID
       AND (t.IloscBrutto, t.Cena, t.CenaBrutto, t.VAT, t.CenaZakupu, t.NrPartiiWpr, t.TerminPrzydDoSpoz,
            t.NrZezwSanepidu, t.IDKrajuPochTowaru)
           IS DISTINCT FROM
           (EXCLUDED.IloscBrutto, EXCLUDED.Cena, EXCLUDED.CenaBrutto, EXCLUDED.VAT, EXCLUDED.CenaZakupu,
            EXCLUDED.NrPartiiWpr, EXCLUDED.TerminPrzydDoSpoz, EXCLUDED.NrZezwSanepidu, EXCLUDED.IDKrajuPochTowaru);

    -- Every wanted line is there, in this document (a line of that UID elsewhere would stand in the way).
    SELECT count(*) INTO v_chciane
      FROM (SELECT a.UID_Linii, a.UID_Dostawy
              FROM tblDokTransSzcz l JOIN tblDokTransSzczDostawy a ON a.LiniaC = l.UID::text
             WHERE l.UID_MainTab = v_zrodlo
             GROUP BY a.UID_Linii, a.UID_Dostawy HAVING sum(a.Ilosc) < 0) x;
    SELECT count(*) INTO v_sa FROM tblDokTransSzcz x WHERE x.UID_MainTab = p_UID;
    IF v_sa <> v_chciane THEN
        RAISE EXCEPTION USING ERRCODE = 'KV010',
            MESSAGE = 'Nie udało się utworzyć pozycji przyjęcia przesunięcia międzymagazynowego.',
            DETAIL = format('Dokument %s: pozycji %s, powinno być %s.', p_UID, v_sa, v_chciane);
    END IF;
    DELETE FROM toolKsiegowanie WHERE xid = v_xid AND Rodzaj = 'S' AND UID = p_UID::text;
END;
$$;

REVOKE ALL ON FUNCTION sp_PrzesuniecieMM_Przyjmij(citext) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_PrzesuniecieMM_Przyjmij(citext) TO kalvero_silnik;
