-- The ageing of receivables as of a day: each unpaid document's remainder placed in exactly one column, not yet due
-- (Z0) or overdue by 1..p_Pr1, ..p_Pr2, ..p_Pr3, ..p_Pr4 days or more (Z1..Z5), so the columns add up to the total.
CREATE OR REPLACE FUNCTION rp_ZestNalWiek(p_WMag integer, p_Data timestamp, p_Typ text, p_IDOdbiorcy integer,
    p_Pr1 integer, p_Pr2 integer, p_Pr3 integer, p_Pr4 integer, p_Co1 integer)
RETURNS TABLE (Odb integer, NazwaOdb varchar, NIP varchar, NrFaktury varchar, DataWystawienia timestamp,
               TerminZaplaty timestamp, PoTerminie integer, PozDoZaplaty numeric, Z0 numeric, Z1 numeric,
               Z2 numeric, Z3 numeric, Z4 numeric, Z5 numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_Data);
    SELECT n.Odb, k.Nazwa_Firmy::varchar, coalesce(k.NIP, '')::varchar, n.NrFaktury, n.DataWystawienia,
           n.TerminZaplaty, n.PoTerminie, n.PozDoZaplaty,
           CASE WHEN n.PoTerminie <= 0 THEN n.PozDoZaplaty ELSE 0 END,
           CASE WHEN n.PoTerminie > 0 AND n.PoTerminie <= p_Pr1 THEN n.PozDoZaplaty ELSE 0 END,
           CASE WHEN n.PoTerminie > p_Pr1 AND n.PoTerminie <= p_Pr2 THEN n.PozDoZaplaty ELSE 0 END,
           CASE WHEN n.PoTerminie > p_Pr2 AND n.PoTerminie <= p_Pr3 THEN n.PozDoZaplaty ELSE 0 END,
           CASE WHEN n.PoTerminie > p_Pr3 AND n.PoTerminie <= p_Pr4 THEN n.PozDoZaplaty ELSE 0 END,
           CASE WHEN n.PoTerminie > p_Pr4 THEN n.PozDoZaplaty ELSE 0 END
      FROM Fn_Zest_Naleznosci(p_Data, p_WMag, p_IDOdbiorcy, p_Typ) n
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = n.Odb
     WHERE NOT (coalesce(p_Co1, 0) = 1 AND n.TerminZaplaty::date <= n.DataWystawienia::date)
     ORDER BY k.Nazwa_Firmy::text COLLATE "C", n.Odb, n.TerminZaplaty, n.NrFaktury::text COLLATE "C";
$$;
