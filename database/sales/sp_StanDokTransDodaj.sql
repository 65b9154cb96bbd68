-- Adds to the line counts of stock document p_UID and, under the same lock, to its sales document's: the one routine
-- through which the writers of lines (inserted, deleted, approved, fiscalised, moved) change the kept counts. Returns
-- the sales document the stock document is bound to and its approved and fiscalised lines after the addition, as its
-- kept row holds them under that lock (nothing when there was nothing to add or no kept row), so that a line writer
-- need not read the row again.
--
-- A transaction that writes a document's lines statement by statement (the window writes a statement a line) adds to
-- the same kept row each time, and each addition leaves a version of the row that the next one's look-up by key walks
-- past: a save of n lines would walk n squared versions. The place of the version the last addition left is kept for
-- the transaction (a setting local to it, rolled back with a savepoint) and taken first, when it still holds the
-- document's row as the statement sees it; otherwise the row is found by its key. A place set by anyone else names at
-- most that row again, or none.
-- Once returning only the sales document: a routine cannot change what it returns in place.
DROP FUNCTION IF EXISTS sp_StanDokTransDodaj(citext, integer, integer, integer);
CREATE FUNCTION sp_StanDokTransDodaj(p_UID citext, p_Pozycji integer, p_Zatw integer, p_Fisk integer,
                                      OUT o_Sprzedaz citext, OUT o_Zatwierdzonych integer,
                                      OUT o_Zafiskalizowanych integer)
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
-- The kept row by its key however few there are: a case-insensitive key compared row by row costs more than the
-- planner counts, and every statement writing lines comes here.
SET enable_seqscan = off
AS $$
DECLARE
    v_miejsce text := current_setting('kalvero.stan_dokumentu', true);
    v_ctid tid;
BEGIN
    IF p_Pozycji = 0 AND p_Zatw = 0 AND p_Fisk = 0 THEN
        RETURN;
    END IF;
    IF v_miejsce ~ '^[(][0-9]{1,10},[0-9]{1,5}[)]$' THEN
        UPDATE tblDokTransStan s
           SET Pozycji = s.Pozycji + p_Pozycji, Zatwierdzonych = s.Zatwierdzonych + p_Zatw,
               Zafiskalizowanych = s.Zafiskalizowanych + p_Fisk
         WHERE s.ctid = v_miejsce::tid AND s.UID = p_UID
        RETURNING s.ctid, s.UID_DokSprzedazy, s.Zatwierdzonych, s.Zafiskalizowanych
             INTO v_ctid, o_Sprzedaz, o_Zatwierdzonych, o_Zafiskalizowanych;
    END IF;
    IF v_ctid IS NULL THEN
        UPDATE tblDokTransStan s
           SET Pozycji = s.Pozycji + p_Pozycji, Zatwierdzonych = s.Zatwierdzonych + p_Zatw,
               Zafiskalizowanych = s.Zafiskalizowanych + p_Fisk
         WHERE s.UID = p_UID
        RETURNING s.ctid, s.UID_DokSprzedazy, s.Zatwierdzonych, s.Zafiskalizowanych
             INTO v_ctid, o_Sprzedaz, o_Zatwierdzonych, o_Zafiskalizowanych;
    END IF;
    PERFORM set_config('kalvero.stan_dokumentu', coalesce(v_ctid::text, ''), true);
    IF o_Sprzedaz IS NOT NULL THEN
        PERFORM sp_StanDokSprzDodaj(o_Sprzedaz, p_Pozycji, p_Zatw, p_Fisk, 0, 0);
    END IF;
END;
$$;

ALTER FUNCTION sp_StanDokTransDodaj(citext, integer, integer, integer) OWNER TO kalvero_silnik;
-- Only the kept-state triggers (running as kalvero_silnik) add to a state; a login calling it would forge one.
REVOKE ALL ON FUNCTION sp_StanDokTransDodaj(citext, integer, integer, integer) FROM PUBLIC;
