#include "U_LocalCluster.h"

#include "U_ServerLocks.h"
#include "U_SysExceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvero {

namespace {

// The server's cache of table and index pages: an eighth of the machine's memory, between the server's own default of
// 128 MB and 2 GB. At the default, a few years of stock no longer stay in it from one save to the next, and every
// booking reads its items' open deliveries and the indexes of its lines from the system again. The machine runs the
// program and its users' other work too, so it does not get the quarter a machine serving only the database would.
int serverCacheMB() {
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return 128;
    const qint64 eighth = qint64(pages) * pageSize / (1024 * 1024) / 8;
    return int(std::clamp<qint64>(eighth, 128, 2048));
}

const char* const PasswordVariables[] = {"KALVERO_PASSWORD", "KALVERO_ADMIN_PASSWORD", "PGPASSWORD"};
} // namespace

QProcessEnvironment ChildProcessEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : PasswordVariables)
        env.remove(QString::fromLatin1(v));
    return env;
}

void ForgetPasswordVariables() {
    for (const char* v : PasswordVariables)
        WipeEnvironmentVariable(v);
}

void WipeEnvironmentVariable(const char* name) {
    const size_t len = std::strlen(name);
    // Unsetting only drops the pointer; the kernel keeps showing the start-up block, so its bytes are blanked.
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, name, len) == 0 && (*e)[len] == '=') {
            char* value = *e + len + 1;
            explicit_bzero(value, std::strlen(value));
        }
    qunsetenv(name);
}

LocalCluster::LocalCluster(QString baseDir) : m_base(QDir::cleanPath(std::move(baseDir))) {}

bool LocalCluster::runningAsRoot() {
    return ::geteuid() == 0;
}

QString LocalCluster::serviceUser() {
    const QString fromEnv = qEnvironmentVariable("KALVERO_DB_SERVICE_USER");
    if (!fromEnv.isEmpty())
        return fromEnv;
    QSettings s(QStringLiteral("Hestrin"), QStringLiteral("Kalvero Magazynowy"));
    return s.value(QStringLiteral("LocalServer/ServiceUser"), QStringLiteral("kalvero-db")).toString();
}

QString LocalCluster::defaultBaseDir() {
    // Root's home is closed to other users, so root's cluster lives where the service user can reach it.
    if (runningAsRoot())
        return QStringLiteral("/var/lib/kalvero/local-server");
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/local-server");
}

QString LocalCluster::binDir() {
    const QString fromEnv = qEnvironmentVariable("KALVERO_PG_BINDIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    for (const char* v : {"17", "16", "15", "14", "13"}) {
        const QString dir = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(QLatin1String(v));
        if (QFileInfo::exists(dir + QStringLiteral("/pg_ctl")))
            return dir;
    }
    const QString inPath = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
    return inPath.isEmpty() ? QString() : QFileInfo(inPath).absolutePath();
}

QString LocalCluster::dataDir() const {
    return m_base + QStringLiteral("/data");
}
QString LocalCluster::socketDir() const {
    return m_base + QStringLiteral("/socket");
}
QString LocalCluster::logFile() const {
    return m_base + QStringLiteral("/server.log");
}

bool LocalCluster::exists() const {
    return QFileInfo::exists(dataDir() + QStringLiteral("/PG_VERSION"));
}

LocalCluster::Result LocalCluster::run(const QString& program, const QStringList& args, int timeoutMs,
                                       const QByteArray& input) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = ChildProcessEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    if (runningAsRoot()) {
        QStringList full{QStringLiteral("-u"), serviceUser(), QStringLiteral("--"), program};
        full += args;
        p.start(QStringLiteral("runuser"), full);
    } else {
        p.start(program, args);
    }
    Result r;
    if (!p.waitForStarted(10000)) {
        r.output = QStringLiteral("Nie można uruchomić programu %1").arg(program);
        return r;
    }
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(timeoutMs);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}

void LocalCluster::prepareDir(const QString& path, bool privateDir) const {
    if (privateDir && !QDir().mkpath(path))
        throw EClusterError(QStringLiteral("Nie można utworzyć folderu %1").arg(path).toStdString());
    const QByteArray p = QFile::encodeName(path);
    if (privateDir)
        ::chmod(p.constData(), 0700);
    if (runningAsRoot()) {
        const QByteArray user = serviceUser().toLocal8Bit();
        const passwd* pw = ::getpwnam(user.constData());
        if (!pw)
            throw EClusterError(
                QStringLiteral("Brak użytkownika systemowego %1, pod którym ma działać serwer bazy danych "
                               "(utworzy go skrypt scripts/run lub polecenie useradd --system %1)")
                    .arg(serviceUser())
                    .toStdString());
        if (::chown(p.constData(), pw->pw_uid, pw->pw_gid) != 0)
            throw EClusterError(QStringLiteral("Nie można przekazać folderu %1 użytkownikowi %2")
                                    .arg(path, serviceUser())
                                    .toStdString());
    }
}

void LocalCluster::init(const QString& adminUser, const QString& adminPassword) {
    if (exists())
        throw EClusterError(QStringLiteral("Lokalny serwer bazy danych już istnieje w %1").arg(m_base).toStdString());
    if (adminPassword.isEmpty())
        throw EClusterError("Hasło administratora nie może być puste");
    const QString bin = binDir();
    if (bin.isEmpty())
        throw EClusterError("Nie znaleziono programów serwera PostgreSQL (initdb, pg_ctl)");
    if (runningAsRoot()) {
        // Every folder above the cluster must be passable for the service user.
        QDir d(m_base);
        QStringList chain;
        while (d.cdUp())
            chain.prepend(d.absolutePath());
        for (const QString& c : chain) {
            if (c == QLatin1String("/"))
                continue;
            if (!QFileInfo::exists(c)) {
                QDir().mkpath(c);
                ::chmod(QFile::encodeName(c).constData(), 0755);
            }
        }
    }
    prepareDir(m_base, true);
    prepareDir(socketDir(), true);
    prepareDir(dataDir(), true);

    // The password reaches initdb through a private file that is removed at once.
    const QString pwFile = m_base + QStringLiteral("/.pw-%1").arg(QRandomGenerator::global()->generate(), 0, 16);
    {
        QFile f(pwFile);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EClusterError("Nie można zapisać pliku tymczasowego dla initdb");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        f.write(adminPassword.toUtf8());
        f.write("\n");
    }
    if (runningAsRoot())
        prepareDir(pwFile, false);
    const Result r = run(bin + QStringLiteral("/initdb"),
                         {QStringLiteral("-D"), dataDir(), QStringLiteral("-U"), adminUser, QStringLiteral("-E"),
                          QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                          QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--pwfile=") + pwFile});
    QFile::remove(pwFile);
    if (r.exitCode != 0)
        throw EClusterError(
            QStringLiteral("Nie udało się utworzyć lokalnego serwera bazy danych:\n%1").arg(r.output).toStdString());

    // Only the socket, only its owner, only with a password.
    QFile conf(dataDir() + QStringLiteral("/postgresql.conf"));
    if (!conf.open(QIODevice::Append | QIODevice::Text))
        throw EClusterError("Nie można zapisać konfiguracji lokalnego serwera");
    QTextStream(&conf) << "\n# Kalvero: a private server reached only through its socket\n"
                       << "listen_addresses = ''\n"
                       << "unix_socket_directories = '" << socketDir() << "'\n"
                       << "unix_socket_permissions = 0700\n"
                       << "password_encryption = 'scram-sha-256'\n"
                       << "max_connections = 200\n"
                       << "shared_buffers = " << serverCacheMB() << "MB\n";
    conf.close();
    QFile hba(dataDir() + QStringLiteral("/pg_hba.conf"));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw EClusterError("Nie można zapisać pg_hba.conf lokalnego serwera");
    QTextStream(&hba) << "# Kalvero: local socket only, password checked by the server\n"
                      << "local all all scram-sha-256\n";
    hba.close();
}

bool LocalCluster::isRunning() const {
    if (!exists())
        return false;
    const Result r =
        run(binDir() + QStringLiteral("/pg_ctl"), {QStringLiteral("status"), QStringLiteral("-D"), dataDir()}, 15000);
    return r.exitCode == 0;
}

void LocalCluster::start() {
    if (!exists())
        throw EClusterError(
            QStringLiteral("Lokalny serwer bazy danych nie został jeszcze utworzony (%1)").arg(m_base).toStdString());
    if (isRunning())
        return;
    // A server that starts without its advisory locks closed still serves its user: the administrator can close them
    // by hand, as on any other server.
    RunOptional(QStringLiteral("LocalCluster.CloseAdvisoryLocks"), [this] { closeAdvisoryLocks(); });
    prepareDir(socketDir(), true);
    const Result r = run(binDir() + QStringLiteral("/pg_ctl"),
                         {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                          QStringLiteral("-D"), dataDir(), QStringLiteral("-l"), logFile()});
    if (r.exitCode != 0) {
        QString log;
        QFile lf(logFile());
        if (lf.open(QIODevice::ReadOnly))
            log = QString::fromLocal8Bit(lf.readAll().right(2000));
        throw EClusterError(QStringLiteral("Nie udało się uruchomić lokalnego serwera bazy danych:\n%1\n%2")
                                .arg(r.output, log)
                                .toStdString());
    }
}

void LocalCluster::closeAdvisoryLocks() const {
    // One statement per line group (-j); an error ends the stand-alone server with a failure (exit_on_error).
    const QByteArray script = CloseAdvisoryLocksSql().toUtf8() + "\n\n";
    for (const char* database : {"template1", "postgres"}) {
        const Result r =
            run(binDir() + QStringLiteral("/postgres"),
                {QStringLiteral("--single"), QStringLiteral("-j"), QStringLiteral("-c"),
                 QStringLiteral("exit_on_error=on"), QStringLiteral("-D"), dataDir(), QString::fromLatin1(database)},
                60000, script);
        if (r.exitCode != 0)
            throw EClusterError(
                QStringLiteral("Nie udało się zamknąć blokad doradczych w bazie %1 lokalnego serwera:\n%2")
                    .arg(QString::fromLatin1(database), r.output)
                    .toStdString());
    }
}

void LocalCluster::stop() {
    if (!isRunning())
        return;
    const Result r =
        run(binDir() + QStringLiteral("/pg_ctl"), {QStringLiteral("stop"), QStringLiteral("-w"), QStringLiteral("-m"),
                                                   QStringLiteral("fast"), QStringLiteral("-D"), dataDir()});
    if (r.exitCode != 0)
        throw EClusterError(
            QStringLiteral("Nie udało się zatrzymać lokalnego serwera:\n%1").arg(r.output).toStdString());
}

int LocalCluster::clientCount() const {
    // The first line of postmaster.pid is the server's process; its children that serve a login are named
    // "postgres: <user> <database> [local] ..." by the server, its own workers otherwise.
    QFile pidFile(dataDir() + QStringLiteral("/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray server = pidFile.readLine().trimmed();
    if (server.isEmpty())
        return 0;
    int count = 0;
    const QStringList procs = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : procs) {
        bool numeric = false;
        pid.toInt(&numeric);
        if (!numeric)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (name) state ppid ...": the name may hold blanks, so the fields are read after its ")".
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() < 2 || rest[1] != server)
            continue;
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmd.open(QIODevice::ReadOnly))
            continue;
        const QByteArray title = cmd.readAll();
        if (title.contains("[local]")) // the private server is reached through its socket only
            ++count;
    }
    return count;
}

void LocalCluster::ensureRunning() {
    if (!exists())
        throw EClusterError(
            QStringLiteral("Lokalny serwer bazy danych nie został jeszcze utworzony (%1)").arg(m_base).toStdString());
    start();
}

} // namespace kalvero
