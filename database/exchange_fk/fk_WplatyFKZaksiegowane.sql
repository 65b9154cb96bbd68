-- How many payment lines already booked in a warehouse stand for one line of the accounting program's payments
-- file, by what the file offers to know a line by: its payment document (p_NrDow) and date, the bank account it was
-- read for (p_ID, the own bank), the invoice it pays and its amount. A file read again finds its lines here and
-- books them no second time. Imports of one warehouse's payments take their turn (until the caller's transaction
-- ends), so a file read twice at once is booked once.
CREATE OR REPLACE FUNCTION fk_WplatyFKZaksiegowane(p_NrMag integer, p_ID integer, p_NrDow varchar, p_Data date,
                                                   p_UIDDok varchar, p_Kwota numeric)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_ile integer;
BEGIN
    PERFORM sp_ZamekZapisu('WplatyFK', p_NrMag, NULL, true);
    SELECT count(*) INTO v_ile
      FROM tblWplatySzcz s
      JOIN tblWplaty w ON w.UID = s.UID_MainTab
     WHERE s.UID_DokSprzedazy = p_UIDDok::citext AND s.Zaplacono = p_Kwota
       AND w.Typ = 'W' AND w.NrMag = p_NrMag AND w.ID IS NOT DISTINCT FROM p_ID
       AND w.NR IS NOT DISTINCT FROM p_NrDow AND w.Data::date = p_Data;
    RETURN v_ile;
END;
$$;
