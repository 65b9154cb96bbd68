-- Fixed (book) price of an item in a warehouse valued at fixed prices on a date: the purchase price of its latest
-- delivery up to that date (a standard-price change enters as such a delivery), else of its latest delivery at
-- all, else 0.
CREATE OR REPLACE FUNCTION Fn_CenaEwidencyjna(p_NrMag integer, p_WK integer, p_Indeks citext, p_Data timestamp)
RETURNS numeric(19, 4)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(
        (SELECT CenaZakupu FROM tblKartStanB
          WHERE Nr_Mag = p_NrMag AND WK = p_WK AND Indeks = p_Indeks AND Data_wystawienia <= p_Data
          ORDER BY Data_wystawienia DESC, Aktualizacja DESC, ID DESC LIMIT 1),
        (SELECT CenaZakupu FROM tblKartStanB
          WHERE Nr_Mag = p_NrMag AND WK = p_WK AND Indeks = p_Indeks
          ORDER BY Data_wystawienia DESC, Aktualizacja DESC, ID DESC LIMIT 1),
        0);
$$;
