-- The VAT table of receipts from outside, as its printout reads it.
DROP VIEW IF EXISTS vDokumentZakupu_VAT;
CREATE VIEW vDokumentZakupu_VAT AS SELECT * FROM vDokumentMag_VAT;
