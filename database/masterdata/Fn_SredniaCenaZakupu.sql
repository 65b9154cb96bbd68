-- The average purchase price of an item over the deliveries that still hold stock in any warehouse, weighted by
-- that stock; without stock the latest delivery's price; 0 when there is none.
CREATE OR REPLACE FUNCTION Fn_SredniaCenaZakupu(p_WK integer, p_Indeks text)
RETURNS numeric(19, 4)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(
        (SELECT round(sum((BO + PR) * CenaZakupu) / nullif(sum(BO + PR), 0), 4) FROM tblKartStanB
          WHERE WK = p_WK AND Indeks = p_Indeks::citext AND BO + PR > 0),
        (SELECT CenaZakupu FROM tblKartStanB WHERE WK = p_WK AND Indeks = p_Indeks::citext
          ORDER BY Data_wystawienia DESC, Aktualizacja DESC, ID DESC LIMIT 1),
        0);
$$;
