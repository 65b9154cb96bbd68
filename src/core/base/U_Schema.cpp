#include "U_Schema.h"

#include "U_ServerLocks.h"
#include "U_SysExceptions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace kalvero {

namespace {

QString readResource(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ESchemaError(QStringLiteral("Brak pliku schematu %1").arg(path).toStdString());
    return QString::fromUtf8(f.readAll());
}

// Keeps concurrent upgrades of one database from running the same migration twice: they queue on the version table,
// which only the administrator who upgrades may lock whole. A database without it is being made by the one program
// that created it.
void lockForUpgrade(DbConnection& db) {
    if (!db.scalar(QStringLiteral("SELECT to_regclass('public.toolsysversion')::text")).isNull())
        db.exec(QStringLiteral("LOCK TABLE public.toolSysVersion IN SHARE ROW EXCLUSIVE MODE"));
}

// An upgrade waits for another program's upgrade and for the tables the users' sessions hold as long as it takes,
// also on a session whose saves are bounded (the main window upgrades on its own connection): stopping half-way
// would only make the next start do it again.
void waitForUpgradeLocks(DbConnection& db) {
    db.exec(QStringLiteral("SELECT set_config('lock_timeout', '0', true)"));
}

} // namespace

QList<Schema::Migration> Schema::migrations() {
    QList<Migration> out;
    const QDir dir(QStringLiteral(":/database/migrations"));
    static const QRegularExpression re(QStringLiteral("^(\\d{4})_.*\\.sql$"));
    for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        auto m = re.match(file);
        if (!m.hasMatch())
            continue;
        out.append({m.captured(1).toInt(), file, readResource(dir.filePath(file))});
    }
    return out;
}

int Schema::programVersion() {
    const auto list = migrations();
    return list.isEmpty() ? 0 : list.last().number;
}

QString Schema::versionText(int version) {
    return QStringLiteral("1.000.%1").arg(version, 3, 10, QLatin1Char('0'));
}

QList<QPair<QString, QString>> Schema::routines() {
    QList<QPair<QString, QString>> out;
    const QString order = readResource(QStringLiteral(":/database/routines.txt"));
    for (QString line : order.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        out.append({line, readResource(QStringLiteral(":/database/") + line)});
    }
    // Who may run what is settled after everything is made, whatever the list's order, so that a routine added at
    // its end is held like the others.
    const QString rights = QStringLiteral("core/PrawaProcedur.sql");
    out.append({rights, readResource(QStringLiteral(":/database/") + rights)});
    return out;
}

QString Schema::routinesDigest() {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const auto& [name, sql] : routines()) {
        h.addData(name.toUtf8());
        h.addData(sql.toUtf8());
    }
    return QString::fromLatin1(h.result().toHex());
}

bool Schema::isValidDatabaseName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

bool Schema::databaseExists(DbConnection& server, const QString& name) {
    return !server.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE lower(datname) = lower(?)"), {name}).isNull();
}

void Schema::createDatabase(DbConnection& server, const QString& name) {
    refuseForeignDatabaseName(name);
    if (!isValidDatabaseName(name))
        throw ESchemaError(
            QStringLiteral("Nieprawidłowa nazwa bazy danych \"%1\": dozwolone są litery łacińskie, cyfry "
                           "i znak _, najwyżej 63 znaki")
                .arg(name)
                .toStdString());
    if (databaseExists(server, name))
        throw ESchemaError(QStringLiteral("Baza danych \"%1\" już istnieje na tym serwerze. Nic nie zostało zmienione.")
                               .arg(name)
                               .toStdString());
    // The name was checked above and is quoted; CREATE DATABASE takes no parameters.
    server.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu "
                               "ICU_LOCALE 'pl-PL' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'")
                    .arg(QuoteIdentifier(name)));
    DbConnection db;
    ConnectParams p = server.params();
    p.database = name;
    try {
        db.open(p);
        upgrade(db);
    } catch (...) {
        // A database that could not be given its schema is removed again, so a retry starts clean.
        db.close();
        // The first error is the one reported; a failed drop leaves a database a retry cannot reuse.
        RunOptional(QStringLiteral("CreateDatabase.Drop ") + name,
                    [&] { server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(QuoteIdentifier(name))); });
        throw;
    }
}

int Schema::databaseVersion(DbConnection& db) {
    const bool hasTable = !db.scalar(QStringLiteral("SELECT to_regclass('toolsysversion')::text")).isNull();
    if (!hasTable)
        return 0;
    const QVariant v =
        db.scalar(QStringLiteral("SELECT NrPodrzedny_2 FROM toolSysVersion WHERE DEL = 0 "
                                 "ORDER BY NrGlowny DESC, NrPodrzedny_1 DESC, NrPodrzedny_2 DESC LIMIT 1"));
    return v.isNull() ? 0 : v.toInt();
}

int Schema::upgrade(DbConnection& db, int upTo) {
    const int target = programVersion();
    const int stopAt = upTo < 0 ? target : qMin(upTo, target);
    int current = databaseVersion(db);
    if (current > target)
        throw ESchemaError(
            QStringLiteral("Baza danych \"%1\" ma wersję %2, nowszą niż obsługiwana przez ten program (%3). "
                           "Zainstaluj nowszą wersję programu Kalvero Magazynowy.")
                .arg(db.databaseName(), versionText(current), versionText(target))
                .toStdString());
    for (const Migration& m : migrations()) {
        if (m.number <= current)
            continue;
        if (m.number > stopAt)
            break;
        DbTransaction tx(db);
        waitForUpgradeLocks(db);
        lockForUpgrade(db);
        if (databaseVersion(db) >= m.number) { // another program got here first
            tx.commit();
            continue;
        }
        db.execScript(m.sql);
        db.exec(QStringLiteral("UPDATE toolSysVersion SET DEL = 1 WHERE DEL = 0"));
        db.exec(QStringLiteral(
                    "INSERT INTO toolSysVersion (NrGlowny, NrPodrzedny_1, NrPodrzedny_2, DEL) VALUES (1, 0, ?, 0)"),
                {m.number});
        tx.commit();
    }
    current = databaseVersion(db);
    if (current < target)
        return current;
    const QString digest = routinesDigest();
    const QVariant stored = db.scalar(QStringLiteral("SELECT SkrotProcedur FROM toolSysVersion WHERE DEL = 0 LIMIT 1"));
    if (stored.toString() != digest) {
        DbTransaction tx(db);
        waitForUpgradeLocks(db);
        lockForUpgrade(db);
        for (const auto& [name, sql] : routines())
            db.execScript(sql);
        db.exec(QStringLiteral("UPDATE toolSysVersion SET SkrotProcedur = ? WHERE DEL = 0"), {digest});
        tx.commit();
        // The database is the program's now, its advisory locks taken from the logins by its migrations; the server's
        // own databases are closed too while the program acts as the server's administrator (and where it may not,
        // its administrator does it by hand).
        CloseServerAdvisoryLocks(db.params());
    }
    return current;
}

void Schema::loadStarterData(DbConnection& db) {
    DbTransaction tx(db);
    db.execScript(readResource(QStringLiteral(":/database/new/starter.sql")));
    tx.commit();
}

bool Schema::isServerDatabase(const QString& name) {
    static const QStringList server = {QStringLiteral("postgres"), QStringLiteral("template0"),
                                       QStringLiteral("template1")};
    return server.contains(name.trimmed().toLower());
}

void Schema::refuseForeignDatabaseName(const QString& name) {
    if (isServerDatabase(name))
        throw ESchemaError(QStringLiteral("Baza \"%1\" jest bazą systemową serwera PostgreSQL, nie bazą programu "
                                          "Kalvero Magazynowy. Nic nie zostało zmienione.")
                               .arg(name)
                               .toStdString());
}

int Schema::upgradeProgramDatabase(DbConnection& db) {
    const QString name = db.databaseName();
    refuseForeignDatabaseName(name);
    if (databaseVersion(db) == 0)
        throw ESchemaError(QStringLiteral("Baza \"%1\" nie jest bazą programu Kalvero Magazynowy (nie ma zapisu "
                                          "wersji programu). Nic nie zostało zmienione.")
                               .arg(name)
                               .toStdString());
    return upgrade(db);
}

void Schema::loadDemoData(DbConnection& db) {
    DbTransaction tx(db);
    db.execScript(readResource(QStringLiteral(":/database/demo/demo.sql")));
    tx.commit();
}

} // namespace kalvero
