-- Indexes that serve the orders the shared datasets read their tables in, so a list shows its first rows
-- without the server sorting the whole table first, and the master lists find their most recently changed
-- row without reading every row.

-- Dictionaries and registers read sorted.
CREATE INDEX tslVAT_Aktualny ON tslVAT (Aktualny DESC, VAT);
CREATE INDEX tslMagazyn_Nazwa ON tslMagazyn (Nazwa);
CREATE INDEX tslKodyDok_KodDok ON tslKodyDok (KodDok);
CREATE INDEX tblOkresySpraw_DataOd ON tblOkresySpraw (DataOd);
CREATE INDEX toolNotes_Priorytet ON toolNotes (Priorytet);
CREATE INDEX tslObceIndeksy_NaszIndeks ON tslObceIndeksy (NaszIndeks);
CREATE INDEX tblCennik_Typ ON tblCennik (Typ, WazneOd DESC);

-- Master lists open on their most recently changed row.
CREATE INDEX tslKodyDok_Aktualizacja ON tslKodyDok (Aktualizacja);
CREATE INDEX tblZamowienia_Aktualizacja ON tblZamowienia (Aktualizacja);
CREATE INDEX tslNryZlecen_Aktualizacja ON tslNryZlecen (Aktualizacja);
