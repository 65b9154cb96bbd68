// The stock engine as every writer meets it: lines and headers written through SQL, deliveries and allocations
// read back.
#include "StockFixture.h"
#include "U_RegulaDostaw.h"

#include <QDate>

using namespace kalvero;
using kalvero::test::StockTest;

// Three receipts of A (10 @ 5.00 in January, 10 @ 7.00 in February, 10 @ 9.00 in March), then one issue in April.
TEST_F(StockTest, IssueMethodsDrawFromTheRightDeliveries) {
    struct Case {
        const char* name;
        int mag; // = issue method
        int kod;
        const char* ilosc;
        int dostawa; // 0 none named, else R1..R3
        QStringList alloc;
        QStringList stany;
        const char* refusal; // SQL state when refused
    } cases[] = {
        {"FIFO sale", 1, 201, "15", 0, {"R1:-10@5", "R2:-5@7"}, {"0", "5", "10"}, nullptr},
        {"FIFO issue of everything", 1, 213, "30", 0, {"R1:-10@5", "R2:-10@7", "R3:-10@9"}, {"0", "0", "0"}, nullptr},
        {"FIFO with a named delivery", 1, 213, "4", 3, {"R3:-4@9"}, {"10", "10", "6"}, nullptr},
        {"LIFO sale", 2, 201, "15", 0, {"R3:-10@9", "R2:-5@7"}, {"10", "5", "0"}, nullptr},
        {"LIFO issue", 2, 213, "3.5", 0, {"R3:-3.5@9"}, {"10", "10", "6.5"}, nullptr},
        {"actual prices, named", 3, 201, "4", 2, {"R2:-4@7"}, {"10", "6", "10"}, nullptr},
        {"actual prices, issue named", 3, 213, "10", 1, {"R1:-10@5"}, {"0", "10", "10"}, nullptr},
        {"fixed prices at the latest price", 4, 201, "15", 0, {"R1:-10@9", "R2:-5@9"}, {"0", "5", "10"}, nullptr},
        // The window does not check stock under fixed prices; the engine still does.
        {"fixed prices over-issue", 4, 201, "30.5", 0, {}, {"10", "10", "10"}, "KV001"},
        {"actual prices, nothing named", 3, 201, "4", 0, {}, {"10", "10", "10"}, "KV002"},
        {"FIFO over-issue", 1, 201, "30.001", 0, {}, {"10", "10", "10"}, "KV001"},
        {"LIFO over-issue", 2, 213, "31", 0, {}, {"10", "10", "10"}, "KV001"},
        {"named delivery over-issue", 3, 201, "10.5", 2, {}, {"10", "10", "10"}, "KV001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList r;
        r << receipt(c.mag, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"))
          << receipt(c.mag, QStringLiteral("2026-02-10"), QStringLiteral("10"), QStringLiteral("7"))
          << receipt(c.mag, QStringLiteral("2026-03-10"), QStringLiteral("10"), QStringLiteral("9"));
        const int docsBefore = db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans")).toInt();
        QString issue;
        auto write = [&] {
            DbTransaction tx(db());
            issue =
                line(doc(c.mag, c.kod, QStringLiteral("2026-04-01")), QStringLiteral("A"), QString::fromLatin1(c.ilosc),
                     QStringLiteral("20"), 1, c.dostawa ? r[c.dostawa - 1] : QString());
            tx.commit();
        };
        if (c.refusal) {
            const QString msg = refused(write, QString::fromLatin1(c.refusal));
            if (QLatin1String(c.refusal) == QLatin1String("KV001")) {
                EXPECT_TRUE(msg.contains(QStringLiteral("indeksu A"))) << msg.toStdString();
                EXPECT_TRUE(msg.contains(c.dostawa ? QStringLiteral("dostępne 10") : QStringLiteral("dostępne 30")))
                    << msg.toStdString();
            }
            // The whole save rolled back: no header, no line, no booking.
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTrans")).toInt(), docsBefore);
            EXPECT_EQ(
                db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzczDostawy WHERE Ilosc < 0")).toInt(), 0);
        } else {
            write();
            EXPECT_EQ(alloc(issue), named(c.alloc, r));
        }
        EXPECT_EQ((QStringList{stan(r[0]), stan(r[1]), stan(r[2])}), c.stany);
        // Issues go first: a receipt whose goods were issued cannot be deleted before them.
        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE KodDok >= 200"));
        db().exec(QStringLiteral("DELETE FROM tblDokTrans"));
        EXPECT_EQ(deliveries(), 0) << "deleting every document leaves no delivery";
    }
}

// An issue reads the first deliveries in the method's order in one go and goes on delivery by delivery when they do
// not suffice: the order and the quantities must not change at that boundary.
TEST_F(StockTest, AnIssueDrawsAcrossManyDeliveriesInTheMethodsOrder) {
    struct Case {
        const char* name;
        int mag; // = issue method
        int ilosc;
        int first, last; // the deliveries drawn on, one unit each, in this order (R1 the oldest)
    } cases[] = {
        {"FIFO, all from the first reading", 1, 50, 1, 50},
        {"FIFO, beyond the first reading", 1, 55, 1, 55},
        {"LIFO, beyond the first reading", 2, 55, 60, 6},
        {"FIFO, more than there is", 1, 61, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList r;
        for (int i = 0; i < 60; ++i)
            r << receipt(c.mag, QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate), QStringLiteral("1"),
                         QString::number(i + 1));
        auto write = [&] {
            DbTransaction tx(db());
            const QString issue = line(doc(c.mag, 201, QStringLiteral("2026-04-01")), QStringLiteral("A"),
                                       QString::number(c.ilosc), QStringLiteral("20"));
            tx.commit();
            return issue;
        };
        if (c.first == 0) {
            const QString msg = refused([&] { write(); }, QStringLiteral("KV001"));
            EXPECT_TRUE(msg.contains(QStringLiteral("dostępne 60"))) << msg.toStdString();
            EXPECT_EQ(stanIndeksu(c.mag), QStringLiteral("60"));
        } else {
            QStringList expected;
            for (int i = c.first;; i += c.first <= c.last ? 1 : -1) {
                expected << QStringLiteral("%1:-1@%2").arg(r[i - 1]).arg(i);
                if (i == c.last)
                    break;
            }
            EXPECT_EQ(alloc(write()), expected);
            EXPECT_EQ(stanIndeksu(c.mag), QString::number(60 - c.ilosc));
        }
        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE KodDok >= 200"));
        db().exec(QStringLiteral("DELETE FROM tblDokTrans"));
    }
}

TEST_F(StockTest, DeliveriesOfOneDateKeepTheOrderTheyWereMadeIn) {
    for (int mag : {1, 2}) {
        SCOPED_TRACE(mag);
        const QString first = receipt(mag, QStringLiteral("2026-05-05"), QStringLiteral("3"), QStringLiteral("1"));
        const QString second = receipt(mag, QStringLiteral("2026-05-05"), QStringLiteral("4"), QStringLiteral("2"));
        const QString issue =
            line(doc(mag, 201, QStringLiteral("2026-05-06")), QStringLiteral("A"), QStringLiteral("5"));
        if (mag == 1)
            EXPECT_EQ(alloc(issue), (QStringList{first + ":-3@1", second + ":-2@2"}));
        else
            EXPECT_EQ(alloc(issue), (QStringList{second + ":-4@2", first + ":-1@1"}));
    }
}

TEST_F(StockTest, ReceiptsMakeOneDeliveryPerLine) {
    db().exec(QStringLiteral("UPDATE tslMagazyn SET ProwadzicPartie = true, MaskaPartii = '<R2><MC><NNN>' "
                             "WHERE Nr_Mag = 1"));
    db().exec(QStringLiteral("UPDATE tblKartOp SET BezPartii = true WHERE Indeks = 'B'"));
    const QString pz = doc(1, 101, QStringLiteral("2026-06-15"));
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Waluta = 'EUR', Kurs = 4.3215 WHERE UID = ?"), {pz});
    const QString a1 = line(pz, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("10.01"));
    const QString a2 = line(pz, QStringLiteral("a"), QStringLiteral("3"), QStringLiteral("1"));
    const QString b = line(pz, QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("1"));
    const QString typed = line(pz, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET NrPartiiWpr = 'RECZNA-1', TerminPrzydDoSpoz = '2027-01-31' "
                             "WHERE UID = ?"),
              {typed});
    const QString usl = line(pz, QStringLiteral("USL"), QStringLiteral("5"), QStringLiteral("100"));
    const QString bo =
        line(doc(1, 112, QStringLiteral("2026-01-01")), QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("3"));

    const DbRows rows = db().exec(QStringLiteral(
        "SELECT UID_MainTab, Nr_Mag, WK, Indeks, Data_wystawienia::date::text AS d, CenaZakupu::text AS c, "
        "trim_scale(BO)::text AS bo, trim_scale(PR)::text AS pr, NrPartii, DataWaznosci::text AS w "
        "FROM tblKartStanB ORDER BY ID"));
    ASSERT_EQ(rows.size(), 5) << "the service line makes no delivery";
    auto row = [&](int i, const char* what) { return rows[i].str(QString::fromLatin1(what)); };
    EXPECT_EQ(row(0, "UID_MainTab"), a1);
    EXPECT_EQ(row(0, "c"), QStringLiteral("43.2582")) << "10.01 EUR at 4.3215, to four places";
    EXPECT_EQ(row(0, "d"), QStringLiteral("2026-06-15"));
    EXPECT_EQ(row(0, "pr"), QStringLiteral("2"));
    EXPECT_EQ(row(0, "NrPartii"), QStringLiteral("2606001"));
    EXPECT_EQ(row(1, "UID_MainTab"), a2);
    EXPECT_EQ(row(1, "Indeks"), QStringLiteral("A")) << "the item code is the catalogue's";
    EXPECT_EQ(row(1, "NrPartii"), QStringLiteral("2606002"));
    EXPECT_EQ(row(2, "UID_MainTab"), b);
    EXPECT_TRUE(rows[2].isNull(QStringLiteral("NrPartii"))) << "an item kept without batches";
    EXPECT_EQ(row(3, "UID_MainTab"), typed);
    EXPECT_EQ(row(3, "NrPartii"), QStringLiteral("RECZNA-1"));
    EXPECT_EQ(row(3, "w"), QStringLiteral("2027-01-31"));
    EXPECT_EQ(row(4, "UID_MainTab"), bo);
    EXPECT_EQ(row(4, "bo"), QStringLiteral("7"));
    EXPECT_EQ(row(4, "pr"), QStringLiteral("0"));
    EXPECT_EQ(alloc(usl), QStringList());

    // A line written without a delivery points to itself, and so names the delivery it makes.
    db().exec(
        QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                       "VAT) VALUES ('{SAMA}', ?, 1, 'B', 1, 1, 1, '23')"),
        {pz});
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT WybranaDostawaUID FROM tblDokTransSzcz WHERE UID = '{SAMA}'")).toString(),
        QStringLiteral("{SAMA}"));
    EXPECT_EQ(stan(QStringLiteral("{sama}")), QStringLiteral("1")) << "UIDs compare without regard to case";

    // The header's date and rate reach the deliveries it made.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Data_wystawienia = '2026-06-20', Kurs = 4 WHERE UID = ?"), {pz});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CenaZakupu::text || ' ' || Data_wystawienia::date FROM tblKartStanB "
                                         "WHERE UID_MainTab = ?"),
                          {a1})
                  .toString(),
              QStringLiteral("40.0400 2026-06-20"));
}

TEST_F(StockTest, ReturnsGoBackToTheirDelivery) {
    const QString r1 = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
    const QString r2 = receipt(1, QStringLiteral("2026-02-10"), QStringLiteral("10"), QStringLiteral("7"));
    const QString sale = doc(1, 201, QStringLiteral("2026-03-01"));
    line(sale, QStringLiteral("A"), QStringLiteral("15"));
    ASSERT_EQ(stanIndeksu(1), QStringLiteral("5"));

    // A customer's return to the delivery it came from.
    const QString ret = line(doc(1, 201, QStringLiteral("2026-03-02")), QStringLiteral("A"), QStringLiteral("-3"),
                             QStringLiteral("20"), 1, r1);
    EXPECT_EQ(stan(r1), QStringLiteral("3"));
    EXPECT_EQ(alloc(ret), QStringList{r1 + ":3@5"});

    // A return to the supplier from its delivery, and one larger than the delivery holds.
    const QString zwrot = doc(1, 101, QStringLiteral("2026-03-03"));
    line(zwrot, QStringLiteral("A"), QStringLiteral("-4"), QStringLiteral("7"), 1, r2);
    EXPECT_EQ(stan(r2), QStringLiteral("1"));
    const QString msg =
        refused([&] { line(zwrot, QStringLiteral("A"), QStringLiteral("-2"), QStringLiteral("7"), 1, r2); },
                QStringLiteral("KV001"));
    EXPECT_TRUE(msg.contains(QStringLiteral("dostępne 1"))) << msg.toStdString();
    EXPECT_EQ(stan(r2), QStringLiteral("1"));

    // A delivery that does not exist or belongs to another item or warehouse is refused.
    const QString rb =
        receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("B"));
    const QString other = receipt(2, QStringLiteral("2026-01-10"), QStringLiteral("5"), QStringLiteral("1"));
    for (const QString& wrong : {rb, other, QStringLiteral("{NIE-MA}")})
        refused([&] { line(sale, QStringLiteral("A"), QStringLiteral("-1"), QStringLiteral("1"), 1, wrong); },
                QStringLiteral("KV003"));

    // Where the delivery rules store the delivery, a return must name it; under fixed prices, where they do not, a
    // return that names none comes in as a delivery of its own, at the cost the line gives.
    refused([&] { line(doc(1, 201, QStringLiteral("2026-03-04")), QStringLiteral("A"), QStringLiteral("-2")); },
            QStringLiteral("KV007"));
    const QString own = line(doc(4, 201, QStringLiteral("2026-03-04")), QStringLiteral("A"), QStringLiteral("-2"),
                             QStringLiteral("20"), 1, {}, QStringLiteral("6.5"));
    EXPECT_EQ(stan(own), QStringLiteral("2"));
    EXPECT_EQ(alloc(own), QStringList{own + ":2@6.5"});
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("4"));
}

TEST_F(StockTest, CorrectionPairsMoveTheDifference) {
    const QString r1 = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
    line(doc(1, 201, QStringLiteral("2026-02-01")), QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("9"), 1,
         r1);
    ASSERT_EQ(stan(r1), QStringLiteral("0"));

    // A sale corrected from 10 to 8: "było" gives the 10 back, "winno być" takes 8.
    const QString kor = doc(1, 201, QStringLiteral("2026-02-05"));
    line(kor, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("9"), -1, r1);
    EXPECT_EQ(stan(r1), QStringLiteral("10"));
    line(kor, QStringLiteral("A"), QStringLiteral("8"), QStringLiteral("9"), 1, r1);
    EXPECT_EQ(stan(r1), QStringLiteral("2"));

    // A receipt corrected from 10 to 12: "było" takes the original delivery down, "winno być" is a new delivery.
    const QString r2 = receipt(1, QStringLiteral("2026-03-01"), QStringLiteral("10"), QStringLiteral("4"));
    const QString korPz = doc(1, 101, QStringLiteral("2026-03-05"));
    line(korPz, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("4"), -1, r2);
    const QString nowa = line(korPz, QStringLiteral("A"), QStringLiteral("12"), QStringLiteral("4.1"));
    EXPECT_EQ(stan(r2), QStringLiteral("0"));
    EXPECT_EQ(stan(nowa), QStringLiteral("12"));
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("14"));
}

TEST_F(StockTest, EditsAndDeletesReverseExactly) {
    const QString r1 = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
    const QString r2 = receipt(1, QStringLiteral("2026-02-10"), QStringLiteral("10"), QStringLiteral("7"));
    const QString r3 = receipt(1, QStringLiteral("2026-03-10"), QStringLiteral("10"), QStringLiteral("9"));
    const QString b1 =
        receipt(1, QStringLiteral("2026-03-10"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("B"));
    const QString wz = doc(1, 201, QStringLiteral("2026-04-01"));
    const QString l = line(wz, QStringLiteral("A"), QStringLiteral("15"));
    auto stany = [&] { return QStringList{stan(r1), stan(r2), stan(r3), stan(b1)}; };

    struct Step {
        const char* what;
        const char* sql;
        QStringList alloc;
        QStringList stany;
    } steps[] = {
        {"less", "UPDATE tblDokTransSzcz SET IloscBrutto = 5 WHERE UID = :l", {"R1:-5@5"}, {"5", "10", "10", "4"}},
        {"more",
         "UPDATE tblDokTransSzcz SET IloscBrutto = 25 WHERE UID = :l",
         {"R1:-10@5", "R2:-10@7", "R3:-5@9"},
         {"0", "0", "5", "4"}},
        {"another item",
         "UPDATE tblDokTransSzcz SET Indeks = 'B', IloscBrutto = 3 WHERE UID = :l",
         {"R4:-3@2"},
         {"10", "10", "10", "1"}},
        {"back, naming a delivery",
         "UPDATE tblDokTransSzcz SET Indeks = 'A', WybranaDostawaUID = :r2 WHERE UID = :l",
         {"R2:-3@7"},
         {"10", "7", "10", "4"}},
        {"another delivery",
         "UPDATE tblDokTransSzcz SET WybranaDostawaUID = :r3 WHERE UID = :l",
         {"R3:-3@9"},
         {"10", "10", "7", "4"}},
        {"a description only",
         "UPDATE tblDokTransSzcz SET Opis = 'x', Cena = 99 WHERE UID = :l",
         {"R3:-3@9"},
         {"10", "10", "7", "4"}},
        {"to another warehouse", "UPDATE tblDokTrans SET Nr_Mag = 2 WHERE UID = :wz", {}, {"10", "10", "10", "4"}},
    };
    const QStringList names{r1, r2, r3, b1};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        QString sql = QString::fromLatin1(s.sql);
        sql.replace(QStringLiteral(":l"), QStringLiteral("'%1'").arg(l))
            .replace(QStringLiteral(":r2"), QStringLiteral("'%1'").arg(r2))
            .replace(QStringLiteral(":r3"), QStringLiteral("'%1'").arg(r3))
            .replace(QStringLiteral(":wz"), QStringLiteral("'%1'").arg(wz));
        if (QLatin1String(s.what) == QLatin1String("to another warehouse")) {
            // The named delivery lives in warehouse 1; in warehouse 2 the line must draw there by FIFO.
            db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET WybranaDostawaUID = UID WHERE UID = ?"), {l});
            const QString w2 = receipt(2, QStringLiteral("2026-01-01"), QStringLiteral("8"), QStringLiteral("3"));
            db().exec(sql);
            EXPECT_EQ(alloc(l), QStringList{w2 + ":-3@3"});
            EXPECT_EQ(stan(w2), QStringLiteral("5"));
        } else {
            db().exec(sql);
            EXPECT_EQ(alloc(l), named(s.alloc, names));
        }
        EXPECT_EQ(stany(), s.stany);
    }

    // Deleting the line, then a whole document, gives everything back.
    db().exec(QStringLiteral("UPDATE tblDokTrans SET Nr_Mag = 1 WHERE UID = ?"), {wz});
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("27"));
    // A line moved to a document of another warehouse is booked there, and back again.
    const QString wz3 = doc(2, 201, QStringLiteral("2026-04-03"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET UID_MainTab = ? WHERE UID = ?"), {wz3, l});
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("30"));
    EXPECT_EQ(stanIndeksu(2), QStringLiteral("5"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET UID_MainTab = ? WHERE UID = ?"), {wz, l});
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("27"));
    EXPECT_EQ(stanIndeksu(2), QStringLiteral("8"));
    db().exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID = ?"), {l});
    EXPECT_EQ(stany(), (QStringList{"10", "10", "10", "4"}));
    const QString wz2 = doc(1, 213, QStringLiteral("2026-04-02"));
    line(wz2, QStringLiteral("A"), QStringLiteral("12"));
    line(wz2, QStringLiteral("B"), QStringLiteral("4"));
    line(wz2, QStringLiteral("A"), QStringLiteral("-1"), QStringLiteral("1"), 1, r1);
    EXPECT_EQ(stany(), (QStringList{"1", "8", "10", "0"}));
    db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {wz2});
    EXPECT_EQ(stany(), (QStringList{"10", "10", "10", "4"}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzczDostawy WHERE Ilosc < 0")).toInt(), 0);
}

TEST_F(StockTest, ReceiptsAlreadyIssuedFromAreGuarded) {
    const QString r = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
    const QString issue = line(doc(1, 201, QStringLiteral("2026-02-01")), QStringLiteral("A"), QStringLiteral("6"));

    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 7 WHERE UID = ?"), {r});
    EXPECT_EQ(stan(r), QStringLiteral("1"));
    QString msg =
        refused([&] { db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 5 WHERE UID = ?"), {r}); },
                QStringLiteral("KV001"));
    EXPECT_TRUE(msg.contains(QStringLiteral("dostępne 1"))) << msg.toStdString();
    refused([&] { db().exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID = ?"), {r}); },
            QStringLiteral("KV001"));
    refused([&] { db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Indeks = 'B' WHERE UID = ?"), {r}); },
            QStringLiteral("KV004"));
    EXPECT_EQ(stan(r), QStringLiteral("1"));

    // A corrected purchase price reaches the cost of the units already issued.
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Cena = 5.5 WHERE UID = ?"), {r});
    EXPECT_EQ(alloc(issue), QStringList{r + ":-6@5.5"});
    EXPECT_EQ(stan(r), QStringLiteral("1"));

    // Once the issue is gone the receipt may change item and then go.
    db().exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID = ?"), {issue});
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Indeks = 'B' WHERE UID = ?"), {r});
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("B")), QStringLiteral("7"));
    EXPECT_EQ(stanIndeksu(1, QStringLiteral("A")), QStringLiteral("0"));
    db().exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID = ?"), {r});
    EXPECT_EQ(stan(r), QStringLiteral("-"));
}

TEST_F(StockTest, ApprovalMovesNothing) {
    const QString r = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
    const QString pz =
        db().scalar(QStringLiteral("SELECT UID_MainTab FROM tblDokTransSzcz WHERE UID = ?"), {r}).toString();
    const QString issue = line(doc(1, 201, QStringLiteral("2026-02-01")), QStringLiteral("A"), QStringLiteral("4"));
    const QString before =
        db().scalar(QStringLiteral("SELECT string_agg(UID_Linii || UID_Dostawy || Ilosc || '@' || "
                                   "CenaZakupu || ':' || ID, ',' ORDER BY ID) FROM tblDokTransSzczDostawy"))
            .toString();

    // The approval script of the document list, as a writer sends it.
    db().exec(
        QStringLiteral("UPDATE tblDokTransSzcz SET Zatwierdzone = ?, DontFireTrigger = 'U' WHERE UID_MainTab = ?"),
        {true, pz});
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Zatwierdzone = ?, DontFireTrigger = 'U' WHERE UID = ?"),
              {true, issue});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(UID_Linii || UID_Dostawy || Ilosc || '@' || "
                                         "CenaZakupu || ':' || ID, ',' ORDER BY ID) FROM tblDokTransSzczDostawy"))
                  .toString(),
              before);
    EXPECT_EQ(stan(r), QStringLiteral("6"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz WHERE Zatwierdzone AND "
                                         "DontFireTrigger IS NULL"))
                  .toInt(),
              2)
        << "approved, and the marker holds for that one update only";

    // An approval may not carry a change of quantity with it.
    refused(
        [&] {
            db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 1, DontFireTrigger = 'U' "
                                     "WHERE UID = ?"),
                      {issue});
        },
        QStringLiteral("KV006"));
    // An approved line keeps its quantity; once the approval is taken back, an ordinary change books again.
    refused([&] { db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 1 WHERE UID = ?"), {issue}); },
            QStringLiteral("KV331"));
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET Zatwierdzone = false, DontFireTrigger = 'U' WHERE UID = ?"),
              {issue});
    db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 1 WHERE UID = ?"), {issue});
    EXPECT_EQ(stan(r), QStringLiteral("9"));
}

// The engine agrees with the delivery rules: a line written the way the rules tell the line editor (delivery stored
// or not) is booked on the stored delivery, or by the warehouse's method; under actual prices a line that takes
// stock and stores no delivery is refused.
TEST_F(StockTest, EngineAgreesWithTheDeliveryRules) {
    struct Kod {
        int kod, rodzaj, fn;
    } kody[] = {{101, 1, 1}, {112, 1, 12}, {114, 1, 14}, {201, 2, 2}, {213, 2, 13}};
    int checked = 0;
    for (int metoda = 1; metoda <= 4; ++metoda) {
        const QString r1 = receipt(metoda, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
        const QString r2 = receipt(metoda, QStringLiteral("2026-02-10"), QStringLiteral("10"), QStringLiteral("7"));
        // Units issued from R2, so that issue documents may return some to it.
        line(doc(metoda, 213, QStringLiteral("2026-02-15")), QStringLiteral("A"), QStringLiteral("3"),
             QStringLiteral("1"), 1, r2);
        for (const Kod& k : kody) {
            for (const QString& ilosc : {QStringLiteral("3"), QStringLiteral("-3")}) {
                SCOPED_TRACE(testing::Message()
                             << "metoda " << metoda << " kod " << k.kod << " ilosc " << ilosc.toStdString());
                const auto klucz = TRegulaDostawKlucz::Zbuduj(k.rodzaj, 1, 2, k.fn, metoda, ilosc);
                const bool zapisz = RegulaDostaw(klucz, QStringLiteral("ZapiszDostawe"));
                const bool takes = (k.rodzaj == 1) == ilosc.startsWith(QLatin1Char('-'));
                db().beginTransaction();
                immediate();
                try {
                    const QString l = line(doc(metoda, k.kod, QStringLiteral("2026-03-01")), QStringLiteral("A"), ilosc,
                                           QStringLiteral("1"), 1, zapisz ? r2 : QString());
                    EXPECT_FALSE(metoda == 3 && takes && !zapisz) << "should have been refused";
                    const QStringList a = alloc(l);
                    ASSERT_FALSE(a.isEmpty());
                    if (zapisz)
                        EXPECT_EQ(a, QStringList{r2 + (takes ? ":-3@" : ":3@") + (takes && metoda == 4 ? "7" : "7")});
                    else if (!takes)
                        EXPECT_EQ(a, QStringList{l + ":3@" + (k.rodzaj == 1 ? "1" : "7")}) << "a delivery of its own";
                    else
                        EXPECT_EQ(a, QStringList{(metoda == 2 ? r2 : r1) + ":-3@" +
                                                 (metoda == 2 || metoda == 4 ? "7" : "5")});
                } catch (const EDatabaseError& e) {
                    EXPECT_TRUE(metoda == 3 && takes && !zapisz) << e.message().toStdString();
                    EXPECT_EQ(e.sqlState(), QStringLiteral("KV002"));
                }
                db().rollback();
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 40);

    // A negative line must name its delivery exactly where the rules store one.
    for (const char* kier : {"P", "R"})
        for (const Kod& k : kody)
            for (int metoda = 1; metoda <= 4; ++metoda) {
                const auto klucz = TRegulaDostawKlucz::Zbuduj(QLatin1String(kier) == QLatin1String("P") ? 1 : 2, 1, 2,
                                                              k.fn, metoda, QStringLiteral("-1"));
                EXPECT_EQ(db().scalar(QStringLiteral("SELECT Fn_DostawaWymagana(?, ?, ?)"),
                                      {QString::fromLatin1(kier), k.fn, metoda})
                              .toBool(),
                          RegulaDostaw(klucz, QStringLiteral("ZapiszDostawe")))
                    << kier << " " << k.fn << " " << metoda;
            }
}

// Plain issue lines of one transaction are booked together at commit; every other line, and every item another line
// of the transaction touches, line by line. Each case is saved twice from the same stock, both times rolled back:
// as it stands, and with a zero-quantity line of each item on each issue document (it moves nothing, but keeps the item
// on the line-by-line path). Both must leave the same allocations, in the same order within an item, and the same
// deliveries, or the same refusal.
TEST_F(StockTest, IssueLinesBookedTogetherLeaveWhatBookingThemOneByOneLeaves) {
    // R1-R3 of A (5 @ 5 in January, 6 @ 7 in February, 10 @ 9 in March) and R4-R5 of B (8 @ 2, 8 @ 3) in each of
    // warehouses 1 (FIFO) and 2 (LIFO); R6-R10 are those of warehouse 2.
    QStringList r;
    for (int mag : {1, 2}) {
        r << receipt(mag, QStringLiteral("2026-01-10"), QStringLiteral("5"), QStringLiteral("5"))
          << receipt(mag, QStringLiteral("2026-02-10"), QStringLiteral("6"), QStringLiteral("7"))
          << receipt(mag, QStringLiteral("2026-03-10"), QStringLiteral("10"), QStringLiteral("9"))
          << receipt(mag, QStringLiteral("2026-01-20"), QStringLiteral("8"), QStringLiteral("2"), QStringLiteral("B"))
          << receipt(mag, QStringLiteral("2026-02-20"), QStringLiteral("8"), QStringLiteral("3"), QStringLiteral("B"));
    }
    struct Doc {
        int mag;
        int kod;
        const char* date;
    };
    struct Line {
        int doc;
        const char* item;
        const char* qty;
        int named = 0;          // the delivery R<n> the line names
        bool otherCase = false; // the line names its document's key in small letters
    };
    struct Case {
        const char* name;
        std::vector<Doc> docs;
        std::vector<Line> lines;
        int oneByOne;         // lines booked line by line as the case stands
        QStringList alloc;    // the lines' allocations, when fixed ("" for none)
        bool earlier = false; // an issue of 2 A on 2026-03-20 is booked first in warehouse 1
    } cases[] = {
        {"several lines of one item, FIFO",
         {{1, 201, "2026-04-01"}},
         {{0, "A", "4"}, {0, "A", "7"}, {0, "A", "2.5"}},
         0,
         {"R1:-4@5", "R1:-1@5 R2:-6@7", "R3:-2.5@9"}},
        {"two items in turns, LIFO",
         {{2, 213, "2026-04-01"}},
         {{0, "A", "4"}, {0, "B", "3"}, {0, "A", "9"}, {0, "B", "13"}},
         0,
         {"R8:-4@9", "R10:-3@3", "R8:-6@9 R7:-3@7", "R10:-5@3 R9:-8@2"}},
        {"two documents of one day",
         {{1, 201, "2026-04-01"}, {1, 213, "2026-04-01"}},
         {{1, "A", "3"}, {0, "A", "3"}},
         0,
         {"R1:-3@5", "R1:-2@5 R2:-1@7"}},
        {"everything there is",
         {{1, 213, "2026-04-01"}},
         {{0, "A", "20"}, {0, "A", "1"}},
         0,
         {"R1:-5@5 R2:-6@7 R3:-9@9", "R3:-1@9"}},
        {"only deliveries received by the day",
         {{1, 213, "2026-02-15"}},
         {{0, "A", "6"}, {0, "B", "8"}},
         0,
         {"R1:-5@5 R2:-1@7", "R4:-8@2"}},
        {"one item on two days",
         {{1, 201, "2026-04-01"}, {1, 213, "2026-02-15"}},
         {{0, "A", "8"}, {1, "A", "2"}},
         2,
         {}},
        {"a plain line beside a line naming its delivery",
         {{1, 201, "2026-04-01"}},
         {{0, "A", "4"}, {0, "B", "2", 5}},
         1,
         {"R1:-4@5", "R5:-2@3"}},
        {"a plain line beside a receipt of the same item",
         {{1, 201, "2026-04-01"}, {1, 101, "2026-03-30"}},
         {{0, "A", "22"}, {1, "A", "1"}, {0, "B", "1"}},
         2,
         {}},
        // Booked first, the receipt makes the oldest delivery.
        {"a plain line beside an earlier receipt of the same item",
         {{1, 201, "2026-04-01"}, {1, 101, "2026-01-05"}},
         {{0, "A", "4"}, {1, "A", "1"}},
         2,
         {"L2:-1@20 R1:-3@5", "L2:1@20"}},
        {"an issue of more than there is", {{1, 201, "2026-04-01"}}, {{0, "B", "10"}, {0, "B", "7"}}, 2, {}},
        // One item and one document however the lines spell them.
        {"lines spelling the item and the document in other letters",
         {{1, 201, "2026-04-01"}},
         {{0, "A", "4"}, {0, "a", "7", 0, true}, {0, "b", "9", 0, true}, {0, "B", "7"}},
         0,
         {"R1:-4@5", "R1:-1@5 R2:-6@7", "R4:-8@2 R5:-1@3", "R5:-7@3"}},
        {"a delivery moved after the day",
         {{1, 213, "2026-03-15"}},
         {{0, "A", "4"}, {0, "B", "1"}},
         1,
         {"R1:-3@5 R2:-1@7", "R4:-1@2"},
         true},
    };

    // The allocations of the case's lines as "R<n>:quantity@cost" (one text per line), the order the allocations of
    // each item were written in, and every delivery's stock and latest movement.
    auto rename = [&](QString s) {
        for (int i = r.size(); i >= 1; --i)
            s.replace(r[i - 1], QStringLiteral("R%1").arg(i));
        return s;
    };
    auto save = [&](const Case& c, bool taint, QString* refusal) {
        QStringList out;
        db().beginTransaction();
        db().exec(QStringLiteral("SET LOCAL track_functions = 'pl'"));
        if (c.earlier) {
            line(doc(1, 213, QStringLiteral("2026-03-20")), QStringLiteral("A"), QStringLiteral("2"));
            immediate();
            db().exec(QStringLiteral("SET CONSTRAINTS toolKsiegowanie_Ksieguj DEFERRED"));
        }
        const int callsBefore =
            db().scalar(QStringLiteral("SELECT coalesce(sum(calls), 0) FROM pg_stat_xact_user_functions "
                                       "WHERE funcname = 'sp_ksiegujpozycje'"))
                .toInt();
        QStringList docs, lines;
        for (const Doc& d : c.docs)
            docs << doc(d.mag, d.kod, QString::fromLatin1(d.date));
        for (const Line& l : c.lines)
            lines << line(l.otherCase ? docs[l.doc].toLower() : docs[l.doc], QString::fromLatin1(l.item),
                          QString::fromLatin1(l.qty), QStringLiteral("20"), 1, l.named ? r[l.named - 1] : QString());
        if (taint)
            for (const Line& l : c.lines)
                if (c.docs[l.doc].kod > 200)
                    line(docs[l.doc], QString::fromLatin1(l.item), QStringLiteral("0"));
        try {
            immediate();
        } catch (const EDatabaseError& e) {
            *refusal = e.message();
            db().rollback();
            return out;
        }
        for (const QString& l : lines)
            out << rename(alloc(l).join(QLatin1Char(' ')));
        for (const DbRow& row :
             db().exec(QStringLiteral("SELECT a.Indeks || ':' || string_agg(l.n::text, ' ' ORDER BY a.ID) AS s "
                                      "FROM tblDokTransSzczDostawy a "
                                      "JOIN unnest(?::text[]) WITH ORDINALITY AS l(u, n) ON l.u = a.UID_Linii::text "
                                      "GROUP BY a.Indeks ORDER BY a.Indeks"),
                       {QStringLiteral("{%1}").arg(lines.join(QLatin1Char(',')))}))
            out << row.str(QStringLiteral("s"));
        for (const DbRow& row :
             db().exec(QStringLiteral("SELECT UID_MainTab || ' ' || trim_scale(BO) || '/' || trim_scale(PR) || ' ' || "
                                      "OstatniRuch AS s FROM tblKartStanB ORDER BY ID")))
            out << rename(row.str(QStringLiteral("s")));
        // A receipt of the case makes a delivery keyed by its line.
        for (int i = lines.size(); i >= 1; --i)
            out.replaceInStrings(lines[i - 1], QStringLiteral("L%1").arg(i));
        if (!taint) {
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT coalesce(sum(calls), 0) FROM pg_stat_xact_user_functions "
                                                 "WHERE funcname = 'sp_ksiegujpozycje'"))
                              .toInt() -
                          callsBefore,
                      c.oneByOne)
                << "lines booked line by line";
        }
        db().rollback();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString refusedTogether, refusedOneByOne;
        const QStringList together = save(c, false, &refusedTogether);
        const QStringList oneByOne = save(c, true, &refusedOneByOne);
        EXPECT_EQ(together.join(QLatin1Char('\n')).toStdString(), oneByOne.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(refusedTogether, refusedOneByOne);
        if (!c.alloc.isEmpty()) {
            EXPECT_EQ(together.mid(0, c.alloc.size()).join(QLatin1Char('|')).toStdString(),
                      c.alloc.join(QLatin1Char('|')).toStdString());
        }
        EXPECT_EQ(refusedTogether.isEmpty(), !together.isEmpty());
    }
    EXPECT_EQ(stanIndeksu(1), QStringLiteral("21")) << "every save was rolled back";
}

// Lines written by one statement are booked in the order the statement wrote them, whichever order that is.
TEST_F(StockTest, LinesOfOneStatementAreBookedInTheOrderWritten) {
    const QStringList r{receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("5"), QStringLiteral("5")),
                        receipt(1, QStringLiteral("2026-02-10"), QStringLiteral("6"), QStringLiteral("7")),
                        receipt(1, QStringLiteral("2026-03-10"), QStringLiteral("10"), QStringLiteral("9"))};
    struct Case {
        const char* order; // the lines' quantities in the order written
        QStringList alloc; // the allocations of the lines of 4, 7 and 2.5
    } cases[] = {
        {"4 7 2.5", {"R1:-4@5", "R1:-1@5 R2:-6@7", "R3:-2.5@9"}},
        {"2.5 7 4", {"R2:-1.5@7 R3:-2.5@9", "R1:-2.5@5 R2:-4.5@7", "R1:-2.5@5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const QString wz = doc(1, 201, QStringLiteral("2026-04-01"));
        db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                 "CenaBrutto, VAT) "
                                 "SELECT '{M-' || q || '}', ?, 1, 'A', q::numeric, 20, 20, '23' "
                                 "  FROM unnest(string_to_array(?, ' ')) WITH ORDINALITY AS u(q, n) ORDER BY n"),
                  {wz, QString::fromLatin1(c.order)});
        QStringList got;
        for (const char* q : {"4", "7", "2.5"})
            got << alloc(QStringLiteral("{M-%1}").arg(QLatin1String(q))).join(QLatin1Char(' '));
        EXPECT_EQ(got, named(c.alloc, r));
        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {wz});
    }
}

// A statement deleting lines queues them together, a group of lines an entry: every one of many lines is booked
// back, the lines of an issue before those of its receipt, and a receipt still issued from is refused whole.
TEST_F(StockTest, AStatementDeletingManyLinesBooksBackEveryOne) {
    const QString pz = doc(1, 101, QStringLiteral("2026-01-10"));
    const QString wz = doc(1, 213, QStringLiteral("2026-02-10"));
    for (const QString& d : {pz, wz})
        db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                 "CenaBrutto, VAT) "
                                 "SELECT ? || g || '}', ?, 1, CASE WHEN g % 2 = 0 THEN 'A' ELSE 'B' END, "
                                 "  1 + g % 3, 2, 2, '23' FROM generate_series(1, 130) g"),
                  {d == pz ? QStringLiteral("{P-") : QStringLiteral("{W-"), d});
    const auto state = [&] {
        return QStringLiteral("%1 %2 %3")
            .arg(stanIndeksu(1, QStringLiteral("A")), stanIndeksu(1, QStringLiteral("B")))
            .arg(deliveries());
    };
    ASSERT_EQ(state(), QStringLiteral("0 0 130"));

    refused([&] { db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {pz}); }, QStringLiteral("KV001"));
    EXPECT_EQ(state(), QStringLiteral("0 0 130"));
    struct Step {
        const char* what;
        const char* sql;
        const char* state; // stock of A and B, deliveries
    } steps[] = {
        {"the issue's lines, one statement", "DELETE FROM tblDokTransSzcz WHERE UID_MainTab = ?", "131 129 130"},
        {"the receipt with its lines", "DELETE FROM tblDokTrans WHERE UID = ?", "0 0 0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        db().exec(QString::fromLatin1(s.sql), {QLatin1String(s.what).startsWith(QLatin1String("the issue")) ? wz : pz});
        EXPECT_EQ(state(), QString::fromLatin1(s.state));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzczDostawy")).toInt(), 0);
}

// A line naming a delivery that a line of the same transaction makes is booked after that line, whichever was written
// first: a customer's return to a delivery, written before the receipt line that makes it and the sale that issued
// from it, in either spelling of the key.
TEST_F(StockTest, ALineNamingALineOfItsTransactionIsBookedAfterIt) {
    for (const char* named : {"{N-R1}", "{n-r1}"}) {
        SCOPED_TRACE(named);
        const QString pz = doc(1, 101, QStringLiteral("2026-01-10"));
        const QString wz = doc(1, 201, QStringLiteral("2026-01-12"));
        {
            DbTransaction tx(db());
            const QString ret = line(wz, QStringLiteral("A"), QStringLiteral("-2"), QStringLiteral("20"), 1,
                                     QString::fromLatin1(named));
            line(wz, QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("20"));
            db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                     "CenaBrutto, VAT) VALUES ('{N-R1}', ?, 1, 'A', 10, 5, 5, '23')"),
                      {pz});
            tx.commit();
            EXPECT_EQ(alloc(ret), QStringList{QStringLiteral("{N-R1}:2@5")});
        }
        EXPECT_EQ(stan(QStringLiteral("{N-R1}")), QStringLiteral("7"));
        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID IN (?, ?)"), {wz, pz});
    }
}

// Every check of a line finds its document by the key's index from the first documents of a new database on (left
// to the planner, once the young table was analysed, the document's check of every line scanned all documents,
// each key compared under the Polish collation), and each statement that writes lines leaves the session's planner
// settings as they were.
TEST_F(StockTest, ALinesChecksFindItsDocumentByItsKeyFromTheFirstDocuments) {
    const QString pz = doc(1, 101, QStringLiteral("2026-01-10"));
    QString inny;
    for (int i = 0; i < 20; ++i)
        inny = doc(1, 101, QStringLiteral("2026-01-10"));
    const QString wpisana = line(pz, QStringLiteral("A"), QStringLiteral("1"));
    // What the server's automatic analysis does once the first documents are in.
    db().exec(QStringLiteral("ANALYZE tblDokTrans"));
    const QString insert = QStringLiteral("INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                                          "CenaBrutto, VAT) SELECT ?, 1, 'A', 1, 2, 2.46, '23' "
                                          "FROM generate_series(1, 3)");
    const struct {
        const char* what;
        const char* setting; // the session's own setting of sequential scans
        QString sql;
        QVariantList args;
    } cases[] = {
        {"lines inserted", "on", insert, {pz}},
        {"lines inserted, sequential scans set aside by the session", "off", insert, {pz}},
        {"lines moved to another document",
         "on",
         QStringLiteral("UPDATE tblDokTransSzcz SET UID_MainTab = ? WHERE UID_MainTab = ?"),
         {inny, pz}},
        {"a line inserted that updates on conflict",
         "on",
         QStringLiteral(
             "INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT) "
             "VALUES (?, ?, 1, 'A', 2, 2, 2.46, '23') ON CONFLICT (UID) DO UPDATE SET "
             "UID_MainTab = EXCLUDED.UID_MainTab, IloscBrutto = EXCLUDED.IloscBrutto"),
         {wpisana, inny}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A connection of its own: the server keeps a check's plan for the rest of the session.
        DbConnection sesja;
        sesja.open(params());
        sesja.exec(QStringLiteral("SET enable_seqscan = %1").arg(QLatin1String(c.setting)));
        DbTransaction tx(sesja);
        sesja.exec(c.sql, c.args);
        EXPECT_EQ(sesja
                      .scalar(QStringLiteral("SELECT seq_scan FROM pg_stat_xact_user_tables "
                                             "WHERE relid = 'tbldoktrans'::regclass"))
                      .toInt(),
                  0);
        EXPECT_EQ(sesja.scalar(QStringLiteral("SHOW enable_seqscan")).toString(), QLatin1String(c.setting));
    }
}

// A receipt whose delivery another line took from and a return gave back holds all it received, yet other lines
// are booked on it: it is refused whether it goes alone or with its document, and its delivery stays whole.
TEST_F(StockTest, AReceiptTakenFromAndGivenBackStaysWhileLinesAreBookedOnIt) {
    const struct {
        const char* what;
        const char* sql; // %1: the receipt's line, %2: its document
    } cases[] = {
        {"the line", "DELETE FROM tblDokTransSzcz WHERE UID = '%1'"},
        {"the document", "DELETE FROM tblDokTrans WHERE UID = '%2'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString r = receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
        const QString pz =
            db().scalar(QStringLiteral("SELECT UID_MainTab FROM tblDokTransSzcz WHERE UID = ?"), {r}).toString();
        line(doc(1, 201, QStringLiteral("2026-02-01")), QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("0"),
             1, r);
        line(doc(1, 201, QStringLiteral("2026-02-02")), QStringLiteral("A"), QStringLiteral("-3"), QStringLiteral("9"),
             1, r);
        ASSERT_EQ(stan(r), QStringLiteral("10"));
        const QString sql = QString::fromLatin1(c.sql).replace(QLatin1String("%1"), r).replace(QLatin1String("%2"), pz);
        const QString msg = refused([&] { db().exec(sql); }, QStringLiteral("KV004"));
        EXPECT_TRUE(msg.contains(QStringLiteral("inne pozycje dokumentów z niej korzystają"))) << msg.toStdString();
        EXPECT_EQ(stan(r), QStringLiteral("10"));
        EXPECT_EQ(alloc(r), QStringList{r + QStringLiteral(":10@5")});
    }
}
