-- Sales by user: per login who wrote the document (one login, or all when empty), payment method and kind, the
-- sums of the documents' totals, by issue date; a last group "Ogółem" totals every user by payment method and kind.
CREATE OR REPLACE FUNCTION rp_RejestrLogin(p_DataOd timestamp, p_DataDo timestamp, p_Login text)
RETURNS TABLE (Log1 varchar, NazwaL varchar, SposobZaplaty varchar, NazwaT varchar, Netto numeric, Brutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH d AS (SELECT * FROM Fn_Zest_DokumentyRejestru(p_DataOd, p_DataDo, NULL, NULL, 0, 0)
                WHERE coalesce(trim(p_Login), '') = '' OR lower(Uzytkownik) = lower(trim(p_Login))),
    s AS (SELECT * FROM Fn_Zest_SumyDokSprzedazy((SELECT array_agg(d.UID) FROM d))),
    r AS (
        SELECT coalesce(d.Uzytkownik, '')::varchar AS Log1, d.SposobZaplaty, Fn_NazwaTypuDokSprz(d.Typ) AS NazwaT,
               sum(s.WartoscNetto) AS Netto, sum(s.WartoscBrutto) AS Brutto
          FROM d JOIN s ON s.UID = d.UID
         GROUP BY 1, 2, 3
    )
    SELECT x.Log1, x.NazwaL, x.SposobZaplaty, x.NazwaT, x.Netto, x.Brutto
      FROM (SELECT 0 AS o, r.Log1, r.Log1 AS NazwaL, r.SposobZaplaty, r.NazwaT, r.Netto, r.Brutto FROM r
            UNION ALL
            SELECT 1, 'Ogółem', 'Ogółem', r.SposobZaplaty, r.NazwaT, sum(r.Netto), sum(r.Brutto)
              FROM r GROUP BY r.SposobZaplaty, r.NazwaT) x
     ORDER BY x.o, x.Log1, x.SposobZaplaty, x.NazwaT;
$$;
