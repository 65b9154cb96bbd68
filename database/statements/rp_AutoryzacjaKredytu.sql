-- The credit authorisations valid on a day (given and not yet expired; NULL: every one), of one client (NULL: all):
-- who authorised, the limits, and whether an issue has used it.
CREATE OR REPLACE FUNCTION rp_AutoryzacjaKredytu(p_IDKontrahenta integer, p_Data date)
RETURNS TABLE (Kontrahent varchar, Uz varchar, KwotaMax numeric, DniMax integer, TerminWaznosci timestamp,
               Korzystano varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_Data);
    SELECT ('(' || a.IDOdbiorcy || ') ' || k.Nazwa_Firmy)::varchar, a.Uzytkownik, a.KwotaMax, a.DniMax,
           a.TerminWaznosci, CASE WHEN a.UID_DokTrans IS NULL THEN 'N' ELSE 'T' END::varchar
      FROM tblAutoryzacjaKredytu a
      JOIN tblKlienci k ON k.IDOdbiorcy = a.IDOdbiorcy
     WHERE (p_IDKontrahenta IS NULL OR a.IDOdbiorcy = p_IDKontrahenta)
       AND (p_Data IS NULL OR (a.Aktualizacja::date <= p_Data
                               AND (a.TerminWaznosci IS NULL OR a.TerminWaznosci::date >= p_Data)))
     ORDER BY k.Nazwa_Firmy, a.IDOdbiorcy, a.TerminWaznosci;
$$;
