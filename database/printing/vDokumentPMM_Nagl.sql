-- Headers of the receipt half of a transfer between warehouses, as their printout reads them.
DROP VIEW IF EXISTS vDokumentPMM_Nagl;
CREATE VIEW vDokumentPMM_Nagl AS SELECT * FROM vDokumentMag_Nagl;
