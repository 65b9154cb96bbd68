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
