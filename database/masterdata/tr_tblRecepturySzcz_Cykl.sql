-- A recipe may never contain its own product, directly or through the recipes of its components, so the explosion
-- always ends. Every recipe of a component counts, not only the one the explosion takes, so that striking a recipe
-- off or renumbering it can never close a loop. A loop can be closed by a component line saved and by a recipe given
-- another product; both are refused when saved.
--
-- Whether the product p_WK/p_Indeks is reached from the given components through the recipes as they will be: the
-- line p_PominLinie and the recipe p_PominRecepture are left out of the walk (a line being changed, a recipe being
-- given another product, both found in the table as they were). Each item is walked once, whatever the recipes share.
CREATE OR REPLACE FUNCTION Fn_PetlaReceptury(p_WK integer, p_Indeks text, p_SkladnikiWK integer[],
                                             p_SkladnikiIndeks text[], p_PominLinie text, p_PominRecepture text)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH RECURSIVE sklad(WK, Indeks) AS (
        SELECT u.wk::smallint, u.indeks::citext FROM unnest(p_SkladnikiWK, p_SkladnikiIndeks) AS u(wk, indeks)
        UNION
        SELECT s.WK, s.Indeks
          FROM sklad d
          JOIN tblReceptury r
            ON r.WK = d.WK AND r.Indeks = d.Indeks AND r.UID IS DISTINCT FROM p_PominRecepture::citext
          JOIN tblRecepturySzcz s
            ON s.UID_MainTab = r.UID AND s.Typ = 0 AND s.UID IS DISTINCT FROM p_PominLinie::citext)
    SELECT EXISTS (SELECT 1 FROM sklad WHERE WK = p_WK AND Indeks = p_Indeks::citext);
$$;

-- A component line saved.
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
    IF Fn_PetlaReceptury(v_wyrob.WK, v_wyrob.Indeks, ARRAY[NEW.WK::integer], ARRAY[NEW.Indeks::text], NEW.UID, NULL)
    THEN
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

-- A recipe given another product: its components must not lead to the new one.
CREATE OR REPLACE FUNCTION tr_tblReceptury_Cykl()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_wk integer[];
    v_indeks text[];
BEGIN
    SELECT array_agg(s.WK::integer), array_agg(s.Indeks::text) INTO v_wk, v_indeks
      FROM tblRecepturySzcz s WHERE s.UID_MainTab = OLD.UID AND s.Typ = 0;
    IF Fn_PetlaReceptury(NEW.WK, NEW.Indeks, v_wk, v_indeks, NULL, OLD.UID) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV101',
            MESSAGE = format('Receptura %s zawierałaby swój wyrób %s (WK %s) w jego własnych składnikach.',
                             coalesce(nullif(OLD.Nazwa, ''), OLD.UID), NEW.Indeks, NEW.WK);
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tblReceptury_Cykl ON tblReceptury;
CREATE TRIGGER tblReceptury_Cykl BEFORE UPDATE OF WK, Indeks ON tblReceptury
    FOR EACH ROW WHEN ((OLD.WK, OLD.Indeks) IS DISTINCT FROM (NEW.WK, NEW.Indeks))
    EXECUTE FUNCTION tr_tblReceptury_Cykl();

-- Two users closing a loop between them (one adding B to A's recipe, the other A to B's) would each check the
-- recipes without the other's line. Whoever changes the recipes' structure takes one lock of the engine's for it
-- before the statement touches a row, so the second waits for the first and checks what it saved; a save that waits
-- longer than the session allows is refused and can be tried again.
CREATE OR REPLACE FUNCTION tr_Receptury_Zamek()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblReceptury', 'public.tblRecepturySzcz');
    IF NOT sp_ZajmijZamki(ARRAY[x'4B52'::bigint << 48], false) THEN
        PERFORM sp_ZamekZajety('składniki receptur');
    END IF;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tr_Receptury_Zamek() OWNER TO kalvero_silnik;

DROP TRIGGER IF EXISTS tblRecepturySzcz_Zamek ON tblRecepturySzcz;
CREATE TRIGGER tblRecepturySzcz_Zamek BEFORE INSERT OR UPDATE OF WK, Indeks, Typ, UID_MainTab ON tblRecepturySzcz
    FOR EACH STATEMENT EXECUTE FUNCTION tr_Receptury_Zamek();
DROP TRIGGER IF EXISTS tblReceptury_Zamek ON tblReceptury;
CREATE TRIGGER tblReceptury_Zamek BEFORE UPDATE OF WK, Indeks ON tblReceptury
    FOR EACH STATEMENT EXECUTE FUNCTION tr_Receptury_Zamek();
