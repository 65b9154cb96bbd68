#include "TestDb.h"
#include "U_CommandLine.h"
#include "U_LocalCluster.h"
#include "U_Schema.h"

#include <QDate>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

using namespace kalvero;
using namespace kalvero::test;

namespace {

struct Outcome {
    int rc = -1;
    QString out;
    QString err;
};

// Runs a maintenance command as the program would, with standard input `input`.
Outcome RunCommand(QStringList args, const QString& input = QString()) {
    args.prepend(QStringLiteral("kalvero"));
    QString inText = input, outText, errText;
    QTextStream in(&inText), out(&outText), err(&errText);
    Outcome o;
    o.rc = RunMaintenanceCommand(args, in, out, err).value_or(-1);
    o.out = outText;
    o.err = errText;
    return o;
}

// The administrator of the test cluster, as a maintenance command reaches it.
QStringList AsAdmin(QStringList args) {
    const ConnectParams admin = TestServer::adminParams();
    return args << QStringLiteral("--local-dir") << TestServer::clusterDir() << QStringLiteral("--user") << admin.user;
}

} // namespace

TEST(CommandLine, SwitchErrorsAreRefusedInPolishBeforeAnythingRuns) {
    const struct {
        QStringList args;
        const char* words;
    } cases[] = {
        // A switch without its value would swallow the next switch.
        {{QStringLiteral("--upgrade-database"), QStringLiteral("--local-dir"), QStringLiteral("X")},
         "Opcja --upgrade-database wymaga wartości, a podano po niej \"--local-dir\""},
        {{QStringLiteral("--create-database"), QStringLiteral("a"), QStringLiteral("--user"),
          QStringLiteral("--local-dir"), QStringLiteral("X")},
         "Opcja --user wymaga wartości"},
        {{QStringLiteral("--create-database")}, "Opcja --create-database wymaga wartości."},
        {{QStringLiteral("--server=")}, "niepustej wartości"},
        {{QStringLiteral("--nieznana")}, "Nieznane polecenie lub opcja \"--nieznana\""},
        {{QStringLiteral("--demo=tak")}, "nie przyjmuje wartości"},
        {{QStringLiteral("--create-database"), QStringLiteral("a"), QStringLiteral("luzem")},
         "Nieoczekiwany argument \"luzem\""},
        {{QStringLiteral("--user"), QStringLiteral("anna")}, "Nie podano polecenia"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Outcome o = RunCommand(c.args);
        EXPECT_EQ(o.rc, 2);
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.words))) << o.err.toStdString();
        EXPECT_TRUE(o.out.isEmpty());
    }
    // Program switches of the windows are no maintenance command.
    EXPECT_EQ(RunCommand({QStringLiteral("/lANNA")}).rc, -1);
}

TEST(CommandLine, HelpListsEveryCommandInPolish) {
    for (const char* h : {"--help", "-h"}) {
        const Outcome o = RunCommand({QString::fromLatin1(h)});
        EXPECT_EQ(o.rc, 0);
        for (const char* words :
             {"--init-local-server", "--start-local-server", "--stop-local-server", "--create-database NAZWA",
              "--upgrade-database NAZWA", "aktualizuje bazę programu", "KALVERO_PASSWORD", "bez wyświetlania"})
            EXPECT_TRUE(o.out.contains(QString::fromUtf8(words))) << words;
    }
}

// Upgrading writes the program's tables: only into a database of the program.
TEST(CommandLine, UpgradeRefusesTheServersOwnAndForeignDatabases) {
    const ConnectParams admin = TestServer::adminParams();
    DbConnection server;
    server.open(admin);
    const QString foreign = UniqueName(QStringLiteral("obca"));
    server.exec(QStringLiteral("CREATE DATABASE %1").arg(QuoteIdentifier(foreign)));
    const struct {
        QString name;
        const char* words;
    } cases[] = {
        {QStringLiteral("postgres"), "jest bazą systemową serwera PostgreSQL"},
        {QStringLiteral("template1"), "jest bazą systemową serwera PostgreSQL"},
        {QStringLiteral("TEMPLATE0"), "jest bazą systemową serwera PostgreSQL"},
        {foreign, "nie jest bazą programu Kalvero Magazynowy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const Outcome o = RunCommand(AsAdmin({QStringLiteral("--upgrade-database"), c.name}), admin.password);
        EXPECT_EQ(o.rc, 1);
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.words))) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QStringLiteral("Nic nie zostało zmienione")));
    }
    // None of them got a single table of the program.
    for (const QString& db : {QStringLiteral("postgres"), QStringLiteral("template1"), foreign}) {
        DbConnection c;
        c.open(TestServer::adminParams(db));
        EXPECT_TRUE(c.scalar(QStringLiteral("SELECT to_regclass('toolsysversion')::text")).isNull())
            << db.toStdString();
    }
    const Outcome created =
        RunCommand(AsAdmin({QStringLiteral("--create-database"), QStringLiteral("postgres")}), admin.password);
    EXPECT_EQ(created.rc, 1);
    EXPECT_TRUE(created.err.contains(QStringLiteral("bazą systemową"))) << created.err.toStdString();
    server.exec(QStringLiteral("DROP DATABASE %1").arg(QuoteIdentifier(foreign)));
}

// A database made without the demonstration data can be worked in at once: it has a warehouse and a period.
TEST(CommandLine, NewDatabaseWithoutDemoDataHasAWarehouseAndAPeriodAndUpgradesAsTheProgramsOwn) {
    const ConnectParams admin = TestServer::adminParams();
    const QString name = UniqueName(QStringLiteral("nowa"));
    const Outcome o = RunCommand(AsAdmin({QStringLiteral("--create-database"), name}), admin.password);
    ASSERT_EQ(o.rc, 0) << o.err.toStdString();
    {
        DbConnection db;
        db.open(TestServer::adminParams(name));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tslMagazyn")).toInt(), 1);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Nazwa FROM tslMagazyn WHERE Nr_Mag = 1")).toString(),
                  QStringLiteral("Magazyn główny"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Fn_BiezacyOkresSpraw()::text")).toString(),
                  QString::number(QDate::currentDate().year()));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tblKartOp")).toInt(), 0) << "no demonstration data";
    }
    const Outcome up = RunCommand(AsAdmin({QStringLiteral("--upgrade-database"), name}), admin.password);
    EXPECT_EQ(up.rc, 0) << up.err.toStdString();
    EXPECT_TRUE(up.out.contains(Schema::versionText(Schema::programVersion())));
    DbConnection server;
    server.open(admin);
    server.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(QuoteIdentifier(name)));
}

// A database at version 48 holding production orders whose numbers read alike once the blanks and tabs at their ends
// are dropped and a tab inside is read as a blank (" PA/1" and "<tab>PA/1", "PB 1" and "PB<tab>1"), each with an
// issue of its own naming it as it was written: the upgrade ends, keeps the orders apart under numbers that read
// apart, each keeping its own documents, and tells which numbers changed. A number alone with its reading is only
// written as it reads, and tells nothing.
TEST(CommandLine, AnUpgradeKeepsProductionOrdersWhoseNumbersReadAlikeApartAndSaysWhich) {
    const ConnectParams admin = TestServer::adminParams();
    const EmptyDatabase stara;
    const QString name = stara.name();
    const struct {
        const char* uid;
        const char* nr;    // as saved before the numbers were read alike
        const char* ilosc; // issued under it
        const char* potem; // the number it has after the upgrade
    } zlecenia[] = {
        {"{PA-SP}", " PA/1", "6", "PA/1 (2)"},   {"{PA-TAB}", "\tPA/1", "10", "PA/1"}, {"{PB-SP}", "PB 1", "7", "PB 1"},
        {"{PB-TAB}", "PB\t1", "11", "PB 1 (2)"}, {"{ZL-9}", " ZL/9", "3", "ZL/9"},
    };
    {
        DbConnection db;
        db.open(stara.params());
        ASSERT_EQ(Schema::upgrade(db, 48), 48);
        db.execScript(QStringLiteral(R"(
            INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto) VALUES (1, 'Magazyn', 'Łódź');
            INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok) VALUES (1, 213, 'RW', 'Rozchód', 2, 13);
            INSERT INTO tslVAT (VAT) VALUES ('23');
            INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1);
            INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('kg', 'kilogram', 3);
            INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT)
                VALUES (1, 'M', 'Mąka', 1, 'Towary', 'kg', '23');
        )"));
        int nr = 0;
        for (const auto& z : zlecenia) {
            const QString uid = QString::fromLatin1(z.uid);
            db.exec(QStringLiteral("INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, Nazwa, DataRozpoczecia, "
                                   "IDOdbiorcy, Waluta) VALUES (?, 1, ?, 'Szafy', '2026-03-01', 5, 'ZŁ')"),
                    {uid, QString::fromLatin1(z.nr)});
            db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                   "IDOdbiorcy, Waluta, NrZlecenia) VALUES (?, 1, 213, ?, '2026-03-02', 5, 'ZŁ', ?)"),
                    {uid + QStringLiteral("-RW"), ++nr, QString::fromLatin1(z.nr)});
            db.exec(
                QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, "
                               "CenaBrutto, VAT, WskaznikZmiany, NrZlecenia, WybranaDostawaUID) VALUES (?, ?, 1, 'M', "
                               "?::numeric, 1, 1.23, '23', 1, ?, ?)"),
                {uid + QStringLiteral("-L"), uid + QStringLiteral("-RW"), QString::fromLatin1(z.ilosc),
                 QString::fromLatin1(z.nr), uid + QStringLiteral("-L")});
        }
    }
    const Outcome up = RunCommand(AsAdmin({QStringLiteral("--upgrade-database"), name}), admin.password);
    ASSERT_EQ(up.rc, 0) << up.err.toStdString();
    EXPECT_TRUE(up.out.contains(Schema::versionText(Schema::programVersion()))) << up.out.toStdString();
    const QStringList powiedziano = up.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    EXPECT_EQ(
        powiedziano,
        (QStringList{QStringLiteral("Zlecenie produkcyjne „<TAB>PA/1” ma teraz numer „PA/1” (bez odstępów i "
                                    "tabulatorów na końcach)."),
                     QStringLiteral("Zlecenie produkcyjne „ PA/1” ma teraz numer „PA/1 (2)”: jego numer czytał "
                                    "się tak samo jak numer zlecenia „PA/1”. Dokumentów przeniesionych z nim: 2."),
                     QStringLiteral("Zlecenie produkcyjne „PB<TAB>1” ma teraz numer „PB 1 (2)”: jego numer czytał "
                                    "się tak samo jak numer zlecenia „PB 1”. Dokumentów przeniesionych z nim: 2.")}))
        << up.out.toStdString();
    {
        DbConnection db;
        db.open(TestServer::adminParams(name));
        for (const auto& z : zlecenia) {
            SCOPED_TRACE(z.uid);
            const QString uid = QString::fromLatin1(z.uid);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT NrZlecenia FROM tslNryZlecen WHERE UID = ?"), {uid}).toString(),
                      QString::fromLatin1(z.potem));
            // What the documents issued under the order's number as every reader reads it: its own, and only its own.
            EXPECT_EQ(
                db.scalar(QStringLiteral("SELECT string_agg(trim_scale(l.IloscBrutto)::text || '@' || l.UID_MainTab, "
                                         "',') FROM tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = l.UID_MainTab "
                                         "JOIN tslNryZlecen n ON lower(btrim(translate(n.NrZlecenia, E'\\t', ' '))) "
                                         "= lower(btrim(translate(l.NrZlecenia, E'\\t', ' '))) AND "
                                         "lower(btrim(translate(n.NrZlecenia, E'\\t', ' '))) = "
                                         "lower(btrim(translate(h.NrZlecenia, E'\\t', ' '))) WHERE n.UID = ?"),
                          {uid})
                    .toString(),
                QString::fromLatin1(z.ilosc) + QLatin1Char('@') + uid + QStringLiteral("-RW"));
        }
        // The orders kept apart can be told apart: each still keeps its number while documents name it, and says so
        // with the number as it reads.
        try {
            db.exec(QStringLiteral("UPDATE tslNryZlecen SET NrZlecenia = 'PB 2' WHERE UID = '{PB-TAB}'"));
            ADD_FAILURE() << "an order with documents was renamed";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("KV353"));
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Zlecenie PB 1 (2) ma dokumenty magazynowe")))
                << e.message().toStdString();
        }
    }
    // Upgraded once, it tells nothing again.
    const Outcome again = RunCommand(AsAdmin({QStringLiteral("--upgrade-database"), name}), admin.password);
    EXPECT_EQ(again.out.count(QLatin1Char('\n')), 1) << again.out.toStdString();
}

// The passwords the program reads from its environment never travel on to a child process.
TEST(CommandLine, PasswordVariablesNeverReachAChildProcess) {
    const ConnectParams admin = TestServer::adminParams();
    qputenv("KALVERO_ADMIN_PASSWORD", admin.password.toUtf8());
    qputenv("PGPASSWORD", "x");
    const QProcessEnvironment child = ChildProcessEnvironment();
    for (const char* v : {"KALVERO_PASSWORD", "KALVERO_ADMIN_PASSWORD", "PGPASSWORD"})
        EXPECT_FALSE(child.contains(QString::fromLatin1(v))) << v;
    // A command that read its password from the environment leaves none behind in its own.
    const Outcome o = RunCommand(AsAdmin({QStringLiteral("--upgrade-database"), QStringLiteral("postgres")}));
    EXPECT_EQ(o.rc, 1);
    EXPECT_FALSE(o.err.contains(QStringLiteral("password"))) << "the password was read: " << o.err.toStdString();
    for (const char* v : {"KALVERO_PASSWORD", "KALVERO_ADMIN_PASSWORD", "PGPASSWORD"})
        EXPECT_FALSE(qEnvironmentVariableIsSet(v)) << v;
}

// The test cluster serves this test's connection: it is counted without logging in.
TEST(CommandLine, RunningServerCountsItsClients) {
    DbConnection c;
    c.open(TestServer::adminParams());
    EXPECT_GE(LocalCluster(TestServer::clusterDir()).clientCount(), 1);
    QTemporaryDir none;
    EXPECT_EQ(LocalCluster(none.path()).clientCount(), 0);
}
