-- The customer orders placed in a period with their declared realisation date, the date of the last issue made
-- from them once they are realised, and the days that issue came after the declared date.
CREATE OR REPLACE FUNCTION rp_ZestZamZr(p_DataOd date, p_DataDo date, p_NrMag integer, p_OdbOd bigint[],
    p_OdbDo bigint[], p_Status text, p_Segment text, p_Akwizytorzy text[], p_Region text)
RETURNS TABLE (Nr integer, DataZ date, Nazwa_Firmy varchar, IDOdbiorcy integer, DataD date, DataR date,
               Przekr integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH z AS (
        SELECT z.Nr, z.Data::date AS dz, z.IDOdbiorcy, coalesce(k.Nazwa_Firmy, '')::varchar AS firma,
               (z.Data + make_interval(days => z.TerminRealizacji))::date AS dd,
               CASE WHEN z.Status = 3 THEN (SELECT max(h.Data_wystawienia)::date FROM tblDokTrans h
                                             WHERE h.ZamNr = z.Nr AND h.Nr_Mag = z.Dok_NrMag) END AS dr
          FROM tblZamowienia z
          LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
         WHERE z.Data >= p_DataOd AND z.Data < p_DataDo + 1
           AND (p_NrMag IS NULL OR z.Dok_NrMag = p_NrMag)
           AND (z.Dok_NrMag IS NULL OR z.Dok_NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND Fn_Zest_KlientWFiltrze(z.IDOdbiorcy, p_OdbOd, p_OdbDo, NULL, NULL, NULL, p_Status, p_Segment,
                                      p_Akwizytorzy, NULL, p_Region)
    )
    SELECT z.Nr, z.dz, z.firma, z.IDOdbiorcy, z.dd, z.dr, greatest(z.dr - z.dd, 0)
      FROM z
     ORDER BY z.dz, z.Nr;
$$;
