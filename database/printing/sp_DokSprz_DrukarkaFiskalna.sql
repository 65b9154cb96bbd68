-- Marks a sales document as fiscalised (p_Stan 1) or not (0): the fiscal mark of every line of its bound stock
-- documents and the document's fiscalisation date, in one transaction. The document row is locked first, so
-- that two workstations cannot both mark it; marking a document whose lines are marked already is refused, a
-- receipt being fiscalised only once.
CREATE OR REPLACE FUNCTION sp_DokSprz_DrukarkaFiskalna(p_UID varchar, p_Stan integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_UID citext;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokSprzedazy', 'tblDokTransSzcz', 'tblParagonWyslany');
    v_UID := sp_DokSprz_ZablokujParagon(p_UID, p_Stan = 1);
    UPDATE tblDokTransSzcz s SET DrukarkaFiskalna = (p_Stan = 1), Aktualizacja = clock_timestamp()
    FROM tblDokTrans d
    WHERE d.UID = s.UID_MainTab AND d.UID_DokSprzedazy = v_UID
      AND s.DrukarkaFiskalna IS DISTINCT FROM (p_Stan = 1);
    -- Marked or taken back, the receipt no longer awaits the printer's confirmation.
    DELETE FROM tblParagonWyslany WHERE UID_DokSprzedazy = v_UID;
    UPDATE tblDokSprzedazy SET DataFisk = CASE WHEN p_Stan = 1 THEN current_date::timestamp END,
                               Aktualizacja = clock_timestamp()
    WHERE UID = v_UID;
END;
$$;
