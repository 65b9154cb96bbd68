-- Remembers a client's discount on an item among the client's item discounts: the item's row is written, or
-- added when the client has none for it.
CREATE OR REPLACE FUNCTION ob_ZapUpustKlienta(p_IDOdbiorcy integer, p_WK integer, p_Indeks text, p_Upust numeric)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    PERFORM sp_PrawoZapisu('tblUpustyKlienta');
    IF p_Upust IS NULL OR p_Upust < -100 OR p_Upust > 100 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV031', MESSAGE = 'Upust musi mieścić się w granicach od -100 do 100 %';
    END IF;
    INSERT INTO tblUpustyKlienta (IDOdbiorcy, WK, Indeks, UpustProcent)
    VALUES (p_IDOdbiorcy, p_WK, p_Indeks::citext, p_Upust)
    ON CONFLICT (IDOdbiorcy, WK, Indeks) WHERE Asortyment IS NULL
    DO UPDATE SET UpustProcent = EXCLUDED.UpustProcent, Aktualizacja = localtimestamp(3),
                  Uzytkownik = current_user;
END;
$$;
