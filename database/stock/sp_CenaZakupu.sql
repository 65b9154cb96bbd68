-- The purchase price a stock-document line works from (CenaAktualna): the price of the line's chosen delivery when
-- it is a delivery of the item in the warehouse; without one, what an issue of the stock would cost (the average
-- price of the deliveries still holding stock, Fn_KosztRozchodu); an item without stock takes the price of its
-- latest delivery, else its book price. Null when the item never had a delivery nor a book price.
CREATE OR REPLACE FUNCTION sp_CenaZakupu(p_NrMag integer, p_WK integer, p_Indeks text, p_WybranaDostawaUID text)
RETURNS TABLE (CenaAktualna numeric(19, 4))
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM tblKartStanB b
                WHERE b.Nr_Mag = p_NrMag AND b.WK = p_WK AND b.Indeks = p_Indeks::citext
                  AND (b.UID_MainTab = p_WybranaDostawaUID::citext OR b.BO + b.PR > 0)) THEN
        CenaAktualna := Fn_KosztRozchodu(p_NrMag, p_WK, p_Indeks, p_WybranaDostawaUID, 0);
    ELSIF EXISTS (SELECT 1 FROM tblKartStanB b
                   WHERE b.Nr_Mag = p_NrMag AND b.WK = p_WK AND b.Indeks = p_Indeks::citext) THEN
        CenaAktualna := Fn_OstatniaCenaZakupu(p_NrMag, p_WK, p_Indeks, 1, 'infinity'::timestamp);
    ELSE
        -- A standard price set before any delivery is a delivery row too; nothing here means nothing is known.
        CenaAktualna := NULL;
    END IF;
    RETURN NEXT;
END;
$$;
