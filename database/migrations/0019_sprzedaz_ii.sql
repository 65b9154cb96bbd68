-- The purchase register, the items of production orders, the record of recurring invoices already issued and the
-- link of a real issue document to the virtual one it was made for.

-- Invoices received from suppliers: the header with its amount due and term.
CREATE TABLE IF NOT EXISTS tblRejZakupu (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    NrMag smallint NOT NULL,
    Typ varchar(10) NOT NULL CHECK (Typ IN ('FaVat', 'FaKor')),
    NrFaktury varchar(30) NOT NULL,
    DataWystawienia timestamp(0) NOT NULL,
    DataWplywu timestamp(0),
    TerminDni integer NOT NULL DEFAULT 14,
    Podatek integer CHECK (Podatek BETWEEN 1 AND 12),
    SposobZaplaty varchar(30) NOT NULL,
    Kwota numeric(19, 4) NOT NULL CHECK (Kwota > '-Infinity' AND Kwota < 'Infinity'),
    Zaplacono numeric(19, 4) NOT NULL DEFAULT 0 CHECK (Zaplacono > '-Infinity' AND Zaplacono < 'Infinity'),
    IDOdbiorcy integer NOT NULL REFERENCES tblKlienci (IDOdbiorcy) ON UPDATE CASCADE,
    DokTransUID citext CHECK (length(DokTransUID) <= 40),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblRejZakupu_Lista ON tblRejZakupu (NrMag, IDOdbiorcy, DataWystawienia DESC);
CREATE INDEX IF NOT EXISTS tblRejZakupu_DokTrans ON tblRejZakupu (DokTransUID) WHERE DokTransUID IS NOT NULL;

-- Its VAT breakdown: net amount and tax per tax group and rate.
CREATE TABLE IF NOT EXISTS tblRejZakupuSzcz (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 38),
    MainUID citext NOT NULL REFERENCES tblRejZakupu (UID) ON UPDATE CASCADE ON DELETE CASCADE,
    GrupaPod varchar(1) NOT NULL,
    VAT varchar(2) NOT NULL,
    Netto numeric(19, 4) NOT NULL CHECK (Netto > '-Infinity' AND Netto < 'Infinity'),
    PodatekVAT numeric(19, 4) CHECK (PodatekVAT > '-Infinity' AND PodatekVAT < 'Infinity'),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblRejZakupuSzcz_Main ON tblRejZakupuSzcz (MainUID);

-- Payments made against a purchase invoice.
CREATE TABLE IF NOT EXISTS tblRejZakupuWplaty (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 38),
    MainUID citext NOT NULL REFERENCES tblRejZakupu (UID) ON UPDATE CASCADE ON DELETE CASCADE,
    NrWyc varchar(30),
    DataWplaty timestamp(0) NOT NULL,
    SposobZaplaty varchar(30) NOT NULL,
    Kwota numeric(19, 4) NOT NULL CHECK (Kwota > '-Infinity' AND Kwota < 'Infinity'),
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tblRejZakupuWplaty_Main ON tblRejZakupuWplaty (MainUID);

-- The products a production order makes, with quantity, price, expected date and recipe.
CREATE TABLE IF NOT EXISTS tslNryZlecenSzcz (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    UID_MainTab citext NOT NULL REFERENCES tslNryZlecen (UID) ON UPDATE CASCADE ON DELETE CASCADE,
    WK smallint NOT NULL,
    Indeks citext NOT NULL CHECK (length(Indeks) <= 18),
    IndeksKlienta varchar(18),
    Opis varchar(300),
    Cena numeric(19, 4) CHECK (Cena > '-Infinity' AND Cena < 'Infinity'),
    Ilosc numeric(15, 3) CHECK (Ilosc > '-Infinity' AND Ilosc < 'Infinity'),
    OczDataReal timestamp(0),
    UID_Receptura citext,
    IDBazy integer,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user
);
CREATE INDEX IF NOT EXISTS tslNryZlecenSzcz_Main ON tslNryZlecenSzcz (UID_MainTab);

-- A client's recurring invoice of one sale date, so that a second run of the same day issues nothing twice.
CREATE TABLE IF NOT EXISTS tblFakturyCykliczne (
    IDOdbiorcy integer NOT NULL REFERENCES tblKlienci (IDOdbiorcy) ON UPDATE CASCADE ON DELETE CASCADE,
    NrMag smallint NOT NULL,
    DataSprzedazy date NOT NULL,
    UID_DokSprzedazy citext NOT NULL REFERENCES tblDokSprzedazy (UID) ON UPDATE CASCADE ON DELETE CASCADE,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) DEFAULT current_user,
    PRIMARY KEY (IDOdbiorcy, NrMag, DataSprzedazy)
);

-- The real issue document made for a virtual warehouse's issue document.
ALTER TABLE tblDokTrans ADD COLUMN IF NOT EXISTS UID_DokWirt citext;
CREATE INDEX IF NOT EXISTS tblDokTrans_DokWirt ON tblDokTrans (UID_DokWirt) WHERE UID_DokWirt IS NOT NULL;
-- Corrections of a document, looked up by its own key; the sales browser by client and period.
CREATE INDEX IF NOT EXISTS tblDokTrans_DokSprz_UID ON tblDokTrans (DokSprz_UID) WHERE DokSprz_UID IS NOT NULL;
CREATE INDEX IF NOT EXISTS tblDokSprzedazy_Klient ON tblDokSprzedazy (NrMag, IDOdbiorcy, DataWystawienia);
CREATE INDEX IF NOT EXISTS tblNoty_Data ON tblNoty (DataWystawienia);
CREATE INDEX IF NOT EXISTS tblZamowieniaSzcz_Main ON tblZamowieniaSzcz (MainUID);
