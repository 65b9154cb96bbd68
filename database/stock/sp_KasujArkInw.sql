-- Deletes every line of one count sheet of a stocktaking that is not settled; returns how many went.
CREATE OR REPLACE FUNCTION sp_KasujArkInw(p_ID integer, p_NrArkusza text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    h tblInwWykaz;
    v_n integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblInwSpis');
    h := sp_Inw_Naglowek(p_ID, 'usuwanie arkusza');
    DELETE FROM tblInwSpis WHERE ID = h.ID AND NrArkusza = trim(coalesce(p_NrArkusza, ''));
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END;
$$;
