-- Opening stock, receipts, issues and closing stock of every item and warehouse over a period, from the engine's
-- allocation rows: the opening is the stock at the end of the day before the period, receipts are the movements of
-- receipt documents in the period and issues those of issue documents (an issue's correction lowers the issues), so
-- that opening + receipts - issues = closing holds for quantity and value alike. Filters as in Fn_Zest_StanDostaw.
CREATE OR REPLACE FUNCTION Fn_Zest_ObrotyIndeksow(p_Od date, p_Do date, p_NrMag integer, p_WK integer, p_As integer,
                                                  p_Grupy bigint, p_Maska text DEFAULT NULL,
                                                  p_MaskaB text DEFAULT NULL)
RETURNS TABLE (Nr_Mag smallint, WK smallint, Indeks citext, Nazwa varchar, Jm varchar, Precyzja integer,
               Asortyment integer, NazwaAS varchar, IBO numeric, WBO numeric, IP numeric, WP numeric, IR numeric,
               WR numeric, IPM numeric, IRM numeric, IKo numeric, WKo numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT a.Nr_Mag, a.WK, k.Indeks, k.Nazwa, k.JM, coalesce(j.Precyzja, 3)::integer, k.Asortyment,
           (coalesce(s.AsortNamePath, k.AsortNamePath) || coalesce(s.Nazwa, k.AsortymentNazwa))::varchar,
           a.ibo, round(a.wbo, 4), a.ip, round(a.wp, 4), a.ir, round(a.wr, 4), a.ipm, a.irm,
           a.ibo + a.ip - a.ir, round(a.wbo, 4) + round(a.wp, 4) - round(a.wr, 4)
      FROM (SELECT x.Nr_Mag, x.WK, x.IndeksC,
                   coalesce(sum(x.Ilosc) FILTER (WHERE x.Data < p_Od), 0) AS ibo,
                   coalesce(sum(x.Ilosc * x.CenaZakupu) FILTER (WHERE x.Data < p_Od), 0) AS wbo,
                   coalesce(sum(x.Ilosc) FILTER (WHERE x.Data >= p_Od AND NOT x.Rozchod), 0) AS ip,
                   coalesce(sum(x.Ilosc * x.CenaZakupu) FILTER (WHERE x.Data >= p_Od AND NOT x.Rozchod), 0) AS wp,
                   coalesce(-sum(x.Ilosc) FILTER (WHERE x.Data >= p_Od AND x.Rozchod), 0) AS ir,
                   coalesce(-sum(x.Ilosc * x.CenaZakupu) FILTER (WHERE x.Data >= p_Od AND x.Rozchod), 0) AS wr,
                   coalesce(sum(x.Ilosc) FILTER (WHERE x.Data >= greatest(p_Od, date_trunc('month', p_Do)::date)
                                                   AND NOT x.Rozchod), 0) AS ipm,
                   coalesce(-sum(x.Ilosc) FILTER (WHERE x.Data >= greatest(p_Od, date_trunc('month', p_Do)::date)
                                                    AND x.Rozchod), 0) AS irm
              FROM tblDokTransSzczDostawy x
             WHERE x.Data <= p_Do
               AND (p_NrMag IS NULL OR p_NrMag < 0 OR x.Nr_Mag = p_NrMag)
               AND (x.Nr_Mag IS NULL OR x.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
               AND (p_WK IS NULL OR p_WK = 0 OR x.WK = p_WK)
             GROUP BY x.Nr_Mag, x.WK, x.IndeksC) a
      JOIN tblKartOp k ON k.WK = a.WK AND k.Indeks = a.IndeksC::citext
      LEFT JOIN tslJednostkaMiary j ON j.JM = k.JM
      LEFT JOIN tslAsortyment s ON s.Asortyment = k.Asortyment
     WHERE (p_As IS NULL OR k.Asortyment = p_As)
       AND (p_Grupy IS NULL OR p_Grupy = 0 OR (coalesce(k.Grupy, 0) & p_Grupy) <> 0)
       AND (p_Maska IS NULL OR p_Maska = '' OR k.Indeks LIKE p_Maska::citext)
       AND (p_MaskaB IS NULL OR p_MaskaB = '' OR k.Indeks NOT LIKE p_MaskaB::citext);
$$;
