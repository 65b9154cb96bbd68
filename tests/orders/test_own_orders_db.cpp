// Own orders to suppliers against the real server: the receipt made from an own order through the stock engine (all
// or nothing), the archive rule, the generator from minimum stocks, the number reseed of own orders, and
// production-order items written into a stock document.
#include "OrdersFixture.h"
#include "U_ZamowieniaDb.h"
#include "Waits.h"

#include <memory>
#include <vector>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// Own order 3 to supplier 1 for warehouse 1 ({ZW-1}): 10 A at 4.00 (23%) and 8 C at 2.50 (8%).
class OwnOrdersDb : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        db().execScript(QStringLiteral(R"(
            INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
                VALUES ('{ZW-1}', 3, 1, 1, current_date, 'przelew', current_date + 14);
            INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal) VALUES
                ('{ZW-1-A}', '{ZW-1}', 1, 'A', 10, 0, '23', 4.00),
                ('{ZW-1-C}', '{ZW-1}', 1, 'C', 8, NULL, '8', 2.50);
            SELECT setval(pg_get_serial_sequence('tblzamowieniawlasne', 'nr'), 3);
        )"));
    }
    QString przyjeto(const QString& uid) {
        return db()
            .scalar(QStringLiteral("SELECT trim_scale(coalesce(IlZreal, 0))::text FROM tblZamowieniaWlasneSzcz "
                                   "WHERE UID = ?"),
                    {uid})
            .toString();
    }
    int przyjmij(DbConnection& c, const QString& dokUID, int kod, const QDate& data,
                 const QList<std::pair<QString, QString>>& poz) {
        QList<ZamowieniaDb::TPozycjaWydania> l;
        for (const auto& [uid, ilosc] : poz)
            l.append({uid, ilosc, uid == QLatin1String("{ZW-1-C}") ? QStringLiteral("2.50") : QStringLiteral("4.00"),
                      QString()});
        return ZamowieniaDb::PrzyjmijZZamowieniaWlasnego(c, QStringLiteral("{ZW-1}"), dokUID, kod, data, l);
    }
};

} // namespace

// A login with the own-orders window only receives part of the order, then the rest: each receipt is a booked
// document of the supplier at the lines' rates, and the received quantities add up (a missing one counting as 0).
TEST_F(OwnOrdersDb, ReceiptFromAnOwnOrderBooksAndWritesBack) {
    QString n;
    auto c = login(&n);
    db().exec(QStringLiteral("DELETE FROM toolSysMenuUz WHERE Login = ? AND Name <> 'miTB_ZamowieniaWlasne'"), {n});
    const auto proposal = ZamowieniaDb::PozycjeDoPrzyjecia(*c, QStringLiteral("{ZW-1}"));
    ASSERT_EQ(proposal.size(), 2);
    EXPECT_EQ(proposal[1].str(QStringLiteral("DoPrzyjecia")), QStringLiteral("8"));
    EXPECT_TRUE(proposal[1].boolean(QStringLiteral("Wyb")));

    const int nr1 = przyjmij(
        *c, QStringLiteral("{PZ-1}"), 101, day(2, 1),
        {{QStringLiteral("{ZW-1-A}"), QStringLiteral("6")}, {QStringLiteral("{ZW-1-C}"), QStringLiteral("8")}});
    EXPECT_GT(nr1, 0);
    EXPECT_EQ(przyjeto(QStringLiteral("{ZW-1-A}")), QStringLiteral("6"));
    EXPECT_EQ(przyjeto(QStringLiteral("{ZW-1-C}")), QStringLiteral("8"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("26"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("C")), QStringLiteral("8"));
    const DbRows h = db().exec(QStringLiteral("SELECT IDOdbiorcy, Opis, ZamNr FROM tblDokTrans WHERE UID = '{PZ-1}'"));
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.first().integer(QStringLiteral("IDOdbiorcy")), 1);
    EXPECT_EQ(h.first().str(QStringLiteral("Opis")), QStringLiteral("Zamowienie nr: 3"));
    const DbRows l = db().exec(QStringLiteral("SELECT Indeks, VAT, trim_scale(CenaBrutto)::text AS b FROM "
                                              "tblDokTransSzcz WHERE UID_MainTab = '{PZ-1}' ORDER BY Indeks"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].str(QStringLiteral("b")), QStringLiteral("4.92"));
    EXPECT_EQ(l[1].str(QStringLiteral("VAT")), QStringLiteral("8"));
    EXPECT_EQ(l[1].str(QStringLiteral("b")), QStringLiteral("2.7"));

    EXPECT_EQ(
        przyjmij(*c, QStringLiteral("{PZ-2}"), 101, day(2, 2), {{QStringLiteral("{ZW-1-A}"), QStringLiteral("4")}}),
        nr1 + 1);
    EXPECT_EQ(przyjeto(QStringLiteral("{ZW-1-A}")), QStringLiteral("10"));
}

// A code of the other direction, a line of another own order, a line the stock refuses after a good one: refused,
// naming the cause, and nothing of the receipt is left.
TEST_F(OwnOrdersDb, RefusedReceiptLeavesNothingWritten) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblZamowieniaWlasne (UID, IDDostawcy, NrMagDostawy, SposobZaplaty, TerminZaplaty)
            VALUES ('{ZW-2}', 1, 1, 'gotówka', current_date);
        INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam) VALUES ('{OBCA}', '{ZW-2}', 1, 'B', 1);
    )"));
    const struct {
        const char* what;
        int kod;
        QDate data;
        QList<std::pair<QString, QString>> l;
        const char* msg;
    } cases[] = {
        {"an issue code", 201, day(2, 1), {{QStringLiteral("{ZW-1-A}"), QStringLiteral("1")}}, "kod dokumentu"},
        {"another order's line",
         101,
         day(2, 1),
         {{QStringLiteral("{ZW-1-A}"), QStringLiteral("1")}, {QStringLiteral("{OBCA}"), QStringLiteral("1")}},
         "nie należy"},
        {"a quantity the stock cannot hold",
         101,
         day(2, 1),
         {{QStringLiteral("{ZW-1-C}"), QStringLiteral("8")},
          {QStringLiteral("{ZW-1-A}"), QStringLiteral("9999999999999")}},
         "Pozycja A"},
    };
    for (const auto& c : cases) {
        const QString m =
            refused([&] { przyjmij(db(), QStringLiteral("{PZ-X}"), c.kod, c.data, c.l); }, QStringLiteral("KV030"));
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.msg))) << c.what << ": " << m.toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans WHERE UID = '{PZ-X}'")).toInt(), 0)
            << c.what;
        EXPECT_EQ(przyjeto(QStringLiteral("{ZW-1-A}")), QStringLiteral("0")) << c.what;
        EXPECT_EQ(przyjeto(QStringLiteral("{ZW-1-C}")), QStringLiteral("0")) << c.what;
        EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("20")) << c.what;
    }
}

// Only an order whose every line is received in full goes to the archive; shortfalls and surpluses that add up to
// nothing do not count as received, and an order without lines stays.
TEST_F(OwnOrdersDb, ArchiveTakesOnlyFullyReceivedOrders) {
    const struct {
        const char* uid;
        const char* linie; // ordered/received per line
        bool archiwum;
    } cases[] = {
        {"{ZW-ALL}", "10/10,5/5", true}, {"{ZW-SHORT-OVER}", "10/12,5/3", false}, {"{ZW-EMPTY}", "", false},
        {"{ZW-SHORT}", "10/9", false},   {"{ZW-NULL}", "0/-,2/2", true},
    };
    asEngine(QStringLiteral("UPDATE tblZamowieniaWlasneSzcz SET IlZreal = 1"));
    for (const auto& c : cases) {
        db().exec(QStringLiteral("INSERT INTO tblZamowieniaWlasne (UID, IDDostawcy, NrMagDostawy, SposobZaplaty, "
                                 "TerminZaplaty) VALUES (?, 1, 1, 'przelew', current_date)"),
                  {QString::fromLatin1(c.uid)});
        for (const QString& l : QString::fromLatin1(c.linie).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList q = l.split(QLatin1Char('/'));
            const QString uid = QStringLiteral("{%1-%2}").arg(QString::fromLatin1(c.uid).mid(1).chopped(1), l);
            db().exec(QStringLiteral("INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam) "
                                     "VALUES (?, ?, 1, 'A', ?::numeric)"),
                      {uid, QString::fromLatin1(c.uid), q[0]});
            if (q[1] != QLatin1String("-"))
                asEngine(QStringLiteral("UPDATE tblZamowieniaWlasneSzcz SET IlZreal = %1 WHERE UID = '%2'")
                             .arg(q[1].toInt())
                             .arg(uid));
        }
    }
    EXPECT_EQ(ZamowieniaDb::ArchiwizujZamowieniaWlasne(db()), 2);
    for (const auto& c : cases)
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Archiwum FROM tblZamowieniaWlasne WHERE UID = ?"),
                              {QString::fromLatin1(c.uid)})
                      .toBool(),
                  c.archiwum)
            << c.uid;
    EXPECT_FALSE(db().scalar(QStringLiteral("SELECT Archiwum FROM tblZamowieniaWlasne WHERE UID = '{ZW-1}'")).toBool());
    // The list shows current and archived orders apart, with what is left and the value.
    const TBoundSql q = ZamowieniaDb::ListaZamowienWlasnych(false);
    const DbRows lista = db().exec(q.sql, q.params);
    ASSERT_EQ(lista.size(), 4);
    EXPECT_EQ(lista.last().str(QStringLiteral("Firma")), QStringLiteral("Hurtownia Łąka"));
    EXPECT_EQ(lista.last().money(QStringLiteral("WartoscZam"))->toFixed(2), QStringLiteral("60.00"));
    EXPECT_EQ(lista.last().money(QStringLiteral("DoZreal"))->toFixed(3), QStringLiteral("16.000"));
}

// The generator orders what is missing up to the minimum stock, less what open own orders still bring, within an
// assortment group and, with a receipt code, among the items received under it from the date; it adds no item twice.
TEST_F(OwnOrdersDb, GeneratorFillsTheOrderFromMinimumStocks) {
    WriteRealisedFigures(db(), QStringLiteral(R"(
        UPDATE tblKartOp SET Zapas_Min = 30 WHERE Indeks = 'A';
        UPDATE tblKartOp SET Zapas_Min = 5 WHERE Indeks = 'B';
        UPDATE tblKartOp SET Zapas_Min = 0 WHERE Indeks = 'C';
        INSERT INTO tblZamowieniaWlasne (UID, IDDostawcy, NrMagDostawy, SposobZaplaty, TerminZaplaty)
            VALUES ('{ZW-G}', 1, 1, 'przelew', current_date);
        DELETE FROM tblZamowieniaWlasneSzcz WHERE UIDMain = '{ZW-1}' AND Indeks = 'C';
        UPDATE tblZamowieniaWlasneSzcz SET IlZreal = 6 WHERE UID = '{ZW-1-A}';
    )"));
    auto linie = [&] {
        QStringList out;
        for (const DbRow& r : db().exec(QStringLiteral("SELECT Indeks, trim_scale(IlZam)::text AS q, "
                                                       "trim_scale(CenaReal)::text AS c FROM tblZamowieniaWlasneSzcz "
                                                       "WHERE UIDMain = '{ZW-G}' ORDER BY Indeks")))
            out << r.str(QStringLiteral("Indeks")) + QLatin1Char(':') + r.str(QStringLiteral("q")) + QLatin1Char('@') +
                       r.str(QStringLiteral("c"));
        return out;
    };
    // Receipts of code 101 from this year's 1 January: only A (B never came).
    EXPECT_EQ(ZamowieniaDb::GenerujZamowienieWlasne(db(), QStringLiteral("{ZW-G}"), 1, 101, 1, day(1, 1), -1), 1);
    EXPECT_EQ(linie(), QStringList{QStringLiteral("A:6@5")}) << "30 - 20 in stock - 4 still to come";
    EXPECT_EQ(ZamowieniaDb::GenerujZamowienieWlasne(db(), QStringLiteral("{ZW-G}"), 1, -1, 1, QDate(), 99), 0)
        << "an assortment group without items";
    EXPECT_EQ(ZamowieniaDb::GenerujZamowienieWlasne(db(), QStringLiteral("{ZW-G}"), 1, -1, 1, QDate(), -1), 1);
    EXPECT_EQ(linie(), (QStringList{QStringLiteral("A:6@5"), QStringLiteral("B:5@0")}));
}

// Buyers fill their own drafts up to the minimum stock at once (10 B, none in stock): the first holds its fill, the
// others wait for it and then count its draft as coming, so B is ordered once between them.
TEST_F(OwnOrdersDb, BuyersFillingOrdersAtOnceOrderTheMinimumOnce) {
    db().execScript(QStringLiteral(R"(
        UPDATE tblKartOp SET Zapas_Min = 0;
        UPDATE tblKartOp SET Zapas_Min = 10 WHERE Indeks = 'B';
    )"));
    const ConnectParams p = params();
    for (const int kupujacy : {2, 4}) {
        SCOPED_TRACE(kupujacy);
        auto zamowienie = [&](int i) {
            const QString uid = QStringLiteral("{ZW-%1-%2}").arg(kupujacy).arg(i);
            db().exec(QStringLiteral("INSERT INTO tblZamowieniaWlasne (UID, IDDostawcy, NrMagDostawy, SposobZaplaty, "
                                     "TerminZaplaty) VALUES (?, 1, 1, 'przelew', current_date)"),
                      {uid});
            return uid;
        };
        auto a = login();
        const QString pierwsze = zamowienie(0);
        a->beginTransaction();
        EXPECT_EQ(ZamowieniaDb::GenerujZamowienieWlasne(*a, pierwsze, 1, -1, 1, QDate(), -1), 1);
        std::vector<std::unique_ptr<Workstation>> inni;
        std::vector<int> dodane(kupujacy - 1, -1);
        for (int i = 1; i < kupujacy; ++i) {
            const QString uid = zamowienie(i);
            int* ile = &dodane[i - 1];
            inni.push_back(std::make_unique<Workstation>());
            inni.back()->start(p, [uid, ile](DbConnection& c) {
                *ile = ZamowieniaDb::GenerujZamowienieWlasne(c, uid, 1, -1, 1, QDate(), -1);
            });
        }
        for (auto& w : inni)
            EXPECT_TRUE(w->waitsForLock(p)) << "every other fill waits for the first";
        a->commit();
        for (auto& w : inni) {
            w->join();
            EXPECT_TRUE(w->sqlState.isEmpty()) << w->message.toStdString();
        }
        EXPECT_EQ(dodane, std::vector<int>(kupujacy - 1, 0));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(sum(IlZam))::text FROM tblZamowieniaWlasneSzcz "
                                             "WHERE Indeks = 'B'"))
                      .toString(),
                  QStringLiteral("10"));
        db().exec(QStringLiteral("DELETE FROM tblZamowieniaWlasneSzcz WHERE Indeks = 'B'"));
    }
}

// The reseed covers own orders too: refused below the last number, accepted above it.
TEST_F(OwnOrdersDb, OwnOrderNumberReseed) {
    EXPECT_EQ(ZamowieniaDb::OstatniNumer(db(), QStringLiteral("tblZamowieniaWlasne")), 3);
    refused([&] { ZamowieniaDb::ZmienAutonumer(db(), QStringLiteral("tblZamowieniaWlasne"), 3); },
            QStringLiteral("KV030"));
    ZamowieniaDb::ZmienAutonumer(db(), QStringLiteral("tblZamowieniaWlasne"), 20260000);
    EXPECT_EQ(db().scalar(QStringLiteral("INSERT INTO tblZamowieniaWlasne (IDDostawcy, NrMagDostawy, SposobZaplaty, "
                                         "TerminZaplaty) VALUES (1, 1, 'x', current_date) RETURNING Nr"))
                  .toInt(),
              20260001);
}

// Production-order items into a stock document: what is left after documents of the same direction is proposed;
// the items go into an issue through the engine, all or nothing.
TEST_F(OwnOrdersDb, ProductionOrderItemsIntoADocument) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, IDOdbiorcy, Waluta) VALUES
            ('{ZL-1}', 1, 'ZL/1', 'Szafy', current_date, 5, 'ZŁ'),
            ('{ZL-2}', 1, 'ZL/2', 'Stoły', current_date, 5, 'ZŁ'),
            ('{ZL-3}', 1, 'ZL/3', 'Stare', current_date, 5, 'ZŁ');
        UPDATE tslNryZlecen SET Arch = true WHERE NrZlecenia = 'ZL/3';
        INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, Ilosc, Cena) VALUES
            ('{ZL-1}', 1, 'A', 5, 7.00), ('{ZL-1}', 1, 'B', 3, 2.00), ('{ZL-2}', 1, 'A', 1, 7.00),
            ('{ZL-3}', 1, 'A', 9, 1.00);
    )"));
    const QString wz = doc(1, 201, day(2, 1).toString(Qt::ISODate));
    const auto dok = ZamowieniaDb::DokumentZlecenia(db(), wz);
    ASSERT_TRUE(dok);
    EXPECT_EQ(dok->rodzaj, 2);
    auto lista = [&](const QString& nr) {
        QStringList out;
        for (const DbRow& r : ZamowieniaDb::PozycjeZlecen(db(), 1, nr, 5, 2))
            out << r.str(QStringLiteral("NrZlecenia")) + QLatin1Char(' ') + r.str(QStringLiteral("Indeks")) +
                       QLatin1Char(':') + r.str(QStringLiteral("DoPrzyjecia"));
        return out;
    };
    EXPECT_EQ(lista(QStringLiteral("ZL/1")), (QStringList{QStringLiteral("ZL/1 A:5"), QStringLiteral("ZL/1 B:3")}));
    EXPECT_EQ(lista(QString()),
              (QStringList{QStringLiteral("ZL/1 A:5"), QStringLiteral("ZL/1 B:3"), QStringLiteral("ZL/2 A:1")}))
        << "every active order of the client";

    // B has no stock: the write is refused as a whole, naming B.
    const QList<ZamowieniaDb::TPozycjaZlecenia> obie{
        {1, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("7.00"), QStringLiteral("ZL/1")},
        {1, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("2.00"), QStringLiteral("ZL/1")}};
    EXPECT_TRUE(refused([&] { ZamowieniaDb::PozycjeZleceniaDoDokumentu(db(), wz, obie); }, QStringLiteral("KV001"))
                    .contains(QStringLiteral("Pozycja B")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE UID_MainTab = ?"), {wz}).toInt(),
              0);
    EXPECT_EQ(ZamowieniaDb::PozycjeZleceniaDoDokumentu(db(), wz, {obie.first()}), 1);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("18"));
    EXPECT_EQ(lista(QStringLiteral("ZL/1")), (QStringList{QStringLiteral("ZL/1 A:3"), QStringLiteral("ZL/1 B:3")}));
    // A receipt counts its own direction only.
    const QString pw = doc(1, 114, day(2, 1).toString(Qt::ISODate));
    EXPECT_EQ(ZamowieniaDb::DokumentZlecenia(db(), pw)->rodzaj, 1);
    EXPECT_EQ(
        ZamowieniaDb::PozycjeZlecen(db(), 1, QStringLiteral("ZL/1"), 5, 1).first().str(QStringLiteral("DoPrzyjecia")),
        QStringLiteral("5"));
    EXPECT_EQ(
        ZamowieniaDb::PozycjeZleceniaDoDokumentu(
            db(), pw, {{1, QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("2.00"), QStringLiteral("ZL/1")}}),
        1);
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("B")), QStringLiteral("3"));
}

// The materials a customer order needs, ordered from their suppliers: one own order per supplier with its terms, all
// lines for the customer order; a line without a known supplier refuses the whole and names the item.
TEST_F(OwnOrdersDb, MaterialsOfACustomerOrderBecomeOneOwnOrderPerSupplier) {
    db().exec(QStringLiteral(
        "UPDATE tblKlienci SET SposobZaplaty = CASE IDOdbiorcy WHEN 5 THEN 'gotówka' ELSE 'przelew' END, "
        "IloscDniDoZaplaty = CASE IDOdbiorcy WHEN 5 THEN 7 END"));
    const int przed = db().scalar(QStringLiteral("SELECT count(*) FROM tblZamowieniaWlasne")).toInt();
    const QList<ZamowieniaDb::TPozycjaZamowieniaWlasnego> linie{
        {1, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("4.5"), 1},
        {1, QStringLiteral("C"), QStringLiteral("2.5"), QStringLiteral("1"), 5},
        {1, QStringLiteral("B"), QStringLiteral("1"), QString(), 1}};
    EXPECT_TRUE(refused(
                    [&] {
                        ZamowieniaDb::ZamowienieWlasneZPozycji(
                            db(), 1, 7, day(3, 1),
                            linie + QList<ZamowieniaDb::TPozycjaZamowieniaWlasnego>{
                                        {1, QStringLiteral("B"), QStringLiteral("1"), {}, -1}});
                    },
                    QStringLiteral("KV030"))
                    .contains(QStringLiteral("Brak dostawcy dla: B")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblZamowieniaWlasne")).toInt(), przed);

    EXPECT_EQ(ZamowieniaDb::ZamowienieWlasneZPozycji(db(), 1, 7, day(3, 1), linie), 2);
    QStringList out;
    for (const DbRow& r : db().exec(QStringLiteral(
             "SELECT z.IDDostawcy, z.SposobZaplaty, (z.TerminZaplaty::date - z.DataZam::date) AS dni, "
             "string_agg(s.Indeks || ':' || trim_scale(s.IlZam) || '@' || trim_scale(s.CenaReal) || '/' || s.NrZam, "
             "',' ORDER BY s.Indeks) AS l FROM tblZamowieniaWlasne z JOIN tblZamowieniaWlasneSzcz s ON s.UIDMain = "
             "z.UID "
             "WHERE z.UID <> '{ZW-1}' GROUP BY z.UID, z.IDDostawcy, z.SposobZaplaty, z.TerminZaplaty, z.DataZam "
             "ORDER BY z.IDDostawcy")))
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(r.str(QStringLiteral("IDDostawcy")), r.str(QStringLiteral("SposobZaplaty")),
                        r.str(QStringLiteral("dni")), r.str(QStringLiteral("l")));
    EXPECT_EQ(out,
              (QStringList{QStringLiteral("1 przelew 0 A:3@4.5/7,B:1@0/7"), QStringLiteral("5 gotówka 7 C:2.5@1/7")}));
}
