-- The credit authorisations a client may still use on a day: not tied to a document yet and not expired (an
-- authorisation is good through its expiry day).
CREATE OR REPLACE FUNCTION sp_ListaAutoryzacjaKredytu(p_IDOdbiorcy integer, p_Data timestamp)
RETURNS TABLE (ID integer, KwotaMax numeric, DniMax integer, TerminWaznosci timestamp)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT a.ID, a.KwotaMax, a.DniMax, a.TerminWaznosci
    FROM tblAutoryzacjaKredytu a
    WHERE a.IDOdbiorcy = p_IDOdbiorcy AND COALESCE(a.UID_DokTrans, '') = ''
      AND (a.TerminWaznosci IS NULL OR a.TerminWaznosci::date >= p_Data::date)
    ORDER BY a.TerminWaznosci, a.ID;
$$;
