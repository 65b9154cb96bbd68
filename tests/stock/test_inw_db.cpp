// Stocktaking in the database: sheets generated and counted, the trial and the final settlement with the documents
// the stock engine books, refusals that leave nothing behind, and data-collector files.
#include "StockFixture.h"
#include "U_InwDb.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace kalvero;
using kalvero::test::StockTest;

namespace {

class InwTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        addPeriod();
        m_rok = QDate::currentDate().year();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok)
                SELECT n, k.kod, k.sym, k.nazwa, k.rodzaj, 9 FROM generate_series(1, 4) n,
                    (VALUES (109, 'PI', 'Nadwyżki inwentaryzacyjne', 1),
                            (209, 'RI', 'Niedobory inwentaryzacyjne', 2)) AS k(kod, sym, nazwa, rodzaj);
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES
                (1, 'C', 'Towar C', 1, 'Towary', 'szt', '23');
        )"));
        m_a1 = receipt(1, dzien(1, 10), QStringLiteral("10"), QStringLiteral("5"));
        m_a2 = receipt(1, dzien(1, 20), QStringLiteral("5"), QStringLiteral("6"));
        receipt(1, dzien(1, 12), QStringLiteral("4"), QStringLiteral("2.5"), QStringLiteral("B"));
    }

    QString dzien(int m, int d) const { return QDate(m_rok, m, d).toString(Qt::ISODate); }
    QString okres() const { return QString::number(m_rok); }

    int inwentaryzacja(int nrMag = 1, bool wgPartii = false) {
        const int nr = InwDb::NastepnyNrInw(db(), nrMag, okres());
        return db()
            .scalar(QStringLiteral("INSERT INTO tblInwWykaz (NrInw, NrMag, Symbol, DataInw, WgPartii) "
                                   "VALUES (?, ?, ?, ?::date, ?) RETURNING ID"),
                    {nr, nrMag, okres(), dzien(3, 1), wgPartii})
            .toInt();
    }
    void policz(int id, const QString& indeks, const QString& ilosc) {
        db().exec(QStringLiteral("UPDATE tblInwSpis SET Ilosc_fakt = ?::numeric, Poprawione = true "
                                 "WHERE ID = ? AND Indeks = ?"),
                  {ilosc, id, indeks});
    }
    void dopisz(int id, const QString& ark, const QString& indeks, const QString& ilosc, const QVariant& cena = {}) {
        db().exec(QStringLiteral("INSERT INTO tblInwSpis (ID, NrArkusza, Lp, WK, Indeks, Ilosc_fakt, Cena, Poprawione) "
                                 "VALUES (?, ?, Fn_InwSpis_NastepnyLp(?, ?), 1, ?, ?::numeric, ?::numeric, true)"),
                  {id, ark, id, ark, indeks, ilosc, cena});
    }
    QStringList arkusz(int id) {
        QStringList out;
        for (const DbRow& r : db().exec(QStringLiteral("SELECT NrArkusza || '/' || Lp || ':' || Indeks || '=' || "
                                                       "trim_scale(Ilosc_fakt) AS s FROM tblInwSpis WHERE ID = ? "
                                                       "ORDER BY NrArkusza, Lp"),
                                        {id}))
            out << r.str(QStringLiteral("s"));
        return out;
    }
    // The settlement as "Indeks: found/book @price = value".
    QStringList rozliczenie(int id, int co = 1) {
        QStringList out;
        for (const DbRow& r : db().callProc(QStringLiteral("rp_Inw_rozl"), {id, co, 1}))
            out << QStringLiteral("%1: %2/%3 @%4 = %5")
                       .arg(r.str(QStringLiteral("Indeks")), Trim(r.str(QStringLiteral("Il_f"))),
                            Trim(r.str(QStringLiteral("Il_k"))), Trim(r.str(QStringLiteral("Cena_ewid"))),
                            r.str(QStringLiteral("Wa_r")));
        return out;
    }
    static QString Trim(QString s) {
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        return s;
    }
    // The documents of a code as "number: item quantity @price, ...".
    QStringList dokumenty(int kod) {
        QStringList out;
        for (const DbRow& r : db().exec(
                 QStringLiteral("SELECT d.Nr_dokum || ': ' || string_agg(l.Indeks || ' ' || trim_scale(l.IloscBrutto) "
                                "|| ' @' || trim_scale(l.Cena), ', ' ORDER BY l.Indeks, l.Cena) AS s "
                                "FROM tblDokTrans d JOIN tblDokTransSzcz l ON l.UID_MainTab = d.UID "
                                "WHERE d.Nr_Mag = 1 AND d.KodDok = ? GROUP BY d.Nr_dokum ORDER BY d.Nr_dokum"),
                 {kod}))
            out << r.str(QStringLiteral("s"));
        return out;
    }
    int ile(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toInt(); }

    int m_rok = 0;
    QString m_a1, m_a2;
};

} // namespace

TEST_F(InwTest, ACountedStocktakingSettlesIntoSurplusAndShortageDocuments) {
    EXPECT_EQ(InwDb::NastepnyNrInw(db(), 1, okres()), 1);
    const int id = inwentaryzacja();
    EXPECT_EQ(InwDb::NastepnyNrInw(db(), 1, okres()), 2);
    EXPECT_EQ(InwDb::NastepnyNrInw(db(), 2, okres()), 1) << "numbered per warehouse";

    // The sheet lists the items with stock by code, from the position asked; generating again adds nothing twice.
    EXPECT_EQ(InwDb::Generuj(db(), false, id, QStringLiteral("1"), 5, 1, {}, QString()), 2);
    EXPECT_EQ(arkusz(id), (QStringList{"1/5:A=0", "1/6:B=0"}));
    EXPECT_EQ(InwDb::Generuj(db(), false, id, QStringLiteral("2"), 1, 0, {}, QString()), 0);
    EXPECT_EQ(InwDb::NastepnyLp(db(), id, QStringLiteral("1")), 7);

    policz(id, QStringLiteral("A"), QStringLiteral("12"));
    policz(id, QStringLiteral("B"), QStringLiteral("6"));
    dopisz(id, QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("3"), QStringLiteral("7"));

    // Trial: differences at the book price (the latest delivery's), the typed price for C; nothing is booked.
    EXPECT_EQ(InwDb::Rozlicz(db(), false, id), 3);
    EXPECT_EQ(rozliczenie(id), (QStringList{"A: 12/15 @6 = -18.00", "B: 6/4 @2.5 = 5.00", "C: 3/0 @7 = 21.00"}));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), "15");
    EXPECT_TRUE(dokumenty(109).isEmpty());

    InwDb::RozliczOstatecznie(db(), id, QDate(m_rok, 3, 2), 109, QStringLiteral("1"), 209, QStringLiteral(" 4 "));
    EXPECT_EQ(dokumenty(109), (QStringList{"1: B 2 @2.5, C 3 @7"}));
    EXPECT_EQ(dokumenty(209), (QStringList{"4: A 3 @5"})) << "the shortage leaves by FIFO, the oldest delivery first";
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), "12");
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("B")), "6");
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("C")), "3");
    EXPECT_EQ(stan(m_a1), "7");
    EXPECT_EQ(stan(m_a2), "5");
    const DbRow h = db().exec(QStringLiteral("SELECT * FROM vInwWykaz WHERE ID = ?"), {id}).first();
    EXPECT_EQ(h.date(QStringLiteral("DataDok")), QDate(m_rok, 3, 2));
    EXPECT_EQ(h.str(QStringLiteral("NrDokRoz")), "4");
    EXPECT_EQ(ile(QStringLiteral("SELECT count(*) FROM rp_Inw_rozlB(?)"), {id}), 0);

    // Settled: nothing changes it any more, and a second final settlement is refused.
    refused([&] { InwDb::RozliczOstatecznie(db(), id, QDate(m_rok, 3, 2), 109, "2", 209, "5"); },
            QStringLiteral("KV202"));
    refused([&] { InwDb::Rozlicz(db(), false, id); }, QStringLiteral("KV202"));
    refused([&] { InwDb::KasujArkusz(db(), id, QStringLiteral("1")); }, QStringLiteral("KV202"));
    EXPECT_EQ(dokumenty(109).size(), 1);
}

TEST_F(InwTest, AFailedFinalSettlementWritesNothing) {
    const int id = inwentaryzacja();
    InwDb::Generuj(db(), false, id, QStringLiteral("1"), 1, 1, {}, QString());
    policz(id, QStringLiteral("A"), QStringLiteral("10"));
    // A document that already holds number 7 of the issue code this year.
    const QString taken = doc(1, 209, dzien(2, 1));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Nr_dokum = 7 WHERE UID = ?"), {taken});
    const int docs = ile(QStringLiteral("SELECT count(*) FROM tblDokTrans"));
    const struct {
        const char* why;
        QDate data;
        int kodPrz;
        const char* nrRoz;
        const char* state;
    } cases[] = {
        {"issue number taken", QDate(m_rok, 3, 2), 109, "7", "KV207"},
        {"receipt code of another function", QDate(m_rok, 3, 2), 114, "8", "KV206"},
        {"date outside the period", QDate(m_rok + 1, 1, 2), 109, "8", "KV208"},
        {"number that is no number", QDate(m_rok, 3, 2), 109, "8a", "KV205"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString msg = refused(
            [&] {
                InwDb::RozliczOstatecznie(db(), id, c.data, c.kodPrz, QStringLiteral("1"), 209,
                                          QString::fromLatin1(c.nrRoz));
            },
            QString::fromLatin1(c.state));
        EXPECT_FALSE(msg.isEmpty());
        EXPECT_EQ(ile(QStringLiteral("SELECT count(*) FROM tblDokTrans")), docs);
        EXPECT_EQ(ile(QStringLiteral("SELECT count(*) FROM tblInwWykaz WHERE DataDok IS NOT NULL OR KodDokPrz IS NOT "
                                     "NULL OR UIDDokRoz IS NOT NULL")),
                  0);
        EXPECT_FALSE(InwDb::MaRozliczenie(db(), id)) << "the computed settlement goes back as well";
        EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), "15");
    }
}

TEST_F(InwTest, AShortageBeyondTheStockLeftStaysUnsettled) {
    const int id = inwentaryzacja();
    InwDb::Generuj(db(), false, id, QStringLiteral("1"), 1, 1, {}, QString());
    policz(id, QStringLiteral("A"), QStringLiteral("12"));
    policz(id, QStringLiteral("B"), QStringLiteral("4"));
    InwDb::Rozlicz(db(), false, id);
    // Issued after the trial run: only 1 of A is left for a shortage of 3.
    line(doc(1, 213, dzien(2, 25)), QStringLiteral("A"), QStringLiteral("14"));
    InwDb::RozliczOstatecznie(db(), id, QDate(m_rok, 3, 2), 109, QStringLiteral("1"), 209, QStringLiteral("1"));
    EXPECT_EQ(dokumenty(209), (QStringList{"1: A 1 @6"}));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), "0");
    const DbRows b = db().callProc(QStringLiteral("rp_Inw_rozlB"), {id});
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b.first().str(QStringLiteral("Indeks")), "A");
    EXPECT_EQ(Trim(b.first().str(QStringLiteral("Il_d"))), "-2");
    EXPECT_EQ(b.first().str(QStringLiteral("Wa_r")), "-12.00");
    EXPECT_TRUE(dokumenty(109).isEmpty()) << "no surplus, no receipt document";
}

TEST_F(InwTest, ByBatchEachBatchIsSettledOnItsOwn) {
    db().exec(QStringLiteral("UPDATE tblKartStanB SET NrPartii = 'P1' WHERE UID_MainTab = ?"), {m_a1});
    db().exec(QStringLiteral("UPDATE tblKartStanB SET NrPartii = 'P2' WHERE UID_MainTab = ?"), {m_a2});
    const int id = inwentaryzacja(1, true);
    EXPECT_EQ(InwDb::Generuj(db(), true, id, QStringLiteral("1"), 1, 1, {}, QString()), 3);
    EXPECT_EQ(arkusz(id), (QStringList{"1/1:A=0", "1/2:A=0", "1/3:B=0"}));
    db().exec(QStringLiteral("UPDATE tblInwSpis SET Ilosc_fakt = CASE NrPartii WHEN 'P1' THEN 11 WHEN 'P2' THEN 3 "
                             "ELSE 4 END WHERE ID = ?"),
              {id});
    InwDb::RozliczOstatecznie(db(), id, QDate(m_rok, 3, 2), 109, QStringLiteral("1"), 209, QStringLiteral("1"));
    EXPECT_EQ(stan(m_a1), "10") << "P1's shortage is not taken from P2's surplus";
    EXPECT_EQ(stan(m_a2), "3");
    EXPECT_EQ(dokumenty(109), (QStringList{"1: A 1 @5"}));
    EXPECT_EQ(ile(QStringLiteral("SELECT count(*) FROM tblKartStanB WHERE Nr_Mag = 1 AND Indeks = 'A' AND NrPartii = "
                                 "'P1' AND BO + PR = 1")),
              1)
        << "the surplus comes in under its batch";
}

TEST_F(InwTest, SheetsAreRefusedWhereTheyWouldBeWrong) {
    const int id = inwentaryzacja();
    refused([&] { InwDb::Generuj(db(), false, id, QStringLiteral("   "), 1, 0, {}, QString()); }, "KV203");
    InwDb::Generuj(db(), false, id, QStringLiteral("1"), 1, 0, {}, QString());
    dopisz(id, QStringLiteral("1"), QStringLiteral("C"), QStringLiteral("1"));
    refused([&] { InwDb::Generuj(db(), false, id, QStringLiteral("1"), 2, 0, 1, QString()); }, "KV204");
    refused([&] { InwDb::Generuj(db(), false, id, QStringLiteral("9"), 1, 0, QStringLiteral("1;--"), QString()); },
            "KV203");
    EXPECT_EQ(InwDb::KasujArkusz(db(), id, QStringLiteral("1")), 3) << "a sheet goes whole, without asking";
    EXPECT_TRUE(arkusz(id).isEmpty());
}

TEST(InwKolektor, ReadsGoodLinesAndReportsBadOnes) {
    QStringEncoder enc("windows-1250");
    const QByteArray data = enc.encode(QStringLiteral("Mąka żytnia, typ 720,A,12.500,3.20\r\n"
                                                      "\r\n"
                                                      "Towar B,B,4,\r\n"
                                                      "Zła ilość,B,4,5,x\r\n"
                                                      "Ujemna,B,-1,2\r\n"
                                                      "Przecinek,B,1,5\r\n"
                                                      "Brak kodu,,1,2\r\n"
                                                      "Za mało,B,1\r\n"));
    const TPlikKolektora p = CzytajPlikKolektora(data);
    ASSERT_EQ(p.linie.size(), 3);
    EXPECT_EQ(p.linie[0].nr, 1);
    EXPECT_EQ(p.linie[0].kod, "A");
    EXPECT_EQ(p.linie[0].ilosc, "12.500");
    EXPECT_EQ(p.linie[0].cena, "3.20");
    EXPECT_EQ(p.linie[1].cena, "");
    EXPECT_EQ(p.linie[2].kod, "B") << "a name with commas keeps the last three fields";
    EXPECT_EQ(p.bledy, (QStringList{"linia 4: niepoprawna cena \"x\"", "linia 5: niepoprawna ilość \"-1\"",
                                    "linia 7: niepoprawny indeks \"\"", "linia 8: za mało pól (3 z 4)"}));
    EXPECT_EQ(InwDb::NazwaPlikuKolektora(5, 2), "InwNr5Mag2.txt");
}

// Every line end a system writes (CR LF, LF, a lone CR) ends a count; a code holding a control character is no
// code any table holds, so its line is reported.
TEST(InwKolektor, AnyLineEndEndsACountAndAControlCharacterSpoilsACode) {
    struct Case {
        QByteArray data;
        QStringList kody;
        QStringList bledy;
    };
    const Case cases[] = {
        {"A,X1,1,0\rB,X2,2,0\r", {"X1", "X2"}, {}},
        {"A,X1,1,0\r\nB,X2,2,0\nC,X3,3,0\r\rD,X4,4,0", {"X1", "X2", "X3", "X4"}, {}},
        {QByteArray("A,X1,1,0\r\nB,X") + '\0' +
             QByteArray("2,1,0\r\nC,X\x0b"
                        "3,1,0\r\n"),
         {"X1"},
         {QStringLiteral("linia 2: niepoprawny indeks \"X") + QChar(0) + QStringLiteral("2\""),
          QStringLiteral("linia 3: niepoprawny indeks \"X\x0b") + QStringLiteral("3\"")}},
    };
    for (const Case& c : cases) {
        const TPlikKolektora p = CzytajPlikKolektora(c.data);
        QStringList kody;
        for (const TLiniaKolektora& l : p.linie)
            kody << l.kod;
        EXPECT_EQ(kody, c.kody) << c.data.toPercentEncoding().constData();
        EXPECT_EQ(p.bledy, c.bledy) << c.data.toPercentEncoding().constData();
    }
}

TEST_F(InwTest, ACollectorFileLoadsWholeOrNotAtAll) {
    const int id = inwentaryzacja();
    db().exec(QStringLiteral("UPDATE tblKartOp SET KodKreskowy = '5900000000017' WHERE Indeks = 'B'"));
    const QList<TLiniaKolektora> zle{
        {1, "A", "2", ""}, {2, "NIEMA", "1", ""}, {3, "x'); DROP TABLE tblInwSpis;--", "1", ""}};
    const QString msg = refused([&] { InwDb::ImportujKolektor(db(), id, QStringLiteral("K"), std::nullopt, zle); },
                                QStringLiteral("KV209"));
    EXPECT_TRUE(msg.contains(QStringLiteral("linia 2: nieznany indeks \"NIEMA\""))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("linia 3:")));
    EXPECT_TRUE(arkusz(id).isEmpty());

    const QList<TLiniaKolektora> dobre{{1, "a", "2.5", "4.10"}, {3, "5900000000017", "1", ""}};
    EXPECT_EQ(InwDb::ImportujKolektor(db(), id, QStringLiteral("K"), 3, dobre), 2);
    EXPECT_EQ(arkusz(id), (QStringList{"K/3:A=2.5", "K/4:B=1"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Cena::text FROM tblInwSpis WHERE ID = ? AND Lp = 3"), {id}).toString(),
              "4.1000");
}
