/*
 * Checks the client functions of the database layer, and rules the database itself keeps, by
 * calling them directly and reading the result back with SQL. SetUp gives each test clients 1 and
 * 5 and a three-level tree with one item per node; the tests add discounts, permits or codes on
 * top and then ask the functions about them. Where a call must fail, refused() turns the exception
 * into its text. Within a test the steps build on each other: a row added early still counts in
 * the later checks, so the order of cases matters.
 */
#include "AsortDbFixture.h"
#include "U_DbError.h"
#include "U_KlienciDb.h"

#include <gtest/gtest.h>
#include <thread>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// Two clients, a small assortment tree (Spożywcze > Sypkie > Mąki) with one item in each of its lower nodes.
class KlienciDb : public AsortDbTest {
protected:
    // The base class goes first because the inserts and the node and item helpers work on its
    // database. Nodes are created from the root down, since each child needs the id its parent was
    // given.
    void SetUp() override {
        AsortDbTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (1, 'Firma własna'), "
                                 "(5, 'Piekarnia')"));
        spozywcze = node(QStringLiteral("Spożywcze"));
        sypkie = node(QStringLiteral("Sypkie"), spozywcze);
        maki = node(QStringLiteral("Mąki"), sypkie);
        item(QStringLiteral("MAKA-1"), maki);
        item(QStringLiteral("KASZA-1"), sypkie);
        item(QStringLiteral("SOL-1"), spozywcze);
    }
    // Runs f and returns the text of the exception it throws, or an empty string when it succeeds.
    // Callers therefore read a non-empty result as "refused" and may also look for words in it.
    QString refused(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    // Node ids of the current run, 0 until SetUp stores the ones the database gave.
    int spozywcze = 0, sypkie = 0, maki = 0;
};

TEST_F(KlienciDb, NewClientsAreNumberedOnceEvenWhenTwoUsersSaveAtOnce) {
    // A number typed by hand is skipped by the sequence.
    db().exec(QStringLiteral("INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (3, 'Ręcznie')"));
    std::vector<std::thread> users;
    // One list per thread: each thread appends only to got[u], so no lock is needed, and the lists
    // are read after both threads have been joined.
    QList<int> got[2];
    for (int u = 0; u < 2; ++u)
        users.emplace_back([&, u] {
            // Each thread has a connection of its own, so the inserts come from two sessions at
            // once. The thread number u is captured by value because the loop changes it while the
            // thread runs.
            auto c = openSecond();
            // IDOdbiorcy 0 asks the database to choose the number, and RETURNING brings back the
            // one it chose.
            for (int i = 0; i < 10; ++i)
                got[u] << c->scalar(QStringLiteral("INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, NIP) VALUES "
                                                   "(0, ?, '123-456-78-90') RETURNING IDOdbiorcy"),
                                    {QStringLiteral("K%1-%2").arg(u).arg(i)})
                              .toInt();
        });
    for (auto& t : users)
        t.join();
    // Duplicates would collapse in the set, so a size of 20 (2 threads x 10 inserts) proves the
    // numbers are distinct. The loop also checks that none repeats 1, 3 or 5, which were inserted
    // by hand.
    QSet<int> all;
    for (const auto& g : got)
        for (int n : g) {
            all.insert(n);
            EXPECT_FALSE(n == 1 || n == 3 || n == 5) << n;
        }
    EXPECT_EQ(all.size(), 20);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKlienci WHERE NIP_BEZ = '1234567890'")).toInt(), 20)
        << "the tax number without hyphens is kept by the database";
}

TEST_F(KlienciDb, DiscountOfALineIsTheItemsElseTheNearestNodesAbove) {
    struct Case {
        const char* what;
        const char* setup; // discounts of client 5 added before the look-up
        const char* indeks;
        int klient;
        const char* expected;
    };
    // The cases are cumulative, because a discount added by one stays for the next. KASZA-1
    // expects 4.50 with no setup of its own as the case before it put 4.5 on Sypkie, while SOL-1,
    // directly under the root, still gets 3.00. The item discount is stored as 'maka-1' and must
    // be found for MAKA-1, so letter case does not matter.
    const Case cases[] = {
        {"no discount at all", "", "MAKA-1", 5, "0"},
        {"the root's discount reaches every item below it",
         "INSERT INTO tblUpustyKlienta (IDOdbiorcy, Asortyment, "
         "UpustProcent) VALUES (5, :spozywcze, 3)",
         "MAKA-1", 5, "3.00"},
        {"a nearer node wins over the root",
         "INSERT INTO tblUpustyKlienta (IDOdbiorcy, Asortyment, UpustProcent) "
         "VALUES (5, :sypkie, 4.5)",
         "MAKA-1", 5, "4.50"},
        {"an item in the nearer node itself", "", "KASZA-1", 5, "4.50"},
        {"an item only under the root", "", "SOL-1", 5, "3.00"},
        {"the item's own node is nearest",
         "INSERT INTO tblUpustyKlienta (IDOdbiorcy, Asortyment, UpustProcent) "
         "VALUES (5, :maki, 6)",
         "MAKA-1", 5, "6.00"},
        {"a discount on the item wins over every node",
         "INSERT INTO tblUpustyKlienta (IDOdbiorcy, WK, Indeks, "
         "UpustProcent) VALUES (5, 1, 'maka-1', 12.5)",
         "MAKA-1", 5, "12.50"},
        {"another client's discounts do not count", "", "MAKA-1", 1, "0"},
        {"an unknown item has none", "", "NIEMA", 5, "0"},
    };
    for (const Case& c : cases) {
        QString sql = QString::fromUtf8(c.setup);
        // The node ids are known only at run time, so the fixed SQL texts carry placeholders that
        // are replaced with this run's ids.
        sql.replace(QStringLiteral(":spozywcze"), QString::number(spozywcze))
            .replace(QStringLiteral(":sypkie"), QString::number(sypkie))
            .replace(QStringLiteral(":maki"), QString::number(maki));
        // A case without setup relies on the rows already there.
        if (!sql.isEmpty())
            db().exec(sql);
        EXPECT_EQ(PobierzUpustKlienta(db(), c.klient, 1, QString::fromLatin1(c.indeks)),
                  QString::fromLatin1(c.expected))
            << c.what;
    }
    // One discount per item and per node of a client.
    EXPECT_FALSE(refused([&] {
                     // Mąki already has the 6 percent added by a case above, so a second discount
                     // for the same client and node must be refused.
                     db().exec(QStringLiteral("INSERT INTO tblUpustyKlienta (IDOdbiorcy, Asortyment, UpustProcent) "
                                              "VALUES (5, ?, 1)"),
                               {maki});
                 }).isEmpty());
    EXPECT_FALSE(refused([&] {
                     db().exec(
                         QStringLiteral("INSERT INTO tblUpustyKlienta (IDOdbiorcy, UpustProcent) VALUES (5, 'NaN')"));
                 }).isEmpty());
}

TEST_F(KlienciDb, PermitAndCreditAuthorisationExpireOnTheirDates) {
    // The permit hangs on the middle node Sypkie, so it has to cover KASZA-1 in that node and
    // MAKA-1 one level lower, but not SOL-1 above it.
    db().exec(QStringLiteral("INSERT INTO tslZezwoleniaKlienta (IDOdbiorcy, Asortyment, NrZezwolenia, DataWydania, "
                             "DataWaznosci) VALUES (5, ?, 'ZK/1/2026', '2026-03-01', '2026-03-31')"),
              {sypkie});
    struct Case {
        const char* indeks;
        QDate day;
        bool valid;
    };
    // The dates sit on both sides of each limit: the days of issue and expiry count as valid, the
    // day before and the day after do not.
    const Case permits[] = {
        {"MAKA-1", QDate(2026, 3, 1), true},   // first day, an item of a node below the permit's
        {"KASZA-1", QDate(2026, 3, 31), true}, // the expiry day itself
        {"KASZA-1", QDate(2026, 4, 1), false}, // the day after
        {"MAKA-1", QDate(2026, 2, 28), false}, // before it was issued
        {"SOL-1", QDate(2026, 3, 15), false},  // an item outside the permit's node
    };
    for (const Case& c : permits)
        EXPECT_EQ(ZezwolenieWazne(db(), 5, 1, QString::fromLatin1(c.indeks), c.day), c.valid)
            << c.indeks << " " << c.day.toString(Qt::ISODate).toStdString();
    EXPECT_FALSE(ZezwolenieWazne(db(), 1, 1, QStringLiteral("MAKA-1"), QDate(2026, 3, 15))) << "another client";

    db().exec(QStringLiteral("INSERT INTO tblAutoryzacjaKredytu (IDOdbiorcy, KwotaMax, DniMax, TerminWaznosci) VALUES "
                             "(5, 5000, 14, '2026-05-10'), (5, 900, 7, '2026-05-20')"));
    // This row lasts until the end of the year, so only its link to a document can keep it out of
    // the lists below.
    db().exec(QStringLiteral("INSERT INTO tblAutoryzacjaKredytu (IDOdbiorcy, KwotaMax, DniMax, TerminWaznosci, "
                             "UID_DokTrans) VALUES (5, 100, 1, '2026-12-31', '{USED}')"));
    // On 10 May both unused rows are offered, on 11 May only the one for 900, and on 21 May none.
    EXPECT_EQ(ListaAutoryzacjaKredytu(db(), 5, QDate(2026, 5, 10)).size(), 2) << "good through its expiry day";
    const DbRows later = ListaAutoryzacjaKredytu(db(), 5, QDate(2026, 5, 11));
    ASSERT_EQ(later.size(), 1);
    EXPECT_EQ(later.first().money(QStringLiteral("KwotaMax"))->toFixed(2), QStringLiteral("900.00"));
    EXPECT_TRUE(ListaAutoryzacjaKredytu(db(), 5, QDate(2026, 5, 21)).isEmpty()) << "a used one is never offered";
}

TEST_F(KlienciDb, ItemCodesAreCopiedOnlyByAWriterBetweenTwoRealClients) {
    db().exec(QStringLiteral("INSERT INTO tslObceIndeksy (IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, "
                             "ObcyIndeksJM) VALUES (5, 1, 'MAKA-1', 'M1', 'Mąka', 'szt'), "
                             "(5, 1, 'SOL-1', 'S1', 'Sól', 'szt'), (5, 2, 'SOL-1', 'U1', 'Usługa', 'szt'), "
                             "(1, 1, 'KASZA-1', 'M1', 'Kasza', 'szt')"));
    // Copies from client 5 to client 1 within WK 1. M1 is skipped because client 1 already uses it
    // for KASZA-1, S1 is copied, and U1 belongs to WK 2, so the result is 1.
    EXPECT_EQ(CloneAlienIndexes(db(), 5, 1, 1), 1) << "the code the target already has is kept";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NaszIndeks FROM tslObceIndeksy WHERE IDOdbiorcy = 1 AND "
                                         "ObcyIndeks = 'M1'"))
                  .toString(),
              QStringLiteral("KASZA-1"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslObceIndeksy WHERE IDOdbiorcy = 1")).toInt(), 2);
    EXPECT_FALSE(refused([&] { CloneAlienIndexes(db(), 5, 77, 1); }).isEmpty()) << "no such client";
    EXPECT_FALSE(refused([&] { CloneAlienIndexes(db(), 5, 5, 1); }).isEmpty()) << "onto itself";

    const QString reader = createLogin(QStringLiteral("czytelnik"), QStringLiteral("Haslo-1"));
    db().exec(
        QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (1, ?, 'miSL_ObceIndeksy', 2), "
                       "(1, ?, 'miTB_Klienci', 2)"),
        {reader, reader});
    DbConnection r;
    r.open(loginParams(reader, QStringLiteral("Haslo-1")));
    // WK 2 holds U1, which client 1 lacks, so there is something to copy and the refusal comes
    // from the reader's rights. The count below must still be 2.
    EXPECT_TRUE(refused([&] { CloneAlienIndexes(r, 5, 1, 2); }).contains(QStringLiteral("tylko do odczytu")));
    EXPECT_TRUE(
        refused([&] { ZapiszNotatke(r, 5, QStringLiteral("x")); }).contains(QStringLiteral("tylko do odczytu")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslObceIndeksy WHERE IDOdbiorcy = 1")).toInt(), 2);
    ZapiszNotatke(db(), 5, QStringLiteral("Dzwonić przed dostawą"));
    // A second save replaces the first note instead of adding another. A client without a note
    // gives an empty optional.
    ZapiszNotatke(db(), 5, QStringLiteral("Dzwonić rano"));
    EXPECT_EQ(Notatka(db(), 5).value_or(QString()), QStringLiteral("Dzwonić rano"));
    EXPECT_FALSE(Notatka(db(), 1).has_value());
}

TEST_F(KlienciDb, TypedTextReachesTheDatabaseOnlyAsValues) {
    // A payer number that is no number finds nobody; quotes in a postal code are only text.
    EXPECT_FALSE(PobierzInfoDlaOdbiorcy(db(), QStringLiteral("5 OR 1=1")).has_value());
    EXPECT_FALSE(PobierzInfoDlaOdbiorcy(db(), QStringLiteral("5'; DELETE FROM tblKlienci; --")).has_value());
    // Spaces around the number are ignored. The assertion also guards the dereference on the next
    // line.
    ASSERT_TRUE(PobierzInfoDlaOdbiorcy(db(), QStringLiteral(" 5 ")).has_value());
    EXPECT_EQ(PobierzInfoDlaOdbiorcy(db(), QStringLiteral("5"))->Nazwa_Firmy, QStringLiteral("Piekarnia"));
    EXPECT_TRUE(PobierzMiasto(db(), QStringLiteral("00-001' OR '1'='1")).isEmpty());
    // An item search with wildcards in the text takes them literally; an unknown search field searches codes.
    EXPECT_TRUE(SzukajIndeksu(db(), 1, QStringLiteral("Indeks"), QStringLiteral("%")).isEmpty());
    // The unknown field falls back to the item code, and "-1" occurs in MAKA-1, KASZA-1 and SOL-1,
    // hence three rows. Getting them also shows that the text in the field name was not run as
    // SQL.
    EXPECT_EQ(SzukajIndeksu(db(), 1, QStringLiteral("Indeks); DROP TABLE tblKartOp; --"), QStringLiteral("-1")).size(),
              3);
    EXPECT_EQ(SzukajIndeksu(db(), 1, QStringLiteral("Nazwa"), QStringLiteral("kasza")).size(), 1);
    // Both clients are still there, so the DELETE inside the payer text above was not executed.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKlienci")).toInt(), 2);
}

} // namespace
