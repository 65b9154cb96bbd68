-- The client register and everything kept per client: numbering of new clients, the detail lists of the client
-- window, discounts, declared discounts, permits, receiving authorisations, sales representatives and credit
-- authorisations.

-- Client numbers handed out to new clients saved with number 0 (or none); two users saving at once get two numbers.
CREATE SEQUENCE IF NOT EXISTS tblKlienci_IDOdbiorcy_seq;
SELECT setval('tblKlienci_IDOdbiorcy_seq', GREATEST(COALESCE((SELECT max(IDOdbiorcy) FROM tblKlienci), 1), 1));
CREATE INDEX IF NOT EXISTS ix_tblKlienci_Kod_Pocztowy ON tblKlienci (Kod_Pocztowy);
CREATE INDEX IF NOT EXISTS ix_tblKlienci_IDPlatnika ON tblKlienci (IDPlatnika);
-- The search window finds a tax number by any part of it.
CREATE INDEX IF NOT EXISTS tblKlienci_NIP_BEZ_trgm ON tblKlienci USING gin (NIP_BEZ gin_trgm_ops);

-- Tab 5 of the client window: goods and services the client takes regularly.
CREATE TABLE IF NOT EXISTS tblKlienciStaleIndeksy (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    IDOdbiorcy integer NOT NULL REFERENCES tblKlienci (IDOdbiorcy) ON UPDATE CASCADE ON DELETE CASCADE,
    WK smallint REFERENCES tslKartMag (WK) ON UPDATE CASCADE,
    Indeks citext CHECK (length(Indeks) <= 18),
    Ilosc numeric(15, 3) CHECK (Ilosc::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    NumerPom varchar(13),
    Cena numeric(19, 4) CHECK (Cena::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    Cykliczny smallint,
    DataOd timestamp,
    DataDo timestamp,
    ProwadziStan boolean NOT NULL DEFAULT false,
    Stan numeric(18, 3) CHECK (Stan::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    DataStanu timestamp,
    Opis varchar(100),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblKlienciStaleIndeksy_Klient ON tblKlienciStaleIndeksy (IDOdbiorcy);

-- Tab 6: expiry limits of a client by item or by assortment node.
CREATE TABLE IF NOT EXISTS tblLimityWaznosciTowaru (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    IDOdbiorcy integer NOT NULL REFERENCES tblKlienci (IDOdbiorcy) ON UPDATE CASCADE ON DELETE CASCADE,
    Asortyment integer,
    WK smallint,
    Indeks citext CHECK (length(Indeks) <= 18),
    LimitProcent numeric(15, 2) CHECK (LimitProcent::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblLimityWaznosciTowaru_Klient ON tblLimityWaznosciTowaru (IDOdbiorcy);

-- Tab 7: credit limits with their validity.
CREATE TABLE IF NOT EXISTS tblKlienciLimityKredytowe (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    IDOdbiorcy integer NOT NULL REFERENCES tblKlienci (IDOdbiorcy) ON UPDATE CASCADE ON DELETE CASCADE,
    LimitKredytowy numeric(19, 4) CHECK (LimitKredytowy::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    Waluta varchar(3),
    DataOd timestamp,
    DataDo timestamp,
    Nieaktualny boolean NOT NULL DEFAULT false,
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblKlienciLimityKredytowe_Klient ON tblKlienciLimityKredytowe (IDOdbiorcy);

-- Tab 8: items issued to the client; the stock-document line they left on, once they have.
CREATE TABLE IF NOT EXISTS tblKlienciIndeksyWydane (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    IDODbiorcy integer NOT NULL REFERENCES tblKlienci (IDOdbiorcy) ON UPDATE CASCADE ON DELETE CASCADE,
    WK smallint,
    Indeks citext CHECK (length(Indeks) <= 18),
    Ilosc numeric(15, 3) CHECK (Ilosc::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    Cena numeric(19, 4) CHECK (Cena::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    DataWydania timestamp,
    Opis varchar(50),
    UID_DokTransSzcz citext CHECK (length(UID_DokTransSzcz) <= 40),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblKlienciIndeksyWydane_Klient ON tblKlienciIndeksyWydane (IDODbiorcy, DataWydania);

-- Tab 9: the accounting side's note on a client, one row a client.
CREATE TABLE IF NOT EXISTS fktKlienci_uwagi (
    IDODbiorcy integer PRIMARY KEY REFERENCES tblKlienci (IDOdbiorcy) ON UPDATE CASCADE ON DELETE CASCADE,
    Uwagi text,
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);

-- Declared discounts: per client and discount kind, the limit and the amount used of each month.
CREATE TABLE IF NOT EXISTS tblUpustyKlientaSzcz (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    IDOdbiorcy integer NOT NULL REFERENCES tblKlienci (IDOdbiorcy) ON UPDATE CASCADE ON DELETE CASCADE,
    IDUpustu integer NOT NULL REFERENCES tslUpusty (ID) ON UPDATE CASCADE,
    L_1 numeric(19, 4) CHECK (L_1::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    W_1 numeric(19, 4) CHECK (W_1::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    L_2 numeric(19, 4) CHECK (L_2::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    W_2 numeric(19, 4) CHECK (W_2::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    L_3 numeric(19, 4) CHECK (L_3::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    W_3 numeric(19, 4) CHECK (W_3::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    L_4 numeric(19, 4) CHECK (L_4::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    W_4 numeric(19, 4) CHECK (W_4::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    L_5 numeric(19, 4) CHECK (L_5::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    W_5 numeric(19, 4) CHECK (W_5::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    L_6 numeric(19, 4) CHECK (L_6::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    W_6 numeric(19, 4) CHECK (W_6::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    L_7 numeric(19, 4) CHECK (L_7::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    W_7 numeric(19, 4) CHECK (W_7::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    L_8 numeric(19, 4) CHECK (L_8::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    W_8 numeric(19, 4) CHECK (W_8::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    L_9 numeric(19, 4) CHECK (L_9::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    W_9 numeric(19, 4) CHECK (W_9::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    L_10 numeric(19, 4) CHECK (L_10::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    W_10 numeric(19, 4) CHECK (W_10::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    L_11 numeric(19, 4) CHECK (L_11::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    W_11 numeric(19, 4) CHECK (W_11::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    L_12 numeric(19, 4) CHECK (L_12::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    W_12 numeric(19, 4) CHECK (W_12::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    L_BO numeric(19, 4) CHECK (L_BO::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    UNIQUE (IDOdbiorcy, IDUpustu)
);

-- Discounts by item or assortment node: one discount per item and per node of a client.
ALTER TABLE tblUpustyKlienta ADD CONSTRAINT tblUpustyKlienta_Procent
    CHECK (UpustProcent::text NOT IN ('NaN', 'Infinity', '-Infinity'));
CREATE UNIQUE INDEX IF NOT EXISTS tblUpustyKlienta_Indeks ON tblUpustyKlienta (IDOdbiorcy, WK, Indeks)
    WHERE Asortyment IS NULL;
CREATE UNIQUE INDEX IF NOT EXISTS tblUpustyKlienta_Asortyment ON tblUpustyKlienta (IDOdbiorcy, Asortyment)
    WHERE Asortyment IS NOT NULL;

-- Permits of a client, each for one assortment node.
CREATE TABLE IF NOT EXISTS tslZezwoleniaKlienta (
    ID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    IDOdbiorcy integer NOT NULL REFERENCES tblKlienci (IDOdbiorcy) ON UPDATE CASCADE ON DELETE CASCADE,
    Asortyment integer,
    NrZezwolenia varchar(60),
    DataWydania timestamp,
    DataWaznosci timestamp,
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tslZezwoleniaKlienta_Klient ON tslZezwoleniaKlienta (IDOdbiorcy);

-- Persons, vehicles and trailers authorised to receive goods or invoices for a client.
CREATE TABLE IF NOT EXISTS tblUprawnioneOsoby (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    IDOdbiorcy integer NOT NULL REFERENCES tblKlienci (IDOdbiorcy) ON UPDATE CASCADE ON DELETE CASCADE,
    Domyslny boolean NOT NULL DEFAULT false,
    Wazne boolean NOT NULL DEFAULT true,
    Imie varchar(30),
    Nazwisko varchar(30),
    DataUp timestamp,
    TerminWaznosci timestamp,
    UpWystawil varchar(50),
    RodzajUp varchar(1) CHECK (RodzajUp IN ('F', 'T', 'M')),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblUprawnioneOsoby_Klient ON tblUprawnioneOsoby (IDOdbiorcy);
CREATE TABLE IF NOT EXISTS tblUprawnionePojazdy (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    IDOdbiorcy integer NOT NULL REFERENCES tblKlienci (IDOdbiorcy) ON UPDATE CASCADE ON DELETE CASCADE,
    Domyslny boolean NOT NULL DEFAULT false,
    Wazne boolean NOT NULL DEFAULT true,
    NrRej varchar(20),
    TypPoj boolean NOT NULL DEFAULT false,
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblUprawnionePojazdy_Klient ON tblUprawnionePojazdy (IDOdbiorcy, TypPoj);

-- Sales representatives and the routes each serves.
CREATE TABLE IF NOT EXISTS tslAkwizytorzy (
    IDAkwizytora varchar(4) PRIMARY KEY CHECK (IDAkwizytora = upper(IDAkwizytora)),
    Imie varchar(30),
    Nazwisko varchar(30),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE TABLE IF NOT EXISTS tslAkwizytorzySzcz (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    MainID varchar(4) NOT NULL REFERENCES tslAkwizytorzy (IDAkwizytora) ON UPDATE CASCADE ON DELETE CASCADE,
    Trasa integer NOT NULL REFERENCES tslTrasy (Nr) ON UPDATE CASCADE,
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    UNIQUE (MainID, Trasa)
);

-- Credit authorisations: one issue beyond the credit limit, tied to the stock document that used it.
CREATE TABLE IF NOT EXISTS tblAutoryzacjaKredytu (
    ID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    IDOdbiorcy integer NOT NULL REFERENCES tblKlienci (IDOdbiorcy) ON UPDATE CASCADE ON DELETE CASCADE,
    KwotaMax numeric(19, 4) CHECK (KwotaMax::text NOT IN ('NaN', 'Infinity', '-Infinity')),
    DniMax integer,
    TerminWaznosci timestamp,
    UID_DokTrans citext CHECK (length(UID_DokTrans) <= 40),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblAutoryzacjaKredytu_Klient ON tblAutoryzacjaKredytu (IDOdbiorcy, Aktualizacja);

CREATE UNIQUE INDEX IF NOT EXISTS tslObceIndeksy_Klucz ON tslObceIndeksy (IDOdbiorcy, WK, ObcyIndeks);
CREATE INDEX IF NOT EXISTS tslObceIndeksy_Klient ON tslObceIndeksy (IDOdbiorcy, WK);

GRANT SELECT, INSERT, UPDATE, DELETE ON tblKlienciStaleIndeksy, tblLimityWaznosciTowaru, tblKlienciLimityKredytowe,
    tblKlienciIndeksyWydane, fktKlienci_uwagi, tblUpustyKlientaSzcz, tslZezwoleniaKlienta, tblUprawnioneOsoby,
    tblUprawnionePojazdy, tslAkwizytorzy, tslAkwizytorzySzcz, tblAutoryzacjaKredytu TO kalvero_uzytkownicy;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO kalvero_uzytkownicy;
