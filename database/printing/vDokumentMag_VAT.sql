-- The VAT table of a stock document, one row per rate: the net sums of the lines at document and at purchase
-- prices, and the gross sums as those net sums with the tax of the rate reckoned once on each. The lines' net values
-- are those of vDokumentMag_Szcz, reckoned here from the lines and their delivery movements alone: read through the
-- whole line view, the table cost its printout the planning of every join the line view has.
DROP VIEW IF EXISTS vDokumentSprzedazy_VAT, vDokumentZakupu_VAT, vDokumentMM_VAT, vDokumentPMM_VAT;
DROP VIEW IF EXISTS vDokumentMag_VAT;
CREATE VIEW vDokumentMag_VAT AS
SELECT s.UID_MainTab, s.VAT, sum(w.netto) AS SumaTowaruNetto,
       sum(w.netto) + round(sum(w.netto) * Fn_StawkaVAT(s.VAT) / 100, 2) AS SumaTowaruBrutto,
       sum(z.netto) AS SumaZakupuNetto,
       sum(z.netto) + round(sum(z.netto) * Fn_StawkaVAT(s.VAT) / 100, 2) AS SumaZakupuBrutto
FROM tblDokTransSzcz s
CROSS JOIN LATERAL (SELECT round(round(s.Cena * (100 - coalesce(s.UpustProcent, 0)) / 100, 2) * abs(s.IloscBrutto),
                                 2) AS netto) w
CROSS JOIN LATERAL (SELECT abs(sum(a.Ilosc * a.CenaZakupu)) AS koszt FROM tblDokTransSzczDostawy a
                    WHERE a.LiniaC = s.UID::text) a
CROSS JOIN LATERAL (SELECT round(coalesce(a.koszt, coalesce(s.CenaZakupu, s.Cena) * abs(s.IloscBrutto)), 2) AS netto) z
GROUP BY s.UID_MainTab, s.VAT;
