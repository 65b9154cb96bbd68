-- The VAT table of a stock document, one row per rate: the net sums of the lines at document and at purchase
-- prices, and the gross sums as those net sums with the tax of the rate reckoned once on each.
DROP VIEW IF EXISTS vDokumentSprzedazy_VAT, vDokumentZakupu_VAT, vDokumentMM_VAT, vDokumentPMM_VAT;
DROP VIEW IF EXISTS vDokumentMag_VAT;
CREATE VIEW vDokumentMag_VAT AS
SELECT l.UID_MainTab, l.VAT, sum(l.WartoscTowaruNetto) AS SumaTowaruNetto,
       sum(l.WartoscTowaruNetto) + round(sum(l.WartoscTowaruNetto) * Fn_StawkaVAT(l.VAT) / 100, 2) AS SumaTowaruBrutto,
       sum(l.WartoscZakupuNetto) AS SumaZakupuNetto,
       sum(l.WartoscZakupuNetto) + round(sum(l.WartoscZakupuNetto) * Fn_StawkaVAT(l.VAT) / 100, 2) AS SumaZakupuBrutto
FROM vDokumentMag_Szcz l
GROUP BY l.UID_MainTab, l.VAT;
