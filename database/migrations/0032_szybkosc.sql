-- Speed of the stock engine's per-line path.

-- The issued lines of a document (Fn_DokTransWystawiony, asked by every line written): found by one probe instead of
-- reading all the document's lines.
CREATE INDEX IF NOT EXISTS tblDokTransSzcz_Wystawione ON tblDokTransSzcz (UID_MainTab)
    WHERE Zatwierdzone OR coalesce(DrukarkaFiskalna, false);

-- Allocation rows are found by their line, their delivery and their item, never by their number: the number only
-- orders them, and the index of the primary key was one more write for every row the engine books.
ALTER TABLE tblDokTransSzczDostawy DROP CONSTRAINT IF EXISTS tblDokTransSzczDostawy_pkey;
