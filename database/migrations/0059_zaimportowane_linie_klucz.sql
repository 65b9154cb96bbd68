-- The claims of imported lines are found by the hash of a line's content first, compared by its bytes: the document's
-- case-insensitive key, which led the key before, folded both sides of every comparison on the way down for every
-- line claimed, though all lines of an import name the same document. The key keeps apart what it kept apart. A
-- line's claims, looked for when the line is deleted or its key changes, are found through a hash of its key: one
-- probe, where the ordered index folded its case-insensitive keys on every step down.
ALTER TABLE tblZaimportowaneLinie DROP CONSTRAINT tblzaimportowanelinie_pkey;
ALTER TABLE tblZaimportowaneLinie ALTER COLUMN Skrot TYPE varchar(64) COLLATE "C";
ALTER TABLE tblZaimportowaneLinie ADD PRIMARY KEY (Skrot, Wystapienie, UID_MainTab);
DROP INDEX tblZaimportowaneLinie_Linia;
CREATE INDEX tblZaimportowaneLinie_Linia ON tblZaimportowaneLinie USING hash (UID_Linii);
