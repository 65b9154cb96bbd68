-- The VAT table of the issue half of a transfer, as its printout reads it.
DROP VIEW IF EXISTS vDokumentMM_VAT;
CREATE VIEW vDokumentMM_VAT AS SELECT * FROM vDokumentMag_VAT;
