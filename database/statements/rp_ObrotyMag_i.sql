-- "Stany i obroty magazynu": per delivery of an item the stock at the start of the month of the day, the receipts
-- and issues of that month and since the start of its year, the stock price and the stock and value at the end of
-- the day, from the engine's allocation rows; with p_Dok 1 each delivery's row repeats under every document line
-- that moved it since the start of the year (PR, KodDok, NrMag, DataDok, NrDok, IloscP, IloscR), otherwise it comes
-- once without a document. Layout code as in rp_StanWartI; Zerowe 1 keeps deliveries with stock at the end.
CREATE OR REPLACE FUNCTION rp_ObrotyMag_i(p_WData date, p_NrMag integer, p_WK integer, p_As integer, p_Co integer,
                                          p_Grupy bigint, p_Zerowe integer, p_Dok integer)
RETURNS TABLE (NazwaAS varchar, WK smallint, Indeks citext, WybranaDostawaUID citext, Nazwa varchar, Jm varchar,
               IloscPocz numeric, PrzMies numeric, PrzNar numeric, RozMies numeric, RozNar numeric, CenaZak numeric,
               IloscKoniec numeric, WartZakK numeric, PR text, KodDok smallint, NrMag smallint, DataDok date,
               NrDok integer, IloscP numeric, IloscR numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_WData);
    WITH a AS (
        SELECT x.*, x.Data >= date_trunc('month', p_WData)::date AS mies
          FROM tblDokTransSzczDostawy x
         WHERE x.Data <= p_WData
           AND (p_NrMag IS NULL OR p_NrMag < 0 OR x.Nr_Mag = p_NrMag)
           AND (x.Nr_Mag IS NULL OR x.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND (p_WK IS NULL OR p_WK = 0 OR x.WK = p_WK)),
    d AS (
        SELECT a.UID_Dostawy, min(a.WK) AS wk, min(a.IndeksC) AS kod,
               coalesce(sum(a.Ilosc) FILTER (WHERE NOT a.mies), 0) AS pocz,
               coalesce(sum(a.Ilosc) FILTER (WHERE a.mies AND NOT a.Rozchod), 0) AS prm,
               coalesce(sum(a.Ilosc) FILTER (WHERE a.Data >= date_trunc('year', p_WData)::date AND NOT a.Rozchod), 0)
                   AS prn,
               coalesce(-sum(a.Ilosc) FILTER (WHERE a.mies AND a.Rozchod), 0) AS rzm,
               coalesce(-sum(a.Ilosc) FILTER (WHERE a.Data >= date_trunc('year', p_WData)::date AND a.Rozchod), 0)
                   AS rzn,
               sum(a.Ilosc) AS kon, sum(a.Ilosc * a.CenaZakupu) AS wart
          FROM a GROUP BY a.UID_Dostawy),
    r AS (
        SELECT (coalesce(s.AsortNamePath, k.AsortNamePath) || coalesce(s.Nazwa, k.AsortymentNazwa))::varchar AS nas,
               k.WK, k.Indeks, d.UID_Dostawy, k.Nazwa, k.JM, d.pocz, d.prm, d.prn, d.rzm, d.rzn,
               CASE WHEN d.kon <> 0 THEN round(d.wart / d.kon, 2) ELSE b.CenaZakupu END AS cena, d.kon, d.wart,
               b.Data_wystawienia AS dd
          FROM d
          JOIN tblKartOp k ON k.WK = d.wk AND k.Indeks = d.kod::citext
          JOIN tblKartStanB b ON b.UID_MainTab = d.UID_Dostawy
          LEFT JOIN tslAsortyment s ON s.Asortyment = k.Asortyment
         WHERE (p_As IS NULL OR k.Asortyment = p_As)
           AND (p_Grupy IS NULL OR p_Grupy = 0 OR (coalesce(k.Grupy, 0) & p_Grupy) <> 0)
           AND (coalesce(p_Zerowe, 1) <> 1 OR d.kon <> 0))
    SELECT CASE WHEN p_Co IN (1, 3) THEN ''::varchar ELSE r.nas END, r.WK, r.Indeks, r.UID_Dostawy, r.Nazwa, r.JM,
           r.pocz, r.prm, r.prn, r.rzm, r.rzn, r.cena, r.kon, r.wart,
           m.pr, m.KodDok, m.Nr_Mag, m.Data_wystawienia::date, m.Nr_dokum, m.ip, m.ir
      FROM r
      LEFT JOIN LATERAL (
            SELECT coalesce(kd.Symbol, '')::text AS pr, h.KodDok, h.Nr_Mag, h.Data_wystawienia, h.Nr_dokum,
                   coalesce(sum(a.Ilosc) FILTER (WHERE NOT a.Rozchod), 0) AS ip,
                   coalesce(-sum(a.Ilosc) FILTER (WHERE a.Rozchod), 0) AS ir, h.UID
              FROM a
              JOIN tblDokTransSzcz l ON l.UID = a.UID_Linii
              JOIN tblDokTrans h ON h.UID = l.UID_MainTab
              LEFT JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
             WHERE p_Dok = 1 AND a.UID_Dostawy = r.UID_Dostawy AND a.Data >= date_trunc('year', p_WData)::date
             GROUP BY kd.Symbol, h.KodDok, h.Nr_Mag, h.Data_wystawienia, h.Nr_dokum, h.UID) m ON true
     ORDER BY 1, CASE WHEN p_Co IN (2, 3) THEN r.Nazwa ELSE '' END, r.Indeks, r.WK, r.dd, r.UID_Dostawy,
              m.Data_wystawienia, m.KodDok, m.Nr_dokum;
$$;
