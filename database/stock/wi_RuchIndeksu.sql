-- Monthly turnover of the item in the accounting period: stock at the start of each month, receipts and issues.
-- The item's movements up to the period's end are read once, through the stock index by the card's own code
-- (whatever case the caller typed), and summed by month; each month's opening stock is the sum of the months before.
-- A movement counts by its document's direction, not by its sign: what a receipt (or its correction) moved is
-- received, what an issue moved is issued, so a sales correction's return is a negative issue, not a receipt.
CREATE OR REPLACE FUNCTION wi_RuchIndeksu(p_Okres text, p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS TABLE (Lp integer, Miesiac varchar, Poczatek numeric, Przychod numeric, Rozchod numeric, Mies integer,
               Rok integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH m AS (
        SELECT g::date AS od, (g + interval '1 month')::date AS do_
          FROM tblOkresySpraw o, generate_series(date_trunc('month', o.DataOd), o.DataDo, interval '1 month') g
         WHERE o.Symbol = p_Okres::citext),
    r AS (SELECT date_trunc('month', a.Data)::date AS mies, sum(a.Ilosc) AS zmiana,
                 sum(a.Ilosc) FILTER (WHERE NOT a.Rozchod) AS przychod,
                 -sum(a.Ilosc) FILTER (WHERE a.Rozchod) AS rozchod
            FROM tblDokTransSzczDostawy a
           WHERE a.Nr_Mag = p_NrMag AND a.WK = p_WK AND a.IndeksC = Fn_KodKartoteki(p_WK, p_Indeks)
             AND a.Data < (SELECT max(m.do_) FROM m)
           GROUP BY 1)
    SELECT (row_number() OVER (ORDER BY m.od))::integer,
           ((ARRAY['styczeń', 'luty', 'marzec', 'kwiecień', 'maj', 'czerwiec', 'lipiec', 'sierpień', 'wrzesień',
                    'październik', 'listopad', 'grudzień'])[extract(month FROM m.od)::integer]
            || ' ' || extract(year FROM m.od))::varchar,
           coalesce((SELECT sum(p.zmiana) FROM r p WHERE p.mies < m.od), 0), coalesce(x.przychod, 0),
           coalesce(x.rozchod, 0), extract(month FROM m.od)::integer, extract(year FROM m.od)::integer
      FROM m LEFT JOIN r x ON x.mies = m.od
     ORDER BY m.od;
$$;
