#include "U_CommandLine.h"

#include "U_LocalCluster.h"
#include "U_Schema.h"
#include "U_Server.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

namespace kalvero {

namespace {

QString osUserName() {
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QStringLiteral("kalvero");
}

QString readPassword(QTextStream& in) {
    const QString fromEnv = qEnvironmentVariable("KALVERO_PASSWORD");
    if (!fromEnv.isEmpty())
        return fromEnv;
    QString line = in.readLine();
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line; // never trimmed: blanks may be part of a password
}

} // namespace

std::optional<int> RunMaintenanceCommand(const QStringList& arguments, QTextStream& in, QTextStream& out,
                                         QTextStream& err) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption initLocal(QStringLiteral("init-local-server"));
    const QCommandLineOption startLocal(QStringLiteral("start-local-server"));
    const QCommandLineOption existsLocal(QStringLiteral("local-server-exists"));
    const QCommandLineOption stopLocal(QStringLiteral("stop-local-server"));
    const QCommandLineOption create(QStringLiteral("create-database"), QString(), QStringLiteral("name"));
    const QCommandLineOption upgradeDb(QStringLiteral("upgrade-database"), QString(), QStringLiteral("name"));
    const QCommandLineOption server(QStringLiteral("server"), QString(), QStringLiteral("server"),
                                    QString::fromLatin1(LocalServerName));
    const QCommandLineOption user(QStringLiteral("user"), QString(), QStringLiteral("user"));
    const QCommandLineOption demo(QStringLiteral("demo"));
    const QCommandLineOption localDir(QStringLiteral("local-dir"), QString(), QStringLiteral("dir"));
    parser.addOptions({initLocal, startLocal, existsLocal, stopLocal, create, upgradeDb, server, user, demo, localDir});

    // Only arguments that start with "--" belong to the maintenance commands; "/x" switches are the GUI's.
    bool any = false;
    for (int i = 1; i < arguments.size(); ++i)
        any = any || arguments[i].startsWith(QLatin1String("--"));
    if (!any)
        return std::nullopt;
    if (!parser.parse(arguments)) {
        err << parser.errorText() << Qt::endl;
        return 2;
    }
    const QString base =
        parser.isSet(localDir) ? QFileInfo(parser.value(localDir)).absoluteFilePath() : LocalCluster::defaultBaseDir();
    const QString login = parser.isSet(user) ? parser.value(user) : osUserName();
    try {
        if (parser.isSet(initLocal)) {
            LocalCluster c(base);
            if (c.exists()) {
                out << "Lokalny serwer bazy danych już istnieje: " << base << Qt::endl;
            } else {
                const QString pw = readPassword(in);
                c.init(login, pw);
                out << "Utworzono lokalny serwer bazy danych w " << base << ", administrator: " << login << Qt::endl;
            }
            c.start();
            return 0;
        }
        if (parser.isSet(existsLocal))
            return LocalCluster(base).exists() ? 0 : 1;
        if (parser.isSet(startLocal)) {
            LocalCluster(base).start();
            return 0;
        }
        if (parser.isSet(stopLocal)) {
            LocalCluster(base).stop();
            return 0;
        }
        if (parser.isSet(create) || parser.isSet(upgradeDb)) {
            const QString pw = readPassword(in);
            DbConnection conn;
            conn.open(ResolveServer(parser.value(server), login, pw, base));
            if (parser.isSet(create)) {
                const QString name = parser.value(create);
                Schema::createDatabase(conn, name);
                if (parser.isSet(demo)) {
                    ConnectParams p = conn.params();
                    p.database = name;
                    DbConnection db;
                    db.open(p);
                    Schema::loadDemoData(db);
                }
                out << "Utworzono bazę danych " << name << " w wersji " << Schema::versionText(Schema::programVersion())
                    << Qt::endl;
            } else {
                conn.useDatabase(parser.value(upgradeDb));
                const int v = Schema::upgrade(conn);
                out << "Baza danych " << parser.value(upgradeDb) << " ma wersję " << Schema::versionText(v) << Qt::endl;
            }
            return 0;
        }
    } catch (const EDatabaseError& e) {
        err << "Błąd z serwera: " << e.message() << Qt::endl;
        return 1;
    } catch (const std::exception& e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    err << "Nieznane polecenie. Dostępne: --init-local-server, --start-local-server, --stop-local-server, "
           "--create-database NAZWA, --upgrade-database NAZWA"
        << Qt::endl;
    return 2;
}

} // namespace kalvero
