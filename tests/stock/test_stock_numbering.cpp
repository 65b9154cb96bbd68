// Numbers of auto-numbered documents and the number masks of a warehouse.
#include "StockFixture.h"

using namespace kalvero;
using kalvero::test::StockTest;

namespace {

// Reads the number back from the stored row, because the database may replace the one sent. The
// tests therefore check what was saved.
int number(DbConnection& db, const QString& uid) {
    return db.scalar(QStringLiteral("SELECT Nr_dokum FROM tblDokTrans WHERE UID = ?"), {uid}).toInt();
}

} // namespace

TEST_F(StockTest, EachSeriesCountsFromItsFirstNumber) {
    // There is no condition on Nr_Mag, so the start of 100 applies to code 101 in every warehouse.
    // That is why the case for warehouse 2 also expects 100.
    db().exec(QStringLiteral("UPDATE tslKodyDok SET AutoNumOd = 100 WHERE KodDok = 101"));
    struct Case {
        int mag, kod;
        const char* date;
        int expected;
    } cases[] = {
        {1, 101, "2026-01-05", 100}, {1, 101, "2026-12-31 23:59:59", 101}, {1, 101, "2027-01-01", 100},
        {1, 201, "2026-03-01", 1},   {2, 101, "2026-03-01", 100},          {1, 101, "2026-06-01", 102},
        {1, 201, "2026-03-02", 2},
    };
    // The cases share one database and must run in this order. A series is one warehouse, code and
    // year: 101 in warehouse 1 gets 100 and 101 in 2026, then starts again at 100 in 2027. The
    // later case dated June 2026 returns to the 2026 series and gets 102, although its date lies
    // before the December document.
    for (const Case& c : cases)
        EXPECT_EQ(number(db(), doc(c.mag, c.kod, QString::fromLatin1(c.date))), c.expected) << c.date;
}

TEST_F(StockTest, NumbersAreNeitherLostNorGivenTwice) {
    const QString first = doc(1, 201, QStringLiteral("2026-01-05"));
    EXPECT_EQ(number(db(), first), 1);

    // A save that fails gives its number back.
    refused(
        [&] {
            // The exception leaves the block before the commit has succeeded, so the header goes
            // together with its number. The 2 seen inside the transaction is given again to the
            // next document.
            DbTransaction tx(db());
            const QString d = doc(1, 201, QStringLiteral("2026-01-06"));
            EXPECT_EQ(number(db(), d), 2);
            line(d, QStringLiteral("A"), QStringLiteral("1")); // nothing in stock
            tx.commit();
        },
        QStringLiteral("KV001"));
    EXPECT_EQ(number(db(), doc(1, 201, QStringLiteral("2026-01-07"))), 2);

    // A number typed by hand is kept and stepped over; a deleted document's number is not given again.
    db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                             "Waluta) VALUES ('{RECZNY}', 1, 201, 500, '2026-02-01', 1, 'ZŁ')"));
    EXPECT_EQ(number(db(), QStringLiteral("{RECZNY}")), 500);
    const QString after = doc(1, 201, QStringLiteral("2026-02-02"));
    EXPECT_EQ(number(db(), after), 501);
    // 501 was the highest number when its document was deleted, so counting from the remaining
    // rows would give 501 again. The 502 below shows that the series remembers it.
    db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {after});
    EXPECT_EQ(number(db(), doc(1, 201, QStringLiteral("2026-02-03"))), 502);

    // Without automatic numbering the typed number stays, and a header without one cannot be saved.
    db().exec(QStringLiteral("UPDATE tslKodyDok SET AutoNum = false WHERE Nr_Mag = 1 AND KodDok = 213"));
    db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                             "Waluta) VALUES ('{BEZ-AUTO}', 1, 213, 7, '2026-02-01', 1, 'ZŁ')"));
    EXPECT_EQ(number(db(), QStringLiteral("{BEZ-AUTO}")), 7);
    // 0 is the stored number here. With automatic numbering on, the same 0 asks for a number, as
    // the '{WLASNY}' header does in the mask test.
    EXPECT_EQ(number(db(), doc(1, 213, QStringLiteral("2026-02-01"))), 0);
    refused(
        [&] {
            // Nr_dokum is left out altogether, which is not the same as sending 0. The column then
            // has no value and PostgreSQL answers 23502, its not-null violation.
            db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Data_wystawienia, IDOdbiorcy, "
                                     "Waluta) VALUES ('{BEZ-NR}', 1, 213, '2026-02-01', 1, 'ZŁ')"));
        },
        QStringLiteral("23502"));
}

TEST_F(StockTest, PrefixAndSuffixComeFromTheWarehouseMasks) {
    // For code 101 and document 1 of 2026 the prefix mask gives FV/2026/07/ and the suffix mask
    // /Pz/101/0001. The suffix contains the document number, so it can only be expanded once that
    // number is known.
    db().exec(QStringLiteral("INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, Prefix, Suffix) VALUES "
                             "(7, 'Siódemka', 'Łódź', 'FV/<R4>/<MAG2>/', '/<SD>/<KD>/<NRD4>')"));
    // Codes are kept per warehouse, so the new warehouse needs its own row for 101. Its Symbol,
    // 'Pz', is what <SD> becomes in the suffix.
    db().exec(QStringLiteral("INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES "
                             "(7, 101, 'Pz', 'Zakup', 1, 1)"));
    const QString d = doc(7, 101, QStringLiteral("2026-05-04"));
    const DbRows r = db().exec(QStringLiteral("SELECT Prefix, Nr_dokum, Suffix FROM tblDokTrans WHERE UID = ?"), {d});
    EXPECT_EQ(r[0].str(QStringLiteral("Prefix")), QStringLiteral("FV/2026/07/"));
    EXPECT_EQ(r[0].str(QStringLiteral("Suffix")), QStringLiteral("/Pz/101/0001"));

    // A header that brings its own prefix keeps it.
    db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Prefix, Data_wystawienia, "
                             "IDOdbiorcy, Waluta) VALUES ('{WLASNY}', 7, 101, 0, 'MOJ/', '2026-05-04', 1, 'ZŁ')"));
    // The header was sent with number 0 and its own prefix. It still takes the next number of the
    // series, 2, so keeping a prefix does not switch numbering off.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT Prefix || Nr_dokum FROM tblDokTrans WHERE UID = '{WLASNY}'")).toString(),
        QStringLiteral("MOJ/2"));

    // A mask that expands beyond the column is refused rather than cut.
    db().exec(QStringLiteral("UPDATE tslMagazyn SET Suffix = '<NRD4>/<NRD4>/<NRD4>/<NRD4>' WHERE Nr_Mag = 7"));
    // An eight-digit number is written whole by <NRD4>, so four markers and three slashes make 4 *
    // 8 + 3 = 35 characters. Four-digit numbers would give only 19.
    db().exec(QStringLiteral("UPDATE tslKodyDok SET AutoNumOd = 10000000 WHERE Nr_Mag = 7"));
    refused([&] { doc(7, 101, QStringLiteral("2026-05-04")); }, QStringLiteral("KV005"));
}

TEST_F(StockTest, MaskMarkersExpand) {
    struct Case {
        const char* mask;
        int nrKolejny; // -1: none
        const char* expected;
    } cases[] = {
        {"<MAG2>|<MAG4>", -1, "07|0007"},
        {"<R2>.<R4>.<MC>", -1, "26.2026.03"},
        {"<DOK>-<SD>-<KD>", -1, "WZ-WZ-201"},
        {"<NRD4>/<NRD5>", -1, "0042/00042"},
        {"<R2><NNNN>", 17, "260017"},
        {"<NN>", 123, "123"},
        {"<R2><NNNN>", -1, "26#"},
        {"590123412345<CK>", -1, "5901234123457"},
        {"9638507<CK>", -1, "96385074"},
        {"<X>NN<Y", -1, "XNNY"},
        {"", -1, ""},
    };
    // Every mask is expanded for warehouse 7, 2026-03-09, code 201 and document 42. A run of N
    // takes the separate last argument, padded to the length of the run: 17 in <NNNN> gives 0017,
    // and NULL gives a single #. <CK> appends the EAN check digit of the digits before it:
    // 590123412345 has the weighted sum 83, so 7 brings it to 90. An unknown marker loses only its
    // angle brackets.
    for (const Case& c : cases)
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Fn_RozwinMaske(?, 7, '2026-03-09', 201, 'WZ', 42, ?)"),
                              {QString::fromLatin1(c.mask), c.nrKolejny < 0 ? QVariant() : QVariant(c.nrKolejny)})
                      .toString(),
                  QString::fromLatin1(c.expected))
            << c.mask;
    // Numbers longer than their marker are written whole, never cut.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Fn_RozwinMaske('<MAG2>-<NRD5>-<NN>', 123, '2026-03-09', 201, 'WZ', "
                                         "1234567, 4567)"))
                  .toString(),
              QStringLiteral("123-1234567-4567"));
}

// A number is given once in its series: typed numbers must be free, and a number typed by hand, or one that left its
// series, is never given again automatically.
TEST_F(StockTest, ANumberIsGivenOnceInItsSeries) {
    // Writes a header with a chosen number in warehouse 1, code 201. Only the date varies the
    // series, through its year.
    auto typed = [&](const QString& uid, int nr, const QString& date) {
        db().exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                 "IDOdbiorcy, Waluta) VALUES (?, 1, 201, ?, ?, 1, 'ZŁ')"),
                  {uid, nr, date});
    };
    // The steps build on each other's rows, so their order matters. A null refusal means the
    // action must succeed; otherwise it must fail with that code.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* refusal;
        int next; // the number the next automatic document gets, 0: not checked
    } steps[] = {
        {"an automatic number", [] {}, nullptr, 1},
        {"a typed number deleted again",
         [&] {
             typed(QStringLiteral("{T6}"), 6, QStringLiteral("2026-02-01"));
             db().exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = '{T6}'"));
         },
         nullptr, 7},
        {"a number typed twice", [&] { typed(QStringLiteral("{T8a}"), 8, QStringLiteral("2026-02-01")); }, nullptr, 0},
        {"the same number again", [&] { typed(QStringLiteral("{T8b}"), 8, QStringLiteral("2026-03-01")); }, "KV009", 0},
        {"the same number in the next year", [&] { typed(QStringLiteral("{T8c}"), 8, QStringLiteral("2027-01-05")); },
         nullptr, 9},
        {"a document moved into a year where its number is taken",
         [&] {
             // '{T8a}' holds 8 in 2026 and '{T8c}' holds 8 in 2027. The new date moves the first
             // into the second's series, so an update has to be checked like an insert.
             db().exec(QStringLiteral("UPDATE tblDokTrans SET Data_wystawienia = '2027-02-01' WHERE UID = '{T8a}'"));
         },
         "KV009", 0},
        {"a typed number moved to another code",
         [&] {
             // 20 lies above the 9 given last, and then its document leaves for code 213. The
             // series of 201 must still go on from 21.
             typed(QStringLiteral("{T20}"), 20, QStringLiteral("2026-04-01"));
             db().exec(QStringLiteral("UPDATE tblDokTrans SET KodDok = 213 WHERE UID = '{T20}'"));
         },
         nullptr, 21},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.refusal)
            refused(s.act, QString::fromLatin1(s.refusal));
        else
            s.act();
        if (s.next) {
            // The check creates a document and so uses up the number it expects. Adding a check to
            // a step that has 0 would shift the numbers of the steps after it.
            EXPECT_EQ(number(db(), doc(1, 201, QStringLiteral("2026-05-01"))), s.next);
        }
    }
    // The database itself holds every series unique, whoever writes.
    refused(
        [&] {
            // With the trigger on, a taken number is refused with KV009 before any constraint is
            // reached. Switching it off lets number 1, held since the first step, run into the
            // unique constraint itself, which PostgreSQL reports as 23505.
            db().exec(QStringLiteral("ALTER TABLE tblDokTrans DISABLE TRIGGER tblDokTrans_Numeracja"));
            typed(QStringLiteral("{T1}"), 1, QStringLiteral("2026-06-01"));
        },
        QStringLiteral("23505"));
    // The trigger's state belongs to the table, not to the connection. Enabling it again does no
    // harm if the failed block has already been undone.
    db().exec(QStringLiteral("ALTER TABLE tblDokTrans ENABLE TRIGGER tblDokTrans_Numeracja"));
}
