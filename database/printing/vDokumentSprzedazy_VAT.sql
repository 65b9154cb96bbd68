-- The VAT table of external issues, as its printout reads it.
DROP VIEW IF EXISTS vDokumentSprzedazy_VAT;
CREATE VIEW vDokumentSprzedazy_VAT AS SELECT * FROM vDokumentMag_VAT;
