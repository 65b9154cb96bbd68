-- The accounting program's receivables from its last imported file, one row per document: the rows of a client
-- (by tax number) sharing a linking number (else a document number) make one document; its debit rows ("Wn", or no
-- side given) are what is due, its credit rows ("Ma") what has been paid. Documents issued after the day are left
-- out.
CREATE OR REPLACE FUNCTION Fn_Zest_NaleznosciFK(p_Data timestamp)
RETURNS TABLE (Odb integer, UID varchar, NrFaktury varchar, DataWystawienia timestamp, TerminZaplaty timestamp,
               Kwota numeric, Wplata numeric, PozDoZaplaty numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH f AS (
        SELECT k.IDOdbiorcy AS odb, coalesce(nullif(btrim(f.NrLaczacy), ''), btrim(f.NrFaktury)) AS klucz, f.*,
               coalesce(upper(btrim(f.Strona)), '') LIKE 'M%' AS ma
          FROM tblNaleznosciFK f
          JOIN tblKlienci k ON k.NIP_BEZ = nullif(regexp_replace(f.NIP, '[^0-9A-Za-z]', '', 'g'), '')
    ),
    d AS (
        SELECT f.odb, f.klucz, min(f.ID) AS id,
               min(f.NrFaktury) FILTER (WHERE NOT f.ma) AS nr, min(f.DataFakt) FILTER (WHERE NOT f.ma) AS data,
               min(f.DataZaplaty) FILTER (WHERE NOT f.ma) AS termin,
               coalesce(sum(f.Kwota) FILTER (WHERE NOT f.ma), 0) AS kwota,
               coalesce(sum(f.Kwota) FILTER (WHERE f.ma), 0) AS wplata
          FROM f GROUP BY f.odb, f.klucz
    )
    SELECT d.odb, ('FK' || d.id::text)::varchar, coalesce(d.nr, d.klucz)::varchar, d.data, d.termin, d.kwota,
           d.wplata, d.kwota - d.wplata
      FROM d
     WHERE (d.data IS NULL OR d.data < p_Data::date + 1);
$$;
