-- Sales of a year by client and item: quantities (Kol01..Kol13) and net values (KolWar01..KolWar13) by month
-- ("m", the thirteenth column empty) or by four-week range ("t": days 1-28, 29-56, ..., the thirteenth range
-- taking the year's last days).
CREATE OR REPLACE FUNCTION wk_SprzedazWOkresieT_M(p_nTypWyk text, p_iRok integer, p_iNrMag integer,
    p_iWK integer, p_iAsortyment integer, p_nIndeks text, p_iIDOdbiorcy integer)
RETURNS TABLE (IDOdbiorcy integer, Nazwa_Firmy varchar, NIP varchar, Indeks varchar, Nazwa varchar,
               Kol01 numeric, Kol02 numeric, Kol03 numeric, Kol04 numeric, Kol05 numeric, Kol06 numeric,
               Kol07 numeric, Kol08 numeric, Kol09 numeric, Kol10 numeric, Kol11 numeric, Kol12 numeric,
               Kol13 numeric, KolWar01 numeric, KolWar02 numeric, KolWar03 numeric, KolWar04 numeric,
               KolWar05 numeric, KolWar06 numeric, KolWar07 numeric, KolWar08 numeric, KolWar09 numeric,
               KolWar10 numeric, KolWar11 numeric, KolWar12 numeric, KolWar13 numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH l AS (
        SELECT p.IDOdbiorcy, p.Indeks, p.NazwaInd, p.Ilosc, p.WartNetto,
               CASE WHEN p_nTypWyk = 'm' THEN extract(month FROM p.DataWystawienia)::integer
                    ELSE least(13, (extract(doy FROM p.DataWystawienia)::integer - 1) / 28 + 1) END AS nr
          FROM Fn_Zest_PozycjeSprzedazy(0, make_date(p_iRok, 1, 1), make_date(p_iRok, 12, 31), 0, p_iNrMag, p_iWK,
                                        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                        NULL, NULL, NULL) p
         WHERE (p_iAsortyment IS NULL OR p.Asortyment = p_iAsortyment)
           AND (coalesce(p_nIndeks, '') = '' OR p.Indeks = p_nIndeks::citext)
           AND (p_iIDOdbiorcy IS NULL OR p.IDOdbiorcy = p_iIDOdbiorcy)
    )
    SELECT l.IDOdbiorcy, coalesce(c.Nazwa_Firmy, '')::varchar, coalesce(c.NIP, '')::varchar, l.Indeks::varchar,
           min(l.NazwaInd)::varchar,
           coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 1), 0), coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 2), 0),
           coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 3), 0), coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 4), 0),
           coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 5), 0), coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 6), 0),
           coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 7), 0), coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 8), 0),
           coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 9), 0), coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 10), 0),
           coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 11), 0), coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 12), 0),
           coalesce(sum(l.Ilosc) FILTER (WHERE l.nr = 13), 0),
           coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 1), 0), coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 2), 0),
           coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 3), 0), coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 4), 0),
           coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 5), 0), coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 6), 0),
           coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 7), 0), coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 8), 0),
           coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 9), 0),
           coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 10), 0),
           coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 11), 0),
           coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 12), 0),
           coalesce(sum(l.WartNetto) FILTER (WHERE l.nr = 13), 0)
      FROM l
      LEFT JOIN tblKlienci c ON c.IDOdbiorcy = l.IDOdbiorcy
     GROUP BY l.IDOdbiorcy, c.Nazwa_Firmy, c.NIP, l.Indeks
     ORDER BY c.Nazwa_Firmy::text COLLATE "C", l.IDOdbiorcy, l.Indeks::text COLLATE "C";
$$;
