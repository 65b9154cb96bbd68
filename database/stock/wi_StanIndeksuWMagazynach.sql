-- Stock of the item in every warehouse that holds it.
CREATE OR REPLACE FUNCTION wi_StanIndeksuWMagazynach(p_WK integer, p_Indeks text)
RETURNS TABLE (Nr_Mag smallint, MagNazwa varchar, Stan numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT b.Nr_Mag, m.Nazwa, sum(b.BO + b.PR)
      FROM tblKartStanB b JOIN tslMagazyn m ON m.Nr_Mag = b.Nr_Mag
     WHERE b.Indeks = p_Indeks::citext AND b.WK = p_WK
     GROUP BY b.Nr_Mag, m.Nazwa ORDER BY b.Nr_Mag;
$$;
