-- Current stock of the items for the stock-line selection window: the engine's stock at the end of the day, for a
-- warehouse, card file and assortment (each NULL for all) and a fragment of the name (NULL or blank for any; found
-- as it stands, without pattern characters).
CREATE OR REPLACE FUNCTION an_StanyIndeksow(p_Data date, p_NrMag integer, p_WK integer, p_As integer, p_Nazwa text)
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, JM varchar, Ilosc numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_Data);
    SELECT k.WK, k.Indeks, k.Nazwa, k.JM, sum(s.Ilosc)
      FROM Fn_StanMagazynuNaDzien(p_NrMag, p_Data) s
      JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
     WHERE (p_WK IS NULL OR k.WK = p_WK)
       AND (p_As IS NULL OR k.Asortyment = p_As)
       AND (coalesce(btrim(p_Nazwa), '') = '' OR strpos(lower(k.Nazwa), lower(btrim(p_Nazwa))) > 0)
     GROUP BY k.WK, k.Indeks, k.Nazwa, k.JM
     ORDER BY k.WK, k.Indeks;
$$;
