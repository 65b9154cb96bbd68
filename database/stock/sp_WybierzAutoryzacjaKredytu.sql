-- Attaches a free, valid authorisation of the document's own client to the document. Refused otherwise.
CREATE OR REPLACE FUNCTION sp_WybierzAutoryzacjaKredytu(p_UID text, p_ID integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM sp_PrawoZapisu('tblAutoryzacjaKredytu');
    UPDATE tblAutoryzacjaKredytu a SET UID_DokTrans = h.UID, Aktualizacja = localtimestamp(3), Uzytkownik = session_user
      FROM tblDokTrans h
     WHERE h.UID = p_UID::citext AND a.ID = p_ID AND a.IDOdbiorcy = h.IDOdbiorcy AND a.UID_DokTrans IS NULL
       AND (a.TerminWaznosci IS NULL OR a.TerminWaznosci >= h.Data_wystawienia::date);
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Ta autoryzacja kredytu nie może być przypisana do dokumentu.' USING ERRCODE = 'KV020';
    END IF;
END;
$$;
