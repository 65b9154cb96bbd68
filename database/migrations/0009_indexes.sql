-- Indexes that serve the orders the shared datasets read their tables in, so a list shows its first rows
-- without the server sorting the whole table first, and the master lists find their most recently changed
-- row without reading every row.

-- Dictionaries and registers read sorted.
CREATE INDEX IF NOT EXISTS tslVAT_Aktualny ON tslVAT (Aktualny DESC, VAT);
CREATE INDEX IF NOT EXISTS tslMagazyn_Nazwa ON tslMagazyn (Nazwa);
CREATE INDEX IF NOT EXISTS tslKodyDok_KodDok ON tslKodyDok (KodDok);
CREATE INDEX IF NOT EXISTS tblOkresySpraw_DataOd ON tblOkresySpraw (DataOd);
CREATE INDEX IF NOT EXISTS toolNotes_Priorytet ON toolNotes (Priorytet);
CREATE INDEX IF NOT EXISTS tslObceIndeksy_NaszIndeks ON tslObceIndeksy (NaszIndeks);
CREATE INDEX IF NOT EXISTS tblCennik_Typ ON tblCennik (Typ, WazneOd DESC);

-- Master lists open on their most recently changed row.
CREATE INDEX IF NOT EXISTS tslKodyDok_Aktualizacja ON tslKodyDok (Aktualizacja);
CREATE INDEX IF NOT EXISTS tblZamowienia_Aktualizacja ON tblZamowienia (Aktualizacja);
CREATE INDEX IF NOT EXISTS tslNryZlecen_Aktualizacja ON tslNryZlecen (Aktualizacja);
