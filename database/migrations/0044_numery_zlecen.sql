-- Production-order numbers are read as the user sees them: trailing blanks and tabs are no part of a number. Numbers
-- saved with them lose them, unless the bare number is already another order's (that pair is left for the user to
-- tell apart).
UPDATE tslNryZlecen n SET NrZlecenia = rtrim(n.NrZlecenia::text, E' \t')
 WHERE n.NrZlecenia::text <> rtrim(n.NrZlecenia::text, E' \t')
   AND rtrim(n.NrZlecenia::text, E' \t') <> ''
   AND NOT EXISTS (SELECT 1 FROM tslNryZlecen o WHERE o.NrZlecenia = rtrim(n.NrZlecenia::text, E' \t')::citext);

-- Stock lines and headers found by an order's number in the same reading (letter case and trailing blanks aside).
CREATE INDEX IF NOT EXISTS tblDokTransSzcz_NrZleceniaKlucz ON tblDokTransSzcz (lower(rtrim(NrZlecenia, E' \t')))
    WHERE NrZlecenia <> '';
CREATE INDEX IF NOT EXISTS tblDokTrans_NrZleceniaKlucz ON tblDokTrans (lower(rtrim(NrZlecenia, E' \t')))
    WHERE NrZlecenia <> '';
