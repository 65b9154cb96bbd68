-- The item a serial number belongs to, while the unit is still in stock (received and not issued): WK, Indeks and
-- the number's UID_KartSeria. No row for an unknown number or one already issued.
CREATE OR REPLACE FUNCTION sp_KartSeria_PobierzDane(p_Nr text)
RETURNS TABLE (WK smallint, Indeks citext, UID_KartSeria citext)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT l.WK, l.Indeks, s.UID
      FROM tblKartSeria s
      JOIN tblDokTransSzcz l ON l.UID = s.UID_DokTransSzcz
     WHERE s.NrSeryjnyWlasny = trim(p_Nr)::citext AND s.UID_DokTrans_R IS NULL
     ORDER BY s.Aktualizacja DESC
     LIMIT 1;
$$;
