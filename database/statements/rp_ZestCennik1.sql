-- The sale price list valid on a day: per item the net price of the price-list type, the client's own price first,
-- then the market segment's, then the general one (the newest valid row of each), less a discount in per cent,
-- in a currency at its newest rate by that day, with the gross price at the item's VAT rate. Items without a price
-- print 0 unless zero prices are left out (p_CenyZerowe 0). p_Co 1 keeps items in stock; a document (warehouse,
-- code and number within the accounting period p_RokObr) keeps the items of its lines. Order: p_Kolejnosc 0 by
-- item code, 1 by name.
CREATE OR REPLACE FUNCTION rp_ZestCennik1(p_WData timestamp, p_WTyp text, p_WWK integer, p_WOdb integer,
    p_WSymbolRynku text, p_WAs integer, p_WUpust numeric, p_Waluta text, p_Co integer, p_Kolejnosc integer,
    p_Grupy bigint, p_CenyZerowe integer, p_NrMag integer, p_KodDok integer, p_NrDokum integer, p_RokObr text)
RETURNS TABLE (WK integer, Indeks varchar, Nazwa varchar, KWiU varchar, Jm varchar, CenaNetto numeric,
               Vat varchar, CenaBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_WData);
    WITH kurs AS (
        SELECT CASE WHEN coalesce(btrim(p_Waluta), '') = ''
                      OR upper(btrim(p_Waluta)) = upper(btrim(Fn_WalutaKrajowa())) THEN 1::numeric
                    ELSE (SELECT r.Kurs / r.Przelicznik FROM tslKursyWalut r
                           WHERE r.IDWaluty = upper(btrim(p_Waluta)) AND r.Dzien <= p_WData::date
                           ORDER BY r.Dzien DESC, r.ID DESC LIMIT 1) END AS k
    ),
    dok AS (
        SELECT DISTINCT s.WK, s.Indeks FROM tblDokTrans h
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
          LEFT JOIN tblOkresySpraw o ON o.Symbol = p_RokObr::citext
         WHERE h.Nr_Mag = p_NrMag AND h.KodDok = p_KodDok AND h.Nr_dokum = p_NrDokum
           AND (o.Symbol IS NULL OR h.Data_wystawienia::date BETWEEN o.DataOd AND o.DataDo)
    ),
    i AS (
        SELECT ko.WK, ko.Indeks, ko.Nazwa, ko.KWiU, ko.JM, ko.VAT,
               (SELECT c.CenaZbytuNetto FROM tblCennik c
                 WHERE c.WK = ko.WK AND c.Indeks = ko.Indeks AND c.Typ = coalesce(p_WTyp, '')
                   AND c.WazneOd < p_WData::date + 1 AND (c.WazneDo IS NULL OR c.WazneDo >= p_WData::date)
                   AND (c.IDOdbiorcy IS NULL OR c.IDOdbiorcy = p_WOdb)
                   AND (c.SymbolRynku IS NULL OR c.SymbolRynku = p_WSymbolRynku)
                 ORDER BY (c.IDOdbiorcy IS NOT NULL) DESC, (c.SymbolRynku IS NOT NULL) DESC, c.WazneOd DESC
                 LIMIT 1) AS cena
          FROM tblKartOp ko
         WHERE (p_WWK IS NULL OR ko.WK = p_WWK)
           AND (p_WAs IS NULL OR ko.Asortyment = p_WAs)
           AND (coalesce(p_Grupy, 0) <= 0 OR (coalesce(ko.Grupy, 0) & p_Grupy) <> 0)
           AND (coalesce(p_Co, 0) <> 1 OR (SELECT sum(b.BO + b.PR) FROM tblKartStanB b
                                            WHERE b.WK = ko.WK AND b.Indeks = ko.Indeks) > 0)
           AND (p_NrMag IS NULL OR p_KodDok IS NULL OR p_NrDokum IS NULL
                OR EXISTS (SELECT 1 FROM dok WHERE dok.WK = ko.WK AND dok.Indeks = ko.Indeks))
    ),
    n AS (
        SELECT i.*, CASE WHEN kurs.k IS NULL OR kurs.k = 0 THEN NULL
                         ELSE round(coalesce(i.cena, 0) * (100 - coalesce(p_WUpust, 0)) / 100 / kurs.k, 2) END
                        AS netto
          FROM i CROSS JOIN kurs
    )
    SELECT n.WK::integer, n.Indeks::varchar, n.Nazwa::varchar, coalesce(n.KWiU, '')::varchar, n.JM::varchar,
           n.netto, n.VAT::varchar, round(n.netto * (100 + Fn_StawkaVAT(n.VAT)) / 100, 2)
      FROM n
     WHERE coalesce(p_CenyZerowe, 1) <> 0 OR coalesce(n.netto, 0) <> 0
     ORDER BY CASE WHEN p_Kolejnosc = 1 THEN n.Nazwa::text END, n.Indeks::text, n.WK;
$$;
