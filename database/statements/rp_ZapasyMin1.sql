-- "Zapasy minimalne": each item of a card file with a minimum stock set, beside the open part of the customer
-- orders of the warehouse (waiting: status 1, in progress: status 2) and its stock at the end of a day from the
-- engine's allocation rows. `Zapas` is what is left over the orders (stock less everything ordered). With p_PZM 1
-- only the items whose stock is below their minimum. Warehouse NULL or below 0: every warehouse; card file NULL or
-- 0: every file; assortment NULL: every one.
CREATE OR REPLACE FUNCTION rp_ZapasyMin1(p_WData date, p_WNrMag integer, p_WWK integer, p_PZM integer, p_As integer)
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, Jm varchar, IloscO numeric, IloscR numeric,
               IloscZ numeric, Stan numeric, Zapas numeric, Zapas_Min numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH s AS (
        SELECT a.WK, a.IndeksC, sum(a.Ilosc) AS il
          FROM tblDokTransSzczDostawy a
         WHERE a.Data <= p_WData
           AND (p_WNrMag IS NULL OR p_WNrMag < 0 OR a.Nr_Mag = p_WNrMag)
           AND (p_WWK IS NULL OR p_WWK = 0 OR a.WK = p_WWK)
         GROUP BY a.WK, a.IndeksC),
    z AS (
        SELECT p.WK, p.Indeks::text AS kod,
               sum(greatest(p.IloscZamawiana - coalesce(p.IloscZrealizowana, 0), 0)) FILTER (WHERE h.Status = 1) AS o,
               sum(greatest(p.IloscZamawiana - coalesce(p.IloscZrealizowana, 0), 0)) FILTER (WHERE h.Status = 2) AS r
          FROM tblZamowieniaSzcz p
          JOIN tblZamowienia h ON h.UID = p.MainUID
         WHERE h.Status IN (1, 2)
           AND (p_WNrMag IS NULL OR p_WNrMag < 0 OR p.NrMag = p_WNrMag)
           AND (p_WWK IS NULL OR p_WWK = 0 OR p.WK = p_WWK)
         GROUP BY p.WK, p.Indeks)
    SELECT k.WK, k.Indeks, k.Nazwa, k.JM, coalesce(z.o, 0), coalesce(z.r, 0), coalesce(z.o, 0) + coalesce(z.r, 0),
           coalesce(s.il, 0), coalesce(s.il, 0) - coalesce(z.o, 0) - coalesce(z.r, 0), k.Zapas_Min
      FROM tblKartOp k
      LEFT JOIN s ON s.WK = k.WK AND s.IndeksC = k.Indeks::text
      LEFT JOIN z ON z.WK = k.WK AND z.kod::citext = k.Indeks
     WHERE coalesce(k.Zapas_Min, 0) > 0
       AND (p_WWK IS NULL OR p_WWK = 0 OR k.WK = p_WWK)
       AND (p_As IS NULL OR k.Asortyment = p_As)
       AND (coalesce(p_PZM, 0) <> 1 OR coalesce(s.il, 0) < k.Zapas_Min)
     ORDER BY k.WK, k.Indeks;
$$;
