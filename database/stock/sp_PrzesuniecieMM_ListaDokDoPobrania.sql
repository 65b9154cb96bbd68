-- The transfer issues that wait to be taken into a warehouse: issues naming it as their target that no receipt has
-- taken in yet, oldest first.
CREATE OR REPLACE FUNCTION sp_PrzesuniecieMM_ListaDokDoPobrania(p_NrMag integer)
RETURNS TABLE (UID citext, Nr_Mag smallint, KodDok smallint, Prefix varchar, Nr_dokum integer, Suffix varchar,
               Data_wystawienia timestamp, IDOdbiorcy integer, Opis varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT h.UID, h.Nr_Mag, h.KodDok, h.Prefix, h.Nr_dokum, h.Suffix, h.Data_wystawienia, h.IDOdbiorcy, h.Opis
      FROM tblDokTrans h
     WHERE h.Nr_MagPMM = p_NrMag
       AND NOT EXISTS (SELECT 1 FROM tblDokTrans p WHERE p.Z_UID_DokTrans = h.UID)
     ORDER BY h.Data_wystawienia, h.Nr_Mag, h.KodDok, h.Nr_dokum;
$$;
