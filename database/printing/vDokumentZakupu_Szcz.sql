-- Lines of receipts from outside, as their printouts read them.
DROP VIEW IF EXISTS vDokumentZakupu_Szcz;
CREATE VIEW vDokumentZakupu_Szcz AS SELECT * FROM vDokumentMag_Szcz;
