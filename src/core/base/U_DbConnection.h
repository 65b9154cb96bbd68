#pragma once

#include "U_Currency.h"
#include "U_DbError.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

struct pg_conn;

namespace kalvero {

// Where and as whom to connect. `host` is a host name or, for a local cluster, its socket folder.
struct ConnectParams {
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString database = QStringLiteral("postgres");
    int connectTimeoutSeconds = 15;
    // Shown in the server's activity list; letters and digits only. Nothing on the server relies on it.
    QString applicationName = QStringLiteral("Kalvero");
};

// One returned row; columns are read by name without regard to case.
class DbRow {
public:
    DbRow() = default;
    explicit DbRow(QSqlRecord rec) : m_rec(std::move(rec)) {}
    bool has(const QString& column) const { return m_rec.indexOf(column) >= 0; }
    QVariant value(const QString& column) const; // throws EConvertError for an unknown column
    bool isNull(const QString& column) const { return value(column).isNull(); }
    QString str(const QString& column) const { return value(column).toString(); }
    qint64 integer(const QString& column) const;
    bool boolean(const QString& column) const;
    std::optional<Currency> money(const QString& column) const { return Currency::fromVariant(value(column)); }
    QDate date(const QString& column) const { return value(column).toDate(); }
    const QSqlRecord& record() const { return m_rec; }
    int count() const { return m_rec.count(); }

private:
    QSqlRecord m_rec;
};
using DbRows = QList<DbRow>;

// The one way to reach the database: a QPSQL connection whose numerics arrive as exact text, whose
// statements take bound values only, and whose failures become EDatabaseError.
class DbConnection {
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Opens the connection; throws EDatabaseError with the server's reason.
    void open(const ConnectParams& params);
    void close();
    bool isOpen() const;
    const ConnectParams& params() const { return m_params; }
    // After the login's password was changed on the server: later reconnects ("USE") use the new one.
    void rememberPassword(const QString& password);
    QString databaseName() const { return m_params.database; }
    // Closes and opens the same login on another database (the program's "USE").
    void useDatabase(const QString& database);

    // Runs a fixed SQL text with '?' or ':name' placeholders bound to `args`; returns the rows.
    DbRows exec(const QString& sql, const QVariantList& args = {});
    // Runs a script of several statements separated by ';' (migrations, routine files). Nothing is bound.
    void execScript(const QString& sql);
    // Runs a statement and returns the number of rows it affected.
    int execAffected(const QString& sql, const QVariantList& args = {});
    // The first column of the first row, or a null variant.
    QVariant scalar(const QString& sql, const QVariantList& args = {});

    // Calls a database function or procedure by name with positional arguments bound as parameters.
    // A "dbo." prefix is accepted. Returns the rows the routine returns.
    DbRows callProc(const QString& name, const QVariantList& args = {});

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // Command time-out of the session's statements, in seconds (0: none).
    void setStatementTimeout(int seconds);
    // The per-connection table of session variables.
    void createSessionTable();
    void setSessionVar(const QString& name, const QString& value);
    QString sessionVar(const QString& name);

    QSqlDatabase& db() { return m_db; }
    // The libpq handle of an open connection (for row streaming); null when closed.
    pg_conn* nativeHandle();
    // A reader that streams rows lazily holds the connection's protocol until it has read them all.
    // It registers here how to finish (read the rest into memory); every statement sent through this
    // class first finishes such a reader, so lazy reading never blocks other work.
    void setPendingReader(const void* owner, std::function<void()> finish);
    void clearPendingReader(const void* owner);
    void finishPendingReader();
    QString connectionName() const { return m_name; }
    // The version of the PostgreSQL client library in use, e.g. "15.18".
    static QString clientLibraryVersion();
    // Whether Qt's PostgreSQL driver can be loaded at all.
    static bool driverAvailable();

private:
    [[noreturn]] void raise(const QSqlError& error) const;
    QString routineKind(const QString& name);
    void prepareSession();

    QString m_name;
    QSqlDatabase m_db;
    ConnectParams m_params;
    bool m_inTransaction = false;
    QHash<QString, QString> m_kinds;
    const void* m_readerOwner = nullptr;
    std::function<void()> m_finishReader;
};

// Rolls back unless committed.
class DbTransaction {
public:
    explicit DbTransaction(DbConnection& c) : m_c(c) { m_c.beginTransaction(); }
    // A transaction left without commit is rolled back; an error of that roll-back is logged.
    ~DbTransaction();
    void commit() {
        m_c.commit();
        m_done = true;
    }
    DbTransaction(const DbTransaction&) = delete;
    DbTransaction& operator=(const DbTransaction&) = delete;

private:
    DbConnection& m_c;
    bool m_done = false;
};

// The command time-out of datasets, queries and stored-procedure calls: the session's AdoTimeOut.
void SetDataSetTimeOut(DbConnection& c);
void SetQueryTimeOut(DbConnection& c);
void SetStoredProcTimeOut(DbConnection& c);

// Quotes an identifier that comes from a fixed list or from the server's own catalogue.
QString QuoteIdentifier(const QString& name);

} // namespace kalvero
