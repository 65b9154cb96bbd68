-- A quantity ordered in a partner's file against the item's pack size: with p_Zaokraglenie 0 the number of packs
-- (NULL when the item is unknown or has no pack size: there is nothing to convert), with 1 or -1 the quantity rounded
-- up or down to whole packs (never below one pack when rounding down would give nothing; the quantity itself without
-- a pack size). p_Test is kept for the callers that pass it.
CREATE OR REPLACE FUNCTION Fn_PrzeliczIloscKlientaDlaZamowienia(p_MainUID text, p_Indeks text, p_EAN text,
                                                                 p_Ilosc numeric, p_Zaokraglenie integer,
                                                                 p_Test integer)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH i AS (
        SELECT ko.IloscWOpakZb AS op
          FROM Fn_ZnajdzIndeksZamowienia(p_MainUID, p_Indeks, p_EAN) f
          JOIN tblKartOp ko ON ko.WK = f.WK AND ko.Indeks = f.Indeks
    )
    SELECT CASE WHEN coalesce((SELECT op FROM i), 0) <= 0 THEN CASE WHEN p_Zaokraglenie = 0 THEN NULL ELSE p_Ilosc END
                WHEN p_Zaokraglenie = 0 THEN p_Ilosc / (SELECT op FROM i)
                WHEN p_Zaokraglenie > 0 THEN ceil(p_Ilosc / (SELECT op FROM i)) * (SELECT op FROM i)
                ELSE greatest(floor(p_Ilosc / (SELECT op FROM i)), 1) * (SELECT op FROM i) END;
$$;
