-- "Dziennik obrotów": every document line that moved one item in a warehouse over a period (only those of one code
-- when p_Kod is above 0), with what it received and issued, after a first row that carries the stock before the
-- period (StanP, the engine's own; its document columns are empty). Receipts and issues are the engine's allocation
-- rows, so the stock before the period plus receipts less issues is the stock at its end.
CREATE OR REPLACE FUNCTION rp_ObrotIndeksu(p_DataOd date, p_DataDo date, p_NrMag integer, p_WK integer,
                                           p_Indeks text, p_Kod integer, p_ZSLP boolean)
RETURNS TABLE (StanP numeric, SymbolKod varchar, Nr_dokum integer, Data_wystawienia date, Adres varchar, Jm varchar,
               Przychod numeric, Rozchod numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH k AS (SELECT o.WK, o.Indeks, o.JM, Fn_KodKartoteki(o.WK, o.Indeks) AS kod FROM tblKartOp o
                WHERE o.WK = p_WK AND o.Indeks = p_Indeks::citext),
         p AS (SELECT coalesce((SELECT sum(s.Ilosc) FROM Fn_StanMagazynuNaDzien(p_NrMag, p_DataOd - 1, p_WK, p_Indeks) s),
                               0) AS stan)
    SELECT x.stan, x.sym, x.nr, x.dt, x.adres, x.jm, x.prz, x.roz
      FROM (SELECT 0 AS o, NULL::timestamp AS t, NULL::citext AS uid, p.stan, NULL::varchar AS sym, NULL::integer AS nr,
                   NULL::date AS dt, NULL::varchar AS adres, NULL::varchar AS jm, NULL::numeric AS prz,
                   NULL::numeric AS roz
              FROM p
            UNION ALL
            SELECT 1, h.Data_wystawienia, l.UID, p.stan, (coalesce(kd.Symbol, '') || ' ' || h.KodDok)::varchar,
                   h.Nr_dokum, h.Data_wystawienia::date, coalesce(c.Nazwa_Firmy, '')::varchar, k.JM,
                   coalesce(sum(a.Ilosc) FILTER (WHERE NOT a.Rozchod), 0),
                   coalesce(-sum(a.Ilosc) FILTER (WHERE a.Rozchod), 0)
              FROM k
              CROSS JOIN p
              JOIN tblDokTransSzczDostawy a ON a.WK = k.WK AND a.IndeksC = k.kod
                                           AND a.Data BETWEEN p_DataOd AND p_DataDo
                                           AND (p_NrMag IS NULL OR p_NrMag < 0 OR a.Nr_Mag = p_NrMag)
                                           AND (a.Nr_Mag IS NULL OR a.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
              JOIN tblDokTransSzcz l ON l.UID = a.UID_Linii
              JOIN tblDokTrans h ON h.UID = l.UID_MainTab
              LEFT JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
              LEFT JOIN tblKlienci c ON c.IDOdbiorcy = h.IDOdbiorcy
             WHERE coalesce(p_Kod, 0) <= 0 OR h.KodDok = p_Kod
             GROUP BY p.stan, kd.Symbol, h.KodDok, h.Nr_dokum, h.Data_wystawienia, h.UID, c.Nazwa_Firmy, k.JM, l.UID) x
     ORDER BY x.o, x.t, x.nr, x.uid;
$$;
