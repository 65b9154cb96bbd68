-- The deliveries of an item in a warehouse that still hold stock, oldest first: what an issue line may draw from
-- and what a reversing receipt line may give back to.
CREATE OR REPLACE FUNCTION sp_PobierzDostawy(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS TABLE (UID_MainTab citext, CenaZakupu numeric, BO numeric, Stan numeric, Data_wystawienia timestamp,
               NrPartii varchar, DataWaznosci date)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT s.UID_MainTab, s.CenaZakupu, s.BO, s.BO + s.PR, s.Data_wystawienia, s.NrPartii, s.DataWaznosci
      FROM tblKartStanB s
     WHERE s.Nr_Mag = p_NrMag AND s.WK = p_WK AND s.Indeks = p_Indeks::citext AND s.BO + s.PR > 0
     ORDER BY s.Data_wystawienia, s.ID;
$$;
