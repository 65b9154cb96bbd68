-- The VAT table of a stock document, one row per rate, as the sales document it is bound to states its totals: the
-- net sums of the lines at document prices (Fn_Zest_WartoscLinii) with the rate's VAT reckoned once on the sum
-- (Fn_PodatekStawki), or, bound to a gross-priced document (a receipt), the gross sum with the VAT taken out of it;
-- and the net sums at purchase prices with their VAT. The lines' values are those of vDokumentMag_Szcz, reckoned here
-- from the lines and their delivery movements alone: read through the whole line view, the table cost its printout
-- the planning of every join the line view has.
DROP VIEW IF EXISTS vDokumentSprzedazy_VAT, vDokumentZakupu_VAT, vDokumentMM_VAT, vDokumentPMM_VAT;
DROP VIEW IF EXISTS vDokumentMag_VAT;
CREATE VIEW vDokumentMag_VAT AS
SELECT x.UID_MainTab, x.VAT,
       CASE WHEN x.zBrutto THEN x.brutto - Fn_PodatekStawki(x.brutto, x.st, true) ELSE x.netto END AS SumaTowaruNetto,
       CASE WHEN x.zBrutto THEN x.brutto ELSE x.netto + Fn_PodatekStawki(x.netto, x.st, false) END AS SumaTowaruBrutto,
       x.zakup AS SumaZakupuNetto, x.zakup + Fn_PodatekStawki(x.zakup, x.st, false) AS SumaZakupuBrutto
FROM (SELECT s.UID_MainTab, s.VAT, Fn_StawkaVAT(s.VAT) AS st, bool_or(g.zBrutto) AS zBrutto,
             sum(Fn_Zest_WartoscLinii(abs(s.IloscBrutto), s.Cena, s.UpustProcent, 1)) AS netto,
             sum(Fn_Zest_WartoscLinii(abs(s.IloscBrutto), s.CenaBrutto, s.UpustProcent, 1)) AS brutto,
             sum(z.netto) AS zakup
        FROM tblDokTransSzcz s
        LEFT JOIN tblDokTrans dt ON dt.UID = s.UID_MainTab
        LEFT JOIN tblDokSprzedazy ds ON ds.UID = dt.UID_DokSprzedazy
        CROSS JOIN LATERAL (SELECT coalesce(Fn_TypDokSprzBrutto(ds.Typ), false) AS zBrutto) g
        CROSS JOIN LATERAL (SELECT abs(sum(a.Ilosc * a.CenaZakupu)) AS koszt FROM tblDokTransSzczDostawy a
                            WHERE a.LiniaC = s.UID::text) a
        CROSS JOIN LATERAL (SELECT round(coalesce(a.koszt, coalesce(s.CenaZakupu, s.Cena) * abs(s.IloscBrutto)), 2)
                                       AS netto) z
       GROUP BY s.UID_MainTab, s.VAT) x;
