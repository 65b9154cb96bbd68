-- Fills an own order with the items to buy: every item of the assortment group (-1: any) whose stock in the delivery
-- warehouse, with what open own orders still bring, lies below its minimum stock. With a receipt code (-1: none) only
-- items received under that code in that warehouse from the date on (from the supplier, when one is given) are
-- taken. Items the order already holds are left as they are. Each new line orders what is missing up to the
-- minimum, at the latest purchase price. Returns the number of lines added. Fills for one warehouse run one after
-- another, each counting the lines the others wrote.
CREATE OR REPLACE FUNCTION sp_GenerujZamowienieWlasne(p_UID text, p_IDDostawcy integer, p_KodDok integer,
                                                      p_NrMag integer, p_Data date, p_Asortyment integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_ile integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblZamowieniaWlasneSzcz');
    PERFORM Fn_SprawdzDate(p_Data);
    PERFORM 1 FROM tblZamowieniaWlasne z WHERE z.UID = p_UID::citext FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Brak prawidowego identyfikatora zamówienia';
    END IF;
    -- Buyers filling orders for one warehouse at once take turns, so that each counts what the others' orders
    -- (drafts too) already bring and the minimum is not ordered twice over.
    PERFORM sp_ZamekZapisu('ZamowienieWlasne', p_NrMag, NULL, true);
    INSERT INTO tblZamowieniaWlasneSzcz (UIDMain, WK, Indeks, IlZam, IlZreal, ZapasMin, VAT, CenaReal, NrMag, Stan)
    SELECT p_UID::citext, t.WK, t.Indeks, t.Zapas_Min - t.Stan - t.WDrodze, 0, t.Zapas_Min, t.VAT,
           Fn_OstatniaCenaZakupu(p_NrMag, t.WK, t.Indeks, 1, 'infinity'::timestamp), p_NrMag, t.Stan
      FROM (SELECT k.WK, k.Indeks, k.VAT, k.Zapas_Min,
                   coalesce((SELECT sum(b.BO + b.PR) FROM tblKartStanB b
                              WHERE b.Nr_Mag = p_NrMag AND b.WK = k.WK AND b.Indeks = k.Indeks), 0) AS Stan,
                   coalesce((SELECT sum(greatest(s.IlZam - coalesce(s.IlZreal, 0), 0))
                               FROM tblZamowieniaWlasneSzcz s JOIN tblZamowieniaWlasne z ON z.UID = s.UIDMain
                              WHERE NOT z.Archiwum AND z.NrMagDostawy = p_NrMag
                                AND s.WK = k.WK AND s.Indeks = k.Indeks), 0) AS WDrodze
              FROM tblKartOp k
             WHERE coalesce(k.Zapas_Min, 0) > 0 AND NOT coalesce(k.Wycofany, false)
               AND (coalesce(p_Asortyment, -1) < 0 OR Fn_WAsortymencie(k.Asortyment, p_Asortyment))
               AND (coalesce(p_KodDok, -1) < 0 OR EXISTS (
                        SELECT 1 FROM tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = l.UID_MainTab
                         WHERE h.Nr_Mag = p_NrMag AND h.KodDok = p_KodDok AND l.WK = k.WK AND l.Indeks = k.Indeks
                           AND (p_Data IS NULL OR h.Data_wystawienia >= p_Data)
                           AND (coalesce(p_IDDostawcy, -1) < 0 OR h.IDOdbiorcy = p_IDDostawcy)))
               AND NOT EXISTS (SELECT 1 FROM tblZamowieniaWlasneSzcz s
                                WHERE s.UIDMain = p_UID::citext AND s.WK = k.WK AND s.Indeks = k.Indeks)) t
     WHERE t.Zapas_Min - t.Stan - t.WDrodze > 0
     ORDER BY t.WK, t.Indeks;
    GET DIAGNOSTICS v_ile = ROW_COUNT;
    RETURN v_ile;
END;
$$;
