// Prices, recipes, standard prices, promotions and serial numbers against the real server.
#include "TestDb.h"
#include "U_CenaPoRabacie.h"
#include "U_CenyDb.h"
#include "U_DbError.h"
#include "U_RecepturyDb.h"
#include "Waits.h"

#include <gtest/gtest.h>

using namespace kalvero;
using kalvero::test::DbTest;
using kalvero::test::Workstation;

namespace {

Currency C(const char* s) {
    return Currency::parse(QString::fromLatin1(s));
}

class CenyDbTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1);
            INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('szt', 'sztuka', 0), ('kg', 'kilogram', 3);
            INSERT INTO tslVAT (VAT) VALUES ('23'), ('zw'), ('5,5'), ('0');
            INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu, LiczycWStu) VALUES
                (1, 'Główny', 'Łódź', 1, true), (3, 'Ustalone A', 'Łódź', 4, false), (4, 'Ustalone B', 'Łódź', 4, true);
            INSERT INTO tslAsortyment (Asortyment, Typ, Nazwa) VALUES (1, 'GŁÓWNY', 'Wszystko');
            INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok)
                SELECT n, k.kod, k.sym, k.nazwa, k.rodzaj, k.fn FROM (VALUES (1), (3), (4)) m(n),
                    (VALUES (101, 'PZ', 'Zakup', 1, 1), (116, 'ZC', 'Zmiana ceny', 1, 16),
                            (201, 'WZ', 'Sprzedaż', 2, 2)) AS k(kod, sym, nazwa, rodzaj, fn);
            INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (0, 'Firma'), (7, 'Hurtownia „Zboże”');
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES
                (1, 'CHLEB', 'Chleb', 1, 'Wszystko', 'szt', '23'), (1, 'CIASTO', 'Ciasto', 1, 'Wszystko', 'kg', '23'),
                (1, 'MAKA', 'Mąka', 1, 'Wszystko', 'kg', '5,5'), (1, 'WODA', 'Woda', 1, 'Wszystko', 'szt', 'zw'),
                (1, 'DROZDZE', 'Drożdże', 1, 'Wszystko', 'kg', '0');
        )"));
    }
    QString doc(int mag, int kod, const QString& date) {
        const QString uid = QStringLiteral("{D-%1}").arg(++m_seq);
        db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                 "IDOdbiorcy, Waluta) VALUES (?, ?, ?, 0, ?, 7, 'ZŁ')"),
                  {uid, mag, kod, date});
        return uid;
    }
    QString line(const QString& docUid, const QString& indeks, const QString& ilosc, const QString& cena) {
        const QString uid = QStringLiteral("{L-%1}").arg(++m_seq);
        db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                 "CenaBrutto, VAT, WybranaDostawaUID) VALUES (?, ?, 1, ?, ?::numeric, ?::numeric, "
                                 "?::numeric, '23', ?)"),
                  {uid, docUid, indeks, ilosc, cena, cena, uid});
        return uid;
    }
    QString recipe(const QString& indeks, const char* naIlosc = "1") {
        const QString uid = QStringLiteral("{R-%1}").arg(++m_seq);
        db().exec(QStringLiteral("INSERT INTO tblReceptury (UID, WK, Indeks, Nazwa, NaIlosc) "
                                 "VALUES (?, 1, ?, ?, ?::numeric)"),
                  {uid, indeks, indeks, QString::fromLatin1(naIlosc)});
        return uid;
    }
    void component(const QString& rec, const QString& indeks, const char* ilosc) {
        db().exec(QStringLiteral("INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc) "
                                 "VALUES (?, 0, 1, ?, ?::numeric)"),
                  {rec, indeks, QString::fromLatin1(ilosc)});
    }
    QString refused(const std::function<void()>& f) {
        try {
            f();
        } catch (const EDatabaseError& e) {
            return e.message();
        }
        ADD_FAILURE() << "expected a refusal";
        return {};
    }
    int m_seq = 0;
};

// Gross and net to the grosz, the same in the program and in the database, for the awkward rates and amounts.
TEST_F(CenyDbTest, NetAndGrossAtEveryKindOfRate) {
    struct Case {
        const char* vat;
        const char* netto;
        const char* brutto;       // from net
        const char* zBrutto;      // gross given
        const char* nettoZBrutto; // net from that gross
    };
    const Case cases[] = {
        {"23", "10.00", "12.30", "12.30", "10.00"},   {"23", "0.005", "0.01", "0.01", "0.01"},
        {"23", "10.005", "12.31", "100.00", "81.30"}, {"zw", "10.005", "10.01", "9.99", "9.99"},
        {"0", "19.99", "19.99", "19.99", "19.99"},    {"5,5", "10.00", "10.55", "10.55", "10.00"},
        {"5.5", "1.01", "1.07", "1.07", "1.01"},      {"23", "-10.005", "-12.31", "-1.23", "-1.00"},
        {" 8 ", "2.675", "2.89", "2.89", "2.68"},
    };
    for (const Case& c : cases) {
        const QString vat = QString::fromLatin1(c.vat);
        EXPECT_EQ(BruttoZNetto(C(c.netto), vat), C(c.brutto)) << c.vat << " " << c.netto;
        EXPECT_EQ(NettoZBrutto(C(c.zBrutto), vat), C(c.nettoZBrutto)) << c.vat << " " << c.zBrutto;
        EXPECT_EQ(Currency::fromVariant(db().scalar(QStringLiteral("SELECT Fn_BruttoZNetto(?::numeric, ?)"),
                                                    {QString::fromLatin1(c.netto), vat})),
                  C(c.brutto))
            << c.vat << " " << c.netto;
        EXPECT_EQ(Currency::fromVariant(db().scalar(QStringLiteral("SELECT Fn_NettoZBrutto(?::numeric, ?)"),
                                                    {QString::fromLatin1(c.zBrutto), vat})),
                  C(c.nettoZBrutto))
            << c.vat << " " << c.zBrutto;
    }
    EXPECT_EQ(StawkaVAT(QStringLiteral("zw")), Currency());
    EXPECT_EQ(StawkaVAT(QStringLiteral("np")), Currency());
    EXPECT_EQ(StawkaVAT(QStringLiteral("5,5")), C("5.5"));
}

// Margins on the selling price against mark-ups on cost, in the program and in the database.
TEST_F(CenyDbTest, MarginsAndMarkUps) {
    struct Case {
        bool wStu;
        const char* zakup;
        const char* marza;
        const char* netto; // the price the margin gives
    };
    const Case cases[] = {{true, "80", "20", "100.00"},  {true, "80", "100", "160.00"},
                          {true, "80", "150", "200.00"}, {false, "80", "25", "100.00"},
                          {true, "0.01", "50", "0.02"},  {false, "33.33", "10", "36.66"}};
    for (const Case& c : cases) {
        EXPECT_EQ(CenaZMarzy(c.wStu, C(c.marza), C(c.zakup)), C(c.netto)) << c.zakup << " " << c.marza;
        EXPECT_EQ(Currency::fromVariant(
                      db().scalar(QStringLiteral("SELECT Fn_CenaSprzedazyDlaMarzy(?, ?::numeric, ?::numeric)"),
                                  {c.wStu ? 1 : 0, QString::fromLatin1(c.marza), QString::fromLatin1(c.zakup)})),
                  C(c.netto));
    }
    EXPECT_EQ(MarzaZCen(true, C("80"), C("100")), C("20"));
    EXPECT_EQ(MarzaZCen(false, C("80"), C("100")), C("25"));
    EXPECT_EQ(MarzaZCen(false, C("0"), C("100")), C("100"));
    EXPECT_EQ(MarzaZCen(true, C("80"), C("0")), C("0"));
    // The warehouse decides which of the two the database computes.
    EXPECT_EQ(MarzaDlaCen(db(), 1, C("80"), C("100")), C("20"));
    EXPECT_EQ(MarzaDlaCen(db(), 3, C("80"), C("100")), C("25"));
    EXPECT_EQ(CenaSprzedazyDlaMarzy(db(), 3, C("25"), C("80")), C("100"));
}

// Percentages typed with a comma, limited to -100..100 and shown with one decimal.
TEST_F(CenyDbTest, PercentageBoxes) {
    EXPECT_EQ(ProcentZmiany(QStringLiteral("12,5")), C("12.5"));
    EXPECT_EQ(ProcentTekst(ProcentZmiany(QStringLiteral("150"))), QStringLiteral("100,0"));
    EXPECT_EQ(ProcentTekst(ProcentZmiany(QStringLiteral("-250"))), QStringLiteral("-100,0"));
    EXPECT_EQ(ProcentTekst(ProcentZmiany(QStringLiteral("abc"))), QStringLiteral("0,0"));
    EXPECT_EQ(ProcentTekst(ProcentZmiany(QStringLiteral(" 7.25 "))), QStringLiteral("7,3"));
}

// A percentage over chosen price rows, alone and relative to another price-list type; gross follows at the item's
// VAT rate, "zw" included; rows not chosen, and a chosen row without a price, keep their prices.
TEST_F(CenyDbTest, PercentageChangeOverAPriceList) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblCennik (UID, Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto) VALUES
            ('C1', 'Centralny', 1, 'CHLEB', '2026-01-01', 10.00, 12.30),
            ('C2', 'Dla klienta', 1, 'CHLEB', '2026-01-01', 11.00, 13.53),
            ('C3', 'Centralny', 1, 'WODA', '2026-01-01', 9.99, 9.99),
            ('C4', 'Centralny', 1, 'MAKA', '2026-01-01', 3.33, 3.51),
            ('C5', 'Dla klienta', 1, 'MAKA', '2026-01-01', 4.00, 4.22),
            ('C6', 'Centralny', 1, 'WODA', '2026-02-01', NULL, NULL);
    )"));
    EXPECT_EQ(ZmianaCenyIndeksowCennika(
                  db(), {QStringLiteral("C1"), QStringLiteral("C3"), QStringLiteral("c4"), QStringLiteral("C6")},
                  C("12.5"), Currency(), QString()),
              3);
    // Relative to the central price (10.00 + 12.5 % = 11.25) plus 10 % of it, then nothing more.
    EXPECT_EQ(ZmianaCenyIndeksowCennika(db(), {QStringLiteral("C2")}, Currency(), C("10"), QStringLiteral("CY")), 1);
    const DbRows r = db().exec(QStringLiteral("SELECT UID, CenaZbytuNetto::text AS n, CenaZbytuBrutto::text AS b "
                                              "FROM tblCennik ORDER BY UID"));
    QStringList got;
    for (const DbRow& w : r)
        got << w.str(QStringLiteral("UID")) + QLatin1Char(':') + w.str(QStringLiteral("n")) + QLatin1Char('/') +
                   w.str(QStringLiteral("b"));
    EXPECT_EQ(got, (QStringList{"C1:11.2500/13.8400", "C2:12.3800/15.2300", "C3:11.2400/11.2400", "C4:3.7500/3.9600",
                                "C5:4.0000/4.2200", "C6:/"}));
    EXPECT_FALSE(refused([&] { ZmianaCenyIndeksowCennika(db(), {QStringLiteral("C1")}, C("150"), {}, {}); }).isEmpty());
}

// A promoted item's price after its discount, to the grosz, however the row is written.
TEST_F(CenyDbTest, PromotionPricesToTheGrosz) {
    struct Case {
        const char* baza;
        const char* rabat;
        const char* po;
    };
    const Case cases[] = {{"200.00", "12.5", "175.00"},
                          {"0.99", "33.33", "0.66"},
                          {"10.01", "50", "5.01"},
                          {"19.99", "0", "19.99"},
                          {"7.00", "100", "0.00"}};
    db().exec(QStringLiteral("INSERT INTO tslPromocje (ID, NrMag, Nazwa) VALUES (1, 1, 'Lato')"));
    for (const Case& c : cases) {
        EXPECT_EQ(CenaPoRabacie(C(c.baza), C(c.rabat)), C(c.po)) << c.baza << " " << c.rabat;
        db().exec(QStringLiteral("INSERT INTO tslPromocjeSzcz (ID_MainTab, WK, Indeks, CenaBazowa, Rabat, "
                                 "CenaPoRabacie) VALUES (1, 1, 'CHLEB', ?::numeric, ?::numeric, 12345)"),
                  {QString::fromLatin1(c.baza), QString::fromLatin1(c.rabat)});
        EXPECT_EQ(
            Currency::fromVariant(db().scalar(QStringLiteral("SELECT CenaPoRabacie FROM tslPromocjeSzcz "
                                                             "WHERE CenaBazowa = ?::numeric AND Rabat = ?::numeric"),
                                              {QString::fromLatin1(c.baza), QString::fromLatin1(c.rabat)})),
            C(c.po));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT min(LiczenieRabatu) FROM tslPromocjeSzcz")).toInt(), 1);
}

// The program's price after a discount is the database's, pair for pair, over two-decimal and four-decimal prices
// and discounts of two decimals, where a discount rounded before the price once made 6.72 less 3.2 % 6.51 (the line
// is valued at 6.50).
TEST_F(CenyDbTest, PriceAfterDiscountIsTheDatabasesForEveryPair) {
    const DbRows rows = db().exec(QStringLiteral(R"(
        WITH c (cena) AS (SELECT (generate_series(1, 3000, 17) / 100.0)::numeric(19, 2)
                          UNION SELECT (generate_series(1, 200000, 1999) / 10000.0)::numeric(19, 4)
                          UNION VALUES (6.72), (1.999), (12.4567)),
             r (rabat) AS (SELECT (generate_series(0, 10000, 13) / 100.0)::numeric(7, 2)
                           UNION VALUES (3.2), (7.5), (33.33), (100))
        SELECT c.cena::text AS c, r.rabat::text AS r, Fn_CenaPoRabacie(c.cena, r.rabat)::text AS po FROM c CROSS JOIN r)"));
    ASSERT_GT(rows.size(), 100000);
    int roznych = 0;
    for (const DbRow& w : rows) {
        const Currency po =
            CenaPoRabacie(Currency::parse(w.str(QStringLiteral("c"))), Currency::parse(w.str(QStringLiteral("r"))));
        if (po != Currency::parse(w.str(QStringLiteral("po"))) && ++roznych <= 5)
            ADD_FAILURE() << w.str(QStringLiteral("c")).toStdString() << " less "
                          << w.str(QStringLiteral("r")).toStdString() << "%: " << po.toString().toStdString()
                          << ", the database " << w.str(QStringLiteral("po")).toStdString();
    }
    EXPECT_EQ(roznych, 0) << "of " << rows.size();
    EXPECT_EQ(CenaPoRabacie(C("6.72"), C("3.2")), C("6.50"));
}

// A three-level recipe exploded with its quantities multiplied exactly; a recipe containing itself, directly or
// deeper, is refused when saved, also through a copy.
TEST_F(CenyDbTest, RecipeExplosionAndCycles) {
    const QString chleb = recipe(QStringLiteral("CHLEB"), "2");
    const QString ciasto = recipe(QStringLiteral("CIASTO"));
    const QString maka = recipe(QStringLiteral("MAKA"), "3");
    component(chleb, QStringLiteral("CIASTO"), "1.5");
    component(chleb, QStringLiteral("WODA"), "0.333");
    component(ciasto, QStringLiteral("MAKA"), "0.125");
    component(ciasto, QStringLiteral("DROZDZE"), "0.007");
    component(maka, QStringLiteral("WODA"), "0.9");
    QStringList got;
    for (const DbRow& r : ListaPozDlaRecTree(db(), 1, QStringLiteral("CHLEB"), 1, chleb))
        got << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(r.str(QStringLiteral("Poziom")), r.str(QStringLiteral("IndeksMat")),
                        r.str(QStringLiteral("IloscJM")), r.str(QStringLiteral("IloscKG")),
                        r.str(QStringLiteral("Rec")));
    // Per one bread: dough 1.5 / 2; flour 0.75 x 0.125; water of the flour 0.09375 x 0.9 / 3.
    EXPECT_EQ(got, (QStringList{"1 CIASTO 0.75 0.75 R", "2 DROZDZE 0.00525 0.00525 ", "2 MAKA 0.09375 0.09375 R",
                                "3 WODA 0.028125 0 ", "1 WODA 0.1665 0 "}));

    EXPECT_TRUE(refused([&] { component(chleb, QStringLiteral("chleb"), "1"); }).contains(QStringLiteral("CHLEB")));
    EXPECT_FALSE(refused([&] { component(maka, QStringLiteral("CHLEB"), "1"); }).isEmpty());
    EXPECT_FALSE(refused([&] {
                     db().exec(QStringLiteral("UPDATE tblRecepturySzcz SET Indeks = 'CHLEB' WHERE UID_MainTab = ?"),
                               {maka});
                 }).isEmpty());
    // A recipe given another product closes a loop as a line does: dough made into water would hold flour, whose
    // recipe holds water; dough made into yeast would hold yeast itself.
    for (const char* wyrob : {"WODA", "drozdze"}) {
        SCOPED_TRACE(wyrob);
        EXPECT_TRUE(refused([&] {
                        db().exec(QStringLiteral("UPDATE tblReceptury SET Indeks = ? WHERE UID = ?"),
                                  {QString::fromLatin1(wyrob), ciasto});
                    }).contains(QStringLiteral("zawierałaby swój wyrób")));
    }
    EXPECT_NO_THROW(db().exec(QStringLiteral("UPDATE tblReceptury SET Indeks = 'CHLEB' WHERE UID = ?"), {maka}));
    db().exec(QStringLiteral("UPDATE tblReceptury SET Indeks = 'MAKA' WHERE UID = ?"), {maka});
    // Labour and by-product lines are not components: they may name anything.
    EXPECT_NO_THROW(db().exec(QStringLiteral("INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc) "
                                             "VALUES (?, 2, 1, 'CHLEB', 1)"),
                              {maka}));
    // Copying the bread's recipe into flour would make flour contain itself.
    EXPECT_FALSE(refused([&] { RecepturaCopy(db(), 1, QStringLiteral("CHLEB"), QStringLiteral("MAKA")); }).isEmpty());
    EXPECT_EQ(RecepturaCopy(db(), 1, QStringLiteral("MAKA"), QStringLiteral("CIASTO")), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblRecepturySzcz s JOIN tblReceptury r "
                                         "ON r.UID = s.UID_MainTab WHERE r.Indeks = 'CIASTO'"))
                  .toInt(),
              4);
}

// Two users close a loop between them at once, one adding water to the dough's recipe and the other dough to the
// water's: the second waits for the first and, the first saved, is refused; only one of the lines is kept.
TEST_F(CenyDbTest, TwoUsersClosingARecipeLoopBetweenThemAreNotBothSaved) {
    const QString ciasto = recipe(QStringLiteral("CIASTO"));
    const QString woda = recipe(QStringLiteral("WODA"));
    auto first = openSecond();
    first->exec(QStringLiteral("BEGIN"));
    first->exec(QStringLiteral("INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc) "
                               "VALUES (?, 0, 1, 'WODA', 1)"),
                {ciasto});
    Workstation drugi;
    drugi.start(params(), [&](DbConnection& c) {
        c.exec(QStringLiteral("INSERT INTO tblRecepturySzcz (UID_MainTab, Typ, WK, Indeks, Ilosc) "
                              "VALUES (?, 0, 1, 'CIASTO', 1)"),
               {woda});
    });
    EXPECT_TRUE(drugi.waitsForLock(params())) << "the second user did not wait for the first";
    first->exec(QStringLiteral("COMMIT"));
    drugi.join();
    EXPECT_EQ(drugi.sqlState, QStringLiteral("KV101")) << drugi.message.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(Indeks::text, ',') FROM tblRecepturySzcz")).toString(),
              QStringLiteral("WODA"));
}

// A loop saved before the recipes were guarded against it is told by the explosion, naming the recipe and the
// component that close it, not cut where it repeats and shown as though the tree were whole.
TEST_F(CenyDbTest, AnExplosionThatMeetsALoopSavedEarlierSaysWhere) {
    const QString chleb = recipe(QStringLiteral("CHLEB"));
    const QString ciasto = recipe(QStringLiteral("CIASTO"));
    component(chleb, QStringLiteral("CIASTO"), "1");
    db().exec(QStringLiteral("ALTER TABLE tblRecepturySzcz DISABLE TRIGGER USER"));
    component(ciasto, QStringLiteral("CHLEB"), "2");
    db().exec(QStringLiteral("ALTER TABLE tblRecepturySzcz ENABLE TRIGGER USER"));
    for (const auto& [indeks, uid] : {std::pair{"CHLEB", chleb}, std::pair{"CIASTO", ciasto}}) {
        SCOPED_TRACE(indeks);
        try {
            ListaPozDlaRecTree(db(), 1, QString::fromLatin1(indeks), 1, uid);
            ADD_FAILURE() << "the loop was cut silently";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("KV441"));
            EXPECT_TRUE(e.message().contains(QStringLiteral("zawiera samą siebie przez składnik")))
                << e.message().toStdString();
        }
    }
}

// A standard-price change is a document in the stock; issues from that day on are valued at the new price, before
// it at the purchase price; a change dated before a later one is refused by the test unless it is skipped, and the
// latest change can be removed.
TEST_F(CenyDbTest, StandardPriceChangeValuesLaterIssues) {
    line(doc(3, 101, QStringLiteral("2026-02-01")), QStringLiteral("MAKA"), QStringLiteral("10"),
         QStringLiteral("5.00"));
    EXPECT_TRUE(ZmianaCenyIndeksInfo(db(), 3, 116, 1, QStringLiteral("MAKA")).contains(QStringLiteral("Mąka")));
    EXPECT_TRUE(ZmianaCenyIndeksInfo(db(), 3, 101, 1, QStringLiteral("MAKA")).isEmpty());
    const QString zmiana = ZmianaCenyEW(db(), 3, 116, 1, QStringLiteral("maka"),
                                        QDateTime(QDate(2026, 3, 1), QTime(0, 0)), C("7.25"), false);
    const auto ostatnia = OstatniaZmianaCenyEW(db(), 3, 1, QStringLiteral("MAKA"));
    ASSERT_TRUE(ostatnia.has_value());
    EXPECT_EQ(ostatnia->money(QStringLiteral("Cena")), C("7.25"));
    EXPECT_EQ(ostatnia->integer(QStringLiteral("Nr_Dokum")), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKartStanB b JOIN tblDokTransSzcz l "
                                         "ON l.UID = b.UID_MainTab WHERE l.UID_MainTab = ? AND b.BO + b.PR = 0"),
                          {zmiana})
                  .toInt(),
              1);

    const QString po = line(doc(3, 201, QStringLiteral("2026-03-02")), QStringLiteral("MAKA"), QStringLiteral("2"),
                            QStringLiteral("9"));
    const QString przed = line(doc(3, 201, QStringLiteral("2026-02-15")), QStringLiteral("MAKA"), QStringLiteral("1"),
                               QStringLiteral("9"));
    auto koszt = [&](const QString& l) {
        return db()
            .scalar(
                QStringLiteral("SELECT trim_scale(CenaZakupu)::text FROM tblDokTransSzczDostawy WHERE UID_Linii = ?"),
                {l})
            .toString();
    };
    EXPECT_EQ(koszt(po), QStringLiteral("7.25"));
    EXPECT_EQ(koszt(przed), QStringLiteral("5"));

    const QString msg = refused([&] {
        ZmianaCenyEW(db(), 3, 116, 1, QStringLiteral("MAKA"), QDateTime(QDate(2026, 2, 20), QTime()), C("6"), false);
    });
    EXPECT_TRUE(msg.contains(QStringLiteral("MSG_TEST_1"))) << msg.toStdString();
    EXPECT_NO_THROW(
        ZmianaCenyEW(db(), 3, 116, 1, QStringLiteral("MAKA"), QDateTime(QDate(2026, 2, 20), QTime()), C("6"), true));
    EXPECT_TRUE(ZmianaCenyEW_Usuwanie(db(), 3, 116, 1, QStringLiteral("MAKA")));
    EXPECT_EQ(OstatniaZmianaCenyEW(db(), 3, 1, QStringLiteral("MAKA"))->money(QStringLiteral("Cena")), C("6"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE UID = ?"), {zmiana}).toInt(), 0);

    // One run changes each warehouse once, the current one first.
    EXPECT_EQ(MagazynyZmianyCenyEW(db(), 3, true), (QList<int>{3, 4}));
    EXPECT_EQ(MagazynyZmianyCenyEW(db(), 1, true), (QList<int>{1, 3, 4}));
    EXPECT_EQ(MagazynyZmianyCenyEW(db(), 1, false), (QList<int>{1}));
}

// A serial number leads from its code to its receipt document and line; its issue is reported once it has one.
TEST_F(CenyDbTest, SerialNumberFromCodeToDocumentLine) {
    const QString d = doc(1, 101, QStringLiteral("2026-04-01"));
    const QString l = line(d, QStringLiteral("CHLEB"), QStringLiteral("2"), QStringLiteral("1"));
    db().exec(QStringLiteral("INSERT INTO tblKartSeria (UID_DokTrans_P, UID_DokTransSzcz, NrSeryjnyWlasny) "
                             "VALUES (?, ?, 'SN-0001')"),
              {d, l});
    EXPECT_EQ(IloscKartSeria(db(), l), QStringLiteral("1 / 2"));
    const auto m = KartSeriaSzukaj(db(), QStringLiteral(" sn-0001 "));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->nrMag, 1);
    EXPECT_EQ(m->kod, 101);
    EXPECT_EQ(m->nrDok, 1);
    EXPECT_EQ(m->uidDokTrans, d);
    EXPECT_EQ(m->uidLinii, l);
    EXPECT_FALSE(KartSeriaSzukaj(db(), QStringLiteral("SN-0002")).has_value());
    EXPECT_EQ(KartSeriaRozchodInfo(db(), QStringLiteral("SN-0001")), QStringLiteral("Do rozchodu"));
    const QString wz = doc(1, 201, QStringLiteral("2026-04-03"));
    db().exec(QStringLiteral("UPDATE tblKartSeria SET UID_DokTrans_R = ?"), {wz});
    EXPECT_EQ(KartSeriaRozchodInfo(db(), QStringLiteral("SN-0001")),
              QStringLiteral("201 / 1 / 03-04-2026: Hurtownia „Zboże”"));
}

} // namespace
