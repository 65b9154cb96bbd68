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
#include <memory>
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
    // How long a statement, a commit included, waits for a lock another transaction holds before it is refused
    // (the server's lock_timeout); 0 waits as long as it takes. The program's own sessions are bounded
    // (SaveLockWaitSeconds), so that a save held up by another user's unfinished one ends and says so.
    int lockWaitSeconds = 0;
};

// The bound of a lock wait in the program's sessions: a save that waits longer for another user's save is refused
// with the program's words, and the user's edit stays to be saved again.
inline constexpr int SaveLockWaitSeconds = 30;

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

// What the server's catalogue says about one table or view: what a dataset needs to write its rows.
struct TableFacts {
    unsigned oid = 0;
    QString qualified;     // "schema"."name", quoted
    bool writable = false; // an ordinary or partitioned table; a view is only read
    struct Column {
        QString name; // as the catalogue spells it
        // The type without its modifier (a length, a scale), used to cast bound values: the column applies its own
        // modifier as the value is stored, so a value is never cut to a length the column had when this was read.
        QString type;
        bool notNull = false;
        // The server fills it when a row leaves it out: a default, an identity or a generated column.
        bool hasDefault = false;
        // A rule of its own refuses some values (a CHECK constraint on it alone, the guard of never negative
        // numbers, prices, rates and dates): Fn_OdmowaWartosci says why before a row is saved. The program's own
        // guards against NaN and infinity are not counted: a typed number never is one.
        bool ruled = false;
        // The type and modifier as a statement's reply describes the column (a domain as its base type): a reply
        // that differs tells that the column was changed since the facts were read.
        unsigned replyType = 0;
        int replyTypmod = -1;
    };
    QHash<int, Column> columns; // by column number
    // Every column's type (as `Column::type`) by its name in lower case, made once with the facts: a dataset opened on
    // the table takes it as it is instead of building it again at every open.
    QHash<QString, QString> typesByName;
    QStringList primaryKey; // column names in key order
};
using TableFactsPtr = std::shared_ptr<const TableFacts>;

// A statement as the datasets send it and the columns the server described for it (defined with the datasets).
struct DescribedStatement;
using DescribedStatementPtr = std::shared_ptr<const DescribedStatement>;

// Refuses values holding a NUL character (code 0) with the program's own message: a text cannot carry one to the
// server, where it would end the text early or be refused with a message that means nothing to the user.
void RefuseNulCharacters(const QVariantList& values);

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

    // A connection the server dropped (a restart, the network): true once it was opened and has not been
    // closed on purpose, but its socket is gone.
    bool isBroken();
    // Reads, without a round trip, what the server sent while the connection was idle (a termination notice,
    // the end of the socket); false when the connection turns out broken. Safe to call at any idle moment.
    bool checkAlive();
    // Opens the same login and database again after a loss; false (nothing thrown) while the server is away or a
    // transaction the program began on the lost connection is not ended yet.
    bool reconnect();

    // Runs a fixed SQL text with '?' or ':name' placeholders bound to `args`; returns the rows.
    // A statement outside a transaction that the server refuses for a deadlock or a serialization failure is tried
    // again a few times (nothing of it was kept); inside a transaction the caller decides.
    DbRows exec(const QString& sql, const QVariantList& args = {});
    // Runs a script of several statements separated by ';' (migrations, routine files). Nothing is bound.
    void execScript(const QString& sql);
    // Runs a fixed "COPY ... FROM STDIN" text with `rows` as its data, in COPY's text format (a row a line, values
    // apart by tabs, \N for null, backslash, tab, newline and carriage return escaped by a backslash): many rows in
    // one round trip, each value read by its column's type as a bound value would be. Returns the rows copied.
    qint64 copyIn(const QString& sql, const QByteArray& rows);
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

    // The catalogue facts of a table, by its oid or by its name as the server resolves it. They are read in
    // one statement the first time and kept until the connection is opened again or the schema is changed
    // through it; `reread` reads them again (a dataset does when its statement describes a column otherwise than
    // the facts, as after another connection altered the table). Null when there is no such relation.
    TableFactsPtr tableFacts(unsigned oid, bool reread = false);
    TableFactsPtr tableFacts(const QString& name, bool reread = false);
    // The kept facts only: no round trip; null when not read yet.
    TableFactsPtr knownTableFacts(unsigned oid) const { return m_tablesByOid.value(oid); }
    void forgetCatalogue();
    // What datasets learnt about a statement, by its text: kept like the catalogue facts (until the connection is
    // opened again or the schema is changed through it), and only taken once the reply's columns were checked
    // against it. Null when not kept.
    DescribedStatementPtr describedStatement(const QString& sql) const { return m_statements.value(sql); }
    void keepDescribedStatement(const QString& sql, DescribedStatementPtr statement);
    // The version of the PostgreSQL client library in use, e.g. "15.18".
    static QString clientLibraryVersion();
    // Whether Qt's PostgreSQL driver can be loaded at all.
    static bool driverAvailable();

private:
    DbRows execOnce(const QString& sql, const QVariantList& args);
    bool mayTryAgain(const QString& sql, const EDatabaseError& e);
    [[noreturn]] void raise(const QSqlError& error) const;
    QString routineKind(const QString& name);
    void prepareSession();
    TableFactsPtr readTableFacts(const QString& condition, const QString& value);

    QString m_name;
    QSqlDatabase m_db;
    ConnectParams m_params;
    bool m_inTransaction = false;
    bool m_wanted = false; // opened and not closed on purpose
    QHash<QString, QString> m_kinds;
    QHash<unsigned, TableFactsPtr> m_tablesByOid;
    QHash<QString, TableFactsPtr> m_tablesByName;
    QHash<QString, DescribedStatementPtr> m_statements;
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

// Runs a fixed SQL text with '?' placeholders bound to `args` and hands its rows to `row` one by one as they arrive,
// none kept: a result of any size is read in the memory of one row. Never tried again (rows were handed on); a
// failure after some rows throws the database's error like one before them.
void ForEachRow(DbConnection& c, const QString& sql, const QVariantList& args,
                const std::function<void(const DbRow&)>& row);

} // namespace kalvero
