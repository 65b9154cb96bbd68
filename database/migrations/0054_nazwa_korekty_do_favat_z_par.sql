-- The kind of a correction of an invoice issued to a receipt takes back its own name, "Faktura korekta do FaVat z
-- par", which firms know it by and print. A name a firm has changed for itself stays as it is.
UPDATE toolSysVars SET VAR_ValueT = 'Faktura korekta do FaVat z par'
 WHERE VAR_Group = 'DokSp' AND VAR_Name = 'FaKorPar' AND VAR_ValueT = 'Faktura korekta do faktury z paragonem';
