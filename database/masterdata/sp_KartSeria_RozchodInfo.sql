-- Where a serial number went out: the issue document's code, number, date and client; Null document fields while
-- it is still in stock.
CREATE OR REPLACE FUNCTION sp_KartSeria_RozchodInfo(p_Nr text)
RETURNS TABLE (Kod smallint, NrDok integer, Data timestamp, Nazwa varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT h.KodDok, h.Nr_dokum, h.Data_wystawienia, k.Nazwa_Firmy::varchar
      FROM tblKartSeria s
      LEFT JOIN tblDokTrans h ON h.UID = s.UID_DokTrans_R
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = h.IDOdbiorcy
     WHERE s.NrSeryjnyWlasny = trim(p_Nr)::citext
     ORDER BY s.Aktualizacja DESC
     LIMIT 1;
$$;
