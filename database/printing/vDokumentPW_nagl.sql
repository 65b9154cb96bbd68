-- Headers of internal receipts, as their printout reads them.
DROP VIEW IF EXISTS vDokumentPW_nagl;
CREATE VIEW vDokumentPW_nagl AS SELECT * FROM vDokumentMag_Nagl;
