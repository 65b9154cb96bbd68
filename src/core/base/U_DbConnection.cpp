#include "U_DbConnection.h"

#include "U_Globals.h"
#include "U_SysExceptions.h"
#include "U_Trace.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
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

void DbConnection::open(const ConnectParams& params) {
    close();
    m_params = params;
    m_kinds.clear();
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
    prepareSession();
}

void DbConnection::prepareSession() {
    if (PGconn* c = pgHandle(m_db)) {
        PQsetErrorVerbosity(c, PQERRORS_VERBOSE);
        // The server's notices belong in the trace, not on the terminal.
        PQsetNoticeProcessor(
            c,
            [](void*, const char* message) {
                Trace(QStringLiteral("PostgreSQL: ") + QString::fromUtf8(message).trimmed());
            },
            nullptr);
    }
    exec(QStringLiteral("SET client_encoding = 'UTF8'"));
    exec(QStringLiteral("SET DateStyle = 'ISO, YMD'"));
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

void DbConnection::close() {
    finishPendingReader();
    if (m_db.isOpen())
        m_db.close();
    m_inTransaction = false;
}

bool DbConnection::isOpen() const {
    return m_db.isOpen();
}

void DbConnection::raise(const QSqlError& error) const {
    throw EDatabaseError(ErrorsFromSqlError(error));
}

DbRows DbConnection::exec(const QString& sql, const QVariantList& args) {
    finishPendingReader();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok;
    if (args.isEmpty()) {
        ok = q.exec(sql);
    } else {
        if (!q.prepare(sql))
            raise(q.lastError());
        for (int i = 0; i < args.size(); ++i)
            q.bindValue(i, args[i]);
        ok = q.exec();
    }
    if (!ok)
        raise(q.lastError());
    DbRows rows;
    if (q.isSelect()) {
        while (q.next())
            rows.append(DbRow(q.record()));
    }
    return rows;
}

void DbConnection::execScript(const QString& sql) {
    finishPendingReader();
    QSqlQuery q(m_db);
    q.setForwardOnly(false);
    if (!q.exec(sql))
        raise(q.lastError());
}

int DbConnection::execAffected(const QString& sql, const QVariantList& args) {
    finishPendingReader();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        raise(q.lastError());
    for (int i = 0; i < args.size(); ++i)
        q.bindValue(i, args[i]);
    if (!q.exec())
        raise(q.lastError());
    return q.numRowsAffected();
}

QVariant DbConnection::scalar(const QString& sql, const QVariantList& args) {
    const DbRows rows = exec(sql, args);
    if (rows.isEmpty() || rows.first().count() == 0)
        return QVariant();
    return rows.first().record().value(0);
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
