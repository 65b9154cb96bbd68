-- Changes the prices of the price rows p_UIDs at once: the new net price is the row's own net price, or with a
-- reference type (p_TypCennika, a code of settings group "TC") the item's net price of that type valid now, plus
-- p_ProcentWgTypu per cent of it, then plus p_Procent per cent; rounded to the grosz, with the gross price made
-- from it at the item's VAT rate. Rows without a price, or whose reference price is missing, keep theirs.
-- Percentages outside -100..100 are refused. Returns how many rows changed.
CREATE OR REPLACE FUNCTION sp_ZmianaCenyIndeksowCennika(p_UIDs text[], p_Procent numeric, p_ProcentWgTypu numeric,
                                                        p_TypCennika text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_typ text;
    v_ile integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblCennik');
    IF abs(coalesce(p_Procent, 0)) > 100 OR abs(coalesce(p_ProcentWgTypu, 0)) > 100 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV111', MESSAGE = 'Zmiana ceny musi mieścić się w granicach od -100 do 100 %.';
    END IF;
    IF nullif(trim(p_TypCennika), '') IS NOT NULL THEN
        SELECT VAR_ValueT INTO v_typ FROM toolSysVars WHERE VAR_Group = 'TC' AND VAR_Name = trim(p_TypCennika);
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV112', MESSAGE = format('Nieznany typ cennika %s.', p_TypCennika);
        END IF;
    END IF;
    IF v_typ IS NULL THEN
        -- Each row's own price: the rows are found by their keys and changed in one pass, without reading the
        -- price rows twice (the window sends a large selection in parts, each part read through the key). The
        -- gross is Fn_BruttoZNetto's, with each VAT symbol's rate read once instead of once a row.
        WITH stawki AS MATERIALIZED (SELECT v.VAT, Fn_StawkaVAT(v.VAT) AS Stawka FROM tslVAT v)
        UPDATE tblCennik c
           SET CenaZbytuNetto = round(round(c.CenaZbytuNetto, 2) * (100 + coalesce(p_Procent, 0)) / 100, 2),
               CenaZbytuBrutto = round(round(round(c.CenaZbytuNetto, 2) * (100 + coalesce(p_Procent, 0)) / 100, 2)
                                       * (100 + s.Stawka) / 100, 2),
               Aktualizacja = localtimestamp(3), Uzytkownik = session_user
          FROM tblKartOp ko
          JOIN stawki s ON s.VAT = ko.VAT
         WHERE ko.WK = c.WK AND ko.Indeks = c.Indeks AND c.UID = ANY (p_UIDs::citext[])
           AND c.CenaZbytuNetto IS NOT NULL;
        GET DIAGNOSTICS v_ile = ROW_COUNT;
        RETURN v_ile;
    END IF;
    WITH nowe AS (
        SELECT c.UID,
               round(round((SELECT w.CenaZbytuNetto FROM tblCennik w
                             WHERE w.WK = c.WK AND w.Indeks = c.Indeks AND w.Typ = v_typ
                               AND w.WazneOd <= localtimestamp
                               AND (w.WazneDo IS NULL OR w.WazneDo >= localtimestamp::date)
                             ORDER BY w.WazneOd DESC, w.Aktualizacja DESC LIMIT 1)
                           * (100 + coalesce(p_ProcentWgTypu, 0)) / 100, 2)
                     * (100 + coalesce(p_Procent, 0)) / 100, 2) AS Netto,
               ko.VAT
          FROM tblCennik c
          JOIN tblKartOp ko ON ko.WK = c.WK AND ko.Indeks = c.Indeks
         WHERE c.UID = ANY (p_UIDs::citext[]))
    UPDATE tblCennik c
       SET CenaZbytuNetto = n.Netto, CenaZbytuBrutto = Fn_BruttoZNetto(n.Netto, n.VAT),
           Aktualizacja = localtimestamp(3), Uzytkownik = session_user
      FROM nowe n
     WHERE c.UID = n.UID AND n.Netto IS NOT NULL;
    GET DIAGNOSTICS v_ile = ROW_COUNT;
    RETURN v_ile;
END;
$$;
