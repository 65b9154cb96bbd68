-- Net sales by client over twelve consecutive periods from a start date: days (D), weeks (T), months (M),
-- quarters (K) or years (R, and any other letter). One line per client and year of issue, Kol01..Kol12 the periods.
CREATE OR REPLACE FUNCTION wk_SprzedazWOkresie(p_nTypWyk text, p_dDataP timestamp, p_iNrMag integer,
    p_iWK integer, p_iAsortyment integer, p_nIndeks text, p_iIDOdbiorcy integer, p_sRegion text)
RETURNS TABLE (IDOdbiorcy integer, Nazwa_Firmy varchar, NIP varchar, Rok integer, Kol01 numeric, Kol02 numeric,
               Kol03 numeric, Kol04 numeric, Kol05 numeric, Kol06 numeric, Kol07 numeric, Kol08 numeric,
               Kol09 numeric, Kol10 numeric, Kol11 numeric, Kol12 numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_dDataP);
    WITH k AS (
        SELECT CASE upper(coalesce(p_nTypWyk, '')) WHEN 'D' THEN interval '1 day' WHEN 'T' THEN interval '7 days'
                    WHEN 'M' THEN interval '1 month' WHEN 'K' THEN interval '3 months' ELSE interval '1 year' END AS krok
    ),
    o AS (
        SELECT n AS nr, (p_dDataP::date + (n - 1) * k.krok)::date AS od, (p_dDataP::date + n * k.krok)::date AS do_
          FROM generate_series(1, 12) n, k
    ),
    l AS (
        SELECT p.IDOdbiorcy, extract(year FROM p.DataWystawienia)::integer AS rok, o.nr, p.WartNetto
          FROM Fn_Zest_PozycjeSprzedazy(0, p_dDataP, (SELECT max(o.do_) - 1 FROM o), 0, p_iNrMag, p_iWK, NULL, NULL,
                                        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, p_sRegion, NULL,
                                        NULL, NULL) p
          JOIN o ON p.DataWystawienia >= o.od AND p.DataWystawienia < o.do_
         WHERE (p_iAsortyment IS NULL OR p.Asortyment = p_iAsortyment)
           AND (coalesce(p_nIndeks, '') = '' OR p.Indeks = p_nIndeks::citext)
           AND (p_iIDOdbiorcy IS NULL OR p.IDOdbiorcy = p_iIDOdbiorcy)
    )
    SELECT l.IDOdbiorcy, coalesce(c.Nazwa_Firmy, '')::varchar, coalesce(c.NIP, '')::varchar, l.rok,
           sum(l.WartNetto) FILTER (WHERE l.nr = 1), sum(l.WartNetto) FILTER (WHERE l.nr = 2),
           sum(l.WartNetto) FILTER (WHERE l.nr = 3), sum(l.WartNetto) FILTER (WHERE l.nr = 4),
           sum(l.WartNetto) FILTER (WHERE l.nr = 5), sum(l.WartNetto) FILTER (WHERE l.nr = 6),
           sum(l.WartNetto) FILTER (WHERE l.nr = 7), sum(l.WartNetto) FILTER (WHERE l.nr = 8),
           sum(l.WartNetto) FILTER (WHERE l.nr = 9), sum(l.WartNetto) FILTER (WHERE l.nr = 10),
           sum(l.WartNetto) FILTER (WHERE l.nr = 11), sum(l.WartNetto) FILTER (WHERE l.nr = 12)
      FROM l
      LEFT JOIN tblKlienci c ON c.IDOdbiorcy = l.IDOdbiorcy
     GROUP BY l.IDOdbiorcy, c.Nazwa_Firmy, c.NIP, l.rok
     ORDER BY c.Nazwa_Firmy::text COLLATE "C", l.IDOdbiorcy, l.rok;
$$;
