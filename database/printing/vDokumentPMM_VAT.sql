-- The VAT table of the receipt half of a transfer, as its printout reads it.
DROP VIEW IF EXISTS vDokumentPMM_VAT;
CREATE VIEW vDokumentPMM_VAT AS SELECT * FROM vDokumentMag_VAT;
