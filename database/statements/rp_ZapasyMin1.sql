-- "Zapasy minimalne": each item of a card file with a minimum stock set, beside the open part of the customer
-- orders of the warehouse (waiting and in progress) and its stock at the end of a day as the stock engine gives it.
-- `Zapas` is what is left over the orders (stock less everything ordered). With p_PZM 1 only the items whose stock
-- is below their minimum. Warehouse NULL or below 0: every warehouse; card file NULL or 0: every file; assortment
-- NULL: every one.
CREATE OR REPLACE FUNCTION rp_ZapasyMin1(p_WData date, p_WNrMag integer, p_WWK integer, p_PZM integer, p_As integer)
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, Jm varchar, IloscO numeric, IloscR numeric,
               IloscZ numeric, Stan numeric, Zapas numeric, Zapas_Min numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_WData);
    WITH s AS (
        SELECT f.WK, f.Indeks::text AS kod, sum(f.Ilosc) AS il
          FROM Fn_StanMagazynuNaDzien(p_WNrMag, p_WData) f
         GROUP BY f.WK, f.Indeks::text)
    SELECT k.WK, k.Indeks, k.Nazwa, k.JM, coalesce(z.IloscO, 0), coalesce(z.IloscR, 0),
           coalesce(z.IloscO, 0) + coalesce(z.IloscR, 0), coalesce(s.il, 0),
           coalesce(s.il, 0) - coalesce(z.IloscO, 0) - coalesce(z.IloscR, 0), k.Zapas_Min
      FROM tblKartOp k
      LEFT JOIN s ON s.WK = k.WK AND s.kod = k.Indeks::text
      LEFT JOIN Fn_Zest_ZamowieniaOtwarte(p_WNrMag, p_WWK) z ON z.WK = k.WK AND z.Indeks::text = k.Indeks::text
     WHERE coalesce(k.Zapas_Min, 0) > 0
       AND (p_WWK IS NULL OR p_WWK = 0 OR k.WK = p_WWK)
       AND (p_As IS NULL OR k.Asortyment = p_As)
       AND (coalesce(p_PZM, 0) <> 1 OR coalesce(s.il, 0) < k.Zapas_Min)
     ORDER BY k.WK, k.Indeks;
$$;
