-- The VAT table of the receipt printouts: per stock document and rate, the gross sum of the lines and the
-- net sum taken out of it once at that rate, as a gross-priced document reckons its tax (Fn_PodatekStawki).
DROP VIEW IF EXISTS vDokumentSprzedazyPar_VAT;
CREATE VIEW vDokumentSprzedazyPar_VAT AS
SELECT s.UID_MainTab, s.VAT, SUM(s.WartoscBrutto) AS SumaTowaruBrutto,
       SUM(s.WartoscBrutto) - Fn_PodatekStawki(SUM(s.WartoscBrutto), Fn_StawkaVAT(s.VAT), true) AS SumaTowaruNetto
FROM vDokumentSprzedazyPar_Szcz s
GROUP BY s.UID_MainTab, s.VAT;
