-- Lines of external issues, as their printouts read them.
DROP VIEW IF EXISTS vDokumentSprzedazy_Szcz;
CREATE VIEW vDokumentSprzedazy_Szcz AS SELECT * FROM vDokumentMag_Szcz;
