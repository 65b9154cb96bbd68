-- Copies every recipe of item (p_WK, p_Zrodlo) with its lines to item (p_WK, p_Cel), adding them to the recipes
-- the target has. The lines' check refuses a copy that would make a recipe contain its own product.
CREATE OR REPLACE FUNCTION sp_Receptura_Copy(p_WK integer, p_Zrodlo text, p_Cel text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_r record;
    v_uid citext;
    v_ile integer := 0;
    v_cel citext;
BEGIN
    PERFORM sp_PrawoZapisu('tblReceptury', 'tblRecepturySzcz');
    SELECT Indeks INTO v_cel FROM tblKartOp WHERE WK = p_WK AND Indeks = trim(p_Cel)::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV102',
            MESSAGE = format('Indeks %s (WK %s) nie istnieje.', trim(p_Cel), p_WK);
    END IF;
    -- Onto the item itself the recipes are already there: copying them would only double them.
    IF v_cel = trim(p_Zrodlo)::citext THEN
        RETURN 0;
    END IF;
    FOR v_r IN SELECT * FROM tblReceptury WHERE WK = p_WK AND Indeks = trim(p_Zrodlo)::citext ORDER BY Nr, UID LOOP
        v_uid := '{' || upper(gen_random_uuid()::text) || '}';
        INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, Opis, DataZalozenia, NaIlosc, TypJM, IDOdbWew, Czas1,
                                  UID_Szablonu)
        VALUES (v_uid, p_WK, v_cel, v_r.Nr, v_r.Nazwa, v_r.Opis, localtimestamp(0), v_r.NaIlosc, v_r.TypJM,
                v_r.IDOdbWew, v_r.Czas1, v_r.UID_Szablonu);
        INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc, CzasOperacyjny, Wydajnosc)
        SELECT v_uid, Typ, WK, Indeks, Ilosc, CzasOperacyjny, Wydajnosc FROM tblRecepturySzcz
         WHERE UID_MainTab = v_r.UID;
        v_ile := v_ile + 1;
    END LOOP;
    RETURN v_ile;
END;
$$;
