-- Lines of the receipt printouts, valued as the document and its fiscal receipt value them: the gross price after
-- the line's discount rounded to the grosz and the value that price gives for the quantity; the net value taken
-- out of it at the line's rate (a rate that is no number, such as "zw", has no tax), and the unit's precision.
DROP VIEW IF EXISTS vDokumentSprzedazyPar_VAT;
DROP VIEW IF EXISTS vDokumentSprzedazyPar_Szcz;
CREATE VIEW vDokumentSprzedazyPar_Szcz AS
SELECT s.UID, s.UID_MainTab, s.WK, s.Indeks, ko.KWiU, ko.Nazwa, s.IloscBrutto, ko.JM, c.cena AS CenaBrutto, s.VAT,
       w.WartoscBrutto,
       CASE WHEN s.VAT ~ '^[0-9]+([.,][0-9]+)?$'
            THEN round(w.WartoscBrutto / (1 + replace(s.VAT, ',', '.')::numeric / 100), 2)
            ELSE w.WartoscBrutto END AS WartoscNetto,
       dt.Waluta, COALESCE(jm.Precyzja, 0) AS Precyzja
FROM tblDokTransSzcz s
JOIN tblDokTrans dt ON dt.UID = s.UID_MainTab
JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
LEFT JOIN tslJednostkaMiary jm ON jm.JM = ko.JM
CROSS JOIN LATERAL (SELECT round(s.CenaBrutto * (100 - coalesce(s.UpustProcent, 0)) / 100, 2) AS cena) c
CROSS JOIN LATERAL (SELECT round(s.IloscBrutto * c.cena, 2) AS WartoscBrutto) w;
