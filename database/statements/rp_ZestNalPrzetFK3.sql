-- Receivables of the accounting program's imported file as of a day by client, with what has been paid of each
-- document. p_Co 0 overdue only, 1 all unpaid; p_Co1 1 leaves out documents due on their day of issue.
CREATE OR REPLACE FUNCTION rp_ZestNalPrzetFK3(p_WMag integer, p_Data timestamp, p_IDOdbiorcy integer,
    p_PowDni integer, p_Co integer, p_Co1 integer, p_PowKwoty numeric)
RETURNS TABLE (Odb integer, NazwaOdb varchar, NIP varchar, Typ varchar, NrFaktury varchar, DataWystawienia timestamp,
               TerminZaplaty timestamp, SposobZaplaty varchar, PoTerminie integer, PozDoZaplaty numeric,
               Wplata numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_Data);
    SELECT f.Odb, k.Nazwa_Firmy::varchar, coalesce(k.NIP, '')::varchar, 'FK'::varchar, f.NrFaktury,
           f.DataWystawienia, f.TerminZaplaty, ''::varchar, x.dni, f.PozDoZaplaty, f.Wplata
      FROM Fn_Zest_NaleznosciFK(p_Data) f
      CROSS JOIN LATERAL (SELECT (p_Data::date - f.TerminZaplaty::date)::integer AS dni) x
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = f.Odb
     WHERE f.PozDoZaplaty <> 0
       AND (p_IDOdbiorcy IS NULL OR f.Odb = p_IDOdbiorcy)
       AND (coalesce(p_Co, 0) = 1 OR x.dni > 0)
       AND (p_PowDni IS NULL OR x.dni > p_PowDni)
       AND (p_PowKwoty IS NULL OR f.PozDoZaplaty > p_PowKwoty)
       AND NOT (coalesce(p_Co1, 0) = 1 AND f.TerminZaplaty::date <= f.DataWystawienia::date)
     ORDER BY k.Nazwa_Firmy::text COLLATE "C", f.Odb, f.TerminZaplaty, f.NrFaktury::text COLLATE "C";
$$;
