-- Payments against sales documents. The header and line tables may already stand (made for the payment printouts);
-- every column the payments register writes is added when missing, so either order of upgrades gives one schema.
CREATE TABLE IF NOT EXISTS tblWplaty (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    Typ varchar(1) NOT NULL,
    NrMag smallint NOT NULL,
    Data timestamp(0) NOT NULL
);
ALTER TABLE tblWplaty ADD COLUMN IF NOT EXISTS ID integer;
ALTER TABLE tblWplaty ADD COLUMN IF NOT EXISTS NrRap smallint;
ALTER TABLE tblWplaty ADD COLUMN IF NOT EXISTS NR varchar(30);
ALTER TABLE tblWplaty ADD COLUMN IF NOT EXISTS UID_KasaDok citext;
ALTER TABLE tblWplaty ADD COLUMN IF NOT EXISTS Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3);
ALTER TABLE tblWplaty ADD COLUMN IF NOT EXISTS Uzytkownik varchar(128) DEFAULT current_user;
ALTER TABLE tblWplaty ADD COLUMN IF NOT EXISTS IDBazy integer;

CREATE TABLE IF NOT EXISTS tblWplatySzcz (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    UID_MainTab citext NOT NULL REFERENCES tblWplaty (UID) ON DELETE CASCADE ON UPDATE CASCADE,
    UID_DokSprzedazy citext NOT NULL CHECK (length(UID_DokSprzedazy) <= 40),
    Zaplacono numeric(19, 4) NOT NULL CHECK (Zaplacono > '-Infinity' AND Zaplacono < 'Infinity')
);
ALTER TABLE tblWplatySzcz ADD COLUMN IF NOT EXISTS Waluta varchar(3);
ALTER TABLE tblWplatySzcz ADD COLUMN IF NOT EXISTS Kurs numeric(19, 4)
    CHECK (Kurs > '-Infinity' AND Kurs < 'Infinity');
ALTER TABLE tblWplatySzcz ADD COLUMN IF NOT EXISTS KwotaWaluty numeric(19, 4)
    CHECK (KwotaWaluty > '-Infinity' AND KwotaWaluty < 'Infinity');
ALTER TABLE tblWplatySzcz ADD COLUMN IF NOT EXISTS SposobZaplaty varchar(30);
ALTER TABLE tblWplatySzcz ADD COLUMN IF NOT EXISTS Zatwierdzone boolean NOT NULL DEFAULT false;
ALTER TABLE tblWplatySzcz ADD COLUMN IF NOT EXISTS UID_KasaDokSzcz citext;
ALTER TABLE tblWplatySzcz ADD COLUMN IF NOT EXISTS Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3);
ALTER TABLE tblWplatySzcz ADD COLUMN IF NOT EXISTS Uzytkownik varchar(128) DEFAULT current_user;
ALTER TABLE tblWplatySzcz ADD COLUMN IF NOT EXISTS IDBazy integer;

CREATE INDEX IF NOT EXISTS tblWplaty_Typ ON tblWplaty (NrMag, Typ, Data);
CREATE INDEX IF NOT EXISTS tblWplatySzcz_MainTab ON tblWplatySzcz (UID_MainTab, Aktualizacja);
CREATE INDEX IF NOT EXISTS tblWplatySzcz_DokSprzedazy ON tblWplatySzcz (UID_DokSprzedazy);
-- The next report number of a kind, warehouse and bank or cash desk is the greatest one there plus one.
CREATE INDEX IF NOT EXISTS tblWplaty_NrRap ON tblWplaty (Typ, NrMag, ID, NrRap);
-- A payment line finds its document by warehouse, kind and number (the period is checked on the few rows found).
CREATE INDEX IF NOT EXISTS tblDokSprzedazy_NrDok ON tblDokSprzedazy (NrMag, Typ, NrDokumentu);
