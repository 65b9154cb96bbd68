/*
 * Runs the schema code against a live PostgreSQL server: creating databases, telling their
 * version, applying numbered migrations and loading demonstration data. Some tests make a uniquely
 * named database over an administrator's connection, work in it over a second one and drop it at
 * the end; others use the connection DbTest supplies. The tests of a single migration stop the
 * upgrade below it, insert rows in the old form, let the upgrade finish and compare what is
 * stored.
 */
#include "TestDb.h"
#include "U_Schema.h"

#include <algorithm>

using namespace kalvero;
using namespace kalvero::test;

namespace {
// Connects on construction, without naming a database to adminParams. PostgreSQL will not drop the
// database a session is connected to, so creating and dropping go through this connection and not
// the one opened to the test's own database.
struct ServerConn {
    DbConnection c;
    ServerConn() { c.open(TestServer::adminParams()); }
};
// FORCE ends sessions still connected to the database, which would otherwise make the DROP fail.
// The name is pasted in unquoted, as an identifier cannot be a bound parameter, so it must be a
// plain identifier.
void dropDb(const QString& name) {
    ServerConn s;
    s.c.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}
} // namespace

TEST(Schema, CreatingTheSameDatabaseTwiceFailsClearlyAndChangesNothing) {
    const QString name = UniqueName(QStringLiteral("dup"));
    ServerConn s;
    Schema::createDatabase(s.c, name);
    {
        DbConnection db;
        db.open(TestServer::adminParams(name));
        EXPECT_EQ(Schema::databaseVersion(db), Schema::programVersion());
        // A marker: had the second createDatabase replaced the database, this table and its 42
        // would be gone.
        db.execScript(QStringLiteral("CREATE TABLE tblZnacznik (ID int); INSERT INTO tblZnacznik VALUES (42);"));
    }
    try {
        // The same name in capitals must count as the same database, not as a second one beside
        // it.
        Schema::createDatabase(s.c, name.toUpper());
        FAIL() << "a second database of the same name was accepted";
    } catch (const ESchemaError& e) {
        // Matches a fragment of the Polish message, so rewording that message means changing this
        // line too.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("już istnieje")));
    }
    {
        DbConnection db;
        db.open(TestServer::adminParams(name));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT ID FROM tblZnacznik")).toInt(), 42);
    }
    EXPECT_THROW(Schema::createDatabase(s.c, QStringLiteral("zła nazwa\"; DROP")), ESchemaError);
    dropDb(name);
}

TEST(Schema, NewDatabaseSortsPolishLetters) {
    const QString name = UniqueName(QStringLiteral("pl"));
    ServerConn s;
    Schema::createDatabase(s.c, name);
    {
        DbConnection db;
        db.open(TestServer::adminParams(name));
        // No COLLATE is given, so the order comes from the database's own default collation.
        // Sorting by bytes would put Ćma and Łoś after Zebra, since their first letters lie
        // outside ASCII.
        const DbRows rows =
            db.exec(QStringLiteral("SELECT x FROM (VALUES ('Lis'), ('Łoś'), ('Mak'), ('Zebra'), ('Ćma'), "
                                   "('Dom')) v(x) ORDER BY x"));
        QStringList got;
        for (const auto& r : rows)
            got << r.str(QStringLiteral("x"));
        EXPECT_EQ(got, QStringList({"Ćma", "Dom", "Lis", "Łoś", "Mak", "Zebra"}));
    }
    dropDb(name);
}

TEST_F(DbTest, NewerDatabaseIsRefusedAndOlderUpgraded) {
    const int v = Schema::programVersion();
    ASSERT_GE(v, 1);
    // Raises the number in the current version row by one, so the database claims a migration this
    // program does not know.
    db().exec(QStringLiteral("UPDATE toolSysVersion SET NrPodrzedny_2 = ? WHERE DEL = 0"), {v + 1});
    try {
        Schema::upgrade(db());
        FAIL() << "a newer database was opened";
    } catch (const ESchemaError& e) {
        const QString msg = QString::fromUtf8(e.what());
        EXPECT_TRUE(msg.contains(QStringLiteral("nowszą"))) << msg.toStdString();
        EXPECT_TRUE(msg.contains(Schema::versionText(v + 1)));
    }
    EXPECT_EQ(Schema::databaseVersion(db()), v + 1) << "the refusal changed nothing";
}

TEST(Schema, OlderDatabaseIsUpgradedStepByStep) {
    const QString name = UniqueName(QStringLiteral("old"));
    ServerConn s;
    // template0 is PostgreSQL's pristine template, so nothing added to template1 gets in. A
    // database without the program's tables counts as version 0.
    s.c.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(name));
    {
        DbConnection db;
        db.open(TestServer::adminParams(name));
        EXPECT_EQ(Schema::databaseVersion(db), 0);
        // The second argument caps the upgrade and the result is the version reached: 1 here, the
        // program's own version in the call without a cap.
        EXPECT_EQ(Schema::upgrade(db, 1), 1);
        EXPECT_EQ(Schema::databaseVersion(db), 1);
        EXPECT_EQ(Schema::upgrade(db), Schema::programVersion());
        // Shows that the upgrade also leaves the stored routines callable, not only the tables in
        // place.
        EXPECT_NO_THROW(db.callProc(QStringLiteral("sp_SetSessionVar"), {QStringLiteral("Kasa"), QStringLiteral("1")}));
        // A second upgrade finds nothing to do.
        EXPECT_EQ(Schema::upgrade(db), Schema::programVersion());
        // However many steps ran, one current version row may remain.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM toolSysVersion WHERE DEL = 0")).toInt(), 1);
    }
    dropDb(name);
}

// A firm's database as the last upgrades found it, taken up to the program's version: the correcting kind renamed
// before takes back its own name ("Faktura korekta do FaVat z par"), a name the firm gave it stays; a client's code
// stored with a denominator of 0 or below, which printed our quantity, becomes a code without its units, which prints
// the same, and the codes with their units stay as they were.
TEST(Schema, UpgradeMendsTheCorrectionKindsNameAndClientCodesDividingByNought) {
    // Looks a migration up by part of its name, so the test holds no fixed number. The -1 for no
    // match is caught by the ASSERTs below, which also refuse 1, as an earlier migration has to
    // exist to stop at.
    const auto number = [](const char* part) {
        for (const Schema::Migration& m : Schema::migrations())
            if (m.name.contains(QLatin1String(part)))
                return m.number;
        return -1;
    };
    const int nazwa = number("nazwa_korekty_do_favat_z_par"), mianownik = number("mianownik_kodu_klienta");
    ASSERT_GT(nazwa, 1);
    ASSERT_GT(mianownik, 1);
    const struct {
        const char* before; // the kind's name before the upgrade
        const char* after;
    } names[] = {{"Faktura korekta do faktury z paragonem", "Faktura korekta do FaVat z par"},
                 {"Korekta faktury do paragonu", "Korekta faktury do paragonu"}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.before);
        const QString name = UniqueName(QStringLiteral("mend"));
        ServerConn s;
        s.c.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(name));
        {
            DbConnection db;
            db.open(TestServer::adminParams(name));
            // Stops below the earlier of the two, so that neither has run yet: with numbers 40 and
            // 45 it would stop at 39. ASSERT, because the rows inserted next make sense only in
            // that state.
            ASSERT_EQ(Schema::upgrade(db, std::min(nazwa, mianownik) - 1), std::min(nazwa, mianownik) - 1);
            db.exec(QStringLiteral("UPDATE toolSysVars SET VAR_ValueT = ? WHERE VAR_Group = 'DokSp' AND "
                                   "VAR_Name = 'FaKorPar'"),
                    {QString::fromUtf8(n.before)});
            // Rows 1 and 2 have the denominators to be mended: 3/0 and 2/-1 both become 0/1. Rows
            // 3 and 4 are sound and keep 4/1 and 3/2, and row 5 already has the mended form.
            db.execScript(QStringLiteral(R"(
                INSERT INTO tslObceIndeksy (ID, IDOdbiorcy, WK, NaszIndeks, ObcyIndeks, ObcyIndeksNazwa, ObcyIndeksJM,
                                            ObcyPrzelicznikJM, ObcyMianownikJM) VALUES
                    (1, 5, 1, 'A', 'K-0', 'Zero', 'szt', 3, 0), (2, 5, 1, 'B', 'K-NEG', 'Ujemny', 'szt', 2, -1),
                    (3, 5, 1, 'C', 'K-4', 'Karton', 'kart', 4, 1), (4, 5, 1, 'D', 'K-3/2', 'Para', 'par', 3, 2),
                    (5, 5, 1, 'E', 'K-BEZ', 'Bez', 'szt', 0, 1);
            )"));
            EXPECT_EQ(Schema::upgrade(db), Schema::programVersion());
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT VAR_ValueT FROM toolSysVars WHERE VAR_Group = 'DokSp' AND "
                                               "VAR_Name = 'FaKorPar'"))
                          .toString()
                          .toStdString(),
                      n.after);
            // Joins the rows into one text, so a single comparison covers them all. ORDER BY
            // inside string_agg fixes their order, which SQL otherwise leaves open, and the casts
            // show the three decimals of the columns.
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(ObcyIndeks || ' ' || ObcyPrzelicznikJM::text || '/' "
                                               "|| ObcyMianownikJM::text, ', ' ORDER BY ID) FROM tslObceIndeksy"))
                          .toString()
                          .toStdString(),
                      "K-0 0.000/1.000, K-NEG 0.000/1.000, K-4 4.000/1.000, K-3/2 3.000/2.000, K-BEZ 0.000/1.000");
        }
        dropDb(name);
    }
}

// A recipe stored for 0 of its product was read as a recipe for 1: the upgrade stores the 1 it was read as, and a
// recipe for another quantity stays as it was.
TEST(Schema, UpgradeStoresARecipeForNoughtAsTheOneItWasReadAs) {
    // Stays -1 when no migration has that name, which the ASSERT below turns into a failure before
    // a database is made.
    int naIlosc = -1;
    for (const Schema::Migration& m : Schema::migrations())
        if (m.name.contains(QLatin1String("receptura_na_ilosc")))
            naIlosc = m.number;
    ASSERT_GT(naIlosc, 1);
    const QString name = UniqueName(QStringLiteral("rec"));
    ServerConn s;
    s.c.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(name));
    {
        DbConnection db;
        db.open(TestServer::adminParams(name));
        // Up to the last migration before it (another migration may or may not hold the number just below).
        ASSERT_LT(Schema::upgrade(db, naIlosc - 1), naIlosc);
        db.execScript(QStringLiteral(R"(
            INSERT INTO tblReceptury (UID, WK, Indeks, Nr, Nazwa, NaIlosc) VALUES
                ('{R-0}', 1, 'CHLEB', 1, 'Zero', 0), ('{R-2}', 1, 'CHLEB', 2, 'Dwa', 2.5),
                ('{R-N}', 1, 'CHLEB', 3, 'Bez', NULL);
        )"));
        EXPECT_EQ(Schema::upgrade(db), Schema::programVersion());
        // The recipe with no quantity must keep its NULL. coalesce shows it as "-", because
        // joining text with NULL gives NULL and string_agg would leave that row out unnoticed.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT string_agg(Nazwa || ' ' || coalesce(NaIlosc::text, '-'), ', ' "
                                           "ORDER BY Nr) FROM tblReceptury"))
                      .toString()
                      .toStdString(),
                  "Zero 1.000, Dwa 2.500, Bez -");
    }
    dropDb(name);
}

TEST(Schema, MigrationsAreNumberedWithoutGaps) {
    const auto list = Schema::migrations();
    ASSERT_FALSE(list.isEmpty());
    // Number and place in the list must agree, which rules out gaps, duplicates and a wrong order
    // at once: a list of 1, 2, 4 fails at i = 2, where 3 is expected.
    for (int i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].number, i + 1) << list[i].name.toStdString();
    // A routine whose SQL is only white space counts as empty.
    for (const auto& [name, sql] : Schema::routines())
        EXPECT_FALSE(sql.trimmed().isEmpty()) << name.toStdString();
}

TEST_F(DbTest, DemonstrationDataLoadsWithStock) {
    Schema::loadDemoData(db());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nazwa_Firmy FROM tblKlienci WHERE IDOdbiorcy = 1")).toString(),
              QStringLiteral("Hurtownia Demonstracyjna Sp. z o.o."));
    // Compared as text, so the sum is checked exactly, decimals included, without passing through
    // a floating-point number.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT sum(BO)::text FROM tblKartStanB")).toString(),
              QStringLiteral("910.000"));
    // The quick invoice has a code to sell with.
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT count(*) FROM tslKodyDok WHERE SzybkaFaktura AND TypDokSprz = 'FaVat'"))
            .toInt(),
        1);
    // Its warehouse works with a cash desk, and the login that made it has one.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT UzywajKase FROM tslMagazyn WHERE Nr_Mag = 1")).toBool());
    const DbRows kasy = db().exec(QStringLiteral("SELECT * FROM sp_ListaKasUzytkownika(session_user::varchar)"));
    // ASSERT and not EXPECT, since first() on an empty result would be undefined.
    ASSERT_EQ(kasy.size(), 1);
    EXPECT_EQ(kasy.first().str(QStringLiteral("Nazwa")), QStringLiteral("Kasa główna"));
    // Loading it twice adds nothing, nor takes the opening balance's numbering a number on.
    const QString numeracja =
        QStringLiteral("SELECT OstatniNr FROM toolNumeracjaDok WHERE Nr_Mag = 1 AND KodDok = 112");
    // Remembered between the two loads and compared with itself, so the test does not depend on
    // which number the first load reached.
    const int numer = db().scalar(numeracja).toInt();
    Schema::loadDemoData(db());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblKartOp")).toInt(), 6);
    EXPECT_EQ(db().scalar(numeracja).toInt(), numer);
}
