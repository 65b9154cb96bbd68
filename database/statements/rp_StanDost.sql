-- "Stany magazynowe dla zamówień": each item's stock at the end of a day as the stock engine gives it, the open part
-- of the customer orders waiting or in progress (the reservation), the shortage (reservation over stock), what is
-- left to sell and what the stock left over the reservation exceeds the item's minimum by. Layout code as in the
-- other stock statements: 1 and 3 without assortment groups. Warehouse NULL or 0 and below: every warehouse. Items
-- with neither stock nor orders are left out.
CREATE OR REPLACE FUNCTION rp_StanDost(p_WData date, p_WNrMag integer, p_WWK integer, p_As integer, p_Co integer,
                                       p_Grupy bigint)
RETURNS TABLE (NazwaAS varchar, WK smallint, Indeks citext, Nazwa varchar, Jm varchar, IloscKoniec numeric,
               Rezerwacja numeric, Brak numeric, Dostepny numeric, PrzekrMin numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_WData);
    WITH s AS (
        SELECT f.WK, f.Indeks::text AS kod, sum(f.Ilosc) AS il
          FROM Fn_StanMagazynuNaDzien(CASE WHEN p_WNrMag > 0 THEN p_WNrMag END, p_WData) f
         GROUP BY f.WK, f.Indeks::text),
    x AS (
        SELECT CASE WHEN p_Co IN (1, 3) THEN ''::varchar
                    ELSE (coalesce(t.AsortNamePath, k.AsortNamePath) || coalesce(t.Nazwa, k.AsortymentNazwa))::varchar
               END AS nas,
               k.WK, k.Indeks, k.Nazwa, k.JM, coalesce(s.il, 0) AS il,
               coalesce(z.IloscO, 0) + coalesce(z.IloscR, 0) AS r, coalesce(k.Zapas_Min, 0) AS zm
          FROM tblKartOp k
          LEFT JOIN s ON s.WK = k.WK AND s.kod = k.Indeks::text
          LEFT JOIN Fn_Zest_ZamowieniaOtwarte(p_WNrMag, p_WWK) z ON z.WK = k.WK AND z.Indeks::text = k.Indeks::text
          LEFT JOIN tslAsortyment t ON t.Asortyment = k.Asortyment
         WHERE (coalesce(s.il, 0) <> 0 OR coalesce(z.IloscO, 0) + coalesce(z.IloscR, 0) <> 0)
           AND (p_WWK IS NULL OR p_WWK = 0 OR k.WK = p_WWK)
           AND (p_As IS NULL OR k.Asortyment = p_As)
           AND (p_Grupy IS NULL OR p_Grupy = 0 OR (coalesce(k.Grupy, 0) & p_Grupy) <> 0))
    SELECT x.nas, x.WK, x.Indeks, x.Nazwa, x.JM, x.il, x.r, greatest(x.r - x.il, 0), greatest(x.il - x.r, 0),
           greatest(x.il - x.r - x.zm, 0)
      FROM x
     ORDER BY x.nas, lower(x.Indeks::text), x.WK;
$$;
