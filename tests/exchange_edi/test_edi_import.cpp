// The EDI order import against the database: an order written with its quantity rounded to whole packs (both
// answers), the price list when the file has no price, a second import refused, a file whose item is unknown leaving
// nothing, and the imported file moved to "zrobione".
#include "SalesFixture.h"
#include "TestPaths.h"
#include "U_EdiImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <barrier>
#include <thread>

namespace kalvero::test {
namespace {

// Imports a sample order XML into a test database and judges the result by the returned error text
// (empty on success), the log and the stored rows. SetUp gives one client and two items the GLN
// and barcodes the tests expect the import to match, then loads the sample into order. Tests write
// that sample or a changed copy into the temporary folder and pass its path to ImportOrderFile.
// The callbacks in ctx record what the import asks and reports, and answer steers the rounding
// reply, so it must be set before the import runs.
class EdiImportTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // Only V23 gets a pack size here, so an order for V8 raises no rounding question.
        db().execScript(QStringLiteral(R"(
            UPDATE tblKlienci SET ILN = '5900000000005' WHERE IDOdbiorcy = 5;
            UPDATE tblKartOp SET KodKreskowy = '5901234123457', IloscWOpakZb = 6 WHERE Indeks = 'V23';
            UPDATE tblKartOp SET KodKreskowy = '5907777000012' WHERE Indeks = 'V8';
        )"));
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on an empty
        // order.
        ASSERT_TRUE(dir.isValid());
        QFile src(kalvero::test::BuildPath(EDI_CORPUS_DIR "/order.xml"));
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        order = src.readAll();
        ctx.nrMag = 1;
        ctx.kodDok = 201;
        // Receives the quantity, the rounded-up and the rounded-down value as text. An answer of 1
        // returns the upper value, -1 the lower, and anything else keeps the quantity as ordered.
        ctx.askRounding = [this](const QString& q, const QString& up, const QString& down) {
            questions << q + QLatin1Char('|') + up + QLatin1Char('|') + down;
            return answer == 1 ? up : answer == -1 ? down : q;
        };
        ctx.message = [this](const QString& t) { messages << t; };
    }
    // Truncates a file of the same name, so one test can write order.xml repeatedly. The file is
    // closed when f goes out of scope, so the caller can read it whole.
    QString write(const QByteArray& data, const QString& name = QStringLiteral("order.xml")) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
        return path;
    }
    // Gives one semicolon-joined text per order line, in PozZam order. The inner join hides an
    // order that has no lines, so tests needing that difference also call orders().
    QStringList stored() {
        QStringList out;
        for (const DbRow& r : db().exec(QStringLiteral(
                 "SELECT z.NrZamKlienta, z.IDOdbiorcy, z.TerminRealizacji, s.Indeks, s.IloscZamawiana, "
                 "s.CenaZbytuNetto "
                 "FROM tblZamowienia z JOIN tblZamowieniaSzcz s ON s.MainUID = z.UID ORDER BY s.PozZam")))
            out << QStringList{r.str("NrZamKlienta"), r.str("IDOdbiorcy"),     r.str("TerminRealizacji"),
                               r.str("Indeks"),       r.str("IloscZamawiana"), r.str("CenaZbytuNetto")}
                       .join(QLatin1Char(';'));
        return out;
    }
    int orders() { return db().scalar(QStringLiteral("SELECT count(*) FROM tblZamowienia")).toInt(); }

    QTemporaryDir dir;
    QByteArray order;
    TOrderImportContext ctx;
    QStringList questions, messages;
    int answer = 0;
};

TEST_F(EdiImportTest, QuantityRoundedToWholePacksByTheAnswerAndTheFileMoved) {
    struct Case {
        int answer;
        QString v23;
    };
    // V23 is ordered as 10 with 6 to a pack: two packs give 12, one pack gives 6, and answer 0
    // leaves 10.
    for (const Case& c : {Case{1, "12.000"}, Case{-1, "6.000"}, Case{0, "10.000"}}) {
        // Without this the second pass would bring the same order number again and be refused as a
        // repeat.
        db().exec(QStringLiteral("DELETE FROM tblZamowienia"));
        questions.clear();
        answer = c.answer;
        QStringList log;
        QString uid;
        const QString path = write(order);
        EXPECT_EQ(ImportOrderFile(db(), path, ctx, log, &uid), QString()) << log.join('\n').toStdString();
        EXPECT_EQ(questions, QStringList{QStringLiteral("10|12|6")}) << "V23 comes in packs of 6; V8 has no pack size";
        // V23 keeps the file's price of 4.50, shown with four decimals. V8 keeps its fractional
        // 12.5 because no pack size applies to it.
        EXPECT_EQ(stored(),
                  (QStringList{"ZK/2026/15;5;3;V23;" + c.v23 + ";4.5000", "ZK/2026/15;5;3;V8;12.500;0.0000"}));
        // The outcome is the last entry but one; the import adds one more entry after it.
        EXPECT_EQ(log.at(log.size() - 2), QStringLiteral("Zrobione"));
        EXPECT_FALSE(uid.isEmpty());
        // Moving is a separate step after the import. From the second pass on, zrobione already
        // holds an order.xml, and the move must still succeed.
        EXPECT_TRUE(MoveToDone(path));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("zrobione/order.xml"))));
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(EdiImportTest, SecondImportOfTheSameOrderIsRefused) {
    QStringList log;
    ASSERT_EQ(ImportOrderFile(db(), write(order), ctx, log), QString());
    // Emptied so that the position counted from the end belongs to the refused import alone.
    log.clear();
    EXPECT_EQ(ImportOrderFile(db(), write(order), ctx, log), QStringLiteral("Zamówienie o takim numerze już istnieje"));
    EXPECT_EQ(log.at(log.size() - 2), QStringLiteral("Błąd !: Zamówienie o takim numerze już istnieje"));
    EXPECT_EQ(orders(), 1);
}

// An order number longer than the column is refused, not cut: cut, two different numbers would become one stored
// number and the second file would still not count as a repeat.
TEST_F(EdiImportTest, AnOverLongOrderNumberIsRefusedNotCut) {
    // 50 letters plus "-1" or "-2" make 52 characters, and the two numbers differ only after the
    // 50th.
    const QByteArray number = QByteArray(50, 'N');
    for (const QByteArray& end : {QByteArray("-1"), QByteArray("-2")}) {
        QStringList log;
        // replace() changes the array in place, so it works on a copy and order stays intact for
        // the next pass.
        const QString error =
            ImportOrderFile(db(), write(QByteArray(order).replace("ZK/2026/15", number + end)), ctx, log);
        EXPECT_TRUE(error.contains(QStringLiteral("dłuższy niż 50 znaków"))) << error.toStdString();
    }
    EXPECT_EQ(orders(), 0);
}

// Users importing the same order at the same moment store it once: the others are told it exists.
TEST_F(EdiImportTest, TheSameOrderImportedAtOnceIsStoredOnce) {
    constexpr int users = 4;
    const QString path = write(order);
    for (int round = 0; round < 3; ++round) {
        db().exec(QStringLiteral("DELETE FROM tblZamowienia"));
        std::barrier sync(users);
        std::atomic<int> written{0}, exists{0};
        auto user = [&] {
            // Each thread opens its own connection, before the barrier, so that connecting time
            // does not spread out the starts.
            DbConnection c;
            c.open(params());
            // A context of its own, because the callbacks in ctx append to lists of the fixture
            // that have no lock.
            TOrderImportContext own;
            own.nrMag = 1;
            own.kodDok = 201;
            own.askRounding = [](const QString& q, const QString&, const QString&) { return q; };
            QStringList log;
            // Holds every thread until all four have arrived, so that the imports overlap.
            sync.arrive_and_wait();
            const QString error = ImportOrderFile(c, path, own, log);
            // Any other error raises neither counter, so a database failure in one thread shows up
            // as a count that is too low.
            if (error.isEmpty())
                ++written;
            else if (error == QStringLiteral("Zamówienie o takim numerze już istnieje"))
                ++exists;
        };
        std::vector<std::thread> threads;
        for (int i = 0; i < users; ++i)
            threads.emplace_back(user);
        // The threads use the barrier, the counters and the path by reference, so they must finish
        // before these are read or go out of scope.
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(written.load(), 1) << "round " << round;
        EXPECT_EQ(exists.load(), users - 1) << "round " << round;
        EXPECT_EQ(orders(), 1) << "round " << round;
    }
}

TEST_F(EdiImportTest, BrokenFilesLeaveNothingStored) {
    struct Case {
        QByteArray from, to;
        QString error;
    };
    // Each case swaps one piece of the sample. An unknown item or client ends with the database
    // error, while a bad date or structure has a message of its own.
    const QList<Case> cases{
        {"5907777000012", "0000000000000", "Błąd zapisu zamówienia do bazy"}, // an item nobody has
        {"5900000000005", "5900000000099", "Błąd zapisu zamówienia do bazy"}, // a GLN of no client
        {"<OrderDate>2026-03-02", "<OrderDate>2026-02-30", "Nieprawidłowa data w pliku: \"2026-02-30\""},
        {"</Order-Lines>", "", "Błąd importu zamówienia"},                        // not well-formed
        {"<OrderNumber>ZK/2026/15</OrderNumber>", "", "Błąd importu zamówienia"}, // no order number
    };
    for (const Case& c : cases) {
        QByteArray d = order;
        d.replace(c.from, c.to);
        QStringList log;
        const QString path = write(d);
        EXPECT_EQ(ImportOrderFile(db(), path, ctx, log), c.error) << c.to.constData();
        // Exactly one error entry is allowed, and it must carry the same text as the returned
        // error.
        EXPECT_EQ(log.filter(QStringLiteral("Błąd !: ")), QStringList{QStringLiteral("Błąd !: ") + c.error});
        EXPECT_EQ(orders(), 0);
        // Lines are counted on their own table, since the join in stored() would not show lines
        // left without an order.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblZamowieniaSzcz")).toInt(), 0);
        EXPECT_TRUE(QFile::exists(path));
    }
    // A path with no file behind it gives the same message as a file that cannot be parsed.
    QStringList log;
    EXPECT_EQ(ImportOrderFile(db(), dir.filePath(QStringLiteral("none.xml")), ctx, log),
              QStringLiteral("Błąd importu zamówienia"));
}

TEST_F(EdiImportTest, LinesWithAPriceOrQuantityThatIsNoNumberAreLeftOut) {
    QByteArray d = order;
    // The comma alone would pass as a decimal separator; the currency text after it makes the
    // price unreadable.
    d.replace("<OrderedUnitNetPrice>4.50</OrderedUnitNetPrice>", "<OrderedUnitNetPrice>4,50 zł</OrderedUnitNetPrice>");
    d.replace("<OrderedQuantity>12.5</OrderedQuantity>", "<OrderedQuantity>dużo</OrderedQuantity>");
    QStringList log;
    EXPECT_EQ(ImportOrderFile(db(), write(d), ctx, log), QString());
    EXPECT_EQ(orders(), 1) << "the order stays, without its lines";
    // Empty because the join finds no lines, although the order's header row was counted just
    // above.
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(messages.size(), 3); // the price of V23; the quantity of V8 twice (conversion and line)
}

} // namespace
} // namespace kalvero::test
