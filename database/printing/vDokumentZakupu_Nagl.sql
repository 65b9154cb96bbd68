-- Headers of receipts from outside, as their printout reads them.
DROP VIEW IF EXISTS vDokumentZakupu_Nagl;
CREATE VIEW vDokumentZakupu_Nagl AS SELECT * FROM vDokumentMag_Nagl;
