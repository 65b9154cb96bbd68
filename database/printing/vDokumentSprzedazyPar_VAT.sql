-- The VAT table of the receipt printouts: per stock document and rate, the gross sum of the lines and the
-- net sum taken out of it once at that rate, as a gross-priced document reckons its tax.
DROP VIEW IF EXISTS vDokumentSprzedazyPar_VAT;
CREATE VIEW vDokumentSprzedazyPar_VAT AS
SELECT s.UID_MainTab, s.VAT, SUM(s.WartoscBrutto) AS SumaTowaruBrutto,
       CASE WHEN s.VAT ~ '^[0-9]+([.,][0-9]+)?$'
            THEN round(SUM(s.WartoscBrutto) / (1 + replace(s.VAT, ',', '.')::numeric / 100), 2)
            ELSE SUM(s.WartoscBrutto) END AS SumaTowaruNetto
FROM vDokumentSprzedazyPar_Szcz s
GROUP BY s.UID_MainTab, s.VAT;
