// The printouts of the master windows over a real database: the client discounts with their restrictions, the
// descriptive cards of an item and of a client, and the client list.

#include "DocPrintFixture.h"
#include "RU_Kartoteki.h"
#include "U_DataSet.h"
#include "U_DataSetRows.h"
#include "U_Globals.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kalvero;
using kalvero::test::DocPrintTest;
using kalvero::test::Squeeze;

namespace {

// Adds an assortment tree and client discounts to what DocPrintTest prepares. The clients 7 and 8
// and the cards A, B and K are not inserted here, so they must exist once the base set-up has run;
// the UPDATE and the discount rows below build on them.
class RecordPrintTest : public DocPrintTest {
protected:
    // The base set-up runs first because db() and the rows it holds are used right after it.
    void SetUp() override {
        DocPrintTest::SetUp();
        // The tests ask for printouts by class name, such as TR_UpustyKlienta, so the forms are
        // registered before the first print.
        RegisterMasterRecordPrintouts();
        G().CurrentMag = 1;
        // A discount row names either an assortment node or one item by WK and Indeks. Node 2
        // hangs below node 1 through its AsortRecPath, so it prints as "Używki\Kawy". Card K is
        // moved into node 2, which lets a restriction on that node find both the node's 5 % and
        // K's own 7.5 %, while A and B stay out.
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Używki');
            INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa, AsortRecPath) VALUES (2, 'PODRZĘDNY', 'Kawy', '00000001\');
            UPDATE tblKartOp SET Asortyment = 2 WHERE Indeks = 'K';
            INSERT INTO tblUpustyKlienta (IDOdbiorcy, Asortyment, UpustProcent) VALUES (7, 2, 5);
            INSERT INTO tblUpustyKlienta (IDOdbiorcy, WK, Indeks, UpustProcent) VALUES
                (7, 1, 'K', 7.5), (7, 1, 'A', 3), (8, 1, 'B', 12.25);
        )"));
    }
};

// Each case prints the same report with other parameters and compares fragments of the page text.
// Present fragments show that the restriction keeps its rows, absent ones that it drops the
// others.
TEST_F(RecordPrintTest, ClientDiscountsAreGroupedByClientAndRestricted) {
    struct Case {
        const char* what;
        QVariantMap params;
        QStringList present, absent;
        // The loop uses just whether this is nullptr: it compares that with the presence of the
        // memo's heading on the page.
        const char* memo; // nullptr: no restrictions memo at all
    };
    const QString klient = QStringLiteral("AnUpusty_Odbiorca"), wk = QStringLiteral("SprzInd_WK"),
                  indeks = QStringLiteral("SprzInd_Indeks"), as = QStringLiteral("StanWart_Asort");
    // The last number of a row tells its kind, as the heading "Upust (%) As WK" lists the two
    // columns. "Używki\Kawy 5,00 2" is 5 % on assortment 2, and "A - Towar A 3,00 1" is 3 % on an
    // item of card file 1. A restriction by card file drops the node's row, which has no WK. One
    // by client 8 leaves the single 12.25 % row, printed as 12,25. The unknown codes match no row,
    // so the page holds the memo without client 7.
    const Case cases[] = {
        {"no restrictions",
         {},
         {QStringLiteral("(7) Sklep Pod Świerkiem"), QStringLiteral("Używki\\Kawy 5,00 2"),
          QStringLiteral("A - Towar A 3,00 1"), QStringLiteral("K - Kawa ziarnista palona 7,50 1"),
          QStringLiteral("(8) Zakłady Żółć GmbH"), QStringLiteral("B - Towar B 12,25 1")},
         {},
         nullptr},
        {"one client",
         {{klient, QStringLiteral("8")}},
         {QStringLiteral("B - Towar B 12,25"), QStringLiteral("- odbiorca: 8")},
         {QStringLiteral("Sklep Pod Świerkiem")},
         "Wybrane opcje:"},
        {"a card file and an item",
         {{wk, QStringLiteral("1")}, {indeks, QStringLiteral("K")}},
         {QStringLiteral("- WK Indeks: 1 K - Kawa ziarnista palona"), QStringLiteral("K - Kawa ziarnista palona 7,50")},
         {QStringLiteral("A - Towar A"), QStringLiteral("Używki\\Kawy 5,00")},
         "Wybrane opcje:"},
        {"a card file alone",
         {{wk, QStringLiteral("1")}},
         {QStringLiteral("- WK : 1 - Towary"), QStringLiteral("A - Towar A 3,00")},
         {QStringLiteral("Używki\\Kawy 5,00")},
         "Wybrane opcje:"},
        {"an assortment node takes its items",
         {{as, QStringLiteral("2")}},
         {QStringLiteral("Asortyment: (2)Używki\\Kawy"), QStringLiteral("Używki\\Kawy 5,00"),
          QStringLiteral("K - Kawa ziarnista palona 7,50")},
         {QStringLiteral("A - Towar A"), QStringLiteral("B - Towar B")},
         "Wybrane opcje:"},
        {"unknown names fall back to the codes, texts never reach the statement",
         {{wk, QStringLiteral("1'; DROP TABLE tblKlienci; --")}, {as, QStringLiteral("77")}},
         {QStringLiteral("- WK: 1'; DROP TABLE tblKlienci; --"), QStringLiteral("Asortyment: 77")},
         {QStringLiteral("(7) Sklep")},
         "Wybrane opcje:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up over the prints of one test, so they are cleared to charge each case
        // with its own.
        m_messages.clear();
        // The expected fragments have single spaces between columns, so the page text goes through
        // Squeeze before it is searched.
        const QString t = Squeeze(print(QStringLiteral("TR_UpustyKlienta"), c.params));
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Hurtownia Łąka"))) << "the own firm heads the page";
        EXPECT_TRUE(t.contains(QStringLiteral("Upusty dla klientów")));
        EXPECT_TRUE(t.contains(QStringLiteral("Nazwa asortymentu / Indeks - nazwa / Nazwa WK Upust (%) As WK")));
        for (const QString& p : c.present)
            EXPECT_TRUE(t.contains(p)) << p.toStdString() << "\n" << t.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(t.contains(a)) << a.toStdString();
        // The memo has to be there exactly when a parameter restricts the list, so an unrestricted
        // page must not show its heading either.
        EXPECT_EQ(t.contains(QStringLiteral("Wybrane opcje:")), c.memo != nullptr);
        EXPECT_TRUE(t.contains(QStringLiteral("drukowano dn:")) && t.contains(QStringLiteral("str. 1")));
    }
    // Counted after the case whose card file text holds a DROP TABLE: the table still exists with
    // its three clients, so that text was not run as a statement.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKlienci")).toInt(), 3);
    // Client 7's node discount comes before its item discounts.
    const QString all = Squeeze(print(QStringLiteral("TR_UpustyKlienta"), {}));
    // indexOf gives -1 for a missing text, which would also count as "before"; the first case
    // above has already found both fragments on the unrestricted page.
    EXPECT_LT(all.indexOf(QStringLiteral("Używki\\Kawy 5,00")), all.indexOf(QStringLiteral("A - Towar A")));
    // Client 8's heading follows client 7's last item, so the rows of the two clients are not
    // mixed.
    EXPECT_LT(all.indexOf(QStringLiteral("K - Kawa")), all.indexOf(QStringLiteral("(8) Zakłady")));
}

// The item card is asked for by the card's UID and the client card by the client's number. After
// both are checked in full, each is printed once more with a parameter that is missing or no
// number.
TEST_F(RecordPrintTest, DescriptiveCardsShowTheCurrentRecordOnly) {
    // The values are chosen for their printed form: 10.5 must come out as 10,50, the tolerances as
    // 0,50 / 0,25, and 1234.5 is large enough to need a thousands separator.
    db().exec(QStringLiteral("UPDATE tblKartOp SET Opis = 'Arabika z Brazylii', JM_SP_Przelicznik = 1, JM_Ilosc = 1, "
                             "Dlugosc = 20, Szerokosc = 10.5, Wysokosc = 1234.5, TolerPLUS = 0.5, TolerMINUS = 0.25, "
                             "Nr_Katalog = 'KAT-9' WHERE Indeks = 'K'"));
    // The notes are kept in a table of their own, so the client card has to join them by the
    // client's number.
    db().exec(QStringLiteral("INSERT INTO fktKlienci_uwagi (IDODbiorcy, Uwagi) VALUES (7, 'Dostawy tylko rano')"));
    db().exec(QStringLiteral("UPDATE tblKlienci SET Telefon = '12 345 67 89', EMAIL = 'sklep@swierk.pl' "
                             "WHERE IDOdbiorcy = 7"));
    // The UID is read back from the database, as the test does not set it itself.
    const QString uid = db().scalar(QStringLiteral("SELECT UID FROM tblKartOp WHERE Indeks = 'K'")).toString();
    const QString item = Squeeze(print(QStringLiteral("TR_KartOp"), {{QStringLiteral("KartOp_UID"), uid}}));
    // The fragment with the dimensions stops at "x 1", just before the thousands separator, whose
    // form varies; the expression after the loop checks the rest of the height. The node
    // "Używki\Kawy" comes from the fixture's update of card K.
    for (const char* expected :
         {"Hurtownia Łąka", "90-001 Łódź, ul. Polna 5", "Karta opisowa indeksu", "Symbol: K", "Kartoteka: Towary",
          "Nazwa / Opis: Kawa ziarnista palona", "Arabika z Brazylii", "JM: kg", "Asortyment: Używki\\Kawy",
          "Parametry indeksu", "Waga [kg/szt.]: 1,00 / 1,00", "Wymiary (d/s/w): 20,00 x 10,50 x 1",
          "Tolerancja (+ / -): 0,50 / 0,25", "VAT: 8", "Pozostałe dane indeksu", "Kod kreskowy: 5901234123457",
          "Symbol KWiU: 10.83.11", "Symbol CN: 09011100", "Nr katalogowy: KAT-9"})
        EXPECT_TRUE(item.contains(QString::fromUtf8(expected))) << expected << "\n" << item.toStdString();
    // The height's thousands follow the user's separator setting.
    EXPECT_TRUE(item.contains(QRegularExpression(QStringLiteral("x 1[  .]?234,50")))) << item.toStdString();
    EXPECT_FALSE(item.contains(QStringLiteral("Towar A")));

    const QString client = Squeeze(print(QStringLiteral("TR_Klient"), {{QStringLiteral("IDODbiorcy"), 7}}));
    for (const char* expected : {"Karta opisowa klienta", "Symbol: 7", "Nazwa: Sklep Pod Świerkiem", "Adres: Leśna 3",
                                 "Kod / Miasto: 30-002 Kraków", "NIP: 677-00-11-222", "Telefon / FAX: 12 345 67 89",
                                 "www / email sklep@swierk.pl", "Uwagi", "Dostawy tylko rano"})
        EXPECT_TRUE(client.contains(QString::fromUtf8(expected))) << expected << "\n" << client.toStdString();
    // Checked before the two prints below, which are meant to add messages; the count of two that
    // follows relies on none being there yet.
    EXPECT_TRUE(m_messages.isEmpty());

    // Parameters that cannot be read: each card's message, and no record.
    const QString none = Squeeze(print(QStringLiteral("TR_KartOp"), {}));
    EXPECT_FALSE(none.contains(QStringLiteral("Symbol:")));
    print(QStringLiteral("TR_Klient"), {{QStringLiteral("IDODbiorcy"), QStringLiteral("x")}});
    // An assertion that ends the test, because the two lines after it read the messages by index.
    ASSERT_EQ(m_messages.size(), 2);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("zosta-y")));
    EXPECT_EQ(m_messages[1], ParamsErrorText);
}

// The list is printed from rows handed over as a parameter and not from a query of its own. The
// same rows then go through a report prepared twice, to see the closing count.
TEST_F(RecordPrintTest, TheClientListPrintsTheWindowsRowsAndCountsThem) {
    TDataSet list(&db());
    // The condition leaves out client 1, so clients 7 and 8 remain and the expected total is 2.
    list.setSQL(QStringLiteral("SELECT * FROM tblKlienci WHERE IDOdbiorcy > ? ORDER BY IDOdbiorcy"), {1});
    list.setChunkSize(1); // rows the window has not scrolled to yet are printed too
    list.open();
    // The window hands over the rows it has loaded.
    const QVariantList rows = DataSetRowMaps(&list);
    const QString t = Squeeze(print(QStringLiteral("TR_Klienci"), {{QStringLiteral("Klienci_Lista"), rows}}));
    // The count starts again with every run of the report (a preview and then its print).
    TMyReport rep;
    // The report is driven directly here, not through the fixture's print(), so that the test
    // decides how many times it is prepared.
    rep.Conn = &db();
    rep.Params.SetValue(QStringLiteral("Klienci_Lista"), rows);
    rep.QR->Load(QStringLiteral("TR_Klienci"), QStringLiteral("Klienci"), 1);
    EXPECT_TRUE(rep.QR->IsLoaded());
    // EXPECT_TRUE lets the test go on after a failure, so a report that did not load is not
    // prepared.
    if (rep.QR->IsLoaded()) {
        // The first run's result is dropped. Were the count carried over, the second run would end
        // at 4 and not at 2.
        rep.QR->Prepare();
        EXPECT_TRUE(Squeeze(rep.QR->Prepare().pageText(0)).contains(QStringLiteral("Razem pozycji: 2")));
    }
    for (const char* expected : {"Hurtownia Łąka", "Magazyn nr: 0001. Magazyn 1", "Zestawienie klientów",
                                 "ID Nazwa / adres", "7 Sklep Pod Świerkiem", "Leśna 3, 30-002 Kraków",
                                 "8 Zakłady Żółć GmbH", "Hauptstraße 1, 10115 Berlin", "Razem pozycji: 2"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n" << t.toStdString();
}

} // namespace
