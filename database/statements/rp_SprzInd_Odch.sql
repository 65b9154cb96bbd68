-- Sales deviations: per item (per client or payer when grouped) the net sale value beside what the same quantity
-- would have been worth before discount, at the stock price of the sale's day and at the central price list
-- (the price list without a client valid on that day).
CREATE OR REPLACE FUNCTION rp_SprzInd_Odch(p_DataOd timestamp, p_DataDo timestamp, p_Uklad integer, p_Co integer,
    p_NrMag integer, p_WK integer, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[],
    p_KodOd bigint[], p_KodDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Dostawca integer,
    p_Akwizytorzy text[], p_Trasa integer, p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[],
    p_Indeks text, p_Nazwa text, p_Ilosc integer, p_Kryterium integer)
RETURNS TABLE (Symbol varchar, Nazwa varchar, Adres varchar, NIPa varchar, WK smallint, Indeks citext,
               NazwaInd varchar, Il numeric, WartNetto numeric, WartPrzed numeric, WartEwid numeric, WartCen numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH q AS (
        SELECT x.*,
               round(x.Ilosc * Fn_CenaEwidencyjna(x.NrMag, x.WK, x.Indeks, x.DataWystawienia), 2) AS ewid,
               round(x.Ilosc * coalesce((SELECT c.CenaZbytuNetto FROM tblCennik c
                                          WHERE c.WK = x.WK AND c.Indeks = x.Indeks AND c.IDOdbiorcy IS NULL
                                            AND c.WazneOd <= x.DataWystawienia
                                            AND (c.WazneDo IS NULL OR c.WazneDo >= x.DataWystawienia::date)
                                          ORDER BY c.WazneOd DESC LIMIT 1), 0), 2) AS cen
          FROM Fn_Zest_PozycjeSprzedazy(0, p_DataOd, p_DataDo, p_Co, p_NrMag, p_WK, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo, p_KodOd, p_KodDo, p_NIP, p_Status,
                                       p_Segment, p_Dostawca, p_Akwizytorzy, p_Trasa, p_Region, p_Grupy, p_Maska, p_BezMag) x
         WHERE (coalesce(p_Indeks, '') = '' OR x.Indeks = p_Indeks::citext)
           AND (p_Nazwa IS NULL OR x.NazwaInd ILIKE p_Nazwa)
    ),
    g AS (
        SELECT k.Symbol, k.Nazwa, k.Adres, k.NIPa, q.WK, q.Indeks, min(q.NazwaInd) AS NazwaInd, sum(q.Ilosc) AS Il,
               sum(q.WartNetto) AS WartNetto, sum(q.WartPrzed) AS WartPrzed, sum(q.ewid) AS WartEwid,
               sum(q.cen) AS WartCen
          FROM q
          CROSS JOIN LATERAL Fn_Zest_GrupaKlienta(p_Uklad, q.IDOdbiorcy, q.IDPlatnika) k
         GROUP BY 1, 2, 3, 4, q.WK, q.Indeks
    ),
    r AS (
        SELECT g.*, row_number() OVER (ORDER BY CASE p_Kryterium WHEN 1 THEN g.Il WHEN 2 THEN g.WartNetto
                                                                 ELSE g.WartNetto - g.WartEwid END DESC,
                                                g.WK, g.Indeks) AS miejsce
          FROM g
    )
    SELECT r.Symbol, r.Nazwa, r.Adres, r.NIPa, r.WK, r.Indeks, r.NazwaInd::varchar, r.Il, r.WartNetto, r.WartPrzed,
           r.WartEwid, r.WartCen
      FROM r
     WHERE Fn_Zest_WRankingu(r.miejsce, CASE WHEN coalesce(p_Uklad, 0) = 0 THEN p_Ilosc END)
     ORDER BY r.Nazwa, r.Symbol, r.WK, r.Indeks;
$$;
