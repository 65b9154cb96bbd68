-- The unit quantity of an item for a quantity: the quantity times the item's capacity when it has one, else its
-- area (length x width), else its length; the quantity itself for an item without dimensions. A quantity that is no
-- number is refused.
CREATE OR REPLACE FUNCTION Fn_IndeksNaWymiar(p_WK integer, p_Indeks text, p_Ilosc numeric)
RETURNS numeric(15, 3)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT round(coalesce(Fn_SprawdzLiczbe(p_Ilosc, 'Ilość', 1e12), 0) * coalesce(
               (SELECT coalesce(nullif(k.Pojemnosc, 0), nullif(coalesce(k.Dlugosc, 0) * coalesce(k.Szerokosc, 0), 0),
                                nullif(k.Dlugosc, 0), 1)
                  FROM tblKartOp k WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext), 1), 3);
$$;
