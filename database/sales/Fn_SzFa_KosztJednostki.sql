-- The unit cost a quick-sale line is priced against: the purchase price of the delivery the line names, else that of
-- the delivery the warehouse's issue method takes next (the newest under LIFO, the oldest otherwise) among those
-- still in stock; NULL when the item has no such delivery.
CREATE OR REPLACE FUNCTION Fn_SzFa_KosztJednostki(p_NrMag integer, p_WK integer, p_Indeks text, p_Dostawa text)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(
        (SELECT s.CenaZakupu FROM tblKartStanB s
          WHERE s.UID_MainTab = p_Dostawa::citext AND s.WK = p_WK AND s.Indeks = p_Indeks::citext),
        (SELECT s.CenaZakupu FROM tblKartStanB s
          WHERE s.Nr_Mag = p_NrMag AND s.WK = p_WK AND s.Indeks = p_Indeks::citext AND s.BO + s.PR > 0
          ORDER BY CASE WHEN (SELECT m.MetodaRozchodu FROM tslMagazyn m WHERE m.Nr_Mag = p_NrMag) = 2
                        THEN -extract(epoch FROM s.Data_wystawienia) ELSE extract(epoch FROM s.Data_wystawienia) END,
                   s.ID
          LIMIT 1));
$$;
