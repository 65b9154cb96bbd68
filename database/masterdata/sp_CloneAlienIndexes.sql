-- Copies one client's own item codes of a card file to another client. Codes the target already has are kept as
-- they are; the rest are added. Refused for a login without full rights to the client item-code window, for an
-- unknown client and for copying a client onto itself. Returns how many codes were added.
CREATE OR REPLACE FUNCTION sp_CloneAlienIndexes(p_Zrodlo integer, p_Cel integer, p_WK integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_ile integer;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miSL_ObceIndeksy');
    IF p_Zrodlo IS NULL OR p_Cel IS NULL OR p_Zrodlo = p_Cel
       OR NOT EXISTS (SELECT 1 FROM tblKlienci WHERE IDOdbiorcy = p_Zrodlo)
       OR NOT EXISTS (SELECT 1 FROM tblKlienci WHERE IDOdbiorcy = p_Cel) THEN
        RAISE EXCEPTION 'Wybierz dwóch różnych, istniejących kontrahentów.' USING ERRCODE = '22023';
    END IF;
    INSERT INTO tslObceIndeksy (IDOdbiorcy, Aktualny, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, ObcyIndeksJM,
                                ObcyPrzelicznikJM, ObcyMianownikJM, Data, PrzenIloscNetto, EANOpak)
    SELECT p_Cel, s.Aktualny, s.WK, s.NaszIndeks, s.ObcyIndeks, s.ObcyIndeksNazwa, s.ObcyIndeksJM, s.ObcyPrzelicznikJM,
           s.ObcyMianownikJM, s.Data, s.PrzenIloscNetto, s.EANOpak
    FROM tslObceIndeksy s
    WHERE s.IDOdbiorcy = p_Zrodlo AND s.WK = p_WK
      AND NOT EXISTS (SELECT 1 FROM tslObceIndeksy t
                      WHERE t.IDOdbiorcy = p_Cel AND t.WK = s.WK AND t.ObcyIndeks = s.ObcyIndeks)
    ORDER BY s.ID;
    GET DIAGNOSTICS v_ile = ROW_COUNT;
    RETURN v_ile;
END;
$$;
