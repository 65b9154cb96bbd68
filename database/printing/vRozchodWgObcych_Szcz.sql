-- Lines of issues printed with the customer's own item codes, as their printouts read them.
DROP VIEW IF EXISTS vRozchodWgObcych_Szcz;
CREATE VIEW vRozchodWgObcych_Szcz AS SELECT * FROM vDokumentMag_Szcz;
