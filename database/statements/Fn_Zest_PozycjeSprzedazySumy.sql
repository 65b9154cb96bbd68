-- The sales lines a sales statement covers (Fn_Zest_PozycjeSprzedazy), or with p_Sumy the sums of their values per
-- client, payer and assortment branch (quantities and the other columns empty): a statement that prints only sums
-- takes them here, in the one query that shares the totals out, and not by summing every line a routine returned.
-- Each document's net and gross of a VAT rate (as sp_DokSprzedazySuma states them) are shared out over that rate's
-- lines in proportion to the lines' values, rounded along the running sum, so that any sum of lines agrees to the
-- grosz with the documents. The values are in the home currency: a document in another currency shares out its
-- rate's totals times its rate, each rounded to the grosz, so documents of several currencies add up. The cost
-- (WartZakupu) is what the stock engine booked for the line. The discount (WartUpustu) is net as the values beside
-- it, and the value before it (WartPrzed) is the line's net share and its discount: a line without a discount is
-- worth as much before as after it, at any kind's prices. The filters are typed values: a NULL (or an empty
-- array) does not filter. Ranges come as two arrays of ends (NULL: open end).
-- p_TypD: the date that places a document in the period (0 issue, 1 fiscalisation, 2 delivery);
-- p_Co: 1 all invoices, 2 invoices without receipts, 3 retail receipts only, other all documents.
CREATE OR REPLACE FUNCTION Fn_Zest_PozycjeSprzedazySumy(
    p_TypD integer, p_DataOd timestamp, p_DataDo timestamp, p_Co integer, p_NrMag integer, p_WK integer,
    p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[], p_KodOd bigint[], p_KodDo bigint[],
    p_NIP text, p_Status text, p_Segment text, p_Dostawca integer, p_Akwizytorzy text[], p_Trasa integer,
    p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[],
    p_Sumy boolean)
RETURNS TABLE (UID citext, NrMag smallint, Typ varchar, NrFaktury varchar, DataWystawienia timestamp,
               DataSprzedazy timestamp, TerminZaplaty timestamp, SposobZaplaty varchar, IDOdbiorcy integer,
               IDPlatnika integer, KodDok smallint, LiniaUID citext, WK smallint, Indeks citext, NazwaInd varchar,
               JM varchar, Asortyment integer, VAT varchar, Ilosc numeric, Waga numeric, WartNetto numeric,
               WartBrutto numeric, WartZakupu numeric, WartUpustu numeric, WartPrzed numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
-- The lines of a year are sorted and hashed in memory rather than on disk, and each call is planned for its own
-- filters and for lines or sums: a plan made once for every filter guesses one row and joins a year's lines by
-- nested loops.
SET work_mem = '256MB'
SET plan_cache_mode = force_custom_plan
-- The lines meet their documents and costs by hashing their keys: the row counts the planner guesses for the steps
-- below are far too small, and a guess of a few rows sorts a year of lines to merge them.
SET enable_mergejoin = off
AS $$
#variable_conflict use_column
DECLARE
    -- Known before the query is planned, so that without client filters the test is not made for every document.
    v_Klienci boolean := coalesce(cardinality(p_OdbOd), 0) > 0 OR coalesce(cardinality(p_PlatOd), 0) > 0
                         OR p_NIP IS NOT NULL OR p_Status IS NOT NULL OR p_Segment IS NOT NULL
                         OR coalesce(cardinality(p_Akwizytorzy), 0) > 0 OR p_Trasa IS NOT NULL OR p_Region IS NOT NULL;
BEGIN
RETURN QUERY
    WITH bt AS MATERIALIZED (SELECT t.Typ, Fn_TypDokSprzBrutto(t.Typ) AS brutto FROM (SELECT DISTINCT y.Typ FROM tblDokSprzedazy y) t),
    d AS MATERIALIZED (
        -- dn numbers the documents: the lines are sorted by it rather than by the document's code.
        SELECT x.UID, x.UID::text COLLATE "C" AS dk, row_number() OVER () AS dn, x.NrMag, x.Typ, x.IDOdbiorcy,
               coalesce(k.IDPlatnika, x.IDOdbiorcy) AS IDPlatnika,
               (coalesce(x.Prefix, '') || x.NrDokumentu::text || coalesce(x.Suffix, ''))::varchar AS NrFaktury,
               x.DataWystawienia, x.DataSprzedazy, x.TerminZaplaty, x.SposobZaplaty, bt.brutto
          FROM tblDokSprzedazy x
          JOIN bt ON bt.Typ = x.Typ
          LEFT JOIN tblKlienci k ON k.IDOdbiorcy = x.IDOdbiorcy
         WHERE CASE coalesce(p_TypD, 0) WHEN 1 THEN x.DataFisk WHEN 2 THEN x.DataSprzedazy ELSE x.DataWystawienia END
                   >= p_DataOd::date
           AND CASE coalesce(p_TypD, 0) WHEN 1 THEN x.DataFisk WHEN 2 THEN x.DataSprzedazy ELSE x.DataWystawienia END
                   < p_DataDo::date + 1
           AND (p_NrMag IS NULL OR x.NrMag = p_NrMag)
           AND (x.NrMag IS NULL OR x.NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND (p_BezMag IS NULL OR x.NrMag <> ALL (p_BezMag))
           AND CASE p_Co WHEN 1 THEN x.Typ NOT IN ('Paragon', 'KorPar')
                         WHEN 2 THEN x.Typ NOT IN ('Paragon', 'KorPar', 'FaVatPar', 'FaKorPar', 'FaDoPar')
                         WHEN 3 THEN x.Typ IN ('Paragon', 'KorPar')
                         ELSE true END
           -- Without client filters every document passes, those of a client not (or no longer) in the list too.
           AND (NOT v_Klienci OR Fn_Zest_KlientWFiltrze(x.IDOdbiorcy, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo, p_NIP,
                                                         p_Status, p_Segment, p_Akwizytorzy, p_Trasa, p_Region))
    ),
    -- Kept, so that each rate is looked up once and not once for every use in every line.
    st AS MATERIALIZED (SELECT x.VAT, coalesce(Fn_StawkaVAT(x.VAT), 0) AS st, row_number() OVER () AS vn FROM tslVAT x),
    kr AS MATERIALIZED (SELECT upper(btrim(Fn_WalutaKrajowa())) AS w),
    -- The lines, read once; the keys as their bytes (sorting or hashing the case-blind keys of a year of lines costs
    -- more than the rest). The documents' own columns join at the end, and only when lines are asked: carrying them
    -- through the sort costs more than the join.
    -- The documents' stock documents, each with its rate reckoned once here and not once for every line (comparing
    -- the currency's code takes a case-blind conversion). A step of the query (OFFSET 0 keeps it one) and not a
    -- kept result: the planner then knows how many stock documents there are and that their keys are unique, and
    -- hashes them to meet a year of lines, instead of hashing the lines.
    dh AS NOT MATERIALIZED (
        SELECT h.UID, h.KodDok, d.dk, d.dn, d.brutto, d.IDOdbiorcy, d.IDPlatnika,
               -- The code as the home currency writes it is found without the case-blind conversion.
               CASE WHEN coalesce(btrim(h.Waluta), '') = '' OR btrim(h.Waluta) = (SELECT kr.w FROM kr)
                         OR upper(btrim(h.Waluta)) = (SELECT kr.w FROM kr)
                         OR coalesce(h.Kurs, 0) = 0 THEN 1 ELSE h.Kurs END AS kurs
          FROM d
          JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID
         WHERE (p_KodOd IS NULL OR cardinality(p_KodOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_KodOd, p_KodDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.KodDok >= r.lo) AND (r.hi IS NULL OR h.KodDok <= r.hi)))
        OFFSET 0
    ),
    l AS NOT MATERIALIZED (
        SELECT h.dk, h.dn, st.vn, s.VAT::text COLLATE "C" AS vk, s.UID::text COLLATE "C" AS lk, h.brutto, st.st,
               h.IDOdbiorcy, h.IDPlatnika, h.KodDok, s.WK, s.Indeks, ko.Asortyment, ko.Grupy, h.kurs,
               s.WskaznikZmiany * s.IloscBrutto AS Ilosc,
               s.WskaznikZmiany * s.IloscBrutto
                   * CASE WHEN coalesce(ko.JM_ilosc, 0) = 0 THEN 0
                          ELSE round(10000 * coalesce(ko.JM_sp_przelicznik, 0) / ko.JM_ilosc) / 10000 END AS Waga,
               s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, CASE WHEN h.brutto THEN s.CenaBrutto
                                                                           ELSE s.Cena END, s.UpustProcent, 1) AS w,
               -- The line's value at its price before the discount, that price to the grosz as the line states it.
               s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, CASE WHEN h.brutto THEN s.CenaBrutto
                                                                           ELSE s.Cena END, 0, 1) AS przed
          FROM dh h
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
          JOIN st ON st.VAT = s.VAT
          -- Every line's item is in the catalogue (a foreign key): a left join finds the same rows.
          LEFT JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
        -- One step, so that each line's value is reckoned once and not again in every window that sums it.
        OFFSET 0
    ),
    -- The rate's sum and the running sum of the lines before and with this one; then the document's VAT of the rate,
    -- reckoned from the sum of the rate's lines as the document states it (sp_DokSprzedazySuma): once per rate, out
    -- of the gross for gross-priced kinds. OFFSET 0 keeps it one step, so the tax is reckoned once per line and not
    -- once for every use below.
    t AS NOT MATERIALIZED (
        SELECT ws.*,
               Fn_PodatekStawki(ws.sw, ws.st, ws.brutto) AS podatek
          FROM (SELECT l.*,
                       sum(l.w) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) AS sw,
                       sum(l.w) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS cw,
                       max(l.kurs) OVER (w ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) AS k
                  FROM l
                -- A document's rate by the numbers of both: sorting a year of lines by two short numbers first
                -- leaves the codes to compare only within a document's rate.
                WINDOW w AS (PARTITION BY l.dn, l.vn ORDER BY l.lk)) ws
        OFFSET 0
    ),
    -- What the stock engine booked for the lines, gathered in one pass over the keys the engine wrote of the lines
    -- the documents hold.
    z AS (
        SELECT a.LiniaC, round(-sum(a.Ilosc * a.CenaZakupu), 2) AS zakup
          FROM tblDokTransSzczDostawy a
         WHERE a.LiniaC IN (SELECT s.UID::text COLLATE "C" FROM d JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID
                              JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID)
         GROUP BY a.LiniaC
    ),
    -- Each line takes the rounded share of the totals up to it less the rounded share up to the line before, so the
    -- shares of a rate add up to its totals exactly. The total the lines are priced in, in the home currency, is
    -- their own sum, so there a line's share is its value.
    c AS NOT MATERIALIZED (
        SELECT t.dk, t.lk, t.IDOdbiorcy, t.IDPlatnika, t.KodDok, t.WK, t.Indeks, t.Asortyment, t.vk, t.Ilosc, t.Waga,
               CASE WHEN t.sw = 0 THEN 0 WHEN NOT t.brutto AND t.k = 1 THEN t.w
                    ELSE round(t.tn * t.cw / t.sw, 2) - round(t.tn * (t.cw - t.w) / t.sw, 2)
               END AS n,
               CASE WHEN t.sw = 0 THEN 0 WHEN t.brutto AND t.k = 1 THEN t.w
                    ELSE round(t.tg * t.cw / t.sw, 2) - round(t.tg * (t.cw - t.w) / t.sw, 2)
               END AS g,
               -- A rate whose lines add up to nothing shares out nothing: its lines' values are a bare 0.
               t.sw = 0 AS zero,
               z.zakup AS koszt, coalesce(z.zakup, 0) AS zakup,
               -- The discount net, as the sale values beside it are: a gross-priced kind's discount (its gross less
               -- the gross after it) less the VAT in it; in the home currency, to the grosz.
               round((t.przed - t.w - CASE WHEN t.brutto THEN Fn_PodatekStawki(t.przed - t.w, t.st, true) ELSE 0 END)
                     * t.k, 2) AS upust
          -- The rate's totals in the home currency; already there (and to the grosz) when the rate is 1.
          FROM (SELECT t.*,
                       CASE WHEN t.k = 1 THEN CASE WHEN t.brutto THEN t.sw - t.podatek ELSE t.sw END
                            ELSE round(CASE WHEN t.brutto THEN t.sw - t.podatek ELSE t.sw END * t.k, 2) END AS tn,
                       CASE WHEN t.k = 1 THEN CASE WHEN t.brutto THEN t.sw ELSE t.sw + t.podatek END
                            ELSE round(CASE WHEN t.brutto THEN t.sw ELSE t.sw + t.podatek END * t.k, 2) END AS tg
                  FROM t) t
          LEFT JOIN z ON z.LiniaC = t.lk
         WHERE (p_WK IS NULL OR t.WK = p_WK)
           AND (p_Grupy IS NULL OR p_Grupy <= 0 OR (coalesce(t.Grupy, 0) & p_Grupy) <> 0)
           AND (p_Maska IS NULL OR t.Indeks LIKE p_Maska::citext)
           AND (p_Dostawca IS NULL OR EXISTS (
                   SELECT 1 FROM tblDokTransSzczDostawy y
                     JOIN tblDokTransSzcz rs ON rs.UID = y.UID_Dostawy
                     JOIN tblDokTrans rh ON rh.UID = rs.UID_MainTab
                    WHERE y.LiniaC = t.lk AND rh.IDOdbiorcy = p_Dostawca))
    )
    SELECT d.UID, d.NrMag, d.Typ, d.NrFaktury, d.DataWystawienia, d.DataSprzedazy, d.TerminZaplaty, d.SposobZaplaty,
           c.IDOdbiorcy, c.IDPlatnika, c.KodDok, c.lk::citext, c.WK, c.Indeks, ko.Nazwa, ko.JM, c.Asortyment,
           c.vk::varchar, c.Ilosc, c.Waga, c.n, c.g, c.zakup, c.upust, c.n + c.upust
      FROM c
      JOIN d ON d.dk = c.dk
      LEFT JOIN tblKartOp ko ON ko.WK = c.WK AND ko.Indeks = c.Indeks
     WHERE NOT p_Sumy
    UNION ALL
    -- Every value is to the grosz, so the sums are summed in whole grosze: a sum of numbers in each of thousands of
    -- clients' and branches' groups keeps a growing state per group and costs more than the rest of the step. The
    -- sums come out as the lines summed would: to the grosz, a bare 0 where every line was one, and the cost 0 where
    -- no line had any.
    SELECT NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, c.IDOdbiorcy, c.IDPlatnika, NULL, NULL, NULL, NULL, NULL,
           NULL, c.Asortyment, NULL, NULL, NULL,
           CASE WHEN bool_and(c.zero) THEN 0 ELSE sum((c.n * 100)::bigint) * 0.01 END,
           CASE WHEN bool_and(c.zero) THEN 0 ELSE sum((c.g * 100)::bigint) * 0.01 END,
           coalesce(sum(c.koszt), 0), sum((c.upust * 100)::bigint) * 0.01, sum(((c.n + c.upust) * 100)::bigint) * 0.01
      FROM c
     WHERE p_Sumy
     GROUP BY c.IDOdbiorcy, c.IDPlatnika, c.Asortyment;
END;
$$;
