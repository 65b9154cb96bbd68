-- A quantity of ours in the unit of the client's own code for the item: ours x the code's divisor / its multiplier,
-- to three decimals, as the order and stock windows count it. The code is the line's own (a current one first,
-- then the newest); no code, a code the client does not keep for the item, or one kept without its units (a ratio
-- that is not above 0) leaves the quantity ours.
CREATE OR REPLACE FUNCTION Fn_IloscKlienta(p_IDOdbiorcy integer, p_WK integer, p_Indeks text, p_IndeksKlienta text,
                                           p_Ilosc numeric)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce((SELECT CASE WHEN NOT (o.ObcyPrzelicznikJM > 0 AND o.ObcyMianownikJM > 0) THEN p_Ilosc
                                 ELSE round(p_Ilosc * o.ObcyMianownikJM / o.ObcyPrzelicznikJM, 3) END
                       FROM tslObceIndeksy o
                      WHERE o.IDOdbiorcy = p_IDOdbiorcy AND o.WK = p_WK AND o.NaszIndeks = p_Indeks::citext
                        AND o.ObcyIndeks = p_IndeksKlienta::citext
                      ORDER BY o.Aktualny DESC, o.ID DESC
                      LIMIT 1),
                    p_Ilosc);
$$;
