-- Warehouses, item catalogue, document codes, stock documents and deliveries.
--
-- How the stock engine keeps its books (the triggers live in database/stock/):
--
-- * Allocations. Every stock movement of a document line is recorded in tblDokTransSzczDostawy: which delivery
--   (tblKartStanB row) it touched, by how much (signed: + adds to the delivery's stock, - takes from it) and at
--   which unit cost. A FIFO issue of 10 units drawn from three deliveries is one line with three allocation rows.
--   We do not split lines per delivery: the lines are what the user and the other writers typed and still hold
--   (their UID, quantity and price are re-read by UID after every save); splitting them would rewrite rows behind
--   the writer's back, and every later edit of the quantity would have to merge and re-split them. The allocation
--   rows give the exact cost of every issued unit for valuation and margins, and reversing a line (edit or delete)
--   is just undoing its allocation rows.
--
-- * Numbering. Auto numbers come from one counter row per series (warehouse, code, year of the issue date) in
--   toolNumeracjaDok. The saving transaction updates that row, so it holds the row lock until it commits or rolls
--   back: a second writer of the same series waits, then sees the committed counter. A failed save rolls the
--   counter back with everything else, so no number is lost; the counter never goes back on deletion, so a
--   number is never given twice. A number typed by hand into the same series is stepped over. The price: saves of
--   one series (warehouse, code, year) queue one after another; saves of different series do not touch each other.
--
-- * Stock never below zero. A delivery row is changed only by UPDATE with a net delta, under its row lock, and the
--   engine checks the locked row's stock before the change (with the item and the stock available in the error);
--   the CHECK constraint below stays as a last guard. Candidate deliveries for FIFO/LIFO are read FOR UPDATE in
--   the issue order, so two writers drawing from one delivery are serialised and the second sees the first one's
--   result.

-- Dictionaries the stock rows point to.

CREATE TABLE tslKraje (
    IDKraju varchar(3) PRIMARY KEY DEFAULT '???',
    Nazwa varchar(30),
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer
);
-- The home country, so that a new database can hold a warehouse at once.
INSERT INTO tslKraje (IDKraju, Nazwa) VALUES ('PL', 'Polska');

-- Item card files (stock catalogues): 1 goods with stock, 2 services without stock, 3 deposit packaging,
-- 4 lent packaging.
CREATE TABLE tslKartMag (
    WK smallint PRIMARY KEY CHECK (WK BETWEEN 0 AND 99),
    Nazwa varchar(30),
    TypKartoteki smallint NOT NULL DEFAULT 1 CHECK (TypKartoteki BETWEEN 1 AND 4),
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer
);

CREATE TABLE tslJednostkaMiary (
    JM varchar(4) PRIMARY KEY,
    JednMN varchar(3),
    Nazwa varchar(15),
    -- Decimals to which line quantities of this unit are cut (0 to 3).
    Precyzja smallint CHECK (Precyzja BETWEEN 0 AND 9),
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer
);

CREATE TABLE tslVAT (
    VAT varchar(4) PRIMARY KEY,
    Aktualny boolean NOT NULL DEFAULT true,
    WymaganeKWiU boolean NOT NULL DEFAULT false,
    OdwrotneObciazenie boolean NOT NULL DEFAULT false,
    Sumowac boolean,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer
);

-- Document functions; the codes carry one of them and the delivery rules are keyed by it.
CREATE TABLE tslFunkcjeDok (
    Kod smallint PRIMARY KEY CHECK (Kod BETWEEN 0 AND 99),
    Nazwa varchar(40),
    P boolean NOT NULL DEFAULT false,
    R boolean NOT NULL DEFAULT false,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer
);
INSERT INTO tslFunkcjeDok (Kod, Nazwa, P, R) VALUES
    (1, '01. Zakup', true, false),
    (2, '02. Sprzedaż', false, true),
    (9, '09. Inwentaryzacja', true, true),
    (12, '12. Bilans otwarcia', true, false),
    (13, '13. Rozchód', false, true),
    (14, '14. Przychód', true, false),
    (16, '16. Zmiana ceny ewidencyjnej', true, false);

-- Warehouses.
CREATE TABLE tslMagazyn (
    Nr_Mag smallint PRIMARY KEY CHECK (Nr_Mag BETWEEN 0 AND 9999),
    Nazwa varchar(30) NOT NULL,
    WirtDlaMag smallint REFERENCES tslMagazyn (Nr_Mag),
    WK smallint REFERENCES tslKartMag (WK),
    DataBlokady date,
    PozwolNaFa boolean DEFAULT true,
    bProformy boolean DEFAULT false,
    NazwaFirmy varchar(255),
    Ulica varchar(40),
    NrDomu varchar(40),
    NrLokalu varchar(40),
    Miasto varchar(40) NOT NULL,
    Kod_Pocztowy varchar(10),
    Poczta varchar(30),
    Gmina varchar(30),
    Powiat varchar(30),
    Wojewodztwo varchar(30),
    IDKraju varchar(3) NOT NULL DEFAULT 'PL' REFERENCES tslKraje (IDKraju) ON UPDATE CASCADE,
    NIP varchar(19),
    REGON varchar(14),
    KodUrzedu varchar(4),
    Telefon varchar(24),
    Fax varchar(24),
    WWW varchar(50),
    EMAIL varchar(50),
    -- Issue method: 1 FIFO, 2 LIFO, 3 by actual prices (the line names its delivery), 4 by fixed prices.
    MetodaRozchodu integer NOT NULL DEFAULT 1 CHECK (MetodaRozchodu BETWEEN 1 AND 4),
    LiczycWStu boolean NOT NULL DEFAULT true,
    GrupujDostawyFa boolean DEFAULT false,
    ZakladacCennik boolean NOT NULL DEFAULT true,
    ProwadzicPartie boolean DEFAULT false,
    UzywajKase boolean DEFAULT false,
    PartiaStan boolean DEFAULT false,
    -- Number masks with the markers <MAG2> <MAG4> <R2> <R4> <MC> <DOK> <NRD4> <NRD5> <NNNN> <CK> <KD> <SD>.
    Prefix varchar(30),
    Suffix varchar(30),
    MaskaPartii varchar(30),
    NrJednKodujacej varchar(10),
    PP smallint DEFAULT 0 CHECK (PP >= 0),
    bMlyn boolean DEFAULT false,
    sMlynKod varchar(10),
    nMlynOdsiew numeric(9, 2),
    nMlynSzczelina numeric(9, 2),
    bRejestracjaPalet boolean DEFAULT false,
    bBlokujStanDlaZamowienia boolean DEFAULT false,
    KontrolaZlecen boolean DEFAULT false,
    ZlecNaFa boolean DEFAULT false,
    ZSLP boolean DEFAULT false,
    FileName varchar(256),
    FileData bytea,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer
);

-- Item catalogue. Codes and UIDs compare without regard to letter case, as the program relies on.
CREATE TABLE tblKartOp (
    WK smallint NOT NULL REFERENCES tslKartMag (WK) ON UPDATE CASCADE,
    Indeks citext NOT NULL CHECK (length(Indeks) BETWEEN 1 AND 18),
    UID citext NOT NULL UNIQUE DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    ZamiennikDo varchar(18),
    Nazwa varchar(50) NOT NULL,
    Asortyment integer NOT NULL,
    AsortymentNazwa varchar(30) NOT NULL,
    AsortNamePath varchar(700) NOT NULL DEFAULT '',
    JM varchar(4) NOT NULL REFERENCES tslJednostkaMiary (JM) ON UPDATE CASCADE,
    JM_sprzedazy varchar(4) DEFAULT '',
    JM_sp_przelicznik numeric(15, 3) DEFAULT 0,
    JM_ilosc numeric(15, 3) NOT NULL DEFAULT 1,
    Zmien_JM boolean,
    PrzeliczajNaKg boolean DEFAULT false,
    Opis varchar(500),
    VAT varchar(4) NOT NULL REFERENCES tslVAT (VAT) ON UPDATE CASCADE,
    KWiU varchar(18),
    RodzajTowaru varchar(30),
    KodPCN varchar(8),
    Nr_Katalog varchar(30),
    IDKrajuPochTowaru varchar(3) REFERENCES tslKraje (IDKraju) ON UPDATE CASCADE,
    KodKreskowy varchar(13),
    Zapas_Min numeric(15, 3) DEFAULT 0,
    Zapotrzebowanie numeric(15, 3),
    StatusTowaru varchar(30),
    StatusTowaruData date,
    LimitDniPrzyjeciaDost smallint,
    LimitDniSprzedTowaru smallint,
    DniWaznosciTowaru smallint,
    Wycofany boolean DEFAULT false,
    Konto_Mat varchar(30),
    Grupy bigint DEFAULT 0,
    WymaganeHDI smallint,
    Dlugosc numeric(15, 3),
    Szerokosc numeric(15, 3),
    Wysokosc numeric(15, 3),
    Pojemnosc numeric(15, 3),
    TempMIN numeric(9, 2),
    TempMAX numeric(9, 2),
    Wilgotnosc smallint,
    TolerPLUS numeric(9, 2),
    TolerMINUS numeric(9, 2),
    Par1 numeric(15, 3),
    Par2 numeric(15, 3),
    IloscWOpakZb numeric(15, 3),
    KodKreskowyOpZb varchar(13),
    OpZb_Nazwa varchar(9),
    OpZb_Dlugosc numeric(15, 3),
    OpZb_Szerokosc numeric(15, 3),
    OpZb_Wysokosc numeric(15, 3),
    OpZb_WagaNetto numeric(15, 3),
    OpZb_WagaBrutto numeric(15, 3),
    OpZb_IloscNaWarstwie smallint,
    OpZb_IloscWarstwNaPal smallint,
    WK_Skoj smallint,
    Indeks_Skoj varchar(18),
    Przel_Skoj numeric(15, 3),
    Norma integer,
    PolskaNorma varchar(30),
    BezPartii boolean DEFAULT false,
    TowarWrazliwy boolean DEFAULT false,
    Sklad varchar(300),
    SymbRysunku varchar(12),
    GTU varchar(6),
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer,
    PRIMARY KEY (WK, Indeks)
);
CREATE INDEX tblKartOp_Aktualizacja ON tblKartOp (Aktualizacja);
CREATE INDEX tblKartOp_Nazwa ON tblKartOp (Nazwa);
CREATE INDEX tblKartOp_KodKreskowy ON tblKartOp (KodKreskowy) WHERE KodKreskowy IS NOT NULL;

-- Document codes of a warehouse.
CREATE TABLE tslKodyDok (
    Nr_Mag smallint NOT NULL REFERENCES tslMagazyn (Nr_Mag) ON UPDATE CASCADE,
    KodDok smallint NOT NULL CHECK (KodDok BETWEEN 0 AND 999),
    UID citext UNIQUE DEFAULT ('{' || upper(gen_random_uuid()::text) || '}'),
    Symbol varchar(2) NOT NULL,
    Nazwa varchar(40) NOT NULL,
    -- Direction: the value of setting RD/P (receipt) or RD/R (issue).
    Rodzaj smallint NOT NULL,
    FnDok smallint NOT NULL REFERENCES tslFunkcjeDok (Kod) ON UPDATE CASCADE,
    WypelnicCenaZak boolean NOT NULL DEFAULT false,
    AutoNum boolean NOT NULL DEFAULT true,
    AutoNumOd integer NOT NULL DEFAULT 1,
    RotacjaZapasu smallint,
    RejestrZakupu boolean NOT NULL DEFAULT false,
    Detal boolean NOT NULL DEFAULT false,
    OplataSk boolean DEFAULT false,
    SprzedazOpakowan boolean NOT NULL DEFAULT true,
    Produkcja boolean NOT NULL DEFAULT false,
    SzybkaFaktura boolean NOT NULL DEFAULT false,
    KierunekRozchodu varchar(2),
    PrzenosOpis boolean DEFAULT false,
    NRej integer,
    Typ smallint DEFAULT 0 CHECK (Typ >= 0),
    RozchodCalegoStanu boolean NOT NULL DEFAULT false,
    NazwaRaportu varchar(50),
    DefDokHead varchar(500) NOT NULL DEFAULT '',
    DefDokFoot varchar(500) NOT NULL DEFAULT '',
    Wycofany boolean NOT NULL DEFAULT false,
    WymaganyWK smallint REFERENCES tslKartMag (WK) ON UPDATE CASCADE,
    WKzaliczki smallint REFERENCES tslKartMag (WK) ON UPDATE CASCADE,
    DNW boolean DEFAULT false,
    VatRyczalt varchar(2),
    IDOdbiorcy integer,
    TypDokSprz varchar(10),
    NumerujPaletyLog boolean DEFAULT false,
    UkryjNazweKontr boolean DEFAULT false,
    FakturaWew boolean DEFAULT false,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer,
    PRIMARY KEY (Nr_Mag, KodDok)
);

-- Stock-document headers.
CREATE TABLE tblDokTrans (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    Nr_Mag smallint NOT NULL,
    KodDok smallint NOT NULL,
    -- Wide enough for a warehouse mask once expanded ("FV/2026/07/" is already 11 characters).
    Prefix varchar(30),
    Nr_dokum integer NOT NULL,
    Suffix varchar(30),
    Data_wystawienia timestamp(0) NOT NULL,
    IDOdbiorcy integer NOT NULL,
    IDOdbWew integer,
    Nr_Faktury varchar(30),
    Data_Faktury timestamp(0),
    Termin_Zaplaty timestamp(0),
    SposobZaplaty varchar(30),
    Zamowienie varchar(30),
    ZamowienieZDnia timestamp(0),
    ZamowienieNaDzien timestamp(0),
    ZamNr integer,
    Nr_MagPMM smallint REFERENCES tslMagazyn (Nr_Mag) ON UPDATE CASCADE,
    Z_UID_DokTrans citext,
    Z_Nr_Mag smallint,
    Z_KodDok smallint,
    Z_Nr_dokum integer,
    Z_DataWystawienia timestamp(0),
    Waluta varchar(3) NOT NULL,
    DzienTabeli timestamp(0),
    NrTabeli varchar(15),
    Kurs numeric(19, 4),
    Opis varchar(500),
    DokSprz_UID citext,
    DokSprz_Typ varchar(10),
    DokSprz_NrDok varchar(50),
    DokSprz_DataWyst timestamp(0),
    DokSprz_DataSprz timestamp(0),
    -- 0 found by search, 1 typed, 2 a correction over a period (tblDokSprzedazy_Korekty).
    TypKorekty smallint,
    UID_DokSprzedazy citext,
    NrZlecenia varchar(30),
    TransakcjaTrojstronna boolean DEFAULT false,
    KodRodzajuTransportu varchar(2),
    KodTransakcjiWewn varchar(2),
    KodWarunkowDostaw varchar(3),
    KodWarunkowDostawMiejsce varchar(50),
    DataZaladunku timestamp(0),
    TempZaladunku smallint,
    Kierowca varchar(38),
    Pojazd varchar(38),
    Naczepa varchar(38),
    SymbDysp varchar(2),
    SymbBran varchar(2),
    UID_tblPracownicy varchar(38),
    iZSLPWK smallint,
    idZSLPLesnictwo smallint,
    idZSLPNadLesnictwo smallint,
    ZSLPNrArchiwalny integer,
    ZSLPOdleglosc integer,
    ZSLPWskInw boolean,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer,
    FOREIGN KEY (Nr_Mag, KodDok) REFERENCES tslKodyDok (Nr_Mag, KodDok) ON UPDATE CASCADE
);
-- The document list of a code, and the series lookup of the numbering.
CREATE INDEX tblDokTrans_Seria ON tblDokTrans (Nr_Mag, KodDok, (extract(year FROM Data_wystawienia)), Nr_dokum);
CREATE INDEX tblDokTrans_Data ON tblDokTrans (Nr_Mag, KodDok, Data_wystawienia);
CREATE INDEX tblDokTrans_UID_DokSprzedazy ON tblDokTrans (UID_DokSprzedazy) WHERE UID_DokSprzedazy IS NOT NULL;
CREATE INDEX tblDokTrans_NrZlecenia ON tblDokTrans (NrZlecenia) WHERE NrZlecenia IS NOT NULL;
CREATE INDEX tblDokTrans_Aktualizacja ON tblDokTrans (Aktualizacja);

-- Stock-document lines.
CREATE TABLE tblDokTransSzcz (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    UID_MainTab citext NOT NULL REFERENCES tblDokTrans (UID) ON DELETE CASCADE ON UPDATE CASCADE,
    WK smallint NOT NULL,
    Indeks citext NOT NULL,
    IndeksKlienta varchar(18),
    IloscKlienta numeric(18, 3),
    -- Signed quantity: its sign is the "+"/"-" key of the delivery rules.
    IloscBrutto numeric(18, 3) NOT NULL,
    IloscNetto numeric(18, 3),
    Ilosc_km numeric(5, 0),
    ILosc_m3 numeric(9, 3),
    Cena numeric(19, 4) NOT NULL,
    CenaBrutto numeric(19, 4) NOT NULL,
    VAT varchar(4) NOT NULL REFERENCES tslVAT (VAT) ON UPDATE CASCADE,
    CenaZakupu numeric(19, 4),
    CenaProducenta numeric(19, 4),
    IDProducenta integer,
    RabatProcent numeric(15, 2),
    UpustProcent numeric(15, 2),
    CenaZbytuNetto numeric(19, 4),
    CenaZbytuBrutto numeric(19, 4),
    -- +1 "winno być" (a normal line or the corrected state), -1 "było" (the state a correction reverses).
    WskaznikZmiany smallint NOT NULL DEFAULT 1 CHECK (WskaznikZmiany IN (-1, 1)),
    -- The delivery the line belongs to (tblKartStanB.UID_MainTab), or the line's own UID when none is named.
    WybranaDostawaUID citext NOT NULL,
    UID_KartSeria varchar(38),
    Zatwierdzone boolean NOT NULL DEFAULT false,
    DrukarkaFiskalna boolean DEFAULT false,
    ID_OpakDef integer,
    OpakDef_ilosc numeric(15, 3) DEFAULT 0,
    NrZlecenia varchar(30),
    PozZam varchar(5),
    Konto varchar(30),
    Regal varchar(6),
    NrZezwSanepidu varchar(30),
    TerminPrzydDoSpoz date,
    Kolor varchar(10),
    IDKrajuPochTowaru varchar(3) REFERENCES tslKraje (IDKraju) ON UPDATE CASCADE,
    Opis varchar(500),
    NrPartiiWpr varchar(18),
    ZSLPJmKlienta varchar(4),
    ZSLPNrWagonu varchar(20),
    WazneOd date,
    -- 'U': this update is an approval and moves no stock.
    DontFireTrigger varchar(1),
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    IDBazy integer,
    FOREIGN KEY (WK, Indeks) REFERENCES tblKartOp (WK, Indeks) ON UPDATE CASCADE
);
CREATE INDEX tblDokTransSzcz_UID_MainTab ON tblDokTransSzcz (UID_MainTab, Aktualizacja);
CREATE INDEX tblDokTransSzcz_Indeks ON tblDokTransSzcz (WK, Indeks);
CREATE INDEX tblDokTransSzcz_WybranaDostawaUID ON tblDokTransSzcz (WybranaDostawaUID);

-- Deliveries: one row per receipt line (keyed by that line's UID); the stock of a delivery is BO + PR.
CREATE TABLE tblKartStanB (
    UID_MainTab citext PRIMARY KEY,
    -- Creation order: breaks ties between deliveries of one date and moment.
    ID bigint GENERATED ALWAYS AS IDENTITY UNIQUE,
    Nr_Mag smallint NOT NULL REFERENCES tslMagazyn (Nr_Mag) ON UPDATE CASCADE,
    WK smallint NOT NULL,
    Indeks citext NOT NULL,
    Data_wystawienia timestamp(0) NOT NULL,
    CenaZakupu numeric(19, 4) NOT NULL DEFAULT 0,
    -- Opening balance (documents of function 12) and the other receipts less issues.
    BO numeric(18, 3) NOT NULL DEFAULT 0,
    PR numeric(18, 3) NOT NULL DEFAULT 0,
    NrPartii varchar(18),
    DataWaznosci date,
    NrZezwSanepidu varchar(30),
    IDKrajuPochTowaru varchar(3),
    -- When the delivery was made; stock movements do not touch it, so the delivery lists keep their order.
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    FOREIGN KEY (WK, Indeks) REFERENCES tblKartOp (WK, Indeks) ON UPDATE CASCADE,
    CONSTRAINT tblKartStanB_StanNieujemny CHECK (BO + PR >= 0)
);
-- Delivery lists and price history of an item in a warehouse.
CREATE INDEX tblKartStanB_Indeks ON tblKartStanB (Nr_Mag, WK, Indeks, Data_wystawienia);
-- Deliveries that still hold stock, in issue order: what FIFO and LIFO walk.
CREATE INDEX tblKartStanB_Stan ON tblKartStanB (Nr_Mag, WK, Indeks, Data_wystawienia, Aktualizacja, ID)
    WHERE BO + PR > 0;
-- Stock of an item over all warehouses.
CREATE INDEX tblKartStanB_WKIndeks ON tblKartStanB (WK, Indeks);
CREATE INDEX tblKartStanB_NrPartii ON tblKartStanB (NrPartii, Nr_Mag) WHERE NrPartii IS NOT NULL;

-- Every stock movement of a line: the delivery touched, the signed change of its stock and the unit cost.
CREATE TABLE tblDokTransSzczDostawy (
    ID bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    UID_Linii citext NOT NULL,
    UID_Dostawy citext NOT NULL REFERENCES tblKartStanB (UID_MainTab) ON UPDATE CASCADE,
    -- Positive: the line added this much to the delivery; negative: it took this much from it.
    Ilosc numeric(18, 3) NOT NULL,
    -- The movement was booked on BO (opening balance) rather than PR.
    NaBO boolean NOT NULL DEFAULT false,
    -- Unit cost of the moved units in the home currency.
    CenaZakupu numeric(19, 4) NOT NULL,
    -- The cost is the item's fixed price (issue method 4), not the delivery's purchase price.
    CenaUstalona boolean NOT NULL DEFAULT false
);
CREATE INDEX tblDokTransSzczDostawy_Linia ON tblDokTransSzczDostawy (UID_Linii);
CREATE INDEX tblDokTransSzczDostawy_Dostawa ON tblDokTransSzczDostawy (UID_Dostawy);

-- Colour and expiry-date stock rows of an item in a warehouse.
CREATE TABLE tblKartPom (
    ID bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    Nr_Mag smallint NOT NULL REFERENCES tslMagazyn (Nr_Mag) ON UPDATE CASCADE,
    WK smallint NOT NULL,
    Indeks citext NOT NULL,
    Data_wystawienia timestamp(0),
    -- 'K' a colour row (Symbol), 'T' an expiry-date row (TerminWaznosci).
    WKP varchar(1) NOT NULL CHECK (WKP IN ('K', 'T')),
    Symbol varchar(10),
    TerminWaznosci date,
    Ilosc numeric(18, 3) NOT NULL DEFAULT 0,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    FOREIGN KEY (WK, Indeks) REFERENCES tblKartOp (WK, Indeks) ON UPDATE CASCADE ON DELETE CASCADE
);
CREATE INDEX tblKartPom_Indeks ON tblKartPom (Nr_Mag, WK, Indeks, WKP);

-- Sales invoices covered by a correction over a period.
CREATE TABLE tblDokSprzedazy_Korekty (
    UID_DokTrans citext NOT NULL REFERENCES tblDokTrans (UID) ON DELETE CASCADE ON UPDATE CASCADE,
    UID_DokSprzedazy_K citext NOT NULL,
    PRIMARY KEY (UID_DokTrans, UID_DokSprzedazy_K)
);

-- Counters of the auto-numbered series: the last number given per warehouse, code and year.
CREATE TABLE toolNumeracjaDok (
    Nr_Mag smallint NOT NULL,
    KodDok smallint NOT NULL,
    Rok integer NOT NULL,
    OstatniNr integer NOT NULL,
    PRIMARY KEY (Nr_Mag, KodDok, Rok),
    FOREIGN KEY (Nr_Mag, KodDok) REFERENCES tslKodyDok (Nr_Mag, KodDok) ON UPDATE CASCADE ON DELETE CASCADE
);

-- Counters of batch numbers: the last running number per warehouse and expanded batch mask.
CREATE TABLE toolNumeracjaPartii (
    Nr_Mag smallint NOT NULL REFERENCES tslMagazyn (Nr_Mag) ON UPDATE CASCADE ON DELETE CASCADE,
    Wzorzec varchar(60) NOT NULL,
    OstatniNr integer NOT NULL,
    PRIMARY KEY (Nr_Mag, Wzorzec)
);
