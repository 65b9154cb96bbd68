-- The kind of a correction of an invoice issued to a receipt is named in words, as the other kinds are, instead of
-- by the code of the invoice and a clipped word. A name a firm has changed for itself stays as it is.
UPDATE toolSysVars SET VAR_ValueT = 'Faktura korekta do faktury z paragonem'
 WHERE VAR_Group = 'DokSp' AND VAR_Name = 'FaKorPar' AND VAR_ValueT = 'Faktura korekta do FaVat z par';
