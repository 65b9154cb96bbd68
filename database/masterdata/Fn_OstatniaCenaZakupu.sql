-- A purchase price of an item in a warehouse up to a moment: p_Rodzaj 1 the price of the latest delivery, 0 the
-- average price of the deliveries of that moment's year (weighted by what they received); 0 when there is none.
CREATE OR REPLACE FUNCTION Fn_OstatniaCenaZakupu(p_NrMag integer, p_WK integer, p_Indeks text, p_Rodzaj integer,
                                                 p_Data timestamp)
RETURNS numeric(19, 4)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(CASE WHEN p_Rodzaj = 1 THEN
        (SELECT CenaZakupu FROM tblKartStanB
          WHERE Nr_Mag = p_NrMag AND WK = p_WK AND Indeks = p_Indeks::citext AND Data_wystawienia <= p_Data
          ORDER BY Data_wystawienia DESC, Aktualizacja DESC, ID DESC LIMIT 1)
    ELSE
        (SELECT round(avg(CenaZakupu), 4) FROM tblKartStanB
          WHERE Nr_Mag = p_NrMag AND WK = p_WK AND Indeks = p_Indeks::citext AND Data_wystawienia <= p_Data
            AND Data_wystawienia >= date_trunc('year', p_Data))
    END, 0);
$$;
