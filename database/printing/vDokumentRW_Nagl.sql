-- Headers of internal issues, as their printout reads them.
DROP VIEW IF EXISTS vDokumentRW_Nagl;
CREATE VIEW vDokumentRW_Nagl AS SELECT * FROM vDokumentMag_Nagl;
