-- Location stock of the item's deliveries.
CREATE OR REPLACE FUNCTION wi_LokacjeIndeksu(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS TABLE (ID integer, Lokacja varchar, NrPartii varchar, DataWaznosci date, Ilosc numeric, JM varchar,
               WK smallint, Indeks citext, Nazwa varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT ls.ID, ls.Lokacja, sb.NrPartii, sb.DataWaznosci, ls.Ilosc, ko.JM, ls.WK, ls.Indeks, ko.Nazwa
      FROM tblLokacje_Stany ls
      JOIN tblKartStanB sb ON sb.UID_MainTab = ls.UID_Dostawy
      JOIN tblKartOp ko ON ko.WK = sb.WK AND ko.Indeks = sb.Indeks
     WHERE ls.Nr_Mag = p_NrMag AND ls.WK = p_WK AND ls.Indeks = p_Indeks::citext AND ls.Ilosc <> 0
     ORDER BY ls.Lokacja, ls.ID;
$$;
