/*
 * Seeds the database that the production tests run on and removes what they add outside it. SetUp
 * puts clients, a product, its recipe and a customer order on top of the stock fixture; zlecenie
 * then adds production orders that point at that recipe. Tests that need accounting turnovers also
 * call bazaFK after SetUp, because its calculation refers to the same recipe. The name it stores
 * in m_fk tells TearDown whether there is a second database to drop.
 */
#include "ProductionFixture.h"

#include "U_KosztyFK.h"

namespace kalvero::test {

void ProductionTest::SetUp() {
    StockTest::SetUp();
    addPeriod();
    // Item A must already exist from the stock fixture, since an UPDATE that matches no row passes
    // silently. The recipe's Typ 1 row (0.1 A) stays out of the material need: 10 P take 20 A, not
    // 21.
    db().execScript(QStringLiteral(R"(
        UPDATE tslKodyDok SET AutoNum = true;
        INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Ulica, Kod_Pocztowy, Miasto, NIP) VALUES
            (1, 'Zakład Łąka', 'Długa 1', '60-001', 'Poznań', '111-111-11-11'),
            (5, 'Piekarnia Kłos', 'Polna 5', '61-100', 'Gniezno', '222-222-22-22')
        ON CONFLICT (IDOdbiorcy) DO NOTHING;
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT, JM_sp_przelicznik, JM_ilosc)
            VALUES (1, 'P', 'Wyrób P', 1, 'Towary', 'szt', '23', 0.5, 1);
        UPDATE tblKartOp SET Opis = 'opis A' WHERE Indeks = 'A';
        INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, DataZalozenia, NaIlosc, TypJM, IDOdbWew)
            VALUES ('{REC-P}', 1, 'P', 1, 'R-P', '2020-01-01', 1, 0, NULL);
        INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc, Wydajnosc) VALUES
            ('{REC-P}', 0, 1, 'A', 2, 100), ('{REC-P}', 0, 1, 'B', 0.5, 100), ('{REC-P}', 1, 1, 'A', 0.1, 100);
        INSERT INTO tblZamowienia (UID, Nr, NrZamKlienta, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta)
            VALUES ('{ZAM-1}', 7, 'K/15', 5, current_date, 14, 1, 'ZŁ');
        INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                       CenaZbytuBrutto, IndeksKlienta) VALUES
            ('{ZAM-1}', '1', 1, 1, 'P', 10, 12.50, 15.38, 'KP-1'),
            ('{ZAM-1}', '2', 1, 1, 'B', 3, 6.00, 7.38, NULL);
    )"));
    // Dated 2 January so that the stock is there before the issues the tests date in March.
    receipt(1, day(1, 2).toString(Qt::ISODate), QStringLiteral("1000"), QStringLiteral("1.25"), QStringLiteral("A"));
    receipt(1, day(1, 2).toString(Qt::ISODate), QStringLiteral("1000"), QStringLiteral("4.10"), QStringLiteral("B"));
}

void ProductionTest::bazaFK() {
    // Stored before the database is created, so TearDown also copes with a failed creation through
    // IF EXISTS.
    m_fk = UniqueName(QStringLiteral("kfk"));
    DbConnection admin;
    admin.open(TestServer::adminParams());
    // A database name cannot be a bound parameter. Unquoted, it is folded to lower case, so m_fk
    // has to be lower case to match the server's list.
    admin.exec(QStringLiteral("CREATE DATABASE %1").arg(m_fk));
    DbConnection fk;
    fk.open(TestServer::adminParams(m_fk));
    TBazaFK::UtworzTabele(fk);
    // Turnovers of this year (the current accounting period) and of last year.
    const int y = QDate::currentDate().year();
    // Each amount tells one filter apart: Wn(501) gives 10000 + 2345.67 = 12345.67 for unit 1 this
    // year, 1.00 for last year and 77.00 for unit 2.
    fk.execScript(QStringLiteral(R"(
        INSERT INTO fkJednostki VALUES (1, 'Zakład'), (2, 'Inny');
        INSERT INTO fkObrotyKont (JK, Konto, DataOd, DataDo, Wn, Ma) VALUES
            (1, '501', '%1-01-01', '%1-01-31', 10000.00, 0),
            (1, '501-01', '%1-02-01', '%1-02-28', 2345.67, 100.00),
            (1, '502', '%1-01-01', '%1-01-31', 400.00, 1000.00),
            (1, '530', '%1-01-01', '%1-01-31', 999.99, 0),
            (1, '501', '%2-01-01', '%2-01-31', 1.00, 0),
            (2, '501', '%1-01-01', '%1-01-31', 77.00, 0);
    )")
                      .arg(y)
                      .arg(y - 1));
    // Energia works out as ((1000 - 400) - 100) / 2 = 250. Rows inserted with an explicit Nr do
    // not advance the sequence, so setval moves it on and the next generated number is 11.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblKalkC_aFK (Nr, Nazwa) VALUES (1, 'Podstawowe');
        INSERT INTO tblKalkC_aFK1 (Nr, Lp, Typ, Nazwa, Algorytm) VALUES
            (1, 1, 5, 'Materiały', 'Wn(501)'),
            (1, 2, 5, 'Energia', '(SaldoMa(502) - Ma(501)) / 2'),
            (1, 1, 9, 'Zarząd', 'Wn(53*)'),
            (1, 1, 7, 'Wydział', 'Wn(999)');
        INSERT INTO tblKalkC (Nr, UID, DataK, WK, Indeks, Nazwa, Jm, Gramatura, Wsk, Wsk2, UID_tblReceptury,
                              NrKosztyFK, TypKalkulacji, TypFK)
            VALUES (1, '{K-1}', current_date, 1, 'P', 'Wyrób P', 'szt', 0.5, 2.5, 1, '{REC-P}', 1, 0, 1);
        SELECT setval(pg_get_serial_sequence('tblkalkc', 'nr'), 10);
        SELECT setval(pg_get_serial_sequence('tblkalkc_afk', 'nr'), 10);
    )"));
}

void ProductionTest::TearDown() {
    if (!m_fk.isEmpty()) {
        DbConnection admin;
        admin.open(TestServer::adminParams());
        // FORCE ends sessions still connected to the database, which would otherwise make the drop
        // fail.
        admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_fk));
    }
    StockTest::TearDown();
}

// The UID is built from the number exactly as typed, blanks included: "ZP/7" gives {ZL-ZP/7}.
QString ProductionTest::zlecenie(const QString& nr, const QString& ilosc) {
    const QString uid = QStringLiteral("{ZL-%1}").arg(nr);
    // The header goes first: when its number is refused, the exception leaves no item row behind.
    db().exec(QStringLiteral("INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, "
                             "Waluta) VALUES (?, 1, ?, 'Chleb', current_date, 5, 'ZŁ')"),
              {uid, nr});
    db().exec(QStringLiteral("INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Cena, Ilosc, UID_Receptura) "
                             "VALUES (?, 1, 'P', 12.5, ?::numeric, '{REC-P}')"),
              {uid, ilosc});
    return uid;
}

} // namespace kalvero::test
