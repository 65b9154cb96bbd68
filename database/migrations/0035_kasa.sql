-- The cash desk's own records: the operation types its documents are of, the documents themselves and the state a
-- desk was opened with; and the accounting units the settings offer.

-- Cash operation types. Strona tells the direction of the money: 2 the desk takes it in (KP), 1 the desk pays it
-- out (KW); the settings offer the intake types as the desk's default operation.
CREATE TABLE tslKasaTyp (
    UID uuid PRIMARY KEY DEFAULT gen_random_uuid(),
    TypDok varchar(3) NOT NULL CHECK (TypDok IN ('KP', 'KW')),
    Nazwa varchar(50) NOT NULL CHECK (length(trim(Nazwa)) > 0),
    Konto varchar(30),
    Strona smallint NOT NULL,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer,
    CHECK ((TypDok = 'KP' AND Strona = 2) OR (TypDok = 'KW' AND Strona = 1))
);
-- Fixed keys, so that a desk's default type chosen in one database means the same type in a copy of it.
INSERT INTO tslKasaTyp (UID, TypDok, Nazwa, Konto, Strona) VALUES
    ('6b0f3c61-5a44-4e0b-9d6e-0c1a2f000001', 'KP', 'Utarg ze sprzedaży', '100', 2),
    ('6b0f3c61-5a44-4e0b-9d6e-0c1a2f000002', 'KP', 'Wpłata od kontrahenta', '100', 2),
    ('6b0f3c61-5a44-4e0b-9d6e-0c1a2f000003', 'KP', 'Pobranie z banku', '100', 2),
    ('6b0f3c61-5a44-4e0b-9d6e-0c1a2f000004', 'KW', 'Wypłata dla kontrahenta', '100', 1),
    ('6b0f3c61-5a44-4e0b-9d6e-0c1a2f000005', 'KW', 'Odprowadzenie do banku', '100', 1);

-- The state a desk starts from; its cash is this plus what its documents and cash payments moved since.
ALTER TABLE tslKasa ADD COLUMN StanPoczatkowy numeric(19, 4) NOT NULL DEFAULT 0
    CHECK (StanPoczatkowy > '-Infinity' AND StanPoczatkowy < 'Infinity');

-- Cash documents of a desk: the amount, always positive, moves the desk's cash by its type's direction.
CREATE TABLE tblKasaDok (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    NrKasy integer NOT NULL REFERENCES tslKasa (NrKasy) ON UPDATE CASCADE,
    UID_KasaTyp uuid NOT NULL REFERENCES tslKasaTyp (UID) ON UPDATE CASCADE,
    Data timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    Kwota numeric(19, 4) NOT NULL CHECK (Kwota >= 0 AND Kwota < 'Infinity'),
    Opis varchar(255),
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer
);
CREATE INDEX tblKasaDok_NrKasy ON tblKasaDok (NrKasy);
-- Written, like the desk's payments, only with full rights to the payments register.
INSERT INTO toolPrawaTabel (Tabela, Name) VALUES ('tblKasaDok', 'miTB_Wplaty') ON CONFLICT DO NOTHING;
-- The cash payments of a desk are its payment headers of kind K.
CREATE INDEX IF NOT EXISTS tblWplaty_Kasa ON tblWplaty (ID) WHERE Typ = 'K';

-- Accounting (cost) units: the unit a login books under is chosen from these in the settings.
CREATE TABLE fksJednKalk (
    JK integer PRIMARY KEY CHECK (JK > 0),
    Nazwa varchar(100) NOT NULL CHECK (length(trim(Nazwa)) > 0),
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer
);
INSERT INTO fksJednKalk (JK, Nazwa) VALUES (1, 'Jednostka główna');

-- Dictionaries the windows only read; changing them is an administrator's task.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON tslKasaTyp, fksJednKalk FROM kalvero_uzytkownicy;
