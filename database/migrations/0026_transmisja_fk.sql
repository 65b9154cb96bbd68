-- The transfer to and from the accounting program: posting rules of documents and payments, the log of runs, the
-- last selection of each warehouse with the rows it gave (what a repeat writes again), the receivables read from
-- the accounting program's file, and the marks of what was sent.

-- Posting rules of the document transfer: which documents (warehouse, code, client status, card index, assortment,
-- payment method), which account and side, and the amount formula. The formula is checked by a trigger.
CREATE TABLE IF NOT EXISTS tblTransmisjaFK (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 38),
    ID integer NOT NULL,
    NrMag smallint NOT NULL REFERENCES tslMagazyn (Nr_Mag) ON UPDATE CASCADE,
    KodDok smallint,
    StatusKlienta varchar(3),
    WK smallint,
    Asortyment integer,
    SposobZaplaty varchar(30),
    Konto varchar(30) NOT NULL,
    Strona boolean NOT NULL DEFAULT true,
    Algorytm varchar(300),
    IDKontrahenta integer,
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblTransmisjaFK_Mag ON tblTransmisjaFK (NrMag, KodDok, ID);

-- Posting rules of the payment transfer: an account and side per warehouse and kind (S sale, Z purchase).
CREATE TABLE IF NOT EXISTS tblTransmisjaFK_Wyc (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 38),
    ID integer NOT NULL,
    NrMag smallint NOT NULL REFERENCES tslMagazyn (Nr_Mag) ON UPDATE CASCADE,
    Konto varchar(30) NOT NULL,
    Strona boolean NOT NULL DEFAULT true,
    Typ varchar(1) NOT NULL DEFAULT 'S' CHECK (Typ IN ('S', 'Z')),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);

-- One row per selection run: documents (Typ null) or payments (Typ 'W').
CREATE TABLE IF NOT EXISTS tblTransmisjaFK_Wyk (
    ID bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    Nr_mag smallint NOT NULL,
    Typ varchar(1),
    DataDo timestamp(0) NOT NULL,
    Sciezka varchar(300),
    Pliki varchar(300),
    Co integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT clock_timestamp(),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblTransmisjaFK_Wyk_Mag ON tblTransmisjaFK_Wyk (Nr_mag, Typ, Aktualizacja DESC);

-- What was sent, and when.
ALTER TABLE tblDokTrans ADD COLUMN IF NOT EXISTS TransmisjaFK timestamp(0);
ALTER TABLE tblWplatySzcz ADD COLUMN IF NOT EXISTS TransmisjaFK timestamp(0);
ALTER TABLE tblRejZakupuWplaty ADD COLUMN IF NOT EXISTS TransmisjaFK timestamp(0);
CREATE INDEX IF NOT EXISTS tblDokTrans_DoTransmisji ON tblDokTrans (Nr_Mag, Data_wystawienia)
    WHERE TransmisjaFK IS NULL;

-- The last selection of a warehouse: the documents (or payment lines) chosen, and the rows of every section.
CREATE TABLE IF NOT EXISTS tblTransmisjaFK_Wybor (
    NrMag smallint NOT NULL,
    Rodzaj varchar(1) NOT NULL CHECK (Rodzaj IN ('D', 'S', 'Z')), -- D document, S sale payment, Z purchase payment
    UIDDok citext NOT NULL,
    PRIMARY KEY (NrMag, Rodzaj, UIDDok)
);

CREATE TABLE IF NOT EXISTS tblTransmisjaFK_D (
    NrMag smallint NOT NULL,
    Lp integer NOT NULL,
    Konto varchar(30),
    Strona boolean,
    Opis varchar(200),
    Kwota numeric(19, 4) CHECK (Kwota > '-Infinity' AND Kwota < 'Infinity'),
    KwotaDewiz numeric(19, 4) CHECK (KwotaDewiz > '-Infinity' AND KwotaDewiz < 'Infinity'),
    NrDokumentu varchar(60),
    NrFaktury varchar(60),
    Typ varchar(10),
    DataWystawienia timestamp(0),
    DataSprzedazy timestamp(0),
    TerminZaplaty timestamp(0),
    NrFakturyK varchar(60),
    DataWystawieniaK timestamp(0),
    DataSprzedazyK timestamp(0),
    Kurs numeric(19, 4) CHECK (Kurs > '-Infinity' AND Kurs < 'Infinity'),
    Waluta varchar(3),
    NrTabeli varchar(15),
    DzienTabeli timestamp(0),
    SOdbiorcy varchar(20),
    SPlatnika varchar(20),
    SposobZaplaty varchar(30),
    IDKontrahenta integer,
    PRIMARY KEY (NrMag, Lp)
);

CREATE TABLE IF NOT EXISTS tblTransmisjaFK_R (
    NrMag smallint NOT NULL,
    Lp integer NOT NULL,
    NrFaktury varchar(60),
    Typ varchar(10),
    DataWystawienia timestamp(0),
    DataSprzedazy timestamp(0),
    TerminZaplaty timestamp(0),
    NrFakturyK varchar(60),
    DataWystawieniaK timestamp(0),
    DataSprzedazyK timestamp(0),
    VAT varchar(4),
    KwotaNetto numeric(19, 4) CHECK (KwotaNetto > '-Infinity' AND KwotaNetto < 'Infinity'),
    KwotaVat numeric(19, 4) CHECK (KwotaVat > '-Infinity' AND KwotaVat < 'Infinity'),
    Waluta varchar(3),
    SOdbiorcy varchar(20),
    SPlatnika varchar(20),
    SposobZaplaty varchar(30),
    NrRej integer,
    PRIMARY KEY (NrMag, Lp)
);

CREATE TABLE IF NOT EXISTS tblTransmisjaFK_Z (
    NrMag smallint NOT NULL,
    Lp integer NOT NULL,
    NrFaktury varchar(30),
    DataWystawienia timestamp(0),
    DataWplywu timestamp(0),
    SposobZaplaty varchar(30),
    TerminZaplaty timestamp(0),
    KwotaZapl numeric(19, 4) CHECK (KwotaZapl > '-Infinity' AND KwotaZapl < 'Infinity'),
    Kwota numeric(19, 4) CHECK (Kwota > '-Infinity' AND Kwota < 'Infinity'),
    StawkaVAT varchar(2),
    Vat numeric(19, 4) CHECK (Vat > '-Infinity' AND Vat < 'Infinity'),
    GrupaVAT varchar(1),
    SOdbiorcy varchar(20),
    SPlatnika varchar(20),
    PZ varchar(22),
    Miesiac varchar(2),
    Typ varchar(10),
    PRIMARY KEY (NrMag, Lp)
);

CREATE TABLE IF NOT EXISTS tblTransmisjaFK_K (
    NrMag smallint NOT NULL,
    Lp integer NOT NULL,
    SOdbiorcy varchar(20),
    SPlatnika varchar(20),
    NIPPl varchar(30),
    REGONPl varchar(30),
    NazwaPl varchar(255),
    KodPocztowyPl varchar(10),
    MiastoPl varchar(40),
    UlicaPl varchar(50),
    PRIMARY KEY (NrMag, Lp)
);

CREATE TABLE IF NOT EXISTS tblTransmisjaFK_W (
    NrMag smallint NOT NULL,
    Lp integer NOT NULL,
    WP integer,
    TransakcjaTrojstronna boolean,
    NrFaktury varchar(30),
    DataWystawienia timestamp(0),
    KodWarunkowDostaw varchar(3),
    KodTransakcjiWewn varchar(2),
    KodRodzajuTransportu varchar(2),
    IDKontrahenta integer,
    IDKraju varchar(3),
    KodPCN varchar(8),
    Opis varchar(100),
    IDKrajuPochTowaru varchar(3),
    JM varchar(4),
    IloscKg numeric(19, 6) CHECK (IloscKg > '-Infinity' AND IloscKg < 'Infinity'),
    IloscJm numeric(19, 3) CHECK (IloscJm > '-Infinity' AND IloscJm < 'Infinity'),
    Wartosc numeric(19, 4) CHECK (Wartosc > '-Infinity' AND Wartosc < 'Infinity'),
    PRIMARY KEY (NrMag, Lp)
);

CREATE TABLE IF NOT EXISTS tblTransmisjaFK_WycD (
    NrMag smallint NOT NULL,
    Lp integer NOT NULL,
    ZS varchar(1),
    Konto varchar(30),
    Strona boolean,
    NrWyciagu varchar(30),
    DataWyciagu timestamp(0),
    NrFaktury varchar(60),
    Typ varchar(10),
    DataWystawienia timestamp(0),
    TerminZaplaty timestamp(0),
    KwotaZaplaty numeric(19, 4) CHECK (KwotaZaplaty > '-Infinity' AND KwotaZaplaty < 'Infinity'),
    SOdbiorcy varchar(20),
    SPlatnika varchar(20),
    NazwaPL varchar(255),
    PRIMARY KEY (NrMag, Lp)
);

-- The contractors of the payment selection: the shape of the document selection's.
CREATE TABLE IF NOT EXISTS tblTransmisjaFK_WycK (LIKE tblTransmisjaFK_K INCLUDING ALL);

-- Receivables as the accounting program listed them in its last imported file.
-- The statements that read it may have made the table already: every column is added when missing.
CREATE TABLE IF NOT EXISTS tblNaleznosciFK (
    ID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY
);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS ID bigint GENERATED BY DEFAULT AS IDENTITY;
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS NIP varchar(15);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS PlatnikFK varchar(30);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS Konto varchar(30);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS NrLaczacy varchar(30);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS NrFaktury varchar(30);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS DataFakt timestamp(0);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS DniDoZapl integer;
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS DataZaplaty timestamp(0);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS Kwota numeric(19, 4)
    CHECK (Kwota > '-Infinity' AND Kwota < 'Infinity');
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS Strona varchar(10);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS NrDowodu varchar(30);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS NrPaczki varchar(30);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS Typ varchar(10);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS WSKA varchar(10);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS NZ varchar(10);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3);
ALTER TABLE tblNaleznosciFK ADD COLUMN IF NOT EXISTS Uzytkownik varchar(128) DEFAULT current_user;
CREATE INDEX IF NOT EXISTS tblNaleznosciFK_NIP ON tblNaleznosciFK (NIP);

-- The transfer's tables are written by its windows only: the posting rules by their two windows, a run's rows by the
-- transfer windows, the accounting program's receivables by their import; marking what was sent writes the documents
-- and payments, and the payments import writes the payments register.
INSERT INTO toolPrawaTabel (Tabela, Name)
SELECT t.t, unnest(t.n)
  FROM (VALUES
    ('tblTransmisjaFK', '{miTransAlg_Dokumenty}'::text[]),
    ('tblTransmisjaFK_Wyc', '{miTransAlg_Zaplaty}'),
    ('tblTransmisjaFK_Wybor', '{miTrans_Dokumenty,miTrans_Zaplaty}'),
    ('tblTransmisjaFK_D', '{miTrans_Dokumenty}'),
    ('tblTransmisjaFK_R', '{miTrans_Dokumenty}'),
    ('tblTransmisjaFK_Z', '{miTrans_Dokumenty}'),
    ('tblTransmisjaFK_K', '{miTrans_Dokumenty}'),
    ('tblTransmisjaFK_W', '{miTrans_Dokumenty}'),
    ('tblTransmisjaFK_WycD', '{miTrans_Zaplaty}'),
    ('tblTransmisjaFK_WycK', '{miTrans_Zaplaty}'),
    ('tblTransmisjaFK_Wyk', '{miTrans_Dokumenty,miTrans_Zaplaty}'),
    ('tblNaleznosciFK', '{miTransFK_nal}'),
    ('tblDokTrans', '{miTrans_Dokumenty}'),
    ('tblWplaty', '{miTransFK_zapl}'),
    ('tblWplatySzcz', '{miTrans_Zaplaty,miTransFK_zapl}'),
    ('tblRejZakupuWplaty', '{miTrans_Zaplaty}')
  ) AS t(t, n)
ON CONFLICT DO NOTHING;
