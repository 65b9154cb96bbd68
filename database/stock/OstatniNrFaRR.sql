-- The last invoice number of the series a warehouse's code writes into its headers (the newest header that has
-- one); NULL when the series has no number yet.
CREATE OR REPLACE FUNCTION OstatniNrFaRR(pNrMag integer, pKodDok integer)
RETURNS text
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT Nr_Faktury::text FROM tblDokTrans
     WHERE Nr_Mag = pNrMag AND KodDok = pKodDok AND Nr_Faktury IS NOT NULL AND btrim(Nr_Faktury) <> ''
     ORDER BY Data_wystawienia DESC, Nr_dokum DESC, Aktualizacja DESC
     LIMIT 1;
$$;
