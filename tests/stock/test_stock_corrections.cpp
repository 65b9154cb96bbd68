// Corrections and returns: units go back into the deliveries they left, at the cost they left at, and never more
// than left them.
#include "StockFixture.h"

using namespace kalvero;
using kalvero::test::StockTest;

// Receipts of A: 10 @ 5 (January), 10 @ 7 (February), 10 @ 9 (March). An issue in April corrected by a pair of lines
// naming it ("było" the issued quantity, "winno być" the right one) leaves every delivery, and the stock's value,
// exactly as issuing the right quantity in the first place would have.
TEST_F(StockTest, CorrectingAnIssueLeavesWhatIssuingTheRightQuantityWould) {
    struct Case {
        const char* name;
        int mag; // = issue method
        const char* issued;
        const char* right;
    } cases[] = {
        {"FIFO 10 to 8", 1, "10", "8"}, {"FIFO 15 to 12", 1, "15", "12"}, {"FIFO 25 to 3", 1, "25", "3"},
        {"FIFO 8 to 14", 1, "8", "14"}, {"LIFO 15 to 4", 2, "15", "4"},   {"fixed prices 15 to 11", 4, "15", "11"},
        {"FIFO 12 to 0", 1, "12", "0"},
    };
    auto receipts = [&](int mag) {
        return QStringList{receipt(mag, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5")),
                           receipt(mag, QStringLiteral("2026-02-10"), QStringLiteral("10"), QStringLiteral("7")),
                           receipt(mag, QStringLiteral("2026-03-10"), QStringLiteral("10"), QStringLiteral("9"))};
    };
    auto state = [&](const QStringList& r) {
        return QStringList{stan(r[0]), stan(r[1]), stan(r[2])} + stanNaDzien(-1, QStringLiteral("2026-12-31"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList r = receipts(c.mag);
        const QString issue = line(doc(c.mag, 201, QStringLiteral("2026-04-01")), QStringLiteral("A"),
                                   QString::fromLatin1(c.issued), QStringLiteral("20"));
        const QStringList took = alloc(issue);
        QString was;
        {
            DbTransaction tx(db());
            const QString kor = doc(c.mag, 201, QStringLiteral("2026-04-05"));
            was = line(kor, QStringLiteral("A"), QString::fromLatin1(c.issued), QStringLiteral("20"), -1, issue);
            line(kor, QStringLiteral("A"), QString::fromLatin1(c.right), QStringLiteral("20"), 1, issue);
            tx.commit();
        }
        // The "było" line gave back what the issue took, delivery by delivery, at its cost.
        QStringList back = alloc(was);
        for (QString& a : back)
            a.replace(QLatin1Char(':'), QStringLiteral(":-"));
        std::sort(back.begin(), back.end());
        QStringList tookSorted = took;
        std::sort(tookSorted.begin(), tookSorted.end());
        EXPECT_EQ(back, tookSorted);
        const QStringList corrected = state(r);

        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE KodDok >= 200"));
        db().exec(QStringLiteral("DELETE FROM tblDokTrans"));
        r = receipts(c.mag);
        line(doc(c.mag, 201, QStringLiteral("2026-04-01")), QStringLiteral("A"), QString::fromLatin1(c.right),
             QStringLiteral("20"));
        EXPECT_EQ(corrected, state(r));
        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE KodDok >= 200"));
        db().exec(QStringLiteral("DELETE FROM tblDokTrans"));
    }
}

// A sale of 15 by FIFO took 10 @ 5 from R1 and 5 @ 7 from R2. Returns naming the sale put units back where they
// came from, the latest taking first; returns naming a delivery cannot bring back more than issues took from it.
TEST_F(StockTest, ReturnsGoBackWhereTheUnitsCameFromAndNoMore) {
    const QStringList r{receipt(1, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5")),
                        receipt(1, QStringLiteral("2026-02-10"), QStringLiteral("10"), QStringLiteral("7")),
                        receipt(1, QStringLiteral("2026-03-10"), QStringLiteral("5"), QStringLiteral("9"))};
    const QString sale = line(doc(1, 201, QStringLiteral("2026-04-01")), QStringLiteral("A"), QStringLiteral("15"),
                              QStringLiteral("20"));
    struct Step {
        const char* what;
        const char* ilosc;
        int names; // 0 the sale, else delivery R1..R3
        QStringList alloc;
        QStringList stany;
        const char* refusal;
    } steps[] = {
        {"part of the sale", "-6", 0, {"R2:5@7", "R1:1@5"}, {"1", "10", "5"}, nullptr},
        {"more than is left of the sale", "-10", 0, {}, {"1", "10", "5"}, "KV012"},
        {"the rest of the sale", "-9", 0, {"R1:9@5"}, {"10", "10", "5"}, nullptr},
        {"anything more of the sale", "-1", 0, {}, {"10", "10", "5"}, "KV012"},
        {"to a delivery nothing was issued from", "-2", 3, {}, {"10", "10", "5"}, "KV012"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const QString names = s.names ? r[s.names - 1] : sale;
        QString l;
        auto write = [&] {
            l = line(doc(1, 201, QStringLiteral("2026-04-10")), QStringLiteral("A"), QString::fromLatin1(s.ilosc),
                     QStringLiteral("20"), 1, names);
        };
        if (s.refusal)
            refused(write, QString::fromLatin1(s.refusal));
        else {
            write();
            EXPECT_EQ(alloc(l), named(s.alloc, r));
        }
        EXPECT_EQ((QStringList{stan(r[0]), stan(r[1]), stan(r[2])}), s.stany);
    }

    // A delivery that received 5 and issued 5 takes 5 back, never 50.
    const QString small = receipt(1, QStringLiteral("2026-05-01"), QStringLiteral("5"), QStringLiteral("3"));
    line(doc(1, 213, QStringLiteral("2026-05-02")), QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("3"), 1,
         small);
    const QString msg = refused(
        [&] {
            line(doc(1, 201, QStringLiteral("2026-05-03")), QStringLiteral("A"), QStringLiteral("-50"),
                 QStringLiteral("3"), 1, small);
        },
        QStringLiteral("KV012"));
    EXPECT_TRUE(msg.contains(QStringLiteral("wydano 5, zwrócono 50"))) << msg.toStdString();
    line(doc(1, 201, QStringLiteral("2026-05-03")), QStringLiteral("A"), QStringLiteral("-5"), QStringLiteral("3"), 1,
         small);
    EXPECT_EQ(stan(small), QStringLiteral("5"));

    // The sale cannot go, or shrink below what came back from it, while its returns stand.
    refused([&] { db().exec(QStringLiteral("DELETE FROM tblDokTransSzcz WHERE UID = ?"), {sale}); },
            QStringLiteral("KV012"));
    refused([&] { db().exec(QStringLiteral("UPDATE tblDokTransSzcz SET IloscBrutto = 14 WHERE UID = ?"), {sale}); },
            QStringLiteral("KV012"));
    EXPECT_EQ((QStringList{stan(r[0]), stan(r[1]), stan(r[2])}), (QStringList{"10", "10", "5"}));
}

// The return checks hold within one save as well: a return written together with the sale it names is booked after
// the sale, whatever order the writer used.
TEST_F(StockTest, AReturnSavedWithItsSaleIsBookedAfterIt) {
    const QString r = receipt(2, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
    DbTransaction tx(db());
    const QString kor = doc(2, 201, QStringLiteral("2026-04-05"));
    const QString sprzedaz = doc(2, 201, QStringLiteral("2026-04-01"));
    // The return is written first and names the sale's line by the UID the writer gave it.
    db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                             "CenaBrutto, VAT, WybranaDostawaUID) VALUES ('{ZWROT}', ?, 1, 'A', -4, 1, 1, '23', "
                             "'{SPRZEDAZ}')"),
              {kor});
    db().exec(QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                             "CenaBrutto, VAT) VALUES ('{SPRZEDAZ}', ?, 1, 'A', 6, 1, 1, '23')"),
              {sprzedaz});
    tx.commit();
    EXPECT_EQ(stan(r), QStringLiteral("8"));
    EXPECT_EQ(alloc(QStringLiteral("{ZWROT}")), QStringList{r + ":4@5"});
}

// A "było" line that names neither the issue line nor a delivery and carries no purchase price brings its units
// back at the cost they left at: correcting an issue of 10 to 8 leaves what issuing 8 would have, by FIFO and under
// actual prices (where the "winno być" line names its delivery). Given a purchase price, it makes its own delivery.
TEST_F(StockTest, AnUnnamedCorrectionGivesBackAtTheCostTheUnitsLeftAt) {
    for (const int mag : {1, 3}) {
        SCOPED_TRACE(mag == 1 ? "FIFO" : "actual prices");
        const QString r1 = receipt(mag, QStringLiteral("2026-01-10"), QStringLiteral("10"), QStringLiteral("5"));
        receipt(mag, QStringLiteral("2026-02-10"), QStringLiteral("10"), QStringLiteral("7"));
        const QString named = mag == 3 ? r1 : QString();
        line(doc(mag, 201, QStringLiteral("2026-03-01")), QStringLiteral("A"), QStringLiteral("10"),
             QStringLiteral("20"), 1, named);
        {
            DbTransaction tx(db());
            const QString kor = doc(mag, 201, QStringLiteral("2026-04-05"));
            line(kor, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("20"), -1);
            line(kor, QStringLiteral("A"), QStringLiteral("8"), QStringLiteral("20"), 1, named);
            tx.commit();
        }
        EXPECT_EQ(stanNaDzien(mag, QStringLiteral("2026-12-31")), QStringList{QStringLiteral("%1/A:12@80").arg(mag)});
        EXPECT_EQ(stan(r1), QStringLiteral("2"));
        // More than the issues still hold (8) cannot come back that way.
        const QString kor2 = doc(mag, 201, QStringLiteral("2026-04-06"));
        refused([&] { line(kor2, QStringLiteral("A"), QStringLiteral("9"), QStringLiteral("20"), -1); },
                QStringLiteral("KV012"));
        // With its purchase price the line is a delivery of its own at that price.
        const QString own =
            line(kor2, QStringLiteral("A"), QStringLiteral("3"), QStringLiteral("20"), -1, {}, QStringLiteral("6"));
        EXPECT_EQ(stan(own), QStringLiteral("3"));
        EXPECT_EQ(stanNaDzien(mag, QStringLiteral("2026-12-31")), QStringList{QStringLiteral("%1/A:15@98").arg(mag)});
        db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE KodDok >= 200"));
        db().exec(QStringLiteral("DELETE FROM tblDokTrans"));
    }
}
