-- Headers of issues printed with the customer's own item codes, as their printout reads them.
DROP VIEW IF EXISTS vRozchodWgObcych_Nagl;
CREATE VIEW vRozchodWgObcych_Nagl AS SELECT * FROM vDokumentMag_Nagl;
