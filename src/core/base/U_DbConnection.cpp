#include "U_DbConnection.h"

#include "U_Globals.h"
#include "U_SysExceptions.h"
#include "U_Trace.h"

#include <QAtomicInt>
#include <QMap>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <libpq-fe.h>

namespace kalvero {

namespace {
QAtomicInt g_connectionCounter;

PGconn* pgHandle(QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    QVariant v = db.driver()->handle();
    if (v.isValid() && (qstrcmp(v.typeName(), "PGconn*") == 0 || qstrcmp(v.typeName(), "pg_conn*") == 0))
        return *static_cast<PGconn* const*>(v.data());
    return nullptr;
}

// Statements that change tables or routines: what was read from the catalogue may no longer hold.
bool ChangesSchema(const QString& sql) {
    static const QRegularExpression re(QStringLiteral("^\\s*(CREATE|ALTER|DROP|COMMENT)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

bool isValidRoutineName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}
} // namespace

QVariant DbRow::value(const QString& column) const {
    const int i = m_rec.indexOf(column);
    if (i < 0)
        throw EConvertError(QStringLiteral("Brak kolumny '%1' w wyniku").arg(column).toStdString());
    return m_rec.value(i);
}

qint64 DbRow::integer(const QString& column) const {
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 r = v.toLongLong(&ok);
    if (ok)
        return r;
    return VarToIntSafe(v);
}

bool DbRow::boolean(const QString& column) const {
    const QVariant v = value(column);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString().trimmed().toLower();
    return s == QLatin1String("1") || s == QLatin1String("t") || s == QLatin1String("true");
}

DbConnection::DbConnection()
    : m_name(QStringLiteral("kalvero_%1").arg(g_connectionCounter.fetchAndAddRelaxed(1))),
      m_db(QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name)) {}

DbConnection::~DbConnection() {
    close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool DbConnection::driverAvailable() {
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"));
}

QString DbConnection::clientLibraryVersion() {
    const int v = PQlibVersion();
    return QStringLiteral("%1.%2").arg(v / 10000).arg(v % 10000);
}

namespace {

// The connections whose server has said its last word (a fatal message while no statement ran).
QMutex farewellsLock;
QSet<const PGconn*> farewells;

void NoteFarewell(const PGconn* c) {
    QMutexLocker lock(&farewellsLock);
    farewells.insert(c);
}

void ForgetFarewell(const PGconn* c) {
    QMutexLocker lock(&farewellsLock);
    farewells.remove(c);
}

bool SaidFarewell(const PGconn* c) {
    QMutexLocker lock(&farewellsLock);
    return farewells.contains(c);
}

} // namespace

void DbConnection::open(const ConnectParams& params) {
    close();
    m_params = params;
    m_kinds.clear();
    forgetCatalogue();
    m_db.setHostName(params.host);
    m_db.setPort(params.port);
    m_db.setUserName(params.user);
    m_db.setPassword(params.password);
    m_db.setDatabaseName(params.database);
    // The application name is only shown in the server's activity list; letters and digits only.
    static const QRegularExpression appName(QStringLiteral("^[A-Za-z0-9_]{1,63}$"));
    const QString app =
        appName.match(params.applicationName).hasMatch() ? params.applicationName : QStringLiteral("Kalvero");
    m_db.setConnectOptions(
        QStringLiteral("connect_timeout=%1;application_name=%2").arg(params.connectTimeoutSeconds).arg(app));
    m_db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const bool ok = m_db.open();
    // The password is not kept in the driver's settings longer than the connection attempt needs.
    m_db.setPassword(QString());
    if (!ok) {
        QSqlError e = m_db.lastError();
        m_db.close();
        raise(QSqlError(e.driverText(), e.databaseText(), QSqlError::ConnectionError, e.nativeErrorCode()));
    }
    m_wanted = true;
    prepareSession();
}

bool DbConnection::isBroken() {
    if (!m_wanted)
        return false;
    PGconn* c = pgHandle(m_db);
    return !c || PQstatus(c) == CONNECTION_BAD || SaidFarewell(c);
}

bool DbConnection::checkAlive() {
    if (!m_wanted)
        return true;
    PGconn* c = pgHandle(m_db);
    if (!c || PQstatus(c) == CONNECTION_BAD || SaidFarewell(c))
        return false;
    // A lazy reader owns the socket's data; its own reads notice a loss.
    if (m_readerOwner)
        return true;
    // libpq's socket never blocks: this only takes what has arrived. A dropped connection first delivers the
    // server's farewell, which is loss enough, and then the end of the socket, which may come later.
    for (int i = 0; i < 3 && PQconsumeInput(c); ++i) {
    }
    return PQstatus(c) != CONNECTION_BAD && !SaidFarewell(c);
}

bool DbConnection::reconnect() {
    if (m_params.host.isEmpty() && m_params.user.isEmpty())
        return false;
    // A transaction the program still holds open was lost with the connection: its later statements and its commit
    // must fail with it, not run one by one on a new connection and leave part of its work written as if whole. The
    // connection is made again once its owner has ended it.
    if (m_inTransaction)
        return false;
    const ConnectParams p = m_params;
    try {
        open(p);
    } catch (const std::exception& e) {
        Trace(QStringLiteral("DbConnection.reconnect: %1").arg(QString::fromUtf8(e.what())));
        m_params = p;
        m_wanted = true; // still wanted: the next attempt tries again
        return false;
    }
    return true;
}

void DbConnection::prepareSession() {
    if (PGconn* c = pgHandle(m_db)) {
        PQsetErrorVerbosity(c, PQERRORS_VERBOSE);
        // The server's notices belong in the trace, not on the terminal. A fatal message that arrives while no
        // statement runs is the server's farewell (the session was ended, the server is stopping): the connection
        // is lost from then on, even while the socket's end is still on its way.
        ForgetFarewell(c); // a new connection, even where an ended one stood at the same address
        PQsetNoticeReceiver(
            c,
            [](void* conn, const PGresult* notice) {
                Trace(QStringLiteral("PostgreSQL: ") + QString::fromUtf8(PQresultErrorMessage(notice)).trimmed());
                const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
                if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
                    NoteFarewell(static_cast<const PGconn*>(conn));
            },
            c);
    }
    exec(QStringLiteral("SET client_encoding = 'UTF8'"));
    exec(QStringLiteral("SET DateStyle = 'ISO, YMD'"));
    // The program's lists are streamed and show their first rows at once; compiling a statement that the planner
    // thinks large (a list of a million documents) would hold its first row back by a second or more.
    exec(QStringLiteral("SET jit = off"));
    if (m_params.lockWaitSeconds > 0)
        exec(QStringLiteral("SELECT set_config('lock_timeout', ?, false)"),
             {QString::number(m_params.lockWaitSeconds * 1000)});
}

void DbConnection::useDatabase(const QString& database) {
    ConnectParams p = m_params;
    p.database = database;
    open(p);
}

void DbConnection::rememberPassword(const QString& password) {
    m_params.password = password;
    m_db.setPassword(password);
}

pg_conn* DbConnection::nativeHandle() {
    return pgHandle(m_db);
}

void DbConnection::setPendingReader(const void* owner, std::function<void()> finish) {
    finishPendingReader();
    m_readerOwner = owner;
    m_finishReader = std::move(finish);
}

void DbConnection::clearPendingReader(const void* owner) {
    if (m_readerOwner == owner) {
        m_readerOwner = nullptr;
        m_finishReader = nullptr;
    }
}

void DbConnection::finishPendingReader() {
    if (!m_finishReader)
        return;
    auto finish = std::move(m_finishReader);
    m_finishReader = nullptr;
    m_readerOwner = nullptr;
    finish();
}

namespace {
// A failed prepared statement cannot be freed while the transaction it failed in is aborted (the server refuses the
// DEALLOCATE and the driver warns "Unable to free statement"): it is kept, by its connection, until the connection is
// idle or in a live transaction again (its transaction or savepoint rolled back), and freed then. Right after a
// statement the driver may still be reading its results, so the state is judged before the next one.
QMutex g_failedMutex;
QHash<const DbConnection*, std::vector<QSqlQuery>> g_failed;
std::atomic<int> g_failedCount{0};

// The refused statement's error; the statement itself is kept.
QSqlError holdFailed(const DbConnection* owner, QSqlQuery& q, PGconn* c) {
    const QSqlError error = q.lastError();
    if (c) {
        const QMutexLocker lock(&g_failedMutex);
        g_failed[owner].push_back(std::move(q));
        ++g_failedCount;
    }
    return error;
}

// Frees the kept statements once the connection can take it (always when `c` is null: the connection is closing).
void freeFailedStatements(const DbConnection* owner, PGconn* c) {
    if (g_failedCount.load() == 0)
        return;
    std::vector<QSqlQuery> freed;
    {
        const QMutexLocker lock(&g_failedMutex);
        auto it = g_failed.find(owner);
        if (it == g_failed.end() ||
            (c && PQtransactionStatus(c) != PQTRANS_IDLE && PQtransactionStatus(c) != PQTRANS_INTRANS))
            return;
        freed = std::move(it.value());
        g_failed.erase(it);
        g_failedCount -= int(freed.size());
    }
}
} // namespace

void DbConnection::close() {
    finishPendingReader();
    freeFailedStatements(this, nullptr);
    if (PGconn* c = pgHandle(m_db))
        ForgetFarewell(c);
    if (m_db.isOpen())
        m_db.close();
    m_inTransaction = false;
    m_wanted = false;
}

bool DbConnection::isOpen() const {
    return m_db.isOpen();
}

void DbConnection::raise(const QSqlError& error) const {
    throw EDatabaseError(ErrorsFromSqlError(error));
}

void RefuseNulCharacters(const QVariantList& values) {
    for (const QVariant& v : values) {
        const bool nul = v.typeId() == QMetaType::QString ? v.toString().contains(QChar(0))
                         : v.typeId() == QMetaType::QStringList
                             ? std::any_of(v.toStringList().cbegin(), v.toStringList().cend(),
                                           [](const QString& t) { return t.contains(QChar(0)); })
                             : false;
        if (!nul)
            continue;
        DbErrorItem e;
        e.description = QStringLiteral("Wpisany tekst zawiera znak o kodzie 0 (NUL), którego nie można zapisać. "
                                       "Usuń go i spróbuj ponownie.");
        e.source = QStringLiteral("Kalvero");
        e.sqlState = QStringLiteral("22021");
        e.number = DbHResult::Conversion;
        e.nativeError = PackSqlState(e.sqlState);
        throw EDatabaseError({e});
    }
}

DbRows DbConnection::exec(const QString& sql, const QVariantList& args) {
    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        try {
            return execOnce(sql, args);
        } catch (const EDatabaseError& e) {
            if (attempt == kAttempts || !mayTryAgain(sql, e))
                throw;
        }
        QThread::msleep(static_cast<unsigned long>(20 * attempt + QRandomGenerator::global()->bounded(20)));
    }
}

// Only a statement that was its own transaction: its failure kept nothing, and the connection is idle again. The end
// of a transaction is never sent again: a failed commit must reach the caller, not turn into an empty one.
bool DbConnection::mayTryAgain(const QString& sql, const EDatabaseError& e) {
    if (e.sqlState() != QLatin1String("40P01") && e.sqlState() != QLatin1String("40001"))
        return false;
    static const QRegularExpression ending(QStringLiteral("^\\s*(COMMIT|END|ROLLBACK|ABORT|PREPARE\\s+TRANSACTION)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (ending.match(sql).hasMatch())
        return false;
    PGconn* c = pgHandle(m_db);
    return c && !m_inTransaction && PQtransactionStatus(c) == PQTRANS_IDLE;
}

DbRows DbConnection::execOnce(const QString& sql, const QVariantList& args) {
    DbRows rows;
    ForEachRow(*this, sql, args, [&rows](const DbRow& r) { rows.append(r); });
    return rows;
}

void ForEachRow(DbConnection& c, const QString& sql, const QVariantList& args,
                const std::function<void(const DbRow&)>& row) {
    RefuseNulCharacters(args);
    c.finishPendingReader();
    PGconn* handle = pgHandle(c.db());
    freeFailedStatements(&c, handle);
    if (ChangesSchema(sql))
        c.forgetCatalogue();
    // Forward only: the driver reads the rows one at a time instead of the whole result first.
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    auto raise = [](const QSqlError& e) { throw EDatabaseError(ErrorsFromSqlError(e)); };
    bool ok;
    if (args.isEmpty()) {
        ok = q.exec(sql);
    } else {
        if (!q.prepare(sql))
            raise(holdFailed(&c, q, handle));
        for (int i = 0; i < args.size(); ++i)
            q.bindValue(i, args[i]);
        ok = q.exec();
    }
    // Only a prepared statement needs freeing later; a plain one is let go at once, so the connection is idle again
    // and a deadlock may be tried again.
    auto failed = [&] { return args.isEmpty() ? q.lastError() : holdFailed(&c, q, handle); };
    if (!ok)
        raise(failed());
    if (!q.isSelect())
        return;
    while (q.next())
        row(DbRow(q.record()));
    // Rows arrive one by one, so an error raised after the last of them (a deferred check refusing the statement's
    // own commit) comes only at the end of the reading, and must not be taken for success.
    if (q.lastError().isValid())
        raise(failed());
}

void DbConnection::execScript(const QString& sql) {
    finishPendingReader();
    forgetCatalogue();
    PGconn* c = pgHandle(m_db);
    if (!c)
        raise(QSqlError(QString(), QStringLiteral("Brak połączenia z serwerem"), QSqlError::ConnectionError));
    // Every statement of the script answers with a result of its own; each is read, so the failing statement's
    // own error reaches the caller (the server stops the script there), never a later "transaction is aborted"
    // and never nothing at all.
    const QByteArray text = sql.toUtf8();
    if (!PQsendQuery(c, text.constData()))
        raise(QSqlError(QString(), QString::fromUtf8(PQerrorMessage(c)).trimmed(), QSqlError::StatementError));
    QString failure, failureState;
    while (PGresult* r = PQgetResult(c)) {
        const ExecStatusType st = PQresultStatus(r);
        if (failure.isEmpty() && st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) {
            failure = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            failureState = state ? QString::fromLatin1(state) : QString();
            if (failure.isEmpty())
                failure = QString::fromUtf8(PQresStatus(st));
        }
        PQclear(r);
    }
    if (failure.isEmpty() && PQstatus(c) == CONNECTION_BAD)
        failure = QString::fromUtf8(PQerrorMessage(c)).trimmed();
    if (!failure.isEmpty())
        raise(QSqlError(QString(), failure, QSqlError::StatementError, failureState));
}

qint64 DbConnection::copyIn(const QString& sql, const QByteArray& rows) {
    finishPendingReader();
    PGconn* c = pgHandle(m_db);
    freeFailedStatements(this, c);
    if (!c)
        raise(QSqlError(QString(), QStringLiteral("Brak połączenia z serwerem"), QSqlError::ConnectionError));
    const QByteArray text = sql.toUtf8();
    PGresult* r = PQexec(c, text.constData());
    const bool copying = PQresultStatus(r) == PGRES_COPY_IN;
    QString failure, failureState;
    auto note = [&](PGresult* res) {
        if (failure.isEmpty() && PQresultStatus(res) != PGRES_COMMAND_OK) {
            failure = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
            const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
            failureState = state ? QString::fromLatin1(state) : QString();
        }
    };
    if (!copying)
        note(r);
    PQclear(r);
    qint64 copied = 0;
    if (copying) {
        // A row the server refuses ends the copy with its error, read below; what was sent after it is dropped.
        constexpr qsizetype kPiece = 1 << 20;
        bool sent = true;
        for (qsizetype at = 0; sent && at < rows.size(); at += kPiece)
            sent = PQputCopyData(c, rows.constData() + at, int(std::min(kPiece, rows.size() - at))) == 1;
        if (!sent || PQputCopyEnd(c, nullptr) != 1)
            failure = QString::fromUtf8(PQerrorMessage(c)).trimmed();
        while (PGresult* res = PQgetResult(c)) {
            note(res);
            if (PQresultStatus(res) == PGRES_COMMAND_OK)
                copied = QByteArray(PQcmdTuples(res)).toLongLong();
            PQclear(res);
        }
    }
    if (failure.isEmpty() && PQstatus(c) == CONNECTION_BAD)
        failure = QString::fromUtf8(PQerrorMessage(c)).trimmed();
    if (!failure.isEmpty())
        raise(QSqlError(QString(), failure, QSqlError::StatementError, failureState));
    return copied;
}

int DbConnection::execAffected(const QString& sql, const QVariantList& args) {
    RefuseNulCharacters(args);
    finishPendingReader();
    freeFailedStatements(this, pgHandle(m_db));
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        raise(holdFailed(this, q, pgHandle(m_db)));
    for (int i = 0; i < args.size(); ++i)
        q.bindValue(i, args[i]);
    if (!q.exec())
        raise(holdFailed(this, q, pgHandle(m_db)));
    return q.numRowsAffected();
}

QVariant DbConnection::scalar(const QString& sql, const QVariantList& args) {
    const DbRows rows = exec(sql, args);
    if (rows.isEmpty() || rows.first().count() == 0)
        return QVariant();
    return rows.first().record().value(0);
}

void DbConnection::forgetCatalogue() {
    m_tablesByOid.clear();
    m_tablesByName.clear();
    m_kinds.clear();
    m_statements.clear();
}

void DbConnection::keepDescribedStatement(const QString& sql, DescribedStatementPtr statement) {
    // Statements are fixed texts, so a session meets a bounded number of them; a program that builds texts (a page
    // at a given row, say) must not grow the store without end.
    if (m_statements.size() >= 512 && !m_statements.contains(sql))
        m_statements.clear();
    m_statements.insert(sql, std::move(statement));
}

namespace {
// One statement for everything a dataset needs to know of a table: its name, kind, columns and key.
// A type's name with a modifier of -1 given is the type without a length ("bpchar", not "character", which would be
// character(1)). A reply describes a domain's column by the domain's base type and modifier.
const char* const kTableFactsSql =
    "SELECT CAST(c.oid AS bigint), n.nspname, c.relname, CAST(c.relkind AS text), a.attnum, a.attname, "
    "format_type(a.atttypid, -1), a.attnotnull, array_position(CAST(i.indkey AS int2[]), a.attnum), "
    "CAST(CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END AS bigint), "
    "CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END, "
    "a.atthasdef OR a.attidentity <> '' OR a.attgenerated <> '', "
    "EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = c.oid AND k.contype = 'c' "
    "AND k.conkey = ARRAY[a.attnum] AND pg_get_constraintdef(k.oid) NOT LIKE '%Infinity%') "
    "OR EXISTS (SELECT 1 FROM pg_trigger g CROSS JOIN LATERAL "
    "unnest(string_to_array(encode(g.tgargs, 'escape'), chr(92) || '000')) AS r(arg) "
    "WHERE g.tgrelid = c.oid AND g.tgname = '_sprawdzwartosci' AND r.arg IN ('L:' || a.attname, 'C:' || a.attname, "
    "'K:' || a.attname, 'D:' || a.attname)) "
    "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
    "LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
    "LEFT JOIN pg_type t ON t.oid = a.atttypid "
    "LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary WHERE c.oid = ";
} // namespace

// Read in one round trip straight through libpq: the driver's prepared statements would cost three.
TableFactsPtr DbConnection::readTableFacts(const QString& condition, const QString& value) {
    finishPendingReader();
    PGconn* c = pgHandle(m_db);
    if (!c)
        raise(QSqlError(QStringLiteral("Brak połączenia z bazą danych"), QString(), QSqlError::ConnectionError));
    const QByteArray sql = QByteArray(kTableFactsSql) + condition.toUtf8();
    const QByteArray v = value.toUtf8();
    const char* values[] = {v.constData()};
    PGresult* r = PQexecParams(c, sql.constData(), 1, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const QSqlError e(QString(), QString::fromUtf8(PQresultErrorMessage(r)).trimmed(), QSqlError::StatementError,
                          state ? QString::fromLatin1(state) : QString());
        PQclear(r);
        raise(e);
    }
    const int rows = PQntuples(r);
    if (rows == 0) {
        PQclear(r);
        return nullptr;
    }
    auto text = [r](int row, int col) { return QString::fromUtf8(PQgetvalue(r, row, col)); };
    auto f = std::make_shared<TableFacts>();
    f->oid = text(0, 0).toUInt();
    f->qualified = QuoteIdentifier(text(0, 1)) + QLatin1Char('.') + QuoteIdentifier(text(0, 2));
    f->writable = text(0, 3) == QLatin1String("r") || text(0, 3) == QLatin1String("p");
    QMap<int, QString> key;
    for (int i = 0; i < rows; ++i) {
        if (PQgetisnull(r, i, 4))
            continue;
        const int num = text(i, 4).toInt();
        f->columns.insert(num,
                          {text(i, 5), text(i, 6), text(i, 7) == QLatin1String("t"), text(i, 11) == QLatin1String("t"),
                           text(i, 12) == QLatin1String("t"), text(i, 9).toUInt(), text(i, 10).toInt()});
        f->typesByName.insert(text(i, 5).toLower(), text(i, 6));
        if (!PQgetisnull(r, i, 8))
            key.insert(text(i, 8).toInt(), text(i, 5));
    }
    f->primaryKey = key.values();
    PQclear(r);
    return f;
}

TableFactsPtr DbConnection::tableFacts(unsigned oid, bool reread) {
    if (!reread)
        if (TableFactsPtr known = m_tablesByOid.value(oid))
            return known;
    TableFactsPtr f = readTableFacts(QStringLiteral("CAST($1 AS oid)"), QString::number(oid));
    if (f)
        m_tablesByOid.insert(f->oid, f);
    else
        m_tablesByOid.remove(oid);
    // The table's names take the new facts too, or the next dataset opened by name would meet the old ones again.
    for (auto it = m_tablesByName.begin(); it != m_tablesByName.end();) {
        if ((*it)->oid != oid) {
            ++it;
        } else if (f) {
            *it = f;
            ++it;
        } else {
            it = m_tablesByName.erase(it);
        }
    }
    return f;
}

TableFactsPtr DbConnection::tableFacts(const QString& name, bool reread) {
    if (!reread)
        if (TableFactsPtr known = m_tablesByName.value(name))
            return known;
    TableFactsPtr f = readTableFacts(QStringLiteral("to_regclass($1)"), name);
    if (f) {
        m_tablesByName.insert(name, f);
        m_tablesByOid.insert(f->oid, f);
    } else {
        m_tablesByName.remove(name);
    }
    return f;
}

QString DbConnection::routineKind(const QString& name) {
    const QString key = name.toLower();
    auto it = m_kinds.constFind(key);
    if (it != m_kinds.constEnd())
        return *it;
    const QVariant kind =
        scalar(QStringLiteral("SELECT p.prokind::text FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                              "WHERE p.proname = ? AND n.nspname = ANY (current_schemas(false)) LIMIT 1"),
               {key});
    if (kind.isNull()) {
        DbErrorItem e;
        e.description = QStringLiteral("Nie znaleziono procedury %1 w bazie danych").arg(name);
        e.source = QStringLiteral("PostgreSQL");
        e.sqlState = QStringLiteral("42883");
        e.number = HResultForSqlState(e.sqlState);
        e.nativeError = PackSqlState(e.sqlState);
        throw EDatabaseError({e});
    }
    m_kinds.insert(key, kind.toString());
    return kind.toString();
}

DbRows DbConnection::callProc(const QString& fullName, const QVariantList& args) {
    QString name = fullName.trimmed();
    if (name.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        name = name.mid(4);
    if (!isValidRoutineName(name))
        throw EConvertError(QStringLiteral("Nieprawidłowa nazwa procedury: %1").arg(fullName).toStdString());
    QStringList marks;
    for (int i = 0; i < args.size(); ++i)
        marks << QStringLiteral("?");
    const QString argList = marks.join(QStringLiteral(", "));
    const QString kind = routineKind(name);
    const QString sql = kind == QLatin1String("p") ? QStringLiteral("CALL %1(%2)").arg(name, argList)
                                                   : QStringLiteral("SELECT * FROM %1(%2)").arg(name, argList);
    return exec(sql, args);
}

void DbConnection::beginTransaction() {
    exec(QStringLiteral("BEGIN"));
    m_inTransaction = true;
}

void DbConnection::commit() {
    m_inTransaction = false;
    exec(QStringLiteral("COMMIT"));
}

void DbConnection::rollback() {
    m_inTransaction = false;
    exec(QStringLiteral("ROLLBACK"));
}

void DbConnection::setStatementTimeout(int seconds) {
    exec(QStringLiteral("SELECT set_config('statement_timeout', ?, false)"),
         {QString::number(qMax(0, seconds) * 1000)});
}

void DbConnection::createSessionTable() {
    exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.SessionSysVars"));
    exec(QStringLiteral("CREATE TEMP TABLE SessionSysVars (Name varchar(32) PRIMARY KEY, Value varchar(100))"));
}

void DbConnection::setSessionVar(const QString& name, const QString& value) {
    exec(QStringLiteral("INSERT INTO SessionSysVars (Name, Value) VALUES (?, ?) "
                        "ON CONFLICT (Name) DO UPDATE SET Value = EXCLUDED.Value"),
         {name, value});
}

QString DbConnection::sessionVar(const QString& name) {
    return scalar(QStringLiteral("SELECT Value FROM SessionSysVars WHERE Name = ?"), {name}).toString();
}

void SetDataSetTimeOut(DbConnection& c) {
    c.setStatementTimeout(G().AdoTimeOut);
}
void SetQueryTimeOut(DbConnection& c) {
    c.setStatementTimeout(G().AdoTimeOut);
}
void SetStoredProcTimeOut(DbConnection& c) {
    c.setStatementTimeout(G().AdoTimeOut);
}

QString QuoteIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

DbTransaction::~DbTransaction() {
    if (!m_done)
        RunOptional(QStringLiteral("DbTransaction.Rollback"), [this] { m_c.rollback(); });
}

} // namespace kalvero
