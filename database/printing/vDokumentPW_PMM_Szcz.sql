-- Lines of internal receipts and of the receipt half of a transfer, as their printouts read them.
DROP VIEW IF EXISTS vDokumentPW_PMM_Szcz;
CREATE VIEW vDokumentPW_PMM_Szcz AS SELECT * FROM vDokumentMag_Szcz;
