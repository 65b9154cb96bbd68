-- The lines of outside files brought into stock documents. A file whose layout carries nothing to know a line by
-- (the item text file) is known by each line's content: the hash of its prepared fields and which of the file's
-- lines of that same content it is (a file may list one item twice, and both lines are meant). A line read again
-- into the same document finds its row here and is not added a second time; the key makes two users reading the
-- same file at once add it once. The row lasts as long as the document line it added: a line deleted from the
-- document may be read in again.
CREATE TABLE tblZaimportowaneLinie (
    UID_MainTab citext NOT NULL,
    Skrot varchar(64) NOT NULL CHECK (Skrot ~ '^[0-9a-f]{64}$'),
    Wystapienie integer NOT NULL CHECK (Wystapienie > 0),
    -- Claimed before the line is written, in the same transaction.
    UID_Linii citext NOT NULL REFERENCES tblDokTransSzcz (UID) ON DELETE CASCADE ON UPDATE CASCADE
        DEFERRABLE INITIALLY DEFERRED,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    PRIMARY KEY (UID_MainTab, Skrot, Wystapienie)
);
CREATE INDEX tblZaimportowaneLinie_Linia ON tblZaimportowaneLinie (UID_Linii);

-- Written by whoever may write document lines.
INSERT INTO toolPrawaTabel (Tabela, Name)
SELECT 'tblZaimportowaneLinie', Name FROM toolPrawaTabel WHERE Tabela = 'tblDokTransSzcz'
ON CONFLICT DO NOTHING;
