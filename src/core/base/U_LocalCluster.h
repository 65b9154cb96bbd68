#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace kalvero {

// The environment every child process of the program gets: the program's own passwords
// (KALVERO_PASSWORD, KALVERO_ADMIN_PASSWORD, PGPASSWORD) never travel on.
QProcessEnvironment ChildProcessEnvironment();
// Removes those variables from the program's own environment once a password has been read from them.
void ForgetPasswordVariables();
// Removes one variable from the program's environment, blanking its value where it was first stored, so that
// neither a child process nor a reader of /proc/<pid>/environ finds it.
void WipeEnvironmentVariable(const char* name);

class EClusterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The login's server "(local)": a private PostgreSQL cluster of the user's, created on first use, started on
// demand, listening only on a Unix socket in a folder only its owner can open, with password authentication.
// When the program runs as root the server's processes run as an unprivileged system user.
class LocalCluster {
public:
    explicit LocalCluster(QString baseDir);

    // Under the user's data folder; for root a folder the service user can reach.
    static QString defaultBaseDir();
    // The system user the server runs as when the program runs as root (a setting, "kalvero-db" by default).
    static QString serviceUser();
    static bool runningAsRoot();
    // Where initdb and pg_ctl live.
    static QString binDir();

    QString baseDir() const { return m_base; }
    QString dataDir() const;
    QString socketDir() const;
    QString logFile() const;
    int port() const { return 5432; }

    bool exists() const;
    bool isRunning() const;
    // Creates the cluster with `adminUser` as its superuser; the password never appears on a command line.
    void init(const QString& adminUser, const QString& adminPassword);
    // Starts a server that does not run. Before it accepts a connection, the advisory locks of its own databases
    // (postgres, template1) are taken from every login, also in a cluster made by an earlier version of the program.
    void start();
    void stop();
    // The client connections the running server has (its backends serving a login), read from the process
    // table without logging in; 0 when it is not running.
    int clientCount() const;
    // Makes sure the cluster exists (when a password is given) and runs.
    void ensureRunning();

private:
    struct Result {
        int exitCode = -1;
        QString output;
    };
    Result run(const QString& program, const QStringList& args, int timeoutMs = 120000,
               const QByteArray& input = QByteArray()) const;
    // Runs the closing of the advisory locks in each of the server's own databases on a stand-alone server of the
    // stopped cluster, as its superuser, without a password or a connection anyone else could open meanwhile.
    void closeAdvisoryLocks() const;
    // Creates a private folder (or takes an existing file) and hands it to the service user when running as root.
    void prepareDir(const QString& path, bool privateDir) const;

    QString m_base;
};

} // namespace kalvero
