-- Headers of the issue half of a transfer between warehouses, as their printout reads them.
DROP VIEW IF EXISTS vDokumentMM_Nagl;
CREATE VIEW vDokumentMM_Nagl AS SELECT * FROM vDokumentMag_Nagl;
