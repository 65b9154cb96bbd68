-- Where a serial number was received: the warehouse, document code and number and the receipt line.
CREATE OR REPLACE FUNCTION sp_KartSeria_Szukaj(p_Nr text)
RETURNS TABLE (NrMag smallint, Kod smallint, NrDok integer, UID_DokTrans citext, UID_DokTransSzcz citext)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT h.Nr_Mag, h.KodDok, h.Nr_dokum, h.UID, s.UID_DokTransSzcz
      FROM tblKartSeria s
      JOIN tblDokTrans h ON h.UID = s.UID_DokTrans_P
     WHERE s.NrSeryjnyWlasny = trim(p_Nr)::citext
     ORDER BY s.Aktualizacja DESC
     LIMIT 1;
$$;
