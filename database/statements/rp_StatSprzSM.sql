-- Sales by market segment (the client's) and warehouse (branch): net quantity and value, each with its share of
-- the whole statement in per cent, and the average price. The lines and their values are those of the sales
-- statements (Fn_Zest_PozycjeSprzedazy), so the values agree with the invoices. p_TypD: the date that places a
-- document in the period (0 issue, 1 fiscalisation, 2 delivery).
CREATE OR REPLACE FUNCTION rp_StatSprzSM(p_DataOd timestamp, p_DataDo timestamp, p_Segment text, p_Region text,
    p_Grupy bigint, p_TypD integer)
RETURNS TABLE (SymbolRynku varchar, NazwaRynku varchar, NrMag integer, NazwaMag varchar, IloscNetto numeric,
               PrIl numeric, WartNetto numeric, PrWa numeric, SrCena numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH p AS (
        SELECT coalesce(k.SymbolRynku, '') AS sym, x.NrMag, x.Ilosc, x.WartNetto
          FROM Fn_Zest_PozycjeSprzedazy(p_TypD, p_DataOd, p_DataDo, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                        NULL, NULL, NULL, nullif(p_Segment, ''), NULL, NULL, NULL,
                                        nullif(p_Region, ''), p_Grupy, NULL, NULL) x
          LEFT JOIN tblKlienci k ON k.IDOdbiorcy = x.IDOdbiorcy
    ),
    g AS (SELECT p.sym, p.NrMag, sum(p.Ilosc) AS il, sum(p.WartNetto) AS wa FROM p GROUP BY p.sym, p.NrMag),
    o AS (SELECT sum(g.il) AS il, sum(g.wa) AS wa FROM g)
    SELECT g.sym::varchar, coalesce((SELECT s.Nazwa FROM tslSegmenty s WHERE s.SymbolRynku = g.sym), '')::varchar,
           g.NrMag::integer, coalesce((SELECT m.Nazwa FROM tslMagazyn m WHERE m.Nr_Mag = g.NrMag), '')::varchar,
           g.il, CASE WHEN o.il = 0 THEN 0 ELSE Fn_ZaokrParzyste(g.il * 100 / o.il, 2) END, g.wa,
           CASE WHEN o.wa = 0 THEN 0 ELSE Fn_ZaokrParzyste(g.wa * 100 / o.wa, 2) END,
           CASE WHEN g.il = 0 THEN 0 ELSE round(g.wa / g.il, 2) END
      FROM g CROSS JOIN o
     ORDER BY g.sym COLLATE "C", g.NrMag;
$$;
