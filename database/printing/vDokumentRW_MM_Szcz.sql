-- Lines of internal issues and of the issue half of a transfer, as their printouts read them.
DROP VIEW IF EXISTS vDokumentRW_MM_Szcz;
CREATE VIEW vDokumentRW_MM_Szcz AS SELECT * FROM vDokumentMag_Szcz;
