-- Fixed (book) price of an item in a warehouse valued at fixed prices on a date: the price of its latest
-- standard-price change up to that date (a line of a document of function 16, booked as a delivery without stock);
-- until the item has one, the purchase price of its latest delivery up to that date, else of its latest delivery
-- at all, else 0.
CREATE OR REPLACE FUNCTION Fn_CenaEwidencyjna(p_NrMag integer, p_WK integer, p_Indeks citext, p_Data timestamp)
RETURNS numeric(19, 4)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(
        (SELECT b.CenaZakupu FROM tblKartStanB b
           JOIN tblDokTransSzcz l ON l.UID = b.UID_MainTab
           JOIN tblDokTrans h ON h.UID = l.UID_MainTab
           JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok AND k.FnDok = 16
          WHERE b.Nr_Mag = p_NrMag AND b.WK = p_WK AND b.Indeks = p_Indeks AND b.Data_wystawienia <= p_Data
          ORDER BY b.Data_wystawienia DESC, b.Aktualizacja DESC, b.ID DESC LIMIT 1),
        (SELECT CenaZakupu FROM tblKartStanB
          WHERE Nr_Mag = p_NrMag AND WK = p_WK AND Indeks = p_Indeks AND Data_wystawienia <= p_Data
          ORDER BY Data_wystawienia DESC, Aktualizacja DESC, ID DESC LIMIT 1),
        (SELECT CenaZakupu FROM tblKartStanB
          WHERE Nr_Mag = p_NrMag AND WK = p_WK AND Indeks = p_Indeks
          ORDER BY Data_wystawienia DESC, Aktualizacja DESC, ID DESC LIMIT 1),
        0);
$$;
