-- The margin of the sales of a period (issues of the sale function or bound to a sales document; internal issues
-- and transfers sell nothing), each issue line split by the deliveries it was drawn from: the quantity,
-- the purchase value at the delivery's cost (home currency, and in the issue document's currency at its rate),
-- the issue value at the line's price after its discount (likewise) and the margin in both. A line that drew on
-- no delivery (a service) has no purchase value. Filters are typed: document codes as ranges of two arrays of ends (NULL: open
-- end), warehouse, card index and item (NULL: all). p_Jak 1 sums each item's rows per currency, prices as value
-- over quantity.
CREATE OR REPLACE FUNCTION rp_DokRozMarza(p_DataOd timestamp, p_DataDo timestamp, p_KodOd bigint[],
    p_KodDo bigint[], p_NrMag integer, p_WK integer, p_Indeks text, p_Jak integer)
RETURNS TABLE (WK integer, Indeks varchar, Nazwa varchar, Jm varchar, NrMag integer, Ilosc numeric,
               Waluta varchar, DataZakupu timestamp, WartoscPz numeric, WartoscP numeric, CenaPz numeric,
               CenaP numeric, WartoscRz numeric, WartoscR numeric, CenaRz numeric, CenaR numeric, MarzaZ numeric,
               Marza numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH r AS (
        SELECT s.WK, s.Indeks, ko.Nazwa, ko.JM, d.Nr_Mag, d.Data_wystawienia, d.Nr_dokum, s.UID AS linia,
               coalesce(nullif(btrim(d.Waluta), ''), Fn_WalutaKrajowa()) AS waluta,
               CASE WHEN coalesce(d.Kurs, 0) = 0 THEN 1 ELSE d.Kurs END AS kurs,
               coalesce(-a.Ilosc, abs(s.IloscBrutto) * s.WskaznikZmiany) AS il, coalesce(a.CenaZakupu, 0) AS cz,
               Fn_CenaPoRabacie(s.Cena, s.UpustProcent) AS Cena, s.Cena AS cn, s.UpustProcent AS up,
               b.Data_wystawienia AS dz, a.ID AS aid
          FROM tblDokTrans d
          JOIN tslKodyDok kd ON kd.Nr_Mag = d.Nr_Mag AND kd.KodDok = d.KodDok
          JOIN tblDokTransSzcz s ON s.UID_MainTab = d.UID
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
          LEFT JOIN tblDokTransSzczDostawy a ON a.LiniaC = s.UID::text
          LEFT JOIN tblKartStanB b ON b.UID_MainTab = a.UID_Dostawy
         WHERE d.Data_wystawienia >= p_DataOd::date AND d.Data_wystawienia < p_DataDo::date + 1
           AND Fn_KierunekDok(kd.Rodzaj) = 'R'
           AND (kd.FnDok = 2 OR d.UID_DokSprzedazy IS NOT NULL)
           AND (p_NrMag IS NULL OR d.Nr_Mag = p_NrMag)
           AND (d.Nr_Mag IS NULL OR d.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND (p_WK IS NULL OR s.WK = p_WK)
           AND (coalesce(p_Indeks, '') = '' OR s.Indeks = p_Indeks::citext)
           AND (p_KodOd IS NULL OR cardinality(p_KodOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_KodOd, p_KodDo) k (lo, hi)
                    WHERE (k.lo IS NULL OR d.KodDok >= k.lo) AND (k.hi IS NULL OR d.KodDok <= k.hi)))
    ),
    v AS (
        SELECT r.*, round(r.il * r.cz, 2) AS wpz, Fn_Zest_WartoscLinii(r.il, r.cn, r.up, r.kurs) AS wrz,
               Fn_Zest_WartoscLinii(r.il, r.cn, r.up, 1) AS wr, round(round(r.il * r.cz, 2) / r.kurs, 2) AS wp
          FROM r
    ),
    szcz AS (
        SELECT v.WK::integer AS WK, v.Indeks::varchar AS Indeks, v.Nazwa::varchar AS Nazwa, v.JM::varchar AS Jm,
               v.Nr_Mag::integer AS NrMag, v.il AS Ilosc, v.waluta::varchar AS Waluta, v.dz AS DataZakupu,
               v.wpz, v.wp, v.cz AS cpz, round(v.cz / v.kurs, 4) AS cp, v.wrz, v.wr,
               round(v.Cena * v.kurs, 4) AS crz, v.Cena AS cr, v.Data_wystawienia, v.Nr_dokum, v.linia, v.aid
          FROM v
    )
    SELECT x.WK, x.Indeks, x.Nazwa, x.Jm, x.NrMag, x.Ilosc, x.Waluta, x.DataZakupu, x.wpz, x.wp, x.cpz, x.cp,
           x.wrz, x.wr, x.crz, x.cr, x.wrz - x.wpz, x.wr - x.wp
      FROM szcz x
     WHERE coalesce(p_Jak, 0) <> 1
    UNION ALL
    SELECT x.WK, x.Indeks, min(x.Nazwa), min(x.Jm), NULL, sum(x.Ilosc), x.Waluta, NULL, sum(x.wpz), sum(x.wp),
           CASE WHEN sum(x.Ilosc) = 0 THEN 0 ELSE round(sum(x.wpz) / sum(x.Ilosc), 4) END,
           CASE WHEN sum(x.Ilosc) = 0 THEN 0 ELSE round(sum(x.wp) / sum(x.Ilosc), 4) END,
           sum(x.wrz), sum(x.wr),
           CASE WHEN sum(x.Ilosc) = 0 THEN 0 ELSE round(sum(x.wrz) / sum(x.Ilosc), 4) END,
           CASE WHEN sum(x.Ilosc) = 0 THEN 0 ELSE round(sum(x.wr) / sum(x.Ilosc), 4) END,
           sum(x.wrz) - sum(x.wpz), sum(x.wr) - sum(x.wp)
      FROM szcz x
     WHERE p_Jak = 1
     GROUP BY x.WK, x.Indeks, x.Waluta
     ORDER BY 1, 2, 8, 5;
$$;
