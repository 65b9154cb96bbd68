-- Overdue payables as of a day by supplier: the purchase invoices received by then, due before it, less what has
-- been paid of them. p_Co1 1 leaves out invoices due on their day of issue.
CREATE OR REPLACE FUNCTION rp_ZestZobPrzet(p_WMag integer, p_Data timestamp, p_IDOdbiorcy integer,
    p_PowDni integer, p_Akwizytorzy text[], p_Trasa integer, p_Co1 integer)
RETURNS TABLE (Odb integer, NazwaOdb varchar, NIP varchar, NrFaktury varchar, DataWystawienia timestamp,
               TerminZaplaty timestamp, PoTerminie integer, PozDoZaplaty numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_Data);
    SELECT z.IDOdbiorcy, k.Nazwa_Firmy::varchar, coalesce(k.NIP, '')::varchar, z.NrFaktury::varchar,
           z.DataWystawienia, z.termin, (p_Data::date - z.termin::date)::integer, z.Kwota - z.Zaplacono
      FROM (SELECT r.*, r.DataWystawienia + make_interval(days => r.TerminDni) AS termin FROM tblRejZakupu r
             WHERE r.DataWystawienia < p_Data::date + 1
               AND (p_WMag IS NULL OR r.NrMag = p_WMag)
               AND (r.NrMag IS NULL OR r.NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
               AND (p_IDOdbiorcy IS NULL OR r.IDOdbiorcy = p_IDOdbiorcy)) z
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
     WHERE z.Kwota - z.Zaplacono <> 0
       AND p_Data::date - z.termin::date > 0
       AND (p_PowDni IS NULL OR p_Data::date - z.termin::date > p_PowDni)
       AND NOT (coalesce(p_Co1, 0) = 1 AND z.TerminDni = 0)
       AND ((p_Trasa IS NULL AND coalesce(cardinality(p_Akwizytorzy), 0) = 0)
            OR Fn_Zest_KlientNaleznosci(z.IDOdbiorcy, p_Akwizytorzy, p_Trasa))
     ORDER BY k.Nazwa_Firmy::text COLLATE "C", z.IDOdbiorcy, z.termin, z.NrFaktury::text COLLATE "C";
$$;
