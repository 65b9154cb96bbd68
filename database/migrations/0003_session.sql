-- The session's own tables: database-wide settings, accounting periods, cash desks, and the rights of logins
-- to menu items, warehouses and the cash-desk module. Also the program's role model.

-- Logins that work with the program are members of this group role; the server's superusers are its
-- administrators. Roles belong to the whole server, so the role is made only once.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kalvero_uzytkownicy') THEN
        CREATE ROLE kalvero_uzytkownicy NOLOGIN;
    END IF;
END;
$$;

-- Database-wide settings and enumerations; group and name identify a row without regard to case.
CREATE TABLE toolSysVars (
    ID serial PRIMARY KEY,
    DefaultValue boolean NOT NULL DEFAULT false,
    VAR_Group citext NOT NULL,
    VAR_Name citext NOT NULL,
    VAR_ValueT varchar(255) NOT NULL DEFAULT '',
    VAR_ValueI integer NOT NULL DEFAULT 0,
    VAR_Description varchar(255) NOT NULL DEFAULT '',
    CONSTRAINT uq_toolSysVars UNIQUE (VAR_Group, VAR_Name)
);

-- Settings that only a server administrator may change; the guard trigger reads this list.
CREATE TABLE toolSysVarsAdmin (
    VAR_Group citext PRIMARY KEY
);
INSERT INTO toolSysVarsAdmin (VAR_Group) VALUES ('ZrodNal'), ('ZamEMail');

-- Accounting periods ("rok obrotowy").
CREATE TABLE tblOkresySpraw (
    UID uuid NOT NULL DEFAULT gen_random_uuid() UNIQUE,
    Symbol citext PRIMARY KEY,
    DataOd date NOT NULL,
    DataDo date NOT NULL,
    DataBlokady date,
    Domyslny boolean NOT NULL DEFAULT false,
    SposobLiczeniaFa integer NOT NULL DEFAULT 1,
    SposobLiczeniaPar integer NOT NULL DEFAULT 1,
    KolejnoscNaFa integer NOT NULL DEFAULT 1,
    NumeracjaCiagla boolean NOT NULL DEFAULT true,
    FakturyEksportowe integer NOT NULL DEFAULT 1,
    PoziomOplatySk numeric(19, 4),
    ProcentOplatySk numeric(9, 4),
    ZaokragPodatku integer,
    IDBazy integer,
    Aktualizacja timestamp NOT NULL DEFAULT now(),
    Uzytkownik citext,
    CONSTRAINT ck_tblOkresySpraw_daty CHECK (DataOd <= DataDo)
);

-- Cash desks.
CREATE TABLE tslKasa (
    UID uuid NOT NULL DEFAULT gen_random_uuid() UNIQUE,
    NrKasy integer PRIMARY KEY,
    Nazwa varchar(50) NOT NULL,
    IDBazy integer,
    Aktualizacja timestamp NOT NULL DEFAULT now(),
    Uzytkownik citext
);

-- Which login works with which cash desk.
CREATE TABLE toolSysKasaUz (
    Login citext NOT NULL,
    NrKasy integer NOT NULL REFERENCES tslKasa (NrKasy) ON DELETE CASCADE,
    PRIMARY KEY (Login, NrKasy)
);

-- Logins allowed to use the cash-desk module of a program module.
CREATE TABLE toolSysKasa (
    idMod integer NOT NULL,
    login citext NOT NULL,
    PRIMARY KEY (idMod, login)
);

-- The program's menu as registered in the database, per program module.
CREATE TABLE toolSysMenu (
    IDMod integer NOT NULL,
    Name citext NOT NULL,
    Nazwa varchar(100) NOT NULL DEFAULT '',
    Poziom integer NOT NULL DEFAULT 0,
    Lp integer NOT NULL DEFAULT 0,
    wsk smallint NOT NULL DEFAULT 1,
    PRIMARY KEY (IDMod, Name)
);

-- The right of a login to a menu item: 0 none, 1 full, 2 read-only. An item without a row is not granted.
CREATE TABLE toolSysMenuUz (
    IDMod integer NOT NULL,
    Login citext NOT NULL,
    Name citext NOT NULL,
    Typ smallint NOT NULL CHECK (Typ IN (0, 1, 2)),
    PRIMARY KEY (IDMod, Login, Name)
);

-- The warehouses a login may work in.
CREATE TABLE toolSysMagUz (
    IDMod integer NOT NULL,
    Login citext NOT NULL,
    Nr_mag integer NOT NULL,
    PRIMARY KEY (IDMod, Login, Nr_mag)
);

-- The built-in settings rows; the program inserts any of them that goes missing later.
INSERT INTO toolSysVars (DefaultValue, VAR_Group, VAR_Name, VAR_ValueT, VAR_ValueI, VAR_Description) VALUES
    (true, 'MR', 'FIFO', 'FIFO', 1, 'Metoda rozchodu'),
    (false, 'MR', 'LIFO', 'LIFO', 2, 'Metoda rozchodu'),
    (false, 'MR', 'MANUAL', 'Ręczny', 3, 'Metoda rozchodu'),
    (false, 'MR', 'EW', 'Wg cen ewidencyjnych', 4, 'Metoda rozchodu'),
    (false, 'RD', 'P', 'Przychód', 1, 'Rodzaj dokumentu'),
    (false, 'RD', 'R', 'Rozchód', 2, 'Rodzaj dokumentu'),
    (false, 'FD', 'FD1', 'Zakup', 1, 'Funkcja dokumentu'),
    (false, 'FD', 'FD2', 'Sprzedaż', 2, 'Funkcja dokumentu'),
    (false, 'FD', 'FD9', 'Inwentaryzacja', 9, 'Funkcja dokumentu'),
    (false, 'FD', 'FD12', 'Bilans otwarcia', 12, 'Funkcja dokumentu'),
    (false, 'FD', 'FD13', 'Rozchód', 13, 'Funkcja dokumentu'),
    (false, 'FD', 'FD14', 'Przychód', 14, 'Funkcja dokumentu'),
    (false, 'FD', 'FD16', 'Zmiana ceny ewidencyjnej', 16, 'Funkcja dokumentu'),
    (true, 'WAL', 'PL', 'ZŁ', 1, 'Waluta'),
    (false, 'KRoz', 'KR1', 'Reklama', 1, 'Kierunek rozchodu'),
    (false, 'KRoz', 'KR2', 'Darowizna', 2, 'Kierunek rozchodu'),
    (false, 'KRoz', 'KR3', 'Reprezentacja', 3, 'Kierunek rozchodu'),
    (false, 'KRoz', 'KR4', 'Potrzeby własne', 4, 'Kierunek rozchodu'),
    (false, 'TC', 'PR', 'Promocyjny', 0, 'Typ cennika'),
    (false, 'TC', 'KL', 'Dla klienta', 1, 'Typ cennika'),
    (false, 'TC', 'SR', 'Segment rynkowy', 2, 'Typ cennika'),
    (false, 'TC', 'OD', 'Oddziałowy', 3, 'Typ cennika'),
    (false, 'TC', 'CY', 'Centralny', 4, 'Typ cennika'),
    (true, 'KMag', 'T', 'Towary', 1, 'Prowadzi stany'),
    (false, 'KMag', 'U', 'Usługi', 2, 'NIE prowadzi stanów'),
    (false, 'KMag', 'OpKa', 'Opakowania kaucjonowane', 3, 'Prowadzi stany'),
    (false, 'KMag', 'OpWy', 'Opakowania wypożyczone', 4, 'Prowadzi stany'),
    (false, 'KMag', 'Inne', 'Inne', 5, 'Prowadzi stany'),
    (false, 'KMag', 'Transport', 'Transport', 6, 'NIE prowadzi stanów'),
    (false, 'DokSp', 'FaVat', 'Faktura Vat', 1, 'Dokument sprzedaży'),
    (false, 'DokSp', 'FaVatPar', 'Faktura Vat z paragonem', 2, 'Dokument sprzedaży'),
    (false, 'DokSp', 'FaKor', 'Faktura korekta', 3, 'Dokument sprzedaży'),
    (false, 'DokSp', 'Paragon', 'Paragon fiskalny', 4, 'Dokument sprzedaży'),
    (false, 'DokSp', 'FaKorPar', 'Faktura korekta do FaVat z par', 5, 'Dokument sprzedaży'),
    (false, 'DokSp', 'KorPar', 'Korekta paragonu', 6, 'Dokument sprzedaży'),
    (false, 'DokSp', 'FaDoPar', 'Faktura do paragonu', 7, 'Dokument sprzedaży'),
    (true, 'ZrodNal', 'Kalvero', 'Kalvero', 1, 'Źródło należności'),
    (false, 'ZrodNal', 'Brantel', 'Brantel', 2, 'Źródło należności'),
    (false, 'ZrodNal', 'Veltrum', 'Veltrum', 3, 'Źródło należności'),
    (true, 'ZamState', 'Deleted', 'Odrzucone', 0, 'Stan zamówienia'),
    (false, 'ZamState', 'Waiting', 'Oczekujące', 1, 'Stan zamówienia'),
    (false, 'ZamState', 'InProgress', 'W trakcie realizacji', 2, 'Stan zamówienia'),
    (false, 'ZamState', 'Completed', 'Zrealizowane', 3, 'Stan zamówienia'),
    (false, 'ZamState', 'Proforma', 'Pro-Forma', 4, 'Stan zamówienia'),
    (false, 'ZamState', 'Production', 'W produkcji', 5, 'Stan zamówienia'),
    (true, 'ActEMail', 'Deleted', 'SQL Serwer email - Zamówienie odrzucone', 0, 'Akcja'),
    (false, 'ActEMail', 'Waiting', 'SQL Serwer email - Zamówienie oczekujące', 1, 'Akcja'),
    (false, 'ActEMail', 'InProgress', 'SQL Serwer email - Zamówienie w trakcie realizacji', 2, 'Akcja'),
    (false, 'ActEMail', 'Completed', 'SQL Serwer email - Zamówienie zrealizowane', 3, 'Akcja'),
    (false, 'ZamEMail', 'From', 'zamowienia@firma.example', 0, 'Zwrotny adres email zamówienia'),
    (false, 'ZamEMail', 'Subject', 'Serwis Obsługi Klienta', 0, 'Temat automatycznego maila'),
    (true, 'GrupaPod', 'A', 'Zakupy opod. dla sprzedazy opod.', 1, 'Grupa podatku'),
    (false, 'GrupaPod', 'B', 'Zakupy inwestycyjne', 2, 'Grupa podatku'),
    (false, 'GrupaPod', 'C', 'Zakupy za które nie przysługuje odliczenie podatku', 3, 'Grupa podatku'),
    (false, 'GrupaPod', 'D', 'Zakupy opod. dla sprzedaży opod. i zwolnionej', 4, 'Grupa podatku'),
    (false, 'GrupaPod', 'E', 'Zakupy związane ze sprzedażą nie podlegającą VAT', 5, 'Grupa podatku'),
    (false, 'GrupaPdW', 'K', 'VAT odliczany bezpośrednio', 1, 'Grupa podatku walutowego'),
    (false, 'GrupaPdW', 'L', 'VAT do rozliczenia', 2, 'Grupa podatku walutowego'),
    (false, 'GrupaPdW', 'M', 'VAT nie odliczany', 3, 'Grupa podatku walutowego'),
    (true, 'SpLiczFa', 'OdSumy', 'VAT liczony od końcowej wartości', 1, 'Sposób wyliczania VATu'),
    (false, 'SpLiczFa', 'OdNetto', 'VAT liczony od każdej pozycj', 2, 'Sposób wyliczania VATu'),
    (true, 'SpLiczPa', 'OdSumy', 'VAT liczony od końcowej wartości', 1, 'Sposób wyliczania VATu'),
    (false, 'SpLiczPa', 'OdBrutto', 'VAT liczony od każdej pozycji', 2, 'Sposób wyliczania VATu'),
    (false, 'ZakresOd', 'IDOdbiorcy_Start', '', -1, 'Zakres numerów autonumeracji IDOdbiorcy'),
    (false, 'ZakresOd', 'IDOdbiorcy_Stop', '', -1, 'Zakres numerów autonumeracji IDOdbiorcy'),
    (false, 'TypUpOdb', 'F', 'Faktura', 1, 'Typ upoważnienia odbiorcy'),
    (false, 'TypUpOdb', 'T', 'Towar', 2, 'Typ upoważnienia odbiorcy'),
    (false, 'TypUpOdb', 'M', 'Faktura i towar', 3, 'Typ upoważnienia odbiorcy'),
    (false, 'LmtWKlnt', 'G', 'Limit wazności', 10000, 'Procentowy limit ważności dla wszystkich klientów'),
    (false, 'FaRR', 'FormatNru', 'NNNNNN/YYYY', 0, 'Format automatycznego numeru faktury'),
    (false, 'Etykiety', 'NrPalety', 'value', 1, 'Nr palety'),
    (false, 'WalDoPob', 'wybrane', '', 0, 'Waluty do automatycznego pobrania'),
    (false, 'WalDoPob', 'ostatnia_tabela', '', 0, 'Symbol ostatnio pobranej tabeli'),
    (false, 'WalDoPob', 'ostatnia_data', '', 0, 'Data ostatnio pobranej tabeli'),
    (false, 'LmtDniZw', 'opoznienie', '', 0, 'Opóźnienie dni zapłaty'),
    (false, 'Kasa', 'DefTypOp', '', 0, 'Domyslny typ operacji'),
    (false, 'SzFa', 'Upust', '', 1, 'Czy pamiętać upust pozycji'),
    (false, 'SzFa', 'ZapUpustKlienta', '', 1, 'Czy zapamiętać upust klienta dla indeksu'),
    (false, 'Zlecenia', 'ZlecInHdr', '0', 0, 'Skąd pobierać numer zlecenia'),
    (false, 'Zlecenia', 'MaskaZlecenia', '', 0, 'Maska numeru zlecenia'),
    (false, 'Zlecenia', 'SciezkaDokum', '', 0, 'Ścieżka do dokumentów zlecenia'),
    (false, 'Zamow', 'AutoNumPoz', '', 1, 'Autom. numeruj poz. zamówień'),
    (false, 'KartMag', 'NazwaIloscNetto', 'Ilość netto', 0, 'Nazwa dla pola Ilość netto'),
    (false, 'DokMag', 'PamietacIndeks', '', 0, 'Czy pamiętać indeks'),
    (false, 'DokMag', 'BlokujPoWydruku', '', 0, 'Blokować dokument po wystawieniy faktury'),
    (false, 'RozlWody', 'MainMeter', '', 0, 'Indeks dla licznika głównego'),
    (false, 'RozlWody', 'MainMeterCWU', '', 0, 'Indeks dla CWU licznika głównego'),
    (false, 'RozlWody', 'SubMeter1', '', 0, 'Indeks dla podlicznika 1'),
    (false, 'RozlWody', 'SubMeter2', '', 0, 'Indeks dla podlicznika 2'),
    (false, 'RozlWody', 'SubMeter3', '', 0, 'Indeks dla podlicznika 3'),
    (false, 'RozlWody', 'Sewage', '', 0, 'Indeks dla rozliczenia ścieków'),
    (false, 'RozlWody', 'WaterFee', '', 0, 'Indeks dla abonamentu za wodę'),
    (false, 'RozlWody', 'SewageFee', '', 0, 'Indeks dla abonamentu za ścieki'),
    (false, 'RozlWody', 'WK', '', 0, 'Kartoteka rozliczeń'),
    (false, 'KartOp', 'AutoNumIndeks', '', 1, 'Autonumeracja indeksu'),
    (false, 'Nota', 'FormatNr', '', 1, 'Format noty'),
    (false, 'Config', 'IndeksKlienta', '', 0, 'Indeksy klienta bez słownika'),
    (false, 'EDI', 'DeliveryDate', '', 0, 'Czy data dostawy z faktury');

-- The program's logins read and write the business data; the rights tables and the schema version are
-- changed only by administrators. Tables made later by the same administrator get the same grants.
GRANT USAGE ON SCHEMA public TO kalvero_uzytkownicy;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO kalvero_uzytkownicy;
GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO kalvero_uzytkownicy;
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO kalvero_uzytkownicy;
ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO kalvero_uzytkownicy;
REVOKE INSERT, UPDATE, DELETE ON toolSysVersion, toolSysVarsAdmin, toolSysMenu, toolSysMenuUz, toolSysMagUz,
    toolSysKasa, toolSysKasaUz FROM kalvero_uzytkownicy;
