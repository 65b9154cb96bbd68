-- The credit authorisations a document may use: the one attached to it (Selected 1, listed alone), else the free,
-- still valid ones of its client.
CREATE OR REPLACE FUNCTION sp_ListaAutoryzacjaKredytu(p_UID text)
RETURNS TABLE (ID integer, Selected integer, KwotaMax numeric, DniMax smallint, TerminWaznosci date)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH d AS (SELECT h.UID, h.IDOdbiorcy, h.Data_wystawienia FROM tblDokTrans h WHERE h.UID = p_UID::citext)
    SELECT a.ID, 1, a.KwotaMax, a.DniMax::smallint, a.TerminWaznosci::date
      FROM tblAutoryzacjaKredytu a JOIN d ON a.UID_DokTrans = d.UID
    UNION ALL
    SELECT a.ID, 0, a.KwotaMax, a.DniMax::smallint, a.TerminWaznosci::date
      FROM tblAutoryzacjaKredytu a JOIN d ON a.IDOdbiorcy = d.IDOdbiorcy
     WHERE coalesce(a.UID_DokTrans, '') = '' AND (a.TerminWaznosci IS NULL OR a.TerminWaznosci::date >= d.Data_wystawienia::date)
       AND NOT EXISTS (SELECT 1 FROM tblAutoryzacjaKredytu x WHERE x.UID_DokTrans = d.UID)
     ORDER BY 2 DESC, 1;
$$;
