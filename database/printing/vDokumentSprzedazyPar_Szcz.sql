-- Lines of the receipt printouts, valued as the document and its fiscal receipt value them: the gross price after
-- the line's discount rounded to the grosz and the value that price gives for the quantity; the net value taken
-- out of it at the line's rate (a rate that is no number, such as "zw", has no tax), and the unit's precision.
DROP VIEW IF EXISTS vDokumentSprzedazyPar_VAT;
DROP VIEW IF EXISTS vDokumentSprzedazyPar_Szcz;
CREATE VIEW vDokumentSprzedazyPar_Szcz AS
SELECT s.UID, s.UID_MainTab, s.WK, s.Indeks, ko.KWiU, ko.Nazwa, s.IloscBrutto, ko.JM, c.cena AS CenaBrutto, s.VAT,
       w.WartoscBrutto, w.WartoscBrutto - Fn_PodatekStawki(w.WartoscBrutto, Fn_StawkaVAT(s.VAT), true) AS WartoscNetto,
       dt.Waluta, COALESCE(jm.Precyzja, 0) AS Precyzja
FROM tblDokTransSzcz s
JOIN tblDokTrans dt ON dt.UID = s.UID_MainTab
JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
LEFT JOIN tslJednostkaMiary jm ON jm.JM = ko.JM
CROSS JOIN LATERAL (SELECT Fn_CenaPoRabacie(s.CenaBrutto, s.UpustProcent) AS cena) c
CROSS JOIN LATERAL (SELECT Fn_Zest_WartoscLinii(s.IloscBrutto, s.CenaBrutto, s.UpustProcent, 1) AS WartoscBrutto) w;
