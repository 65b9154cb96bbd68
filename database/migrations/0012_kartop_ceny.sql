-- The item window's other registers (recipe lines, substitutes, names in other languages), components, serial
-- numbers, forecasts and promotions, and what prices and standard-price changes need.

-- Recipe templates a recipe may follow.
CREATE TABLE IF NOT EXISTS tslSzablonReceptury (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    Nazwa varchar(50) NOT NULL,
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);

-- Lines of a recipe: components (Typ 0), labour (1) and by-products (2).
CREATE TABLE IF NOT EXISTS tblRecepturySzcz (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    UID_MainTab citext NOT NULL REFERENCES tblReceptury (UID) ON DELETE CASCADE ON UPDATE CASCADE,
    Typ smallint NOT NULL DEFAULT 0 CHECK (Typ IN (0, 1, 2)),
    WK smallint NOT NULL,
    Indeks citext NOT NULL CHECK (length(Indeks) <= 18),
    Ilosc numeric(15, 3) NOT NULL DEFAULT 0 CHECK (Ilosc > '-Infinity' AND Ilosc < 'Infinity'),
    CzasOperacyjny numeric(19, 4) NOT NULL DEFAULT 0
        CHECK (CzasOperacyjny > '-Infinity' AND CzasOperacyjny < 'Infinity'),
    Wydajnosc smallint NOT NULL DEFAULT 100,
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblRecepturySzcz_MainTab ON tblRecepturySzcz (UID_MainTab, Typ);
CREATE INDEX IF NOT EXISTS tblRecepturySzcz_Indeks ON tblRecepturySzcz (WK, Indeks);
ALTER TABLE tblReceptury ADD COLUMN IF NOT EXISTS NaIlosc numeric(15, 3)
    CHECK (NaIlosc > '-Infinity' AND NaIlosc < 'Infinity');

-- Substitutes: so many of item (WK, Indeks) stand for so many of item (keyWK, keyIndeks).
CREATE TABLE IF NOT EXISTS tblZamienniki (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    keyWK smallint NOT NULL,
    keyIndeks citext NOT NULL CHECK (length(keyIndeks) <= 18),
    WK smallint NOT NULL,
    Indeks citext NOT NULL CHECK (length(Indeks) <= 18),
    Ilosc numeric(15, 3) NOT NULL DEFAULT 1 CHECK (Ilosc > '-Infinity' AND Ilosc < 'Infinity'),
    NaIlosc numeric(15, 3) NOT NULL DEFAULT 1 CHECK (NaIlosc > '-Infinity' AND NaIlosc < 'Infinity'),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblZamienniki_Klucz ON tblZamienniki (keyWK, keyIndeks);

-- An item's name and unit in another language (IDJezyka: the country standing for it).
CREATE TABLE IF NOT EXISTS tslNazwyIndeksow (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    uidKartOp citext NOT NULL CHECK (length(uidKartOp) <= 40),
    IDJezyka varchar(3) NOT NULL,
    Nazwa varchar(100) NOT NULL,
    Jm varchar(10),
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tslNazwyIndeksow_KartOp ON tslNazwyIndeksow (uidKartOp);

-- Components of an item with their shares, or (recipe mode) with their warehouse and document code.
CREATE TABLE IF NOT EXISTS tslSkladoweIndeksuSzcz (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    ID integer NOT NULL REFERENCES tslSkladoweIndeksu (ID) ON DELETE CASCADE,
    WK smallint NOT NULL,
    Indeks citext NOT NULL CHECK (length(Indeks) <= 18),
    Ilosc numeric(15, 3) NOT NULL DEFAULT 0 CHECK (Ilosc > '-Infinity' AND Ilosc < 'Infinity'),
    ProcentUdzialu numeric(9, 4) CHECK (ProcentUdzialu > '-Infinity' AND ProcentUdzialu < 'Infinity'),
    Nr_mag smallint,
    KodDok smallint,
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tslSkladoweIndeksuSzcz_ID ON tslSkladoweIndeksuSzcz (ID);

-- Serial numbers of the units received on receipt lines, and where they went out.
CREATE TABLE IF NOT EXISTS tblKartSeria (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    UID_DokTrans_P citext CHECK (length(UID_DokTrans_P) <= 40),
    UID_DokTrans_R citext CHECK (length(UID_DokTrans_R) <= 40),
    UID_DokTransSzcz citext CHECK (length(UID_DokTransSzcz) <= 40),
    NrSeryjnyWlasny citext NOT NULL CHECK (length(NrSeryjnyWlasny) <= 30),
    NrSeryjnyDostawcy varchar(30),
    IloscMiesGwarancji smallint,
    OpisDodatkowy varchar(100),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblKartSeria_Linia ON tblKartSeria (UID_DokTransSzcz);
CREATE INDEX IF NOT EXISTS tblKartSeria_Nr ON tblKartSeria (NrSeryjnyWlasny);

-- Forecast quantities of items for a period.
CREATE TABLE IF NOT EXISTS tblPM_Prognoza (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    WK smallint NOT NULL,
    Indeks citext NOT NULL CHECK (length(Indeks) <= 18),
    Data timestamp(0) NOT NULL,
    DataDo timestamp(0),
    Ilosc numeric(15, 3) NOT NULL DEFAULT 0 CHECK (Ilosc > '-Infinity' AND Ilosc < 'Infinity'),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblPM_Prognoza_Indeks ON tblPM_Prognoza (WK, Indeks);

-- Promotions of a warehouse and their items.
CREATE TABLE IF NOT EXISTS tslPromocje (
    ID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
    NrMag smallint NOT NULL,
    Aktywna boolean NOT NULL DEFAULT true,
    Nazwa varchar(30) NOT NULL,
    Priorytet smallint NOT NULL DEFAULT 0,
    DataPoczatku timestamp(0),
    DataKonca timestamp(0),
    IDOdbiorcy integer,
    SymbolRynku varchar(2),
    Oplata numeric(19, 4) CHECK (Oplata > '-Infinity' AND Oplata < 'Infinity'),
    Koszty numeric(19, 4) CHECK (Koszty > '-Infinity' AND Koszty < 'Infinity'),
    KosztyInne numeric(19, 4) CHECK (KosztyInne > '-Infinity' AND KosztyInne < 'Infinity'),
    Uwagi varchar(300),
    Modyfikacja timestamp(0),
    Uzytkownik_mod varchar(128),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tslPromocje_Mag ON tslPromocje (NrMag, Aktywna, Priorytet);

CREATE TABLE IF NOT EXISTS tslPromocjeSzcz (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    ID_MainTab integer NOT NULL REFERENCES tslPromocje (ID) ON DELETE CASCADE,
    WK smallint NOT NULL,
    Indeks citext NOT NULL CHECK (length(Indeks) <= 18),
    CenaBazowa numeric(19, 4) CHECK (CenaBazowa > '-Infinity' AND CenaBazowa < 'Infinity'),
    Rabat numeric(5, 2) CHECK (Rabat > '-Infinity' AND Rabat < 'Infinity'),
    CenaPoRabacie numeric(19, 4) CHECK (CenaPoRabacie > '-Infinity' AND CenaPoRabacie < 'Infinity'),
    IloscDlaPromocji numeric(15, 3) CHECK (IloscDlaPromocji > '-Infinity' AND IloscDlaPromocji < 'Infinity'),
    IloscWykorzystana numeric(15, 3) DEFAULT 0
        CHECK (IloscWykorzystana > '-Infinity' AND IloscWykorzystana < 'Infinity'),
    DataDostawy timestamp(0),
    LiczenieRabatu smallint NOT NULL DEFAULT 1 CHECK (LiczenieRabatu IN (1, 2)),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tslPromocjeSzcz_Main ON tslPromocjeSzcz (ID_MainTab);
