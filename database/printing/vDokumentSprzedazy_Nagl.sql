-- Headers of external issues, as their printout reads them.
DROP VIEW IF EXISTS vDokumentSprzedazy_Nagl;
CREATE VIEW vDokumentSprzedazy_Nagl AS SELECT * FROM vDokumentMag_Nagl;
