-- Kept states of sales documents, so that lists of years of documents read them with the header instead of counting
-- lines and summing payments row by row. Only the triggers of database/sales/tr_*_Stan.sql write them;
-- sp_OdswiezStanDokSprz fills them for the documents already there.

-- Per stock document: its lines, approved lines and fiscalised lines, and the sales document it was last bound to.
-- The row is the point where line writers and a change of the binding meet: both take its lock before they read
-- what the other one writes.
CREATE TABLE IF NOT EXISTS tblDokTransStan (
    UID citext PRIMARY KEY,
    UID_DokSprzedazy citext,
    Pozycji integer NOT NULL DEFAULT 0,
    Zatwierdzonych integer NOT NULL DEFAULT 0,
    Zafiskalizowanych integer NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS tblDokTransStan_DokSprzedazy ON tblDokTransStan (UID_DokSprzedazy)
    WHERE UID_DokSprzedazy IS NOT NULL;

-- Per sales document, keyed by its UID exactly as the header stores it (a byte-wise key, so that a list joins it
-- without case-folding every row): the sums of its bound stock documents' counts, the correcting stock documents
-- and period corrections naming it, the sum of its payment lines, and what its bound stock documents say of the
-- document they correct and of their currency (the least of each, as the sales browser shows them).
CREATE TABLE IF NOT EXISTS tblDokSprzedazyStan (
    UID text COLLATE "C" PRIMARY KEY,
    Pozycji integer NOT NULL DEFAULT 0,
    Zatwierdzonych integer NOT NULL DEFAULT 0,
    Zafiskalizowanych integer NOT NULL DEFAULT 0,
    Korekt integer NOT NULL DEFAULT 0,
    Zaplacono numeric(19, 4) NOT NULL DEFAULT 0 CHECK (Zaplacono > '-Infinity' AND Zaplacono < 'Infinity'),
    Dotyczy varchar(61),
    Waluta varchar(3)
);


-- Users read the kept states; only the triggers (running as kalvero_silnik) write them.
REVOKE INSERT, UPDATE, DELETE ON tblDokTransStan, tblDokSprzedazyStan FROM kalvero_uzytkownicy;
GRANT SELECT ON tblDokTransStan, tblDokSprzedazyStan TO kalvero_uzytkownicy;
GRANT SELECT, INSERT, UPDATE, DELETE ON tblDokTransStan, tblDokSprzedazyStan TO kalvero_silnik;
GRANT SELECT ON tblWplatySzcz, tblDokSprzedazy_Korekty TO kalvero_silnik;
