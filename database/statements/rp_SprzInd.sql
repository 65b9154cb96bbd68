-- The invoiced sales analysis: per item (per client, payer or invoice when grouped: p_Uklad 1, 2, 3) the quantity,
-- sale values and prices, cost and discount. An assortment group, a list of items (with their substitutes counted
-- under them when p_Zamiennik is 1), a name pattern and an employee (the documents written by that employee's
-- login) narrow the lines; without grouping p_Ilosc keeps the best-selling items by p_Kryterium (1 quantity,
-- 2 net value, other margin).
CREATE OR REPLACE FUNCTION rp_SprzInd(p_DataOd timestamp, p_DataDo timestamp, p_TypD integer, p_Uklad integer,
    p_Co integer, p_NrMag integer, p_WK integer, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[],
    p_KodOd bigint[], p_KodDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Dostawca integer,
    p_Akwizytorzy text[], p_Trasa integer, p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[],
    p_Ilosc integer, p_Kryterium integer, p_Zamiennik integer, p_UIDPrac text, p_Asortyment integer,
    p_Indeksy text[], p_Nazwa text)
RETURNS TABLE (Symbol varchar, Nazwa varchar, Adres varchar, NIPa varchar, WK smallint, Indeks citext,
               NazwaInd varchar, Jm varchar, Il numeric, WartBrutto numeric, WartNetto numeric, WartZakupu numeric,
               WartUpustu numeric, CenaB numeric, CenaN numeric, CenaE numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH p AS (
        SELECT x.*, coalesce(z.keyWK, x.WK) AS gWK, coalesce(z.keyIndeks, x.Indeks) AS gIndeks
          FROM Fn_Zest_PozycjeSprzedazy(p_TypD, p_DataOd, p_DataDo, p_Co, p_NrMag, p_WK, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo, p_KodOd, p_KodDo, p_NIP, p_Status,
                                       p_Segment, p_Dostawca, p_Akwizytorzy, p_Trasa, p_Region, p_Grupy, p_Maska, p_BezMag) x
          LEFT JOIN LATERAL (SELECT z.keyWK, z.keyIndeks FROM tblZamienniki z
                              WHERE p_Zamiennik = 1 AND z.WK = x.WK AND z.Indeks = x.Indeks
                                AND (p_Indeksy IS NULL OR z.keyIndeks = ANY (p_Indeksy::citext[]))
                              ORDER BY z.keyIndeks LIMIT 1) z ON true
         WHERE (p_Asortyment IS NULL OR x.Asortyment = p_Asortyment)
           AND (p_Nazwa IS NULL OR x.NazwaInd ILIKE p_Nazwa)
           AND (p_UIDPrac IS NULL OR EXISTS (
                   SELECT 1 FROM tblPracownicy e JOIN tblDokSprzedazy d ON d.UID = x.UID
                    WHERE e.UID = p_UIDPrac::citext AND e.Login IS NOT NULL AND d.Uzytkownik = e.Login::text))
    ),
    q AS (
        SELECT p.* FROM p
         WHERE p_Indeksy IS NULL OR cardinality(p_Indeksy) = 0 OR p.gIndeks = ANY (p_Indeksy::citext[])
    ),
    g AS (
        SELECT CASE WHEN p_Uklad = 3 THEN q.NrFaktury ELSE k.Symbol END::varchar AS Symbol,
               CASE WHEN p_Uklad = 3 THEN c.Nazwa_Firmy::varchar ELSE k.Nazwa END AS Nazwa,
               CASE WHEN p_Uklad = 3 THEN concat_ws(', ', c.Ulica, c.Miasto)::varchar ELSE k.Adres END AS Adres,
               CASE WHEN p_Uklad = 3 THEN coalesce(c.NIP, '')::varchar ELSE k.NIPa END AS NIPa,
               q.gWK AS WK, q.gIndeks AS Indeks, sum(q.Ilosc) AS Il, sum(q.WartBrutto) AS WartBrutto,
               sum(q.WartNetto) AS WartNetto, sum(q.WartZakupu) AS WartZakupu, sum(q.WartUpustu) AS WartUpustu
          FROM q
          CROSS JOIN LATERAL Fn_Zest_GrupaKlienta(CASE WHEN p_Uklad IN (1, 2) THEN p_Uklad ELSE 0 END, q.IDOdbiorcy,
                                                   q.IDPlatnika) k
          LEFT JOIN tblKlienci c ON p_Uklad = 3 AND c.IDOdbiorcy = q.IDOdbiorcy
         GROUP BY 1, 2, 3, 4, q.gWK, q.gIndeks
    ),
    r AS (
        SELECT g.*, row_number() OVER (ORDER BY CASE p_Kryterium WHEN 1 THEN g.Il WHEN 2 THEN g.WartNetto
                                                                 ELSE g.WartNetto - g.WartZakupu END DESC,
                                                g.WK, g.Indeks) AS miejsce
          FROM g
    )
    SELECT r.Symbol, r.Nazwa, r.Adres, r.NIPa, r.WK, r.Indeks, ko.Nazwa, ko.JM, r.Il, r.WartBrutto, r.WartNetto,
           r.WartZakupu, r.WartUpustu,
           CASE WHEN r.Il = 0 THEN 0 ELSE round(r.WartBrutto / r.Il, 2) END,
           CASE WHEN r.Il = 0 THEN 0 ELSE round(r.WartNetto / r.Il, 2) END,
           CASE WHEN r.Il = 0 THEN 0 ELSE round(r.WartZakupu / r.Il, 2) END
      FROM r
      LEFT JOIN tblKartOp ko ON ko.WK = r.WK AND ko.Indeks = r.Indeks
     WHERE Fn_Zest_WRankingu(r.miejsce, CASE WHEN coalesce(p_Uklad, 0) = 0 THEN p_Ilosc END)
     ORDER BY r.Nazwa, r.Symbol, CASE WHEN p_Ilosc IS NULL OR coalesce(p_Uklad, 0) <> 0 THEN 0 ELSE r.miejsce END,
              r.WK, r.Indeks;
$$;
