-- Marks a sales document as fiscalised (p_Stan 1) or not (0): the fiscal mark of every line of its bound stock
-- documents and the document's fiscalisation date, in one transaction. The document row is locked first, so
-- that two workstations cannot both mark it; marking a document whose lines are marked already is refused, a
-- receipt being fiscalised only once. Only the two states are known, and only a marked document can be taken back
-- (taking back an unmarked one would drop a receipt that still awaits the printer's confirmation).
CREATE OR REPLACE FUNCTION sp_DokSprz_DrukarkaFiskalna(p_UID varchar, p_Stan integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_UID citext;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokSprzedazy', 'tblDokTransSzcz', 'tblParagonWyslany');
    IF p_Stan IS NULL OR p_Stan NOT IN (0, 1) THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('Nieznany stan fiskalny %s: dokument oznacza się jako zafiskalizowany (1) albo nie (0).',
                             coalesce(p_Stan::text, 'NULL'));
    END IF;
    v_UID := sp_DokSprz_ZablokujParagon(p_UID, p_Stan = 1);
    IF p_Stan = 0 AND NOT EXISTS (SELECT 1 FROM tblDokTransSzcz s JOIN tblDokTrans d ON d.UID = s.UID_MainTab
                                   WHERE d.UID_DokSprzedazy = v_UID AND s.DrukarkaFiskalna) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV121', MESSAGE = 'Dokument nie jest oznaczony jako zafiskalizowany.',
            DETAIL = format('Dokument %s.', p_UID);
    END IF;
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
