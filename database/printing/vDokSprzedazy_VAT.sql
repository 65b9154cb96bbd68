-- The VAT table of a sales document by rate, as the document states its totals (sp_DokSprzedazySuma): the lines
-- valued after their discounts, the VAT of a rate reckoned once from the rate's sum; a net-priced kind adds it to the
-- net sum, a gross-priced kind (receipts) takes it out of the gross sum. WartoscNettoOB and WartoscBruttoOB, which
-- the printouts of a gross-priced document read, hold the same figures: the document has one VAT table whichever
-- way it is printed.
CREATE OR REPLACE VIEW vDokSprzedazy_VAT AS
    SELECT d.UID::text AS UID_DokSprzedazy, v.VAT::text AS VAT, v.WartoscNetto, v.WartoscBrutto,
           v.WartoscNetto AS WartoscNettoOB, v.WartoscBrutto AS WartoscBruttoOB
    FROM tblDokSprzedazy d
    CROSS JOIN LATERAL sp_DokSprzedazySuma(d.UID::text) v;
