-- Stores the accounting side's note on a client at once, outside the client window's batch. Refused for a login
-- without full rights to the client register.
CREATE OR REPLACE FUNCTION sp_ZapiszNotatkeKlienta(p_IDOdbiorcy integer, p_Uwagi text)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_Klienci');
    INSERT INTO fktKlienci_uwagi (IDODbiorcy, Uwagi) VALUES (p_IDOdbiorcy, p_Uwagi)
    ON CONFLICT (IDODbiorcy) DO UPDATE
        SET Uwagi = EXCLUDED.Uwagi, Aktualizacja = localtimestamp(3), Uzytkownik = current_user;
END;
$$;
