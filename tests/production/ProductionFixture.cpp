#include "ProductionFixture.h"

namespace kalvero::test {

void ProductionTest::SetUp() {
    StockTest::SetUp();
    addPeriod();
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
    receipt(1, day(1, 2).toString(Qt::ISODate), QStringLiteral("1000"), QStringLiteral("1.25"), QStringLiteral("A"));
    receipt(1, day(1, 2).toString(Qt::ISODate), QStringLiteral("1000"), QStringLiteral("4.10"), QStringLiteral("B"));
}

QString ProductionTest::zlecenie(const QString& nr, const QString& ilosc) {
    const QString uid = QStringLiteral("{ZL-%1}").arg(nr);
    db().exec(QStringLiteral("INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, "
                             "Waluta) VALUES (?, 1, ?, 'Chleb', current_date, 5, 'ZŁ')"),
              {uid, nr});
    db().exec(QStringLiteral("INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Cena, Ilosc, UID_Receptura) "
                             "VALUES (?, 1, 'P', 12.5, ?::numeric, '{REC-P}')"),
              {uid, ilosc});
    return uid;
}

} // namespace kalvero::test
