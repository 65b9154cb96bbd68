-- The totals per VAT rate of many sales documents at once, reckoned as each document states them
-- (sp_DokSprzedazySuma: the lines' values to the grosz after discount, the VAT once per rate, out of the gross for
-- gross-priced kinds), in one pass instead of one call per document. The statements' tests hold the two equal.
-- The sums are in the home currency: a document in another currency gives each rate's net and gross times its
-- rate, rounded to the grosz as the invoice rounds its home-currency total, so documents of several currencies add up.
CREATE OR REPLACE FUNCTION Fn_Zest_SumyDokSprzedazy(p_UID citext[])
RETURNS TABLE (UID citext, VAT varchar, WartoscNetto numeric, WartoscBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
-- The lines of a year are sorted and hashed in memory rather than on disk.
SET work_mem = '64MB'
-- The list's size is not known when the plan is made: hashing the lines suits any size, a loop of index look-ups
-- on thousands of documents does not.
SET enable_nestloop = off
-- Nor is the count of their lines: planned for the few documents a list is guessed to hold, a year's lines were
-- sorted to be summed per document and rate (a third of the statement's time); hashed, they are summed as read.
SET enable_sort = off
AS $$
    -- The documents found by hashing: "= ANY" would compare every row with the whole list, and sorting the
    -- case-blind codes to drop repeats costs more than the rest together.
    WITH dd AS (SELECT d.* FROM tblDokSprzedazy d WHERE d.UID IN (SELECT unnest(p_UID))),
    kr AS MATERIALIZED (SELECT upper(btrim(Fn_WalutaKrajowa())) AS w),
    -- Kept, so that each kind's pricing is looked up once and not again for every line of the kind.
    bt AS MATERIALIZED (SELECT t.Typ, Fn_TypDokSprzBrutto(t.Typ) AS brutto FROM (SELECT DISTINCT dd.Typ FROM dd) t),
    l AS (
        -- Grouped by the codes' bytes: sorting the case-blind type by its collation is the slowest step.
        SELECT d.UID::text COLLATE "C" AS UID, s.VAT::text COLLATE "C" AS VAT, bt.brutto,
               -- The code as the home currency writes it is found without the case-blind conversion.
               CASE WHEN coalesce(btrim(h.Waluta), '') = '' OR btrim(h.Waluta) = (SELECT kr.w FROM kr)
                         OR upper(btrim(h.Waluta)) = (SELECT kr.w FROM kr)
                         OR coalesce(h.Kurs, 0) = 0 THEN 1 ELSE h.Kurs END AS kurs,
               s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, CASE WHEN bt.brutto THEN s.CenaBrutto
                                                                           ELSE s.Cena END, s.UpustProcent, 1)
                   AS wartosc
          FROM dd d
          JOIN bt ON bt.Typ = d.Typ
          JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
    ),
    -- The rate of each code once, from the dictionary every line's code refers to.
    st AS (SELECT x.VAT, coalesce(Fn_StawkaVAT(x.VAT), 0) AS st FROM tslVAT x),
    r AS (
        SELECT l.UID, l.VAT, bool_or(l.brutto) AS brutto, sum(l.wartosc) AS wartosc, max(l.kurs) AS kurs
          FROM l GROUP BY l.UID, l.VAT
    ),
    v AS (
        SELECT r.*, Fn_PodatekStawki(r.wartosc, st.st, r.brutto) AS podatek
          FROM r JOIN st ON st.VAT::text = r.VAT
    )
    SELECT v.UID::citext, v.VAT::varchar,
           round(CASE WHEN v.brutto THEN v.wartosc - v.podatek ELSE v.wartosc END * v.kurs, 2),
           round(CASE WHEN v.brutto THEN v.wartosc ELSE v.wartosc + v.podatek END * v.kurs, 2)
      FROM v;
$$;
