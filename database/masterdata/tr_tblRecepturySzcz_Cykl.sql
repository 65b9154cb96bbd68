-- A recipe may never contain its own product, directly or through the recipes of its components: such a line is
-- refused when saved, so the explosion always ends. Every recipe of a component counts, not only the one the
-- explosion takes, so that striking a recipe off or renumbering it can never close a loop.
CREATE OR REPLACE FUNCTION tr_tblRecepturySzcz_Cykl()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_wyrob record;
BEGIN
    IF NEW.Typ <> 0 THEN
        RETURN NEW;
    END IF;
    SELECT WK, Indeks INTO v_wyrob FROM tblReceptury WHERE UID = NEW.UID_MainTab;
    IF NOT FOUND THEN
        RETURN NEW;
    END IF;
    IF EXISTS (
        WITH RECURSIVE sklad(WK, Indeks, Droga) AS (
            SELECT NEW.WK::smallint, NEW.Indeks, ARRAY[NEW.WK || '/' || upper(NEW.Indeks::text)]
            UNION
            SELECT s.WK, s.Indeks, d.Droga || (s.WK || '/' || upper(s.Indeks::text))
              FROM sklad d
              JOIN tblReceptury r ON r.WK = d.WK AND r.Indeks = d.Indeks
              JOIN tblRecepturySzcz s ON s.UID_MainTab = r.UID AND s.Typ = 0 AND s.UID <> NEW.UID
             WHERE NOT (s.WK || '/' || upper(s.Indeks::text)) = ANY (d.Droga))
        SELECT 1 FROM sklad WHERE WK = v_wyrob.WK AND Indeks = v_wyrob.Indeks) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV101',
            MESSAGE = format('Receptura indeksu %s (WK %s) zawierałaby samą siebie przez składnik %s (WK %s).',
                             v_wyrob.Indeks, v_wyrob.WK, NEW.Indeks, NEW.WK);
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tblRecepturySzcz_Cykl ON tblRecepturySzcz;
CREATE TRIGGER tblRecepturySzcz_Cykl BEFORE INSERT OR UPDATE OF WK, Indeks, Typ, UID_MainTab ON tblRecepturySzcz
    FOR EACH ROW EXECUTE FUNCTION tr_tblRecepturySzcz_Cykl();
