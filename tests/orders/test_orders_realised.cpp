// The realised quantity of an order line is what the lines of its counted documents hold for it, whatever changes
// them and however many users change them at once.
#include "OrdersFixture.h"
#include "U_ZamowieniaDb.h"
#include "Waits.h"

#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// Every order line whose realised quantity differs from a recount of it by hand, as "UID stored/recounted": what it
// realised before documents were counted, the lines of the documents counted into its order that name it with its
// item, and the lines of its warehouse that correct those (naming them, with the same item), and those that correct
// the corrections, each counted in the order's direction (issues for a customer order, receipts for an own order)
// and against it in the other.
const char* const kRozbieznosci = R"SQL(
WITH RECURSIVE poz AS (
    SELECT s.UID, s.MainUID AS zam, s.WK, s.Indeks, z.Dok_NrMag AS mag, 2 AS rodzaj,
           coalesce(s.IloscZrealizowana, 0) AS zapisane, s.ZrealizowanoBO AS bo
      FROM tblZamowieniaSzcz s JOIN tblZamowienia z ON z.UID = s.MainUID
    UNION ALL
    SELECT s.UID, s.UIDMain, s.WK, s.Indeks, z.NrMagDostawy, 1, coalesce(s.IlZreal, 0), s.ZrealizowanoBO
      FROM tblZamowieniaWlasneSzcz s JOIN tblZamowieniaWlasne z ON z.UID = s.UIDMain),
linie(poz, UID, il) AS (
    SELECT p.UID, x.UID, x.WskaznikZmiany * x.IloscBrutto * CASE WHEN k.Rodzaj = p.rodzaj THEN 1 ELSE -1 END
      FROM poz p
      JOIN tblDokTransSzcz x ON x.UID_Zrodla = p.UID AND x.WK = p.WK AND x.Indeks = p.Indeks
      JOIN tblZamowieniaDokumenty d ON d.UID_Dok = x.UID_MainTab AND d.UID_Zam = p.zam
      JOIN tblDokTrans h ON h.UID = x.UID_MainTab AND h.Nr_Mag = p.mag
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
    UNION ALL
    SELECT l.poz, c.UID, c.WskaznikZmiany * c.IloscBrutto * CASE WHEN k.Rodzaj = p.rodzaj THEN 1 ELSE -1 END
      FROM linie l
      JOIN poz p ON p.UID = l.poz
      JOIN tblDokTransSzcz c ON c.UID_Zrodla = l.UID AND c.WK = p.WK AND c.Indeks = p.Indeks
      JOIN tblDokTrans h ON h.UID = c.UID_MainTab AND h.Nr_Mag = p.mag
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok),
przeliczone AS (
    SELECT p.UID, p.zapisane, p.bo + coalesce((SELECT sum(l.il) FROM linie l WHERE l.poz = p.UID), 0) AS wynik
      FROM poz p)
SELECT coalesce(string_agg(p.UID || ' ' || trim_scale(p.zapisane) || '/' || trim_scale(p.wynik), ', ' ORDER BY p.UID),
                '')
  FROM przeliczone p WHERE p.zapisane <> p.wynik
)SQL";

} // namespace

// Customer order 7 ({ZAM-1}, lines 0001 of A and 0002 of B) and own order 3 ({ZW-1}, lines of A and B), all for
// far more than the rounds issue and receive, and 100 000 of A and B in stock.
class RealisedTest : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        db().execScript(QStringLiteral(R"(
            UPDATE tblZamowieniaSzcz SET IloscZamawiana = 100000 WHERE MainUID = '{ZAM-1}';
            INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty,
                                             TerminZaplaty)
                VALUES ('{ZW-1}', 3, 1, 1, current_date, 'przelew', current_date + 14);
            INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal) VALUES
                ('{ZW-1-A}', '{ZW-1}', 1, 'A', 100000, 0, '23', 4.00),
                ('{ZW-1-B}', '{ZW-1}', 1, 'B', 100000, 0, '23', 4.00);
        )"));
        for (const QString& i : {QStringLiteral("A"), QStringLiteral("B")})
            line(doc(1, 114, day(1, 5).toString(Qt::ISODate)), i, QStringLiteral("100000"), QStringLiteral("5"));
    }
    QString rozbieznosci() { return db().scalar(QString::fromUtf8(kRozbieznosci)).toString(); }
    QString zrealizowano(const QString& uid) {
        return db()
            .scalar(
                QStringLiteral("SELECT trim_scale(coalesce((SELECT IloscZrealizowana FROM tblZamowieniaSzcz "
                               "WHERE UID = ?), (SELECT IlZreal FROM tblZamowieniaWlasneSzcz WHERE UID = ?)))::text"),
                {uid, uid})
            .toString();
    }
    // A document under the order's number (an issue for a customer order, a receipt for an own order), counted
    // into no order.
    void dokumentZamowienia(const QString& uid, bool wlasne, DbConnection& c) {
        c.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                              "Waluta, ZamNr) VALUES (?, 1, ?, 0, current_date, 5, 'ZŁ', ?)"),
               {uid, wlasne ? 101 : 201, wlasne ? 3 : 7});
    }
    // A line of document `uid` naming order line `poz`, with its item.
    void liniaZamowienia(const QString& uid, const QString& poz, const QString& ilosc, DbConnection& c) {
        c.exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                              "VAT, WskaznikZmiany, UID_Zrodla) SELECT ?, WK, Indeks, ?::numeric, 5, 6.15, '23', 1, "
                              "UID FROM (SELECT UID, WK, Indeks FROM tblZamowieniaSzcz UNION ALL SELECT UID, WK, "
                              "Indeks FROM tblZamowieniaWlasneSzcz) s WHERE s.UID = ?"),
               {uid, ilosc, poz});
    }
    // A document under the order's number with one line naming order line `poz`, not counted into the order, as a
    // database upgraded from before documents were counted into orders holds it: a line naming an order's line is
    // written now only into a document counted into that order.
    void szkic(const QString& uid, bool wlasne, const QString& poz, const QString& ilosc) {
        dokumentZamowienia(uid, wlasne, db());
        DbTransaction tx(db());
        db().exec(QStringLiteral("ALTER TABLE tblDokTransSzcz DISABLE TRIGGER tr_ZamowienieDokumentu_Dodane"));
        liniaZamowienia(uid, poz, ilosc, db());
        db().exec(QStringLiteral("ALTER TABLE tblDokTransSzcz ENABLE TRIGGER tr_ZamowienieDokumentu_Dodane"));
        tx.commit();
    }
};

// One user counts a document into its order while another (the same clerk at a second window) changes it and holds
// the change open: the count waits for the change and counts what the document then holds, and whatever later
// changes it follows. A header deleted meanwhile leaves nothing counted, and so does the order moved meanwhile to
// another warehouse, where the document does not count.
TEST_F(RealisedTest, ADocumentChangedWhileItIsCountedIsCountedAsItIsLeft) {
    QString clerk;
    auto first = login(&clerk);
    const ConnectParams drugi = loginParams(clerk, QStringLiteral("Haslo-1"));
    const struct {
        const char* what;
        bool own;
        const char* change;  // by the first window, the document's UID bound
        const char* counted; // realised once both are through
        const char* after;   // realised once the document is deleted
    } cases[] = {
        {"its only line deleted", false, "DELETE FROM tblDokTransSzcz WHERE UID_MainTab = ?", "0", "0"},
        {"its line cut from 5 to 1", false, "UPDATE tblDokTransSzcz SET IloscBrutto = 1 WHERE UID_MainTab = ?", "1",
         "0"},
        {"its header deleted", false, "DELETE FROM tblDokTrans WHERE UID = ?", "0", "0"},
        {"an own order's receipt line deleted", true, "DELETE FROM tblDokTransSzcz WHERE UID_MainTab = ?", "0", "0"},
        {"an own order's receipt line cut", true, "UPDATE tblDokTransSzcz SET IloscBrutto = 1 WHERE UID_MainTab = ?",
         "1", "0"},
        {"its order moved to another warehouse", false,
         "UPDATE tblZamowienia SET Dok_NrMag = 4 WHERE UID = '{ZAM-1}' AND ?::text IS NOT NULL", "0", "0"},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const QString dok = QStringLiteral("{SZKIC-%1}").arg(++n);
        const QString poz = k.own ? QStringLiteral("{ZW-1-A}") : pozycja(QStringLiteral("0001"));
        const QString zam = k.own ? QStringLiteral("{ZW-1}") : QStringLiteral("{ZAM-1}");
        szkic(dok, k.own, poz, QStringLiteral("5"));
        first->exec(QStringLiteral("BEGIN"));
        first->exec(QString::fromLatin1(k.change), {dok});
        Workstation ws;
        ws.start(drugi, [&](DbConnection& c) {
            c.exec(QStringLiteral("SELECT sp_ZamowienieZrealizowane(?, ?)"), {zam, dok});
        });
        EXPECT_TRUE(ws.waitsForLock(params())) << "the count did not wait for the change";
        first->exec(QStringLiteral("COMMIT"));
        ws.join();
        const bool deleted = QByteArray(k.change).startsWith("DELETE FROM tblDokTrans ");
        const bool moved = QByteArray(k.change).startsWith("UPDATE tblZamowienia ");
        EXPECT_EQ(ws.sqlState, deleted ? QStringLiteral("KV031")
                               : moved ? QStringLiteral("KV352")
                                       : QString())
            << ws.message.toStdString();
        EXPECT_EQ(zrealizowano(poz), QString::fromLatin1(k.counted));
        EXPECT_EQ(rozbieznosci().toStdString(), "");
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT count(*) FROM tblZamowieniaDokumenty WHERE UID_Dok = ?"), {dok}).toInt(),
            deleted || moved ? 0 : 1);
        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {dok});
        db().exec(QStringLiteral("UPDATE tblZamowienia SET Dok_NrMag = 1 WHERE UID = '{ZAM-1}'"));
        EXPECT_EQ(zrealizowano(poz), QString::fromLatin1(k.after));
        EXPECT_EQ(rozbieznosci().toStdString(), "");
    }
}

// One user deletes a counted document while another is changing its line: the line's writer holds the line, the
// deletion waits for it, and whichever trigger runs first, both take their locks in one order (the line, then the
// order), so no deadlock reaches either user and the order ends with what its documents hold.
TEST_F(RealisedTest, DeletingACountedDocumentWhileAnotherUserChangesItsLineEndsWithoutADeadlock) {
    QString druga;
    auto first = login();
    login(&druga);
    const ConnectParams drugi = loginParams(druga, QStringLiteral("Haslo-1"));
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "own order's receipt" : "customer order's issue");
        const QString poz = own ? QStringLiteral("{ZW-1-A}") : pozycja(QStringLiteral("0001"));
        const QString dok = own ? QStringLiteral("{PZ-D}") : QStringLiteral("{WZ-D}");
        db().exec(own ? QStringLiteral("SELECT sp_PrzyjecieZZamowieniaWlasnego('{ZW-1}', ?, 101, current_date, "
                                       "jsonb_build_array(jsonb_build_object('UID', ?::text, 'Ilosc', '6', 'Cena', "
                                       "'4')))")
                      : QStringLiteral("SELECT sp_WydanieZZamowienia('{ZAM-1}', ?, 201, current_date, "
                                       "jsonb_build_array(jsonb_build_object('UID', ?::text, 'Ilosc', '6', 'Cena', "
                                       "'12.5')))"),
                  {dok, poz});
        ASSERT_EQ(zrealizowano(poz), QStringLiteral("6"));
        // The first holds the line, as a window editing it does ...
        first->exec(QStringLiteral("BEGIN"));
        first->exec(QStringLiteral("SELECT 1 FROM tblDokTransSzcz WHERE UID_MainTab = ? FOR UPDATE"), {dok});
        // ... the second deletes the document and comes to wait for the line ...
        Workstation ws;
        ws.start(drugi,
                 [&](DbConnection& c) { c.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {dok}); });
        ASSERT_TRUE(ws.waitsForLock(params()));
        // ... and the first cuts the line, which counts into the order, and is through.
        first->exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 2 WHERE UID_MainTab = ?"), {dok});
        first->exec(QStringLiteral("COMMIT"));
        ws.join();
        EXPECT_EQ(ws.sqlState, QString()) << ws.message.toStdString();
        EXPECT_EQ(zrealizowano(poz), QStringLiteral("0"));
        EXPECT_EQ(rozbieznosci().toStdString(), "");
    }
}

// Users changing counted documents by every path at once, 2 and then 4 of them, each path in its own transaction in
// an order of the user's own: after every round each order line's realised quantity equals its recount from the
// documents, and nothing reached a user but the program's own refusals (a return of more than was issued, a counted
// document's order number, the stock engine's rules), never a deadlock.
TEST_F(RealisedTest, EveryPathByManyUsersAtOnceLeavesWhatTheDocumentsHold) {
    QString clerk;
    login(&clerk);
    const ConnectParams p = loginParams(clerk, QStringLiteral("Haslo-1"));
    // The counted documents to start from: two issues and two receipts of both lines.
    for (int i = 1; i <= 2; ++i) {
        db().exec(QStringLiteral("SELECT sp_WydanieZZamowienia('{ZAM-1}', ?, 201, current_date, (SELECT "
                                 "jsonb_agg(jsonb_build_object('UID', UID, 'Ilosc', '5', 'Cena', '12.5')) "
                                 "FROM tblZamowieniaSzcz WHERE MainUID = '{ZAM-1}'))"),
                  {QStringLiteral("{WZ-START-%1}").arg(i)});
        db().exec(QStringLiteral("SELECT sp_PrzyjecieZZamowieniaWlasnego('{ZW-1}', ?, 101, current_date, (SELECT "
                                 "jsonb_agg(jsonb_build_object('UID', UID, 'Ilosc', '5', 'Cena', '4')) "
                                 "FROM tblZamowieniaWlasneSzcz WHERE UIDMain = '{ZW-1}'))"),
                  {QStringLiteral("{PZ-START-%1}").arg(i)});
    }
    ASSERT_EQ(rozbieznosci().toStdString(), "");
    const QString poz2 = pozycja(QStringLiteral("0002"));

    // A line or document of the orders' documents, picked by the user's dice; the first when it rolls past them.
    const QString linia = QStringLiteral("SELECT x.UID, h.UID AS dok, h.KodDok, h.ZamNr FROM tblDokTransSzcz x "
                                         "JOIN tblDokTrans h ON h.UID = x.UID_MainTab WHERE h.ZamNr IS NOT NULL "
                                         "ORDER BY md5(x.UID || ?) LIMIT 1");
    const QString naglowek = QStringLiteral("SELECT UID FROM tblDokTrans WHERE ZamNr IS NOT NULL "
                                            "ORDER BY md5(UID || ?) LIMIT 1");
    const QString jednaLinia = QStringLiteral("SELECT UID FROM (%1) l").arg(linia);
    using Krok = std::function<void(DbConnection&, const QString& kostka, const QString& nowy)>;
    // A statement on the line the dice pick (its UID in place of %1).
    const auto naLinii = [&](const char* sql) -> Krok {
        return [&, sql](DbConnection& c, const QString& k, const QString&) {
            c.exec(QString::fromLatin1(sql).arg(jednaLinia), {k});
        };
    };
    const std::vector<std::pair<const char*, Krok>> drogi = {
        {"issue",
         [](DbConnection& c, const QString& k, const QString& nowy) {
             c.exec(QStringLiteral("SELECT sp_WydanieZZamowienia('{ZAM-1}', ?, 201, current_date, (SELECT "
                                   "jsonb_agg(jsonb_build_object('UID', UID, 'Ilosc', length(?)::text, 'Cena', "
                                   "'12.5')) FROM tblZamowieniaSzcz WHERE MainUID = '{ZAM-1}'), true)"),
                    {nowy, k});
         }},
        {"receipt",
         [](DbConnection& c, const QString&, const QString& nowy) {
             c.exec(QStringLiteral("SELECT sp_PrzyjecieZZamowieniaWlasnego('{ZW-1}', ?, 101, current_date, (SELECT "
                                   "jsonb_agg(jsonb_build_object('UID', UID, 'Ilosc', '3', 'Cena', '4')) "
                                   "FROM tblZamowieniaWlasneSzcz WHERE UIDMain = '{ZW-1}'))"),
                    {nowy});
         }},
        {"cut", naLinii("UPDATE tblDokTransSzcz SET IloscBrutto = greatest(IloscBrutto - 1, 0) WHERE UID = (%1)")},
        {"raise", naLinii("UPDATE tblDokTransSzcz SET IloscBrutto = IloscBrutto + 2 WHERE UID = (%1)")},
        {"item", naLinii("UPDATE tblDokTransSzcz SET Indeks = CASE WHEN Indeks = 'A' THEN 'B' ELSE 'A' END "
                         "WHERE UID = (%1)")},
        {"direction", naLinii("UPDATE tblDokTransSzcz SET WskaznikZmiany = -WskaznikZmiany WHERE UID = (%1)")},
        {"correction",
         [&](DbConnection& c, const QString& k, const QString& nowy) {
             const DbRows l = c.exec(linia, {k});
             if (l.isEmpty())
                 return;
             DbTransaction tx(c);
             c.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                   "IDOdbiorcy, Waluta, ZamNr) VALUES (?, 1, ?, 0, current_date, 5, 'ZŁ', ?)"),
                    {nowy, l.first().value(QStringLiteral("KodDok")), l.first().value(QStringLiteral("ZamNr"))});
             c.exec(QStringLiteral("SELECT sp_Korekta_KopiowaniePozycji(?, ?, 0, NULL)"),
                    {l.first().str(QStringLiteral("UID")), nowy});
             c.exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = greatest(IloscBrutto - 2, 0) "
                                   "WHERE UID_MainTab = ? AND WskaznikZmiany = 1"),
                    {nowy});
             tx.commit();
         }},
        {"move",
         [&](DbConnection& c, const QString& k, const QString&) {
             c.exec(QStringLiteral("UPDATE tblDokTransSzcz SET UID_MainTab = (%1) WHERE UID = (%2)")
                        .arg(naglowek, jednaLinia),
                    {k + QLatin1Char('m'), k});
         }},
        {"line deleted", naLinii("DELETE FROM tblDokTransSzcz WHERE UID = (%1)")},
        {"header deleted",
         [&](DbConnection& c, const QString& k, const QString&) {
             c.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = (%1)").arg(naglowek), {k});
         }},
        {"order number",
         [&](DbConnection& c, const QString& k, const QString&) {
             c.exec(
                 QStringLiteral("UPDATE tblDokTrans SET ZamNr = CASE ZamNr WHEN 7 THEN 3 ELSE 7 END WHERE UID = (%1)")
                     .arg(naglowek),
                 {k});
         }},
        {"draft counted, then given a line",
         [&](DbConnection& c, const QString& k, const QString& nowy) {
             const bool wlasne = k.at(0) < QLatin1Char('8');
             dokumentZamowienia(nowy, wlasne, c);
             c.exec(QStringLiteral("SELECT sp_ZamowienieZrealizowane(?, ?)"),
                    {wlasne ? QStringLiteral("{ZW-1}") : QStringLiteral("{ZAM-1}"), nowy});
             liniaZamowienia(nowy, wlasne ? QStringLiteral("{ZW-1-B}") : poz2, QStringLiteral("4"), c);
         }},
    };

    std::mutex zle;
    QStringList nieoczekiwane;
    std::atomic<int> odmowy{0};
    int runda = 0;
    for (const int uzytkownikow : {2, 2, 2, 4, 4, 4}) {
        ++runda;
        SCOPED_TRACE(QStringLiteral("round %1 of %2 users").arg(runda).arg(uzytkownikow).toStdString());
        std::vector<std::thread> watki;
        for (int u = 0; u < uzytkownikow; ++u) {
            watki.emplace_back([&, u] {
                DbConnection c;
                c.open(p);
                QRandomGenerator kostki(quint32(runda * 100 + u));
                std::vector<size_t> kolejnosc(drogi.size() * 2);
                for (size_t i = 0; i < kolejnosc.size(); ++i)
                    kolejnosc[i] = i % drogi.size();
                std::shuffle(kolejnosc.begin(), kolejnosc.end(), kostki);
                int nr = 0;
                for (const size_t d : kolejnosc) {
                    const QString kostka = QString::number(kostki.generate(), 16);
                    const QString nowy = QStringLiteral("{R%1-U%2-%3}").arg(runda).arg(u).arg(++nr);
                    try {
                        drogi[d].second(c, kostka, nowy);
                    } catch (const EDatabaseError& e) {
                        if (c.inTransaction())
                            c.rollback();
                        // A line moved to a document another user deleted meanwhile is refused by the lines' key
                        // to their document, which the program tells in its own words.
                        const bool doUsunietego =
                            QByteArray(drogi[d].first) == "move" && e.sqlState() == QLatin1String("23503");
                        if (e.sqlState().startsWith(QLatin1String("KV")) || doUsunietego) {
                            ++odmowy;
                        } else {
                            const std::lock_guard<std::mutex> lock(zle);
                            nieoczekiwane << QStringLiteral("%1: %2 %3")
                                                 .arg(QString::fromLatin1(drogi[d].first), e.sqlState(), e.message());
                        }
                    }
                }
            });
        }
        for (std::thread& w : watki)
            w.join();
        EXPECT_TRUE(nieoczekiwane.isEmpty()) << nieoczekiwane.join(QLatin1Char('\n')).toStdString();
        nieoczekiwane.clear();
        EXPECT_EQ(rozbieznosci().toStdString(), "");
    }
    // The rounds changed the counts: documents were counted, changed and deleted, not all refused.
    EXPECT_GT(db().scalar(QStringLiteral("SELECT count(*) FROM tblZamowieniaDokumenty")).toInt(), 10);
    EXPECT_LT(odmowy.load(), int(drogi.size()) * 2 * 18 / 2);
}

// An order the issue marked realised is taken back to "in progress" when its documents no longer cover it, and to
// "waiting" when they hold nothing of it; what the user set stays the user's.
TEST_F(RealisedTest, AnOrderIssuedWholeIsNoLongerRealisedOnceItsIssueIsCutOrDeleted) {
    db().exec(QStringLiteral("UPDATE tblZamowieniaSzcz SET IloscZamawiana = 4 WHERE MainUID = '{ZAM-1}'"));
    const QString calosc =
        QStringLiteral("SELECT sp_WydanieZZamowienia('{ZAM-1}', ?, 201, current_date, (SELECT jsonb_agg("
                       "jsonb_build_object('UID', UID, 'Ilosc', '4', 'Cena', '12.5')) FROM tblZamowieniaSzcz "
                       "WHERE MainUID = '{ZAM-1}'))");
    const struct {
        const char* what;
        const char* change;
        int status;
    } cases[] = {
        {"the issue cut", "UPDATE tblDokTransSzcz SET IloscBrutto = 3 WHERE UID_MainTab = ? AND Indeks = 'A'", 2},
        {"one line of the issue deleted", "DELETE FROM tblDokTransSzcz WHERE UID_MainTab = ? AND Indeks = 'B'", 2},
        {"the issue deleted", "DELETE FROM tblDokTrans WHERE UID = ?", 1},
        {"a line raised above the order", "UPDATE tblDokTransSzcz SET IloscBrutto = 5 WHERE UID_MainTab = ?", 3},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const QString wz = QStringLiteral("{WZ-S%1}").arg(++n);
        db().exec(calosc, {wz});
        ASSERT_EQ(status(), 3);
        db().exec(QString::fromLatin1(k.change), {wz});
        EXPECT_EQ(status(), k.status);
        EXPECT_EQ(rozbieznosci().toStdString(), "");
        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {wz});
        db().exec(QStringLiteral("UPDATE tblZamowienia SET Status = 1"));
    }
    // A status the user gave stays as the documents change.
    db().exec(calosc, {QStringLiteral("{WZ-U}")});
    db().exec(QStringLiteral("UPDATE tblZamowienia SET Status = 5"));
    db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = '{WZ-U}'"));
    EXPECT_EQ(status(), 5);
}

// The orders' side written by each kind of login: a clerk, the login that made the database and a server
// administrator who does not own the tables are held to the same rules.
class RealisedByWriter : public RealisedTest, public ::testing::WithParamInterface<Writer> {
protected:
    // Every order and order line as it stands, to see that a refused step wrote nothing.
    QString zamowienia() {
        return db()
            .scalar(QStringLiteral(
                "SELECT (SELECT string_agg(concat_ws('/', UID, Dok_NrMag, Status), ';' ORDER BY UID) FROM "
                "tblZamowienia)"
                " || '|' || (SELECT string_agg(concat_ws('/', UID, NrMagDostawy), ';' ORDER BY UID) "
                "FROM tblZamowieniaWlasne) || '|' || (SELECT string_agg(concat_ws('/', UID, MainUID, PozZam, WK, "
                "Indeks, IloscZamawiana, IloscZrealizowana, ZrealizowanoBO, CenaZbytuNetto, CenaZbytuBrutto), ';' "
                "ORDER BY UID) FROM tblZamowieniaSzcz) || '|' || (SELECT string_agg(concat_ws('/', UID, UIDMain, WK, "
                "Indeks, IlZam, IlZreal, ZrealizowanoBO, CenaReal), ';' ORDER BY UID) FROM tblZamowieniaWlasneSzcz)"))
            .toString();
    }
};

// The order's side changed under counted documents: a realised line's figures, item, price or existence and its
// order's, an order line's item or order, an order's warehouse or key, each followed by more document changes. After
// every step each order line's realised quantity is what a recount from the documents gives, or the step is refused
// naming the order and writes nothing; an issue past what is ordered is refused after them as before. Whoever
// writes.
TEST_P(RealisedByWriter, ChangesOnTheOrdersSideKeepTheCountOrAreRefused) {
    DbConnection writer;
    writer.open(writerParams(GetParam()));
    DbConnection* clerk = &writer;
    db().execScript(QStringLiteral(R"(
        UPDATE tblZamowieniaSzcz SET IloscZamawiana = 10 WHERE PozZam = '0001';
        UPDATE tblZamowieniaWlasneSzcz SET IlZam = 10 WHERE UID = '{ZW-1-A}';
        INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta)
            VALUES ('{ZAM-2}', 8, 5, current_date, 14, 1, 'ZŁ');
    )"));
    // An issue of line 0001 and a receipt of the own order's line of A, as the picker makes them.
    const auto wydanie = [](const char* dok, const char* ilosc) {
        return QStringLiteral("SELECT sp_WydanieZZamowienia('{ZAM-1}', '%1', 201, current_date, (SELECT "
                              "jsonb_agg(jsonb_build_object('UID', UID, 'Ilosc', '%2', 'Cena', '12.5')) "
                              "FROM tblZamowieniaSzcz WHERE PozZam = '0001'))")
            .arg(QLatin1String(dok), QLatin1String(ilosc));
    };
    const auto przyjecie = [](const char* dok, const char* ilosc) {
        return QStringLiteral("SELECT sp_PrzyjecieZZamowieniaWlasnego('{ZW-1}', '%1', 101, current_date, "
                              "jsonb_build_array(jsonb_build_object('UID', '{ZW-1-A}', 'Ilosc', '%2', 'Cena', '4')))")
            .arg(QLatin1String(dok), QLatin1String(ilosc));
    };
    const auto dok = [](const char* sql, const char* uid) { return QString::fromLatin1(sql).arg(QLatin1String(uid)); };
    const char* const kOdmowaPozycji = "Pozycja 0001 (A) zamówienia nr 7 jest wskazana w dokumentach realizacji";
    const char* const kOdmowaWlasnej = "Pozycja A zamówienia własnego nr 3 jest wskazana w dokumentach realizacji";
    struct Krok {
        QString sql;
        const char* odmowa; // nullptr: the step goes through
    };
    const char* const kTylkoDokumenty = "Ilość zrealizowaną zamówienia zapisują tylko dokumenty, które je realizują.";
    const char* const kRealizowanej = "Pozycja zamówienia jest już realizowana: nie można zmienić jej towaru, magazynu "
                                      "ani ceny.";
    const char* const kRealizowane = "Zamówienie jest już realizowane: nie można go usunąć.";
    const struct {
        const char* what;
        std::vector<Krok> kroki;
    } cases[] = {
        {"a realised line's figures, item, price and existence, and its order's",
         {{wydanie("{T0-WZ}", "6"), nullptr},
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET IloscZrealizowana = 0 WHERE PozZam = '0001'"), kTylkoDokumenty},
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET ZrealizowanoBO = 3 WHERE PozZam = '0002'"), kTylkoDokumenty},
          {QStringLiteral("INSERT INTO tblZamowieniaSzcz (MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, "
                          "IloscZrealizowana, CenaZbytuNetto, CenaZbytuBrutto) "
                          "VALUES ('{ZAM-2}', '0001', 1, 1, 'A', 5, 5, 1, 1.23)"),
           kTylkoDokumenty},
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET Indeks = 'B' WHERE PozZam = '0001'"), kRealizowanej},
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET NrMag = 4 WHERE PozZam = '0001'"), kRealizowanej},
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET CenaZbytuNetto = 1 WHERE PozZam = '0001'"), kRealizowanej},
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET IloscZamawiana = 5 WHERE PozZam = '0001'"),
           "zamówiona ilość nie może być mniejsza od zrealizowanej (6)"},
          {QStringLiteral("DELETE FROM tblZamowieniaSzcz WHERE PozZam = '0001'"),
           "Pozycja zamówienia jest już realizowana: nie można jej usunąć."},
          {QStringLiteral("DELETE FROM tblZamowienia WHERE UID = '{ZAM-1}'"), kRealizowane},
          {przyjecie("{T0-PZ}", "4"), nullptr},
          {QStringLiteral("UPDATE tblZamowieniaWlasneSzcz SET IlZreal = 10 WHERE UID = '{ZW-1-A}'"), kTylkoDokumenty},
          {QStringLiteral("UPDATE tblZamowieniaWlasneSzcz SET CenaReal = 1 WHERE UID = '{ZW-1-A}'"), kRealizowanej},
          {QStringLiteral("DELETE FROM tblZamowieniaWlasneSzcz WHERE UID = '{ZW-1-A}'"),
           "Pozycja zamówienia jest już realizowana: nie można jej usunąć."},
          {QStringLiteral("DELETE FROM tblZamowieniaWlasne WHERE UID = '{ZW-1}'"), kRealizowane},
          // What is not realised still changes.
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET IloscZamawiana = 10, CenaZbytuNetto = 6.5 "
                          "WHERE PozZam = '0002'"),
           nullptr}}},
        {"an order line's item changed after its issue was recoded",
         {{wydanie("{T1-WZ}", "6"), nullptr},
          {dok("UPDATE tblDokTransSzcz SET Indeks = 'B' WHERE UID_MainTab = '%1'", "{T1-WZ}"), nullptr},
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET Indeks = 'B' WHERE PozZam = '0001'"), kOdmowaPozycji},
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET WK = 2 WHERE PozZam = '0001'"), kOdmowaPozycji},
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET MainUID = '{ZAM-2}' WHERE PozZam = '0001'"), kOdmowaPozycji},
          {dok("UPDATE tblDokTransSzcz SET IloscBrutto = 5 WHERE UID_MainTab = '%1'", "{T1-WZ}"), nullptr},
          // A line no counted document names changes freely.
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET Indeks = 'C' WHERE PozZam = '0002'"), nullptr},
          {dok("DELETE FROM tblDokTransSzcz WHERE UID_MainTab = '%1'", "{T1-WZ}"), nullptr},
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET Indeks = 'B' WHERE PozZam = '0001'"), nullptr},
          {wydanie("{T1-WZ2}", "10"), nullptr}}},
        {"an order line moved to another order and back after its issue was recoded",
         {{wydanie("{T2-WZ}", "6"), nullptr},
          {dok("UPDATE tblDokTransSzcz SET Indeks = 'B' WHERE UID_MainTab = '%1'", "{T2-WZ}"), nullptr},
          {QStringLiteral("UPDATE tblZamowieniaSzcz SET MainUID = '{ZAM-2}' WHERE PozZam = '0001'"), kOdmowaPozycji},
          {dok("UPDATE tblDokTransSzcz SET Indeks = 'A' WHERE UID_MainTab = '%1'", "{T2-WZ}"), nullptr},
          {wydanie("{T2-WZ2}", "4"), nullptr}}},
        {"an own order line's item changed after its receipt was recoded",
         {{przyjecie("{T3-PZ}", "4"), nullptr},
          {dok("UPDATE tblDokTransSzcz SET Indeks = 'B' WHERE UID_MainTab = '%1'", "{T3-PZ}"), nullptr},
          {QStringLiteral("UPDATE tblZamowieniaWlasneSzcz SET Indeks = 'B' WHERE UID = '{ZW-1-A}'"), kOdmowaWlasnej},
          {dok("UPDATE tblDokTransSzcz SET IloscBrutto = 3 WHERE UID_MainTab = '%1'", "{T3-PZ}"), nullptr},
          {dok("DELETE FROM tblDokTrans WHERE UID = '%1'", "{T3-PZ}"), nullptr},
          {QStringLiteral("UPDATE tblZamowieniaWlasneSzcz SET Indeks = 'B' WHERE UID = '{ZW-1-A}'"), nullptr},
          {przyjecie("{T3-PZ2}", "2"), nullptr}}},
        {"a customer order's warehouse changed after its issue",
         {{wydanie("{T4-WZ}", "6"), nullptr},
          {QStringLiteral("UPDATE tblZamowienia SET Dok_NrMag = 4 WHERE UID = '{ZAM-1}'"),
           "Zamówienie nr 7 jest już realizowane: nie można zmienić jego magazynu"},
          {dok("UPDATE tblDokTransSzcz SET IloscBrutto = 5 WHERE UID_MainTab = '%1'", "{T4-WZ}"), nullptr},
          {wydanie("{T4-WZ2}", "3"), nullptr},
          // The issue's lines deleted: nothing realised, but the documents still count into the order here.
          {QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID_MainTab IN ('{T4-WZ}', '{T4-WZ2}')"), nullptr},
          {QStringLiteral("UPDATE tblZamowienia SET Dok_NrMag = 4 WHERE UID = '{ZAM-1}'"),
           "Zamówienie nr 7 jest już realizowane"},
          {QStringLiteral("DELETE FROM tblDokTrans WHERE UID IN ('{T4-WZ}', '{T4-WZ2}')"), nullptr},
          {QStringLiteral("UPDATE tblZamowienia SET Dok_NrMag = 4 WHERE UID = '{ZAM-1}'"), nullptr},
          {QStringLiteral("UPDATE tblZamowienia SET Dok_NrMag = 1 WHERE UID = '{ZAM-1}'"), nullptr},
          {wydanie("{T4-WZ3}", "10"), nullptr}}},
        {"an own order's warehouse changed after its receipt",
         {{przyjecie("{T5-PZ}", "4"), nullptr},
          {QStringLiteral("UPDATE tblZamowieniaWlasne SET NrMagDostawy = 4 WHERE UID = '{ZW-1}'"),
           "Zamówienie własne nr 3 jest już realizowane: nie można zmienić jego magazynu dostawy"},
          {dok("UPDATE tblDokTransSzcz SET IloscBrutto = 3 WHERE UID_MainTab = '%1'", "{T5-PZ}"), nullptr},
          {przyjecie("{T5-PZ2}", "2"), nullptr}}},
        {"a customer order's key changed after its issue",
         {{wydanie("{T6-WZ}", "6"), nullptr},
          {QStringLiteral("UPDATE tblZamowienia SET UID = '{ZAM-9}' WHERE UID = '{ZAM-1}'"),
           "Zamówienie nr 7 jest już realizowane"},
          {wydanie("{T6-WZ2}", "4"), nullptr}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int n = 0;
        for (const Krok& k : c.kroki) {
            SCOPED_TRACE(QStringLiteral("step %1: %2").arg(++n).arg(k.sql).toStdString());
            if (k.odmowa) {
                const QString przed = zamowienia();
                const QString m = refused([&] { clerk->exec(k.sql); }, QStringLiteral("KV352"));
                EXPECT_TRUE(m.contains(QString::fromUtf8(k.odmowa))) << m.toStdString();
                EXPECT_EQ(zamowienia(), przed) << "the refused step wrote nothing";
            } else {
                EXPECT_NO_THROW(clerk->exec(k.sql));
            }
            EXPECT_EQ(rozbieznosci().toStdString(), "");
        }
        // What is ordered still bounds an issue.
        EXPECT_TRUE(refused([&] { clerk->exec(wydanie("{PONAD}", "11")); }, QStringLiteral("KV041"))
                        .contains(QStringLiteral("wydajesz 11")));
        db().execScript(QStringLiteral(R"(
            DELETE FROM tblDokTrans WHERE UID LIKE '{T%';
            UPDATE tblZamowienia SET Dok_NrMag = 1, Status = 1;
            UPDATE tblZamowieniaSzcz SET MainUID = '{ZAM-1}', WK = 1,
                                         Indeks = CASE PozZam WHEN '0001' THEN 'A' ELSE 'B' END;
            UPDATE tblZamowieniaWlasne SET NrMagDostawy = 1;
            UPDATE tblZamowieniaWlasneSzcz SET WK = 1, Indeks = CASE UID WHEN '{ZW-1-A}' THEN 'A' ELSE 'B' END;
        )"));
        ASSERT_EQ(rozbieznosci().toStdString(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLogin, RealisedByWriter,
                         ::testing::Values(Writer::Clerk, Writer::Maker, Writer::Superuser), WriterName);

// A line of a stock document names a line of the order its document is counted into, and no other. A clerk of
// warehouse 2, adding to its own issue counted into its own order, cannot make a line name a line of its other order,
// of another warehouse's order or own order, by a line written, many written at once, a line re-pointed or a draft
// under another order's number; nothing of it is written. A line that names one already (written before this rule)
// counts nothing into that order and holds it no longer: its owners change its item.
TEST_F(RealisedTest, ALineNamesOnlyALineOfTheOrderItsDocumentIsCountedInto) {
    receipt(2, day(1, 2).toString(Qt::ISODate), QStringLiteral("50"), QStringLiteral("5"), QStringLiteral("A"));
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblZamowienia (UID, Nr, IDOdbiorcy, Data, TerminRealizacji, Dok_NrMag, Waluta) VALUES
            ('{ZAM-M2}', 21, 5, current_date, 14, 2, 'ZŁ'), ('{ZAM-M2B}', 22, 5, current_date, 14, 2, 'ZŁ'),
            ('{ZAM-M3}', 23, 5, current_date, 14, 3, 'ZŁ');
        INSERT INTO tblZamowieniaSzcz (UID, MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto,
                                       CenaZbytuBrutto) VALUES
            ('{ZAM-M2-A}', '{ZAM-M2}', '0001', 2, 1, 'A', 10, 12.50, 15.38),
            ('{ZAM-M2B-A}', '{ZAM-M2B}', '0001', 2, 1, 'A', 10, 12.50, 15.38),
            ('{ZAM-M3-A}', '{ZAM-M3}', '0001', 3, 1, 'A', 10, 12.50, 15.38);
        INSERT INTO tblZamowieniaWlasne (UID, Nr, IDDostawcy, NrMagDostawy, DataZam, SposobZaplaty, TerminZaplaty)
            VALUES ('{ZW-M3}', 4, 1, 3, current_date, 'przelew', current_date + 14);
        INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal)
            VALUES ('{ZW-M3-A}', '{ZW-M3}', 1, 'A', 10, 0, '23', 4.00);
    )"));
    QString name;
    auto clerk = login(&name);
    db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login = ? AND Nr_mag <> 2"), {name});
    clerk->exec(QStringLiteral("SELECT sp_WydanieZZamowienia('{ZAM-M2}', '{WZ-M2}', 201, current_date, "
                               "jsonb_build_array(jsonb_build_object('UID', '{ZAM-M2-A}', 'Ilosc', '2', "
                               "'Cena', '12.5')))"));
    const QString linia = QStringLiteral(
        "INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany, "
        "UID_Zrodla) VALUES ('%1', 1, 'A', 1, 12.5, 15.38, '23', 1, '%2')");
    const QString stan = QStringLiteral(
        "SELECT (SELECT string_agg(concat_ws('/', UID_MainTab, Indeks, IloscBrutto, UID_Zrodla), ';' ORDER BY UID) "
        "FROM tblDokTransSzcz WHERE UID_Zrodla IS NOT NULL) || '|' || (SELECT count(*) FROM tblDokTrans) || '|' || "
        "(SELECT string_agg(UID_Dok || '>' || UID_Zam, ';' ORDER BY UID_Dok) FROM tblZamowieniaDokumenty)");
    const struct {
        const char* what;
        QString sql;
        const char* named;
    } attempts[] = {
        {"a line naming the warehouse's other order",
         linia.arg(QStringLiteral("{WZ-M2}"), QStringLiteral("{ZAM-M2B-A}")),
         "Pozycja 0001 (A) zamówienia nr 22: dokument nie jest policzony w realizacji tego zamówienia"},
        {"a line naming another warehouse's order", linia.arg(QStringLiteral("{WZ-M2}"), QStringLiteral("{ZAM-M3-A}")),
         "Pozycja 0001 (A) zamówienia nr 23: dokument nie jest policzony w realizacji tego zamówienia"},
        {"a line naming another warehouse's own order",
         linia.arg(QStringLiteral("{WZ-M2}"), QStringLiteral("{ZW-M3-A}")),
         "Pozycja A zamówienia własnego nr 4: dokument nie jest policzony w realizacji tego zamówienia"},
        {"a line for every order line at once",
         QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                        "WskaznikZmiany, UID_Zrodla) SELECT '{WZ-M2}', WK, Indeks, 1, 12.5, 15.38, '23', 1, UID "
                        "FROM tblZamowieniaSzcz ORDER BY UID"),
         "dokument nie jest policzony w realizacji tego zamówienia"},
        {"the issue's line re-pointed",
         QStringLiteral("UPDATE tblDokTransSzcz SET UID_Zrodla = '{ZAM-M3-A}' WHERE UID_MainTab = '{WZ-M2}'"),
         "Pozycja 0001 (A) zamówienia nr 23"},
        {"a draft under the other order's number",
         QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, "
                        "ZamNr) VALUES ('{WZ-SZKIC}', 2, 201, 0, current_date, 5, 'ZŁ', 22); ") +
             linia.arg(QStringLiteral("{WZ-SZKIC}"), QStringLiteral("{ZAM-M2B-A}")),
         "Pozycja 0001 (A) zamówienia nr 22"},
    };
    const QString przed = db().scalar(stan).toString();
    for (const auto& a : attempts) {
        SCOPED_TRACE(a.what);
        const QString m =
            refused([&] { clerk->execScript(QStringLiteral("BEGIN; ") + a.sql + QStringLiteral("; COMMIT")); },
                    QStringLiteral("KV445"));
        clerk->execScript(QStringLiteral("ROLLBACK"));
        EXPECT_TRUE(m.contains(QString::fromUtf8(a.named))) << m.toStdString();
        EXPECT_EQ(db().scalar(stan).toString(), przed) << "nothing of it is written";
        EXPECT_EQ(rozbieznosci().toStdString(), "");
    }

    // Lines naming another warehouse's order line written before lines were held to their document's order: one of
    // the counted issue, which holds that line no longer, and one of an issue under the warehouse's order's number,
    // not counted, which is not counted into it now either.
    db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                             "Waluta, ZamNr) VALUES ('{WZ-DAWNE}', 2, 201, 0, current_date, 5, 'ZŁ', 21)"));
    {
        DbTransaction tx(db());
        db().exec(QStringLiteral("ALTER TABLE tblDokTransSzcz DISABLE TRIGGER tr_ZamowienieDokumentu_Dodane"));
        db().exec(linia.arg(QStringLiteral("{WZ-M2}"), QStringLiteral("{ZAM-M3-A}")));
        db().exec(linia.arg(QStringLiteral("{WZ-DAWNE}"), QStringLiteral("{ZAM-M3-A}")));
        db().exec(QStringLiteral("ALTER TABLE tblDokTransSzcz ENABLE TRIGGER tr_ZamowienieDokumentu_Dodane"));
        tx.commit();
    }
    EXPECT_TRUE(
        refused([&] { clerk->exec(QStringLiteral("SELECT sp_ZamowienieZrealizowane('{ZAM-M2}', '{WZ-DAWNE}')")); },
                QStringLiteral("KV445"))
            .contains(QStringLiteral("Pozycja 0001 (A) zamówienia nr 23")));
    // Each line stays its own clerks' to change: the warehouse's other order by the clerk, warehouse 3's orders by a
    // clerk of its own.
    EXPECT_NO_THROW(clerk->exec(QStringLiteral("UPDATE tblZamowieniaSzcz SET Indeks = 'B' WHERE UID = '{ZAM-M2B-A}'")));
    QString trzeci;
    auto innyMagazyn = login(&trzeci);
    db().exec(QStringLiteral("DELETE FROM toolSysMagUz WHERE Login = ? AND Nr_mag <> 3"), {trzeci});
    EXPECT_NO_THROW(innyMagazyn->exec(QStringLiteral("UPDATE tblZamowieniaSzcz SET Indeks = 'B' "
                                                     "WHERE UID = '{ZAM-M3-A}'")));
    EXPECT_NO_THROW(innyMagazyn->exec(QStringLiteral("UPDATE tblZamowieniaWlasneSzcz SET Indeks = 'B' "
                                                     "WHERE UID = '{ZW-M3-A}'")));
    EXPECT_EQ(zrealizowano(QStringLiteral("{ZAM-M2-A}")), QStringLiteral("2"));
    EXPECT_EQ(zrealizowano(QStringLiteral("{ZAM-M3-A}")), QStringLiteral("0"));
    EXPECT_EQ(rozbieznosci().toStdString(), "");
}

// An issue or a receipt from an order waits for its document's number while another user changes the item of a line
// it is written for, or deletes the line: it is refused naming the line, and nothing of it is written.
TEST_F(RealisedTest, AnIssueOrReceiptForALineChangedWhileItWaitsIsRefusedNamingIt) {
    auto drugi = login();
    const ConnectParams p = params();
    const QString poz = pozycja(QStringLiteral("0001"));
    const QString nowaPozycja = QStringLiteral(
        "INSERT INTO tblZamowieniaSzcz (UID, MainUID, PozZam, NrMag, WK, Indeks, IloscZamawiana, CenaZbytuNetto, "
        "CenaZbytuBrutto) VALUES (?, '{ZAM-1}', '0001', 1, 1, 'A', 100000, 12.50, 15.38)");
    const QString nowaWlasna =
        QStringLiteral("INSERT INTO tblZamowieniaWlasneSzcz (UID, UIDMain, WK, Indeks, IlZam, "
                       "IlZreal, VAT, CenaReal) VALUES (?, '{ZW-1}', 1, 'A', 100000, 0, '23', 4)");
    const struct {
        const char* what;
        bool own;
        const char* change; // by the second user, the order line's UID bound
        const char* named;
    } cases[] = {
        {"issue, the line's item changed", false, "UPDATE tblZamowieniaSzcz SET Indeks = 'B' WHERE UID = ?",
         "Pozycja 0001 (A) zamówienia nr 7 została w międzyczasie zmieniona lub usunięta przez innego użytkownika"},
        {"issue, the line deleted", false, "DELETE FROM tblZamowieniaSzcz WHERE UID = ?",
         "Pozycja 0001 (A) zamówienia nr 7 została w międzyczasie zmieniona lub usunięta"},
        {"receipt, the line's item changed", true, "UPDATE tblZamowieniaWlasneSzcz SET Indeks = 'B' WHERE UID = ?",
         "Pozycja A zamówienia własnego nr 3 została w międzyczasie zmieniona lub usunięta przez innego użytkownika"},
        {"receipt, the line deleted", true, "DELETE FROM tblZamowieniaWlasneSzcz WHERE UID = ?",
         "Pozycja A zamówienia własnego nr 3 została w międzyczasie zmieniona lub usunięta"},
    };
    const QString stan = QStringLiteral("SELECT (SELECT count(*) FROM tblDokTrans WHERE UID = '{DOK}') || '/' || "
                                        "(SELECT count(*) FROM tblDokTransSzcz) || '/' || "
                                        "(SELECT count(*) FROM tblZamowieniaDokumenty)");
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const QString linia = k.own ? QStringLiteral("{ZW-1-A}") : poz;
        const QString przed = db().scalar(stan).toString();
        // The second user takes the next number of the document's series and holds it ...
        drugi->exec(QStringLiteral("BEGIN"));
        drugi->exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                   "IDOdbiorcy, Waluta) VALUES (?, 1, ?, 0, current_date, 5, 'ZŁ')"),
                    {QStringLiteral("{NUMER-%1}").arg(++n), k.own ? 101 : 201});
        // ... the first makes the document from the line of A as the picker showed it, and waits for the number ...
        const QList<ZamowieniaDb::TPozycjaWydania> linie{{linia, QStringLiteral("2"), QStringLiteral("4"),
                                                          k.own ? QString() : QStringLiteral("0001"), QString(), 1,
                                                          QStringLiteral("A")}};
        Workstation ws;
        ws.start(p, [&](DbConnection& c) {
            if (k.own)
                ZamowieniaDb::PrzyjmijZZamowieniaWlasnego(c, QStringLiteral("{ZW-1}"), QStringLiteral("{DOK}"), 101,
                                                          QDate::currentDate(), linie);
            else
                ZamowieniaDb::WydajZZamowienia(c, QStringLiteral("{ZAM-1}"), QStringLiteral("{DOK}"), 201,
                                               QDate::currentDate(), linie);
        });
        ASSERT_TRUE(ws.waitsForLock(p)) << "the document did not wait for its number";
        // ... while the second changes the line, and is through.
        drugi->exec(QString::fromLatin1(k.change), {linia});
        drugi->exec(QStringLiteral("COMMIT"));
        ws.join();
        EXPECT_EQ(ws.sqlState, QLatin1String(ZamowieniaDb::kZamowienieZmienione)) << ws.message.toStdString();
        EXPECT_TRUE(ws.message.contains(QString::fromUtf8(k.named))) << ws.message.toStdString();
        EXPECT_EQ(db().scalar(stan).toString(), przed) << "nothing of the refused document is written";
        EXPECT_EQ(rozbieznosci().toStdString(), "");
        // The line as it was, for the next case.
        db().exec(k.own ? QStringLiteral("DELETE FROM tblZamowieniaWlasneSzcz WHERE UID = ?")
                        : QStringLiteral("DELETE FROM tblZamowieniaSzcz WHERE UID = ?"),
                  {linia});
        db().exec(k.own ? nowaWlasna : nowaPozycja, {linia});
    }
}
