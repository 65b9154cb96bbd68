/*
 * Turns a failure reported by the Qt driver into the program's own error record and sorts it into
 * classes. ParseServerError splits the server's text into fields and settles the SQL state, from
 * which the packed native code and the HRESULT-style number are derived. ErrorsFromSqlError wraps
 * that one item in the list an EDatabaseError carries. message(), sqlState() and the tests on the
 * exception for lock and deadlock stops look at the first item only.
 */
#include "U_DbError.h"

#include <QRegularExpression>

namespace kalvero {

// The first character takes the lowest six bits: "23505" gives 2 + 3*64 + 5*4096 + 0 + 5*16777216
// = 83906754. Letters fit too, as 'Z' - '0' is 42. A text of another length gives 0.
uint32_t PackSqlState(const QString& sqlState) {
    if (sqlState.size() != 5)
        return 0;
    uint32_t code = 0;
    for (int i = 0; i < 5; ++i)
        code |= (uint32_t(sqlState[i].toLatin1() - '0') & 0x3F) << (6 * i);
    return code;
}

// Prefixes catch whole groups and equality single states, so 57P01 is a connection failure but
// 57014 a cancelled statement, and a deadlock (40P01) ends as Generic. An empty state counts as a
// connection failure.
uint32_t HResultForSqlState(const QString& s) {
    if (s.startsWith(QLatin1String("08")) || s.startsWith(QLatin1String("28")) || s.startsWith(QLatin1String("3D")) ||
        s.startsWith(QLatin1String("57P")) || s.isEmpty())
        return DbHResult::Connection;
    if (s.startsWith(QLatin1String("23")))
        return DbHResult::Integrity;
    if (s == QLatin1String("22007") || s == QLatin1String("22008"))
        return DbHResult::Conversion;
    if (s == QLatin1String("22P02"))
        return DbHResult::Cast;
    if (s == QLatin1String("57014") || s == QLatin1String("22003"))
        return DbHResult::Canceled;
    if (s == QLatin1String("40001"))
        return DbHResult::RowChanged;
    return DbHResult::Generic;
}

// The base class is initialised before m_errors, so the description is read before the list is
// moved away.
EDatabaseError::EDatabaseError(QList<DbErrorItem> errors)
    : std::runtime_error(errors.isEmpty() ? std::string("Błąd bazy danych") : errors.first().description.toStdString()),
      m_errors(std::move(errors)) {}

QString EDatabaseError::message() const {
    return m_errors.isEmpty() ? QString() : m_errors.first().description;
}
QString EDatabaseError::sqlState() const {
    return m_errors.isEmpty() ? QString() : m_errors.first().sqlState;
}

bool ZatrzymanyPrzezInnego(const EDatabaseError& e) {
    const QString state = e.sqlState();
    return state == QLatin1String("40P01") || state == QLatin1String("40001") || state == QLatin1String("55P03");
}

// PostgreSQL uses 55P03 both for a lock refused at once and for an expired lock_timeout, so only
// the message text tells them apart.
bool LockWaitTooLong(const DbErrorItem& e) {
    return e.sqlState == QLatin1String("55P03") &&
           e.description.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive);
}

bool LockWaitTooLong(const EDatabaseError& e) {
    return !e.errors().isEmpty() && LockWaitTooLong(e.errors().first());
}

QString TekstZatrzymaniaImportu() {
    return QStringLiteral("Instrukcja została zatrzymana: w tej samej chwili import innego użytkownika zapisywał te "
                          "same dane i serwer zatrzymał ten import, aby oba nie czekały na siebie bez końca. Z tego "
                          "importu nic nie zostało zapisane. Uruchom import ponownie: tym razem się powiedzie.");
}

QString EDatabaseError::allDescriptions() const {
    QString out;
    for (const auto& e : m_errors)
        out += e.description + QLatin1Char('\n');
    return out;
}

namespace {

// Each guess falls in class 28, 3D or 08, so HResultForSqlState answers Connection for all of
// them.
QString guessConnectionState(const QString& text) {
    if (text.contains(QLatin1String("password authentication failed")) ||
        text.contains(QLatin1String("no password supplied")) || text.contains(QLatin1String("role \"")))
        return QStringLiteral("28P01");
    if (text.contains(QLatin1String("database \"")) && text.contains(QLatin1String("does not exist")))
        return QStringLiteral("3D000");
    return QStringLiteral("08001");
}

} // namespace

DbErrorItem ParseServerError(const QSqlError& error) {
    DbErrorItem item;
    item.source = QStringLiteral("PostgreSQL");
    item.sqlState = error.nativeErrorCode().trimmed();
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    // The driver may append "(SQLSTATE)" after the server's text.
    static const QRegularExpression trailingState(QStringLiteral("\\(([0-9A-Z]{5})\\)\\s*$"));
    auto ts = trailingState.match(text);
    // The suffix only fills in a state the driver did not give, but it is cut from the text in
    // either case.
    if (ts.hasMatch()) {
        if (item.sqlState.isEmpty())
            item.sqlState = ts.captured(1);
        text = text.left(ts.capturedStart()).trimmed();
    }

    static const QRegularExpression head(
        QStringLiteral("^(?:ERROR|FATAL|PANIC|BŁĄD|FATALNY):\\s+(?:([0-9A-Z]{5}):\\s+)?"));
    // A null member marks a field to drop: while `current` is null its continuation lines are
    // discarded too, instead of being appended to the field before.
    static const QList<QPair<QString, QString DbErrorItem::*>> fields{
        {QStringLiteral("DETAIL:"), &DbErrorItem::detail},
        {QStringLiteral("HINT:"), &DbErrorItem::hint},
        {QStringLiteral("CONTEXT:"), &DbErrorItem::context},
        {QStringLiteral("SCHEMA NAME:"), &DbErrorItem::schemaName},
        {QStringLiteral("TABLE NAME:"), &DbErrorItem::tableName},
        {QStringLiteral("COLUMN NAME:"), &DbErrorItem::columnName},
        {QStringLiteral("CONSTRAINT NAME:"), &DbErrorItem::constraintName},
        {QStringLiteral("LOCATION:"), nullptr},
        {QStringLiteral("QUERY:"), nullptr},
        {QStringLiteral("STATEMENT:"), nullptr},
    };

    // Client text may come before the server's own. The second search starts at this match and
    // lands on the severity word itself, leaving out the line break or ": ", so that `head` can
    // match at the start.
    const int errPos = text.indexOf(QRegularExpression(QStringLiteral("(^|\\n|: )(ERROR|FATAL|PANIC):  ")));
    QString body = errPos > 0
                       ? text.mid(text.indexOf(QRegularExpression(QStringLiteral("(ERROR|FATAL|PANIC):  ")), errPos))
                       : text;
    const QStringList lines = body.split(QLatin1Char('\n'));
    QString* current = &item.description;
    bool first = true;
    for (QString line : lines) {
        // "ERROR:  23505: duplicate key" leaves "duplicate key" as the description, and 23505
        // replaces any state found before.
        if (first) {
            auto m = head.match(line);
            if (m.hasMatch()) {
                if (!m.captured(1).isEmpty())
                    item.sqlState = m.captured(1);
                line = line.mid(m.capturedLength());
            }
            item.description = line;
            first = false;
            continue;
        }
        bool matched = false;
        for (const auto& [prefix, member] : fields) {
            if (line.startsWith(prefix)) {
                current = member ? &(item.*member) : nullptr;
                if (current)
                    *current = line.mid(prefix.size()).trimmed();
                matched = true;
                break;
            }
        }
        // A line without a known prefix continues the field last opened, at first the description,
        // so texts of several lines stay whole.
        if (!matched && current && !line.trimmed().isEmpty())
            *current += QLatin1Char('\n') + line;
    }
    item.description = item.description.trimmed();
    if (item.description.isEmpty())
        item.description = text.trimmed();
    if (error.type() == QSqlError::ConnectionError && item.sqlState.isEmpty())
        item.sqlState = guessConnectionState(text);
    // A routine's CONTEXT names where the refusal was raised.
    static const QRegularExpression fn(QStringLiteral("PL/pgSQL function ([A-Za-z0-9_.]+)\\("));
    // PostgreSQL lists the innermost call first, so the first match is the innermost PL/pgSQL
    // function, not one of its callers.
    auto fm = fn.match(item.context);
    if (fm.hasMatch())
        item.source = fm.captured(1);
    // Both numbers come last because the state can still change up to the connection guess above.
    item.number = HResultForSqlState(item.sqlState);
    item.nativeError = PackSqlState(item.sqlState);
    return item;
}

QList<DbErrorItem> ErrorsFromSqlError(const QSqlError& error) {
    DbErrorItem item = ParseServerError(error);
    item.index = 0;
    return {item};
}

} // namespace kalvero
