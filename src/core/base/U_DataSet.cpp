#include "U_DataSet.h"

#include "U_ColumnFit.h"
#include "U_DataSetExpr.h"
#include "U_DateText.h"
#include "U_DecimalText.h"
#include "U_SysExceptions.h"
#include "U_TypedDate.h"

#include <QCollator>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <libpq-fe.h>
#include <utility>

namespace kalvero {

namespace {

// The dynamic property holding the edited row as its edit or insert began, for RowModified.
constexpr char kRowAtStart[] = "kalvero_rowAtStart";

// PostgreSQL type oids the dataset distinguishes.
FieldKind KindOfOid(unsigned oid) {
    switch (oid) {
    case 16:
        return FieldKind::Boolean;
    case 20:
    case 21:
    case 23:
    case 26:
        return FieldKind::Integer;
    case 700:
    case 701:
        return FieldKind::Float;
    case 1700:
    case 790:
        return FieldKind::Decimal;
    case 1082:
        return FieldKind::Date;
    case 1083:
    case 1266:
        return FieldKind::Time;
    case 1114:
    case 1184:
        return FieldKind::DateTime;
    case 17:
        return FieldKind::Bytes;
    default:
        return FieldKind::String;
    }
}

// Turns the program's '?' placeholders into PostgreSQL's $n, leaving literals and quoted names alone.
QString NumberPlaceholders(const QString& sql, int* count) {
    QString out;
    out.reserve(sql.size() + 8);
    int n = 0;
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    *count = n;
    return out;
}

// A bound value in PostgreSQL's text form; `null` set for SQL NULL.
QByteArray ParamText(const QVariant& v, bool* null) {
    *null = v.isNull() || !v.isValid();
    if (*null)
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? "t" : "f";
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8();
    case QMetaType::QByteArray:
        return "\\x" + v.toByteArray().toHex();
    default:
        return v.toString().toUtf8();
    }
}

QVariant FromText(const char* s, int len, FieldKind kind) {
    switch (kind) {
    case FieldKind::Integer: {
        bool ok = false;
        const qlonglong n = QByteArray::fromRawData(s, len).toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(QString::fromUtf8(s, len));
    }
    case FieldKind::Boolean:
        return QVariant(len > 0 && (s[0] == 't' || s[0] == '1' || s[0] == 'T'));
    case FieldKind::Float:
        return QVariant(QByteArray::fromRawData(s, len).toDouble());
    case FieldKind::Date:
        return QVariant(QDate::fromString(QString::fromLatin1(s, len), Qt::ISODate));
    case FieldKind::Time:
        return QVariant(QTime::fromString(QString::fromLatin1(s, len).left(12), Qt::ISODateWithMs));
    case FieldKind::DateTime: {
        QString t = QString::fromLatin1(s, len);
        if (t.size() > 10 && t[10] == QLatin1Char(' '))
            t[10] = QLatin1Char('T');
        QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (!dt.isValid() && t.size() > 23) // more than millisecond digits
            dt = QDateTime::fromString(t.left(23), Qt::ISODateWithMs);
        return QVariant(dt);
    }
    case FieldKind::Bytes: {
        QByteArray b = QByteArray::fromRawData(s, len);
        if (b.startsWith("\\x"))
            return QVariant(QByteArray::fromHex(b.mid(2)));
        return QVariant(QByteArray(s, len));
    }
    default: // strings and exact decimals
        return QVariant(QString::fromUtf8(s, len));
    }
}

// The text form of a value held in memory, as the server would print it.
QByteArray ValueText(const QVariant& v, bool* null) {
    return ParamText(v, null);
}

const QSet<QString>& TypesWithoutEquality() {
    static const QSet<QString> s{QStringLiteral("json"), QStringLiteral("xml"),     QStringLiteral("point"),
                                 QStringLiteral("line"), QStringLiteral("lseg"),    QStringLiteral("box"),
                                 QStringLiteral("path"), QStringLiteral("polygon"), QStringLiteral("circle")};
    return s;
}

DbErrorItem MakeError(const QString& text, const QString& sqlState, uint32_t number) {
    DbErrorItem e;
    e.description = text;
    e.source = QStringLiteral("Kalvero");
    e.sqlState = sqlState;
    e.number = number;
    e.nativeError = PackSqlState(sqlState);
    return e;
}

// A deadlock or serialization failure reported by the server (not the dataset's own "row changed", which has the
// same SQL state): trying the same save again can succeed.
bool IsTransientSaveFailure(const EDatabaseError& e) {
    return (e.sqlState() == QLatin1String("40P01") || e.sqlState() == QLatin1String("40001")) &&
           !e.errors().isEmpty() && e.errors().first().source != QLatin1String("Kalvero");
}

[[noreturn]] void RaiseResult(PGconn* c, PGresult* r) {
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const QString text = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(c));
    const QSqlError e(QString(), text.trimmed(), QSqlError::StatementError,
                      state ? QString::fromLatin1(state) : QString());
    throw EDatabaseError(ErrorsFromSqlError(e));
}

// A write statement's RETURNING list, as text: the first row, or every row when asked for.
struct DirectResult {
    int rows = 0;
    QHash<QString, int> index; // lower-cased column name -> position
    std::vector<std::vector<QByteArray>> texts;
    std::vector<std::vector<bool>> nulls;
};

// Runs one statement with its values bound, in a single round trip; allRows takes back every row it returns.
DirectResult ExecDirect(DbConnection& conn, const QString& sql, const QVariantList& args, bool allRows = false) {
    RefuseNulCharacters(args);
    conn.finishPendingReader();
    PGconn* c = conn.nativeHandle();
    if (!c)
        throw EDataSetError("Brak połączenia z bazą danych");
    int n = 0;
    const QByteArray text = NumberPlaceholders(sql, &n).toUtf8();
    std::vector<QByteArray> store(static_cast<size_t>(args.size()));
    std::vector<const char*> values(static_cast<size_t>(args.size()));
    for (int i = 0; i < args.size(); ++i) {
        bool null = false;
        store[size_t(i)] = ParamText(args[i], &null);
        values[size_t(i)] = null ? nullptr : store[size_t(i)].constData();
    }
    PGresult* r = PQexecParams(c, text.constData(), int(args.size()), nullptr, values.data(), nullptr, nullptr, 0);
    const ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
        try {
            RaiseResult(c, r);
        } catch (...) {
            PQclear(r);
            throw;
        }
    }
    DirectResult out;
    out.rows = PQntuples(r);
    if (out.rows > 0) {
        const int cols = PQnfields(r);
        for (int i = 0; i < cols; ++i)
            out.index.insert(QString::fromUtf8(PQfname(r, i)).toLower(), i);
        const int taken = allRows ? out.rows : 1;
        out.texts.resize(size_t(taken));
        out.nulls.resize(size_t(taken));
        for (int row = 0; row < taken; ++row) {
            out.texts[size_t(row)].resize(size_t(cols));
            out.nulls[size_t(row)].resize(size_t(cols));
            for (int i = 0; i < cols; ++i) {
                out.nulls[size_t(row)][size_t(i)] = PQgetisnull(r, row, i);
                out.texts[size_t(row)][size_t(i)] = QByteArray(PQgetvalue(r, row, i), PQgetlength(r, row, i));
            }
        }
    }
    PQclear(r);
    return out;
}

// Reports a failed result after reading what remains of it, so the connection is usable again.
[[noreturn]] void RaiseAndDrain(PGconn* c, PGresult* r) {
    EDatabaseError err({});
    try {
        RaiseResult(c, r);
    } catch (const EDatabaseError& e) {
        err = e;
    }
    PQclear(r);
    while (PGresult* rest = PQgetResult(c))
        PQclear(rest);
    throw err;
}

// Throws away the rest of a result nobody reads. What has already arrived is dropped; if the result is not
// complete by then, the server is told to stop at once (a cancel request costs a connection of its own, so a result
// already complete is not cancelled), so a long list is not sent to its end only to be thrown away.
void DiscardRest(PGconn* c) {
    PQconsumeInput(c);
    while (!PQisBusy(c)) {
        PGresult* r = PQgetResult(c);
        if (!r)
            return;
        PQclear(r);
    }
    if (PGcancel* cancel = PQgetCancel(c)) {
        char buf[256];
        PQcancel(cancel, buf, sizeof buf);
        PQfreeCancel(cancel);
    }
    while (PGresult* r = PQgetResult(c))
        PQclear(r);
}

} // namespace

// ------------------------------------------------------------------------------------ statements

// A statement as a dataset sends it (its '?' numbered as PostgreSQL's $n, in UTF-8) and the columns the server
// described for it. The connection keeps it by the statement's text, so the next dataset of the same statement
// neither converts the text again nor makes the columns' names and their index anew. It is taken only when the reply
// describes the very same columns (their count, and each one's name, type and the table column it comes from): a
// table changed in between is described anew, a column's changed length or scale included.
struct DescribedStatement {
    QString sql;     // as the dataset was given it: what it is kept by
    QByteArray text; // as sent
    int paramCount = 0;
    struct Column {
        QByteArray rawName; // as the reply spells it
        QString name;
        QString key; // the name in lower case
        unsigned typeOid = 0;
        int typmod = -1; // the type's modifier: a length, a precision and scale
        FieldKind kind = FieldKind::String;
        unsigned tableOid = 0;
        int tableColumn = 0;
    };
    std::vector<Column> columns;
    QHash<QString, int> index; // lower-cased name -> position; of two columns of one name, the later

    bool describes(const PGresult* reply) const {
        if (PQnfields(reply) != int(columns.size()))
            return false;
        for (int i = 0; i < int(columns.size()); ++i) {
            const Column& c = columns[size_t(i)];
            if (PQftype(reply, i) != c.typeOid || PQfmod(reply, i) != c.typmod || PQftable(reply, i) != c.tableOid ||
                PQftablecol(reply, i) != c.tableColumn || std::strcmp(PQfname(reply, i), c.rawName.constData()) != 0)
                return false;
        }
        return true;
    }

    static DescribedStatementPtr make(const QString& sql, const QByteArray& text, int paramCount,
                                      const PGresult* reply) {
        auto d = std::make_shared<DescribedStatement>();
        d->sql = sql;
        d->text = text;
        d->paramCount = paramCount;
        const int n = PQnfields(reply);
        d->columns.resize(size_t(n));
        d->index.reserve(n);
        for (int i = 0; i < n; ++i) {
            Column& c = d->columns[size_t(i)];
            c.rawName = PQfname(reply, i);
            c.name = QString::fromUtf8(c.rawName);
            c.key = c.name.toLower();
            c.typeOid = PQftype(reply, i);
            c.typmod = PQfmod(reply, i);
            c.kind = KindOfOid(c.typeOid);
            c.tableOid = PQftable(reply, i);
            c.tableColumn = PQftablecol(reply, i);
            d->index.insert(c.key, i);
        }
        return d;
    }
};

// ---------------------------------------------------------------------------------------------- rows

// A row holds what was read packed in one block (offsets, then UTF-8 text; bit 31 of an offset marks
// null), so a hundred thousand rows stay small; a changed or new row also holds its current values.
struct TDataSet::Row {
    Bookmark id = 0;
    enum Status { Unchanged, Modified, Inserted } status = Unchanged;
    QByteArray packed;
    std::unique_ptr<QVariantList> current;

    static constexpr uint32_t NullBit = 0x80000000u;
    int count() const { return packed.isEmpty() ? 0 : int(offset(0) / sizeof(uint32_t)) - 1; }
    uint32_t offset(int i) const {
        uint32_t o;
        std::memcpy(&o, packed.constData() + i * sizeof(uint32_t), sizeof o);
        return o;
    }
    bool isNull(int i) const { return offset(i) & NullBit; }
    const char* text(int i, int* len) const {
        const uint32_t a = offset(i) & ~NullBit, b = offset(i + 1) & ~NullBit;
        *len = int(b - a);
        return packed.constData() + a;
    }
    // Row `row` of a result, packed straight from it.
    static QByteArray pack(const PGresult* r, int row, int n) {
        const uint32_t header = uint32_t((n + 1) * sizeof(uint32_t));
        uint32_t total = header;
        for (int i = 0; i < n; ++i)
            total += uint32_t(PQgetlength(r, row, i));
        QByteArray b;
        b.resize(total);
        uint32_t pos = header;
        for (int i = 0; i <= n; ++i) {
            const bool null = i < n && PQgetisnull(r, row, i);
            const uint32_t o = pos | (null ? NullBit : 0);
            std::memcpy(b.data() + i * sizeof(uint32_t), &o, sizeof o);
            if (i < n && !null) {
                const uint32_t len = uint32_t(PQgetlength(r, row, i));
                std::memcpy(b.data() + pos, PQgetvalue(r, row, i), len);
                pos += len;
            }
        }
        return b;
    }
    static QByteArray pack(const std::vector<QByteArray>& texts, const std::vector<bool>& nulls) {
        const int n = int(texts.size());
        const uint32_t header = uint32_t((n + 1) * sizeof(uint32_t));
        uint32_t total = header;
        for (const auto& t : texts)
            total += uint32_t(t.size());
        QByteArray b;
        b.resize(total);
        uint32_t pos = header;
        for (int i = 0; i <= n; ++i) {
            uint32_t o = pos | (i < n && nulls[size_t(i)] ? NullBit : 0);
            std::memcpy(b.data() + i * sizeof(uint32_t), &o, sizeof o);
            if (i < n) {
                std::memcpy(b.data() + pos, texts[size_t(i)].constData(), size_t(texts[size_t(i)].size()));
                pos += uint32_t(texts[size_t(i)].size());
            }
        }
        return b;
    }
};

struct TDataSet::Stream {
    PGconn* conn = nullptr;
    PGresult* first = nullptr; // read while opening, not yet taken as a row
    int pageEnd = -1;          // paged reading: the row count the page ends at; -1 for the whole result at once
    ~Stream() { PQclear(first); }
};

namespace {
// A page of a statement in its own order: asked for with a limit, the server plans for the first rows instead of
// the whole result.
QString PageOf(const QString& sql, int offset, int limit) {
    return QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") AS paged_rows LIMIT ") + QString::number(limit) +
           QStringLiteral(" OFFSET ") + QString::number(offset);
}
// Pages grow with what was read (up to a bound), so reading a whole list costs a few statements.
constexpr int kMaxPage = 20000;
} // namespace

// ------------------------------------------------------------------------------------------- fields

QVariant TField::value() const {
    return m_ds->currentValue(m_index);
}
bool TField::isNull() const {
    return value().isNull();
}

QString TField::asString() const {
    const QVariant v = value();
    if (v.isNull())
        return QString();
    switch (Kind) {
    case FieldKind::Date:
        return v.toDate().toString(Qt::ISODate);
    case FieldKind::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FieldKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

qint64 TField::asInteger() const {
    const QVariant v = value();
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : VarToIntSafe(v);
}

bool TField::asBoolean() const {
    const QVariant v = value();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString().trimmed().toLower();
    return s == QLatin1String("1") || s == QLatin1String("t") || s == QLatin1String("true");
}

std::optional<Currency> TField::asCurrency() const {
    return Currency::fromVariant(value());
}
QDate TField::asDate() const {
    return value().toDate();
}
QDateTime TField::asDateTime() const {
    return value().toDateTime();
}

// A column of money as the tables hold it: numeric(19,4), less the rates, quantities and factors kept at that
// scale as well.
static bool MoneyColumn(const QString& name, unsigned typeOid, int typmod) {
    constexpr unsigned kNumericOid = 1700;
    constexpr int kMoneyTypmod = ((19 << 16) | 4) + 4;
    if (typeOid != kNumericOid || typmod != kMoneyTypmod)
        return false;
    static const QStringList notMoney = {QStringLiteral("Kurs"), QStringLiteral("Ilosc"),
                                         QStringLiteral("CzasOperacyjny"), QStringLiteral("Gramatura"),
                                         QStringLiteral("Wsk")};
    for (const QString& n : notMoney)
        if (name.startsWith(n, Qt::CaseInsensitive))
            return false;
    return true;
}

// What a control shows of a value of `f`: an amount of money with no format of its own shows its grosz.
static QString FieldValueText(const TField& f, const QVariant& value) {
    if (f.Currency && f.Kind == FieldKind::Decimal && f.DisplayFormat.isEmpty() && !value.isNull())
        if (const auto c = Currency::fromVariant(value))
            return MoneyText(*c);
    return FormatFieldValue(value, f.Kind, f.DisplayFormat);
}

QString TField::displayText() const {
    if (OnGetText)
        return OnGetText(*this);
    return FieldValueText(*this, value());
}

// A date, date-and-time or time typed by the user for a field of that kind; null for a blank text; refused
// (EFieldValueError naming `fieldLabel`) when it names none.
static QVariant TypedDateValue(const QString& typed, FieldKind kind, const QString& fieldLabel) {
    if (typed.trimmed().isEmpty())
        return QVariant();
    QVariant v;
    if (kind == FieldKind::Time) {
        if (const QTime t = TypedTime(typed); t.isValid())
            v = t;
    } else if (kind == FieldKind::Date) {
        if (const QDate d = TypedDate(typed); d.isValid())
            v = d;
    } else if (const QDateTime dt = TypedDateTime(typed); dt.isValid()) {
        v = dt;
    }
    if (!v.isValid()) {
        if (kind == FieldKind::Time)
            throw EFieldValueError(QStringLiteral("Pole \"%1\": \"%2\" nie jest prawidłową godziną (gg:mm)")
                                       .arg(fieldLabel, typed.trimmed())
                                       .toStdString());
        throw EFieldValueError(NoDateText(fieldLabel, typed).toStdString());
    }
    return v;
}

QString NormalizedNumber(const QString& typed, const QString& fieldLabel) {
    // The decimal comma is what a Polish user types; a space (or a hard space) groups thousands as shown.
    QString t = typed.trimmed();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    auto refuse = [&](const QString& why) {
        throw EFieldValueError(QStringLiteral("Pole \"%1\": %2").arg(fieldLabel, why).toStdString());
    };
    if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.')))
        refuse(QStringLiteral("w liczbie \"%1\" jest i kropka, i przecinek - użyj jednego znaku dziesiętnego")
                   .arg(typed.trimmed()));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)$"));
    if (!number.match(t).hasMatch())
        refuse(QStringLiteral("\"%1\" nie jest liczbą").arg(typed.trimmed()));
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    if (t.startsWith(QLatin1Char('.')) || t.startsWith(QLatin1String("-.")))
        t.insert(t.indexOf(QLatin1Char('.')), QLatin1Char('0'));
    return t;
}

void TField::setValue(const QVariant& v) {
    if (!m_ds->isEditing())
        throw EDataSetError(QStringLiteral("Zbiór danych %1 nie jest w trybie edycji ani dopisywania")
                                .arg(m_ds->objectName())
                                .toStdString());
    if (ReadOnly)
        throw EDataSetError(QStringLiteral("Pole '%1' nie może być zmieniane").arg(FieldName).toStdString());
    QVariant val = v;
    if (val.isValid() && !val.isNull()) {
        if (Kind == FieldKind::Decimal || (Kind == FieldKind::Float && val.typeId() == QMetaType::QString)) {
            // Exact text only: a typed amount is parsed as a decimal, never through double.
            if (Kind == FieldKind::Decimal && (val.typeId() == QMetaType::Double || val.typeId() == QMetaType::Float))
                throw EDataSetError(
                    QStringLiteral("Pole '%1' przyjmuje kwotę tekstem lub jako Currency").arg(FieldName).toStdString());
            const QString t = val.toString().trimmed();
            if (t.isEmpty())
                val = QVariant();
            else
                val = NormalizedNumber(t, label());
        } else if (Kind == FieldKind::String && val.typeId() != QMetaType::QString) {
            val = val.toString();
        } else if (Kind == FieldKind::Integer && val.typeId() == QMetaType::QString) {
            bool ok = false;
            const qlonglong n = val.toString().trimmed().toLongLong(&ok);
            if (!ok && !val.toString().trimmed().isEmpty())
                throw EFieldValueError(QStringLiteral("Pole \"%1\": \"%2\" nie jest liczbą całkowitą")
                                           .arg(label(), val.toString().trimmed())
                                           .toStdString());
            val = ok ? QVariant(n) : QVariant();
        } else if (Kind == FieldKind::Date && val.typeId() == QMetaType::QDateTime) {
            val = val.toDateTime().date();
        } else if (Kind == FieldKind::DateTime && val.typeId() == QMetaType::QDate) {
            val = QDateTime(val.toDate(), QTime(0, 0));
        } else if ((Kind == FieldKind::Date || Kind == FieldKind::DateTime || Kind == FieldKind::Time) &&
                   val.typeId() == QMetaType::QString) {
            // A date typed as the program shows it reaches the server as a date, never as text the server would
            // read in its own order of day and month.
            val = TypedDateValue(val.toString(), Kind, label());
        }
    } else {
        val = QVariant();
    }
    m_ds->m_buffer[m_index] = val;
    m_ds->m_bufferChanged[size_t(m_index)] = true;
    m_ds->fieldChanged(*this);
}

// ------------------------------------------------------------------------------------------ dataset

TDataSet::TDataSet(DbConnection* connection, QObject* parent) : QObject(parent), m_conn(connection) {}

TDataSet::~TDataSet() {
    // A dataset going away cannot report; what its clean-up meets is logged. Most have nothing to clean up.
    if (!m_stream && !m_lockedRow)
        return;
    RunOptional(QStringLiteral("TDataSet.Destroy ") + objectName(), [this] {
        finishStream(false);
        unlockRow();
    });
}

void TDataSet::setConnection(DbConnection* c) {
    if (active())
        close();
    m_conn = c;
}

void TDataSet::setSQL(const QString& sql, const QVariantList& params) {
    if (active())
        close();
    m_sql = sql;
    m_params = params;
    m_tableName.clear();
}

void TDataSet::setTableName(const QString& table) {
    if (active())
        close();
    m_tableName = table;
    m_sql.clear();
    m_params.clear();
}

TField* TDataSet::findField(const QString& name) const {
    auto it = m_fieldIndex.constFind(name.toLower());
    return it == m_fieldIndex.constEnd() ? nullptr : m_fields[size_t(*it)].get();
}

TField& TDataSet::fieldByName(const QString& name) const {
    if (TField* f = findField(name))
        return *f;
    throw EDataSetError(QStringLiteral("%1: nie znaleziono pola '%2'").arg(objectName(), name).toStdString());
}

void TDataSet::requireActive() const {
    if (!active())
        throw EDataSetError(QStringLiteral("Nie można wykonać tej operacji na zamkniętym zbiorze danych %1")
                                .arg(objectName())
                                .toStdString());
}

void TDataSet::requireBrowse() const {
    requireActive();
    if (isEditing())
        throw EDataSetError(QStringLiteral("Zbiór danych %1 jest w trybie edycji").arg(objectName()).toStdString());
}

TDataSet::Row* TDataSet::currentRow() const {
    if (m_pos < 0 || m_pos >= int(m_view.size()))
        return nullptr;
    return m_view[size_t(m_pos)];
}

QVariant TDataSet::originalValue(const Row& r, int i) const {
    if (i >= r.count() || r.isNull(i))
        return QVariant();
    int len = 0;
    const char* s = r.text(i, &len);
    return FromText(s, len, m_fields[size_t(i)]->Kind);
}

QString TDataSet::originalText(const Row& r, int i, bool* isNull) const {
    *isNull = i >= r.count() || r.isNull(i);
    if (*isNull)
        return QString();
    int len = 0;
    const char* s = r.text(i, &len);
    return QString::fromUtf8(s, len);
}

QVariant TDataSet::rowValue(const Row& r, int i) const {
    if (r.current)
        return r.current->value(i);
    return originalValue(r, i);
}

QVariant TDataSet::currentValue(int i) const {
    if (m_textRow >= 0)
        return valueAt(m_textRow, i);
    if (isEditing())
        return m_buffer.value(i);
    if (Row* r = currentRow())
        return rowValue(*r, i);
    return QVariant();
}

QVariant TDataSet::valueAt(int row, int fieldIndex) const {
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return QVariant();
    if (isEditing() && m_state == DataSetState::Edit && row == m_pos)
        return m_buffer.value(fieldIndex);
    return rowValue(*m_view[size_t(row)], fieldIndex);
}

QString TDataSet::displayTextAt(int row, int fieldIndex) const {
    if (row < 0 || row >= int(m_view.size()) || fieldIndex < 0 || fieldIndex >= fieldCount())
        return QString();
    const TField& f = *m_fields[size_t(fieldIndex)];
    if (f.OnGetText) {
        // While the field words a row, it and its neighbours read that row, so every row of a grid is worded the
        // same way and not only the current one.
        const int current = m_textRow;
        m_textRow = row;
        const auto back = qScopeGuard([this, current] { m_textRow = current; });
        return f.OnGetText(f);
    }
    return FieldValueText(f, valueAt(row, fieldIndex));
}

// --------------------------------------------------------------------------------------- notifying

void TDataSet::setState(DataSetState s) {
    if (s == m_state)
        return;
    const bool wasActive = active(), wasEditing = isEditing();
    m_state = s;
    if (m_disableCount > 0) {
        if (wasActive != active())
            m_activeChangedWhileDisabled = true;
        return;
    }
    if (wasActive != active())
        emit activeChanged();
    if (wasEditing != isEditing())
        emit editingChanged();
}

void TDataSet::notifyDataSetChanged() {
    if (m_disableCount == 0)
        emit dataSetChanged();
}

void TDataSet::notifyScrolled(int distance) {
    if (m_disableCount == 0)
        emit dataSetScrolled(distance);
}

void TDataSet::disableControls() {
    if (m_disableCount++ == 0) {
        m_activeWhenDisabled = active();
        m_fieldsVersionWhenDisabled = m_fieldsVersion;
    }
}

void TDataSet::enableControls() {
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    if (m_activeChangedWhileDisabled) {
        m_activeChangedWhileDisabled = false;
        // Re-read with the same fields, the controls keep their columns and are told of new rows only.
        if (active() != m_activeWhenDisabled || m_fieldsVersion != m_fieldsVersionWhenDisabled)
            emit activeChanged();
    }
    emit dataSetChanged();
}

void TDataSet::fieldChanged(TField& f) {
    if (f.OnChange)
        f.OnChange(f);
    if (m_disableCount == 0)
        emit recordChanged(&f);
}

// ----------------------------------------------------------------------------------------- opening

void TDataSet::open() {
    if (active())
        return;
    if (!m_conn || !m_conn->isOpen())
        throw EDataSetError(QStringLiteral("Brak połączenia z bazą danych (%1)").arg(objectName()).toStdString());
    if (BeforeOpen)
        BeforeOpen(*this);
    m_rows.clear();
    m_view.clear();
    m_deleted.clear();
    m_byId.clear();
    m_pos = -1;
    startStream();
    try {
        parseSortAndFilter();
        fetchMore(m_chunk);
        if ((!m_sortKeys.empty() && !m_serverSorted) || (m_filtered && m_filterTree))
            fetchAll();
        rebuildView();
        // A copy: a step may add or remove steps.
        const auto steps = m_fieldSetups;
        for (const auto& [id, step] : steps)
            step(*this);
    } catch (...) {
        finishStream(false);
        m_fields.clear();
        m_fieldIndex.clear();
        m_described.reset();
        ++m_fieldsVersion;
        m_rows.clear();
        m_view.clear();
        throw;
    }
    m_pos = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    setState(DataSetState::Browse);
    notifyDataSetChanged();
    if (AfterOpen)
        AfterOpen(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

int TDataSet::addFieldSetup(Event step) {
    const int id = m_nextFieldSetup++;
    m_fieldSetups.emplace_back(id, std::move(step));
    return id;
}

void TDataSet::removeFieldSetup(int id) {
    std::erase_if(m_fieldSetups, [id](const auto& s) { return s.first == id; });
}

void TDataSet::startStream() {
    PGconn* c = m_conn->nativeHandle();
    if (!c)
        throw EDataSetError("Brak połączenia z bazą danych");
    m_conn->finishPendingReader();

    // The table, and the update table a window names, are resolved by name; the connection keeps what its
    // catalogue said, so a dataset opened again costs one round trip: the statement itself.
    m_targetOid = 0;
    m_targetKnown = false;
    m_rereadNamedTarget = false;
    m_serverSorted = false;
    TableFactsPtr named;
    m_targetWanted = m_updateTableWanted.isEmpty() ? m_tableName : m_updateTableWanted;
    if (!m_targetWanted.isEmpty())
        named = m_conn->tableFacts(m_targetWanted);
    QString sql = m_sql;
    if (isTable()) {
        TableFactsPtr table = m_updateTableWanted.isEmpty() ? named : m_conn->tableFacts(m_tableName);
        if (!table)
            throw EDatabaseError({MakeError(QStringLiteral("Tabela '%1' nie istnieje w bazie danych").arg(m_tableName),
                                            QStringLiteral("42P01"), DbHResult::Generic)});
        sql = QStringLiteral("SELECT * FROM ") + table->qualified;
        // A sorted table is read in its order, so the first rows show before the last one is read.
        const QString order = serverOrderBy(*table);
        if (!order.isEmpty()) {
            sql += QStringLiteral(" ORDER BY ") + order;
            m_serverSorted = true;
        }
    }
    m_statement = sql;
    m_resume = false;
    m_readRows = 0;
    const int pageEnd = m_paged ? m_chunk : -1;
    const QString sent = m_paged ? PageOf(sql, 0, m_chunk) : sql;
    // The statement as the connection sent it before, else as this dataset did (the connection may have forgotten).
    DescribedStatementPtr described = m_conn->describedStatement(sent);
    bool kept = described != nullptr;
    if (!kept && m_described && m_described->sql == sent)
        described = m_described;
    int paramCount = 0;
    const QByteArray text = described ? described->text : NumberPlaceholders(sent, &paramCount).toUtf8();
    sendStatement(text, described ? described->paramCount : paramCount);
    PGresult* first = m_stream ? std::exchange(m_stream->first, nullptr) : nullptr;
    m_stream.reset();
    if (!described || !described->describes(first)) {
        described = DescribedStatement::make(sent, text, described ? described->paramCount : paramCount, first);
        kept = false;
    }
    if (!kept)
        m_conn->keepDescribedStatement(sent, described);
    describeFields(std::move(described));

    // The update target: the named table, else the table of the key column (or of the first column).
    if (named) {
        m_targetOid = named->oid;
        bool fromThere = false, fromElsewhere = false;
        for (const auto& f : m_fields) {
            fromThere = fromThere || f->m_tableOid == named->oid;
            fromElsewhere = fromElsewhere || (f->m_tableOid && f->m_tableOid != named->oid);
        }
        // The table was made again under the same name since its facts were read: read them again later.
        if (!fromThere && fromElsewhere)
            m_rereadNamedTarget = true;
        else if (applyTarget(named.get()))
            m_targetKnown = true;
    } else if (!m_targetWanted.isEmpty()) {
        m_targetKnown = applyTarget(nullptr); // the named update table does not exist: nothing is written
    } else {
        // Taken from the facts the first time something asks (many datasets are only read).
        if (const int uid = m_fieldIndex.value(QStringLiteral("uid"), -1); uid >= 0)
            m_targetOid = m_fields[size_t(uid)]->m_tableOid;
        for (size_t i = 0; i < m_fields.size() && !m_targetOid; ++i)
            m_targetOid = m_fields[i]->m_tableOid;
    }

    m_stream = std::make_unique<Stream>();
    m_stream->conn = c;
    m_stream->first = first;
    m_stream->pageEnd = pageEnd;
    watchConnection();
}

void TDataSet::watchConnection() {
    m_conn->setPendingReader(this, [this] {
        // Another statement needs the connection: the rest is read now (of a paged list only the page begun; the
        // next page is asked for when it is wanted).
        if (m_stream) {
            disableControls();
            // The other statement goes first; rows that could not be read are missing from this dataset.
            RunOptional(QStringLiteral("TDataSet.FetchRest ") + objectName(), [this] {
                if (m_paged)
                    while (m_stream)
                        fetchMore(1 << 20);
                else
                    fetchAll();
            });
            m_disableCount--; // the view is told through rowsFetched; no other notification is due
        }
    });
}

void TDataSet::sendStatement(const QByteArray& pgSql, int nParams) {
    RefuseNulCharacters(m_params);
    PGconn* c = m_conn->nativeHandle();
    if (!c)
        throw EDataSetError("Brak połączenia z bazą danych");
    if (nParams != m_params.size())
        throw EDataSetError(QStringLiteral("%1: %2 parametrów w zapytaniu, %3 podanych")
                                .arg(objectName())
                                .arg(nParams)
                                .arg(m_params.size())
                                .toStdString());
    std::vector<QByteArray> texts(static_cast<size_t>(nParams));
    std::vector<const char*> values(static_cast<size_t>(nParams));
    for (int i = 0; i < nParams; ++i) {
        bool null = false;
        texts[size_t(i)] = ParamText(m_params[i], &null);
        values[size_t(i)] = null ? nullptr : texts[size_t(i)].constData();
    }

    if (!PQsendQueryParams(c, pgSql.constData(), nParams, nullptr, values.data(), nullptr, nullptr, 0))
        RaiseResult(c, nullptr);
    PQsetSingleRowMode(c);
    // The first result (the first row, or the whole empty result) describes the columns.
    PGresult* first = PQgetResult(c);
    const ExecStatusType st = first ? PQresultStatus(first) : PGRES_FATAL_ERROR;
    if (st != PGRES_SINGLE_TUPLE && st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
        RaiseAndDrain(c, first);
    m_stream = std::make_unique<Stream>();
    m_stream->conn = c;
    m_stream->first = first;
}

void TDataSet::resumeStream() {
    m_resume = false;
    m_conn->finishPendingReader();
    const int limit = qBound(m_chunk, m_readRows, kMaxPage);
    int paramCount = 0;
    const QByteArray text = NumberPlaceholders(PageOf(m_statement, m_readRows, limit), &paramCount).toUtf8();
    sendStatement(text, paramCount);
    m_stream->pageEnd = m_readRows + limit;
    if (PQnfields(m_stream->first) != fieldCount()) {
        finishStream(false);
        throw EDataSetError(QStringLiteral("%1: zmieniony wynik zapytania").arg(objectName()).toStdString());
    }
    watchConnection();
}

// Fields from a statement's described columns: the same names keep their display settings over a re-open. The same
// statement opened again keeps its fields as they are while the server describes the same columns (a table altered in
// between describes them anew).
void TDataSet::describeFields(DescribedStatementPtr described) {
    if (described == m_described) {
        for (const auto& f : m_fields)
            f->Kind = KindOfOid(f->m_typeOid);
        return;
    }
    m_described = std::move(described);
    ++m_fieldsVersion;
    const std::vector<DescribedStatement::Column>& columns = m_described->columns;
    std::vector<std::unique_ptr<TField>> old = std::move(m_fields);
    m_fields.clear();
    m_fields.reserve(columns.size());
    QHash<QString, size_t> oldByName;
    for (size_t k = 0; k < old.size(); ++k)
        oldByName.insert(old[k]->FieldName.toLower(), k);
    for (size_t i = 0; i < columns.size(); ++i) {
        const DescribedStatement::Column& c = columns[i];
        auto it = oldByName.isEmpty() ? oldByName.end() : oldByName.find(c.key);
        const bool kept = it != oldByName.end();
        if (kept) {
            m_fields.push_back(std::move(old[*it]));
            oldByName.erase(it);
        } else {
            m_fields.push_back(std::make_unique<TField>());
        }
        TField& f = *m_fields.back();
        f.m_ds = this;
        f.m_index = int(i);
        f.m_typeOid = c.typeOid;
        f.m_typmod = c.typmod;
        f.Kind = c.kind;
        f.Currency = MoneyColumn(c.name, c.typeOid, c.typmod);
        if (!kept) {
            f.FieldName = c.name;
            if (f.isNumeric())
                f.Alignment = Qt::AlignRight;
        }
        f.m_tableOid = c.tableOid;
        f.m_tableColumn = c.tableColumn;
    }
    m_fieldIndex = m_described->index;
}

// "WK ASC, Indeks" -> "wk", "indeks" quoted as the table spells them, empty values first as the client sorts
// them; empty when a name is no column of the table (the sort is then the client's, which reports the
// unknown field).
QString TDataSet::serverOrderBy(const TableFacts& table) const {
    QStringList parts;
    for (const QString& item : m_sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList w = item.simplified().split(QLatin1Char(' '));
        if (w.isEmpty() || w[0].isEmpty())
            continue;
        QString name = w[0];
        name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        const TableFacts::Column* column = nullptr;
        for (const TableFacts::Column& c : table.columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                column = &c;
        if (!column)
            return QString();
        const bool desc = w.size() > 1 && w[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        QString part = QuoteIdentifier(column->name) + (desc ? QStringLiteral(" DESC") : QString());
        // The client sorts an empty value first; the server puts it last unless told (a column that is never
        // empty is left as it is, so a plain index serves it).
        if (!column->notNull)
            part += desc ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// Fills the update target from the table's facts; false when the facts are older than the columns the
// statement returned (a column added since they were read, or its type or length changed by another connection).
bool TDataSet::applyTarget(const TableFacts* facts) const {
    m_targetTable.clear();
    m_targetName.clear();
    m_targetRel = 0;
    m_keyFields.clear();
    m_aktualizacja = -1;
    m_targetColumns.clear();
    for (const auto& f : m_fields) {
        f->m_baseColumn.clear();
        f->m_baseType.clear();
        f->m_required = f->m_ruled = false;
    }
    if (!facts || !facts->writable)
        return true; // a query over a join or a view without an update table is read-only
    for (const auto& f : m_fields) {
        if (f->m_tableOid != facts->oid)
            continue;
        const auto c = facts->columns.constFind(f->m_tableColumn);
        if (c == facts->columns.constEnd() || c->replyType != f->m_typeOid || c->replyTypmod != f->m_typmod)
            return false;
    }
    m_targetTable = facts->qualified;
    m_targetName = facts->qualified;
    m_targetRel = facts->oid;
    m_targetColumns = facts->typesByName;
    for (const auto& f : m_fields) {
        if (f->m_tableOid != facts->oid)
            continue;
        // Found by reference: indexing the shared facts would copy the column's name and type for every field.
        const TableFacts::Column& c = *facts->columns.constFind(f->m_tableColumn);
        f->m_baseColumn = c.name;
        f->m_baseType = c.type;
        f->m_required = c.notNull && !c.hasDefault;
        f->m_ruled = c.ruled;
    }
    // Key fields: the window's, else UID, else the table's primary key when the statement returns it whole.
    QStringList wanted = m_keyWanted;
    if (wanted.isEmpty()) {
        TField* uid = findField(QStringLiteral("UID"));
        if (uid && !uid->m_baseColumn.isEmpty()) {
            wanted << uid->FieldName;
        } else {
            for (const QString& k : facts->primaryKey) {
                TField* kf = nullptr;
                for (const auto& f : m_fields)
                    if (f->m_baseColumn.compare(k, Qt::CaseInsensitive) == 0)
                        kf = f.get();
                if (!kf) {
                    wanted.clear();
                    break;
                }
                wanted << kf->FieldName;
            }
        }
    }
    for (const QString& k : wanted)
        if (TField* f = findField(k); f && !f->m_baseColumn.isEmpty())
            m_keyFields << f->FieldName;
    if (m_keyFields.size() != wanted.size())
        m_keyFields.clear();
    for (const auto& f : m_fields)
        if (f->m_baseColumn.compare(QLatin1String("aktualizacja"), Qt::CaseInsensitive) == 0)
            m_aktualizacja = f->m_index;
    return true;
}

void TDataSet::ensureTarget() const {
    if (m_targetKnown || m_state == DataSetState::Inactive || !m_conn)
        return;
    TableFactsPtr facts;
    if (m_rereadNamedTarget) {
        // The named table was made again since the connection read it.
        facts = m_conn->tableFacts(m_targetWanted, true);
    } else if (m_targetOid) {
        facts = m_conn->tableFacts(m_targetOid);
        if (facts && !applyTarget(facts.get()))
            facts = m_conn->tableFacts(m_targetOid, true);
    }
    applyTarget(facts.get());
    m_targetKnown = true;
}

QStringList TDataSet::keyFields() const {
    ensureTarget();
    return m_keyFields;
}

QString TField::baseColumn() const {
    m_ds->ensureTarget();
    return m_baseColumn;
}

QString TField::baseType() const {
    m_ds->ensureTarget();
    return m_baseType;
}

bool TField::required() const {
    m_ds->ensureTarget();
    return m_required;
}

QString TDataSet::columnRefusal(const TField& f, const QVariant& value) const {
    ensureTarget();
    if (!f.m_ruled || f.m_baseColumn.isEmpty() || value.isNull() || !value.isValid() || !m_conn)
        return {};
    bool null = false;
    const QString text = QString::fromUtf8(ParamText(value, &null)).trimmed();
    if (text.isEmpty())
        return {};
    QString why;
    RunOptional(QStringLiteral("TDataSet.ColumnRefusal ") + objectName(), [&] {
        const DbRows rows = m_conn->exec(QStringLiteral("SELECT Fn_OdmowaWartosci(CAST(? AS bigint)::oid::regclass, "
                                                        "?, ?) AS why"),
                                         {qint64(f.m_tableOid), f.m_baseColumn, text});
        if (!rows.isEmpty())
            why = rows.first().str(QStringLiteral("why"));
    });
    return why;
}

int TDataSet::fetchMore(int rows) {
    if (!m_stream && m_resume && m_state != DataSetState::Inactive)
        resumeStream();
    if (!m_stream)
        return 0;
    PGconn* c = m_stream->conn;
    const int before = int(m_rows.size());
    const int n = fieldCount();
    int got = 0;
    while (got < rows) {
        PGresult* r = m_stream->first ? std::exchange(m_stream->first, nullptr) : PQgetResult(c);
        if (!r) {
            // A full page: the statement may have more rows.
            const int pageEnd = m_stream->pageEnd;
            finishStream(true);
            m_resume = pageEnd >= 0 && m_readRows >= pageEnd;
            break;
        }
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_SINGLE_TUPLE) {
            auto row = std::make_unique<Row>();
            row->packed = Row::pack(r, 0, n);
            PQclear(r);
            row->id = m_nextId++;
            m_byId.insert(row->id, row.get());
            m_rows.push_back(std::move(row));
            ++got;
            ++m_readRows;
        } else if (st == PGRES_TUPLES_OK || st == PGRES_COMMAND_OK) {
            PQclear(r);
        } else {
            m_stream.reset();
            m_conn->clearPendingReader(this);
            RaiseAndDrain(c, r);
        }
    }
    const int added = int(m_rows.size()) - before;
    if (added > 0 && m_state != DataSetState::Inactive) {
        const int oldCount = int(m_view.size());
        if ((m_sortKeys.empty() || m_serverSorted) && !(m_filtered && m_filterTree)) {
            for (int i = before; i < int(m_rows.size()); ++i)
                m_view.push_back(m_rows[size_t(i)].get());
        } else {
            rebuildView();
        }
        if (m_eof && m_pos >= 0 && m_pos < int(m_view.size()) - 1)
            m_eof = false;
        emit rowsFetched(oldCount, int(m_view.size()));
    }
    return added;
}

void TDataSet::fetchAll() {
    // A paged list ends with a page that is not full.
    while (m_stream || m_resume)
        fetchMore(1 << 20);
}

void TDataSet::finishStream(bool complete) {
    if (!m_stream)
        return;
    PGconn* c = m_stream->conn;
    m_stream.reset();
    if (m_conn)
        m_conn->clearPendingReader(this);
    if (!complete)
        DiscardRest(c);
}

void TDataSet::close() {
    if (!active())
        return;
    emit checkBrowseModeRequested();
    if (BeforeClose)
        BeforeClose(*this);
    if (isEditing()) {
        m_buffer.clear();
        m_state = DataSetState::Browse;
    }
    unlockRow();
    // Reading was not finished: stop it without reading the rest.
    finishStream(false);
    m_resume = false;
    m_rows.clear();
    m_view.clear();
    m_deleted.clear();
    m_byId.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    setState(DataSetState::Inactive);
    if (AfterClose)
        AfterClose(*this);
}

void TDataSet::requery() {
    close();
    open();
}

// ---------------------------------------------------------------------------------------- the view

bool TDataSet::rowPasses(const Row& r) const {
    if (!m_filtered || !m_filterTree)
        return true;
    return EvalFilter(
        *m_filterTree, [&](int field) { return rowValue(r, field); },
        [&](int field) { return m_fields[size_t(field)]->Kind; });
}

void TDataSet::sortView() {
    // Rows the server sent in the sort order stay in it: the client's comparison of texts need not agree
    // with the server's collation row for row.
    if (m_sortKeys.empty() || m_serverSorted)
        return;
    std::stable_sort(m_view.begin(), m_view.end(), [&](const Row* a, const Row* b) {
        for (const SortKey& k : m_sortKeys) {
            const int c = CompareValues(rowValue(*a, k.field), rowValue(*b, k.field), m_fields[size_t(k.field)]->Kind);
            if (c != 0)
                return k.desc ? c > 0 : c < 0;
        }
        return false;
    });
}

void TDataSet::rebuildView() {
    const Row* keep = currentRow();
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (auto& r : m_rows)
        if (rowPasses(*r))
            m_view.push_back(r.get());
    sortView();
    m_pos = -1;
    if (keep)
        for (size_t i = 0; i < m_view.size(); ++i)
            if (m_view[i] == keep)
                m_pos = int(i);
    if (m_pos < 0 && !m_view.empty())
        m_pos = 0;
}

void TDataSet::parseSortAndFilter() {
    m_sortKeys.clear();
    for (const QString& part : m_sort.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QStringList w = part.simplified().split(QLatin1Char(' '));
        if (w.isEmpty() || w[0].isEmpty())
            continue;
        QString name = w[0];
        name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        TField& f = fieldByName(name);
        const bool desc = w.size() > 1 && w[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        m_sortKeys.push_back({f.index(), desc});
    }
    m_filterTree.reset();
    if (!m_filter.trimmed().isEmpty())
        m_filterTree = ParseFilter(m_filter, [this](const QString& name) { return fieldByName(name).index(); });
}

void TDataSet::setSort(const QString& sort) {
    const QString old = m_sort;
    m_sort = sort;
    if (!active())
        return;
    checkBrowseMode();
    m_serverSorted = false;
    try {
        parseSortAndFilter();
    } catch (...) {
        m_sort = old;
        parseSortAndFilter();
        throw;
    }
    fetchAll();
    rebuildView();
    m_bof = m_pos <= 0;
    m_eof = m_view.empty();
    notifyDataSetChanged();
}

void TDataSet::setFilter(const QString& filter) {
    const QString old = m_filter;
    m_filter = filter;
    if (!active())
        return;
    try {
        parseSortAndFilter();
    } catch (...) {
        m_filter = old;
        parseSortAndFilter();
        throw;
    }
    if (m_filtered) {
        checkBrowseMode();
        fetchAll();
        rebuildView();
        m_eof = m_view.empty();
        notifyDataSetChanged();
    }
}

void TDataSet::setFiltered(bool on) {
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (active()) {
        checkBrowseMode();
        if (on)
            fetchAll();
        rebuildView();
        m_eof = m_view.empty();
        notifyDataSetChanged();
    }
}

// -------------------------------------------------------------------------------------- the cursor

void TDataSet::ensureFetched(int viewPos) {
    while ((m_stream || m_resume) && viewPos >= int(m_view.size()))
        if (fetchMore(m_chunk) == 0 && !m_stream && !m_resume)
            break;
}

int TDataSet::recNo() const {
    if (!active() || m_state == DataSetState::Insert || m_pos < 0 || m_view.empty())
        return -1;
    return m_pos + 1;
}

void TDataSet::moveTo(int pos, bool fireScroll) {
    const int old = m_pos;
    m_pos = pos;
    if (fireScroll) {
        notifyScrolled(m_pos - old);
        if (AfterScroll)
            AfterScroll(*this);
    }
}

void TDataSet::setRecNo(int n) {
    requireActive();
    checkBrowseMode();
    ensureFetched(n - 1);
    if (m_view.empty())
        return;
    const int pos = std::clamp(n - 1, 0, int(m_view.size()) - 1);
    if (BeforeScroll)
        BeforeScroll(*this);
    m_bof = m_eof = false;
    moveTo(pos);
}

void TDataSet::first() {
    requireActive();
    checkBrowseMode();
    if (BeforeScroll)
        BeforeScroll(*this);
    m_bof = true;
    m_eof = m_view.empty();
    moveTo(m_view.empty() ? -1 : 0);
}

void TDataSet::last() {
    requireActive();
    checkBrowseMode();
    fetchAll();
    if (BeforeScroll)
        BeforeScroll(*this);
    m_eof = true;
    m_bof = m_view.empty();
    moveTo(int(m_view.size()) - 1);
}

void TDataSet::next() {
    moveBy(1);
}
void TDataSet::prior() {
    moveBy(-1);
}

void TDataSet::moveBy(int distance) {
    requireActive();
    checkBrowseMode();
    if (m_view.empty()) {
        m_bof = m_eof = true;
        return;
    }
    int target = m_pos + distance;
    if (distance > 0)
        ensureFetched(target);
    if (BeforeScroll)
        BeforeScroll(*this);
    m_bof = m_eof = false;
    if (target >= int(m_view.size())) {
        target = int(m_view.size()) - 1;
        m_eof = true;
    }
    if (target < 0) {
        target = 0;
        m_bof = true;
    }
    moveTo(target);
}

TDataSet::Bookmark TDataSet::bookmark() const {
    const Row* r = currentRow();
    return r && m_state != DataSetState::Insert ? r->id : 0;
}

int TDataSet::viewPosOf(Bookmark b) const {
    const Row* r = m_byId.value(b, nullptr);
    if (!r)
        return -1;
    for (size_t i = 0; i < m_view.size(); ++i)
        if (m_view[i] == r)
            return int(i);
    return -1;
}

bool TDataSet::bookmarkValid(Bookmark b) const {
    return b != 0 && viewPosOf(b) >= 0;
}

void TDataSet::gotoBookmark(Bookmark b) {
    requireActive();
    checkBrowseMode();
    const int p = viewPosOf(b);
    if (p < 0)
        throw EDataSetError("Nie znaleziono zakładki: pozycja już nie istnieje");
    if (BeforeScroll)
        BeforeScroll(*this);
    m_bof = m_eof = false;
    moveTo(p);
}

bool TDataSet::locate(const QStringList& fields, const QVariantList& values, int options) {
    requireActive();
    checkBrowseMode();
    std::vector<int> idx;
    for (const QString& f : fields)
        idx.push_back(fieldByName(f).index());
    for (int i = 0;; ++i) {
        ensureFetched(i);
        if (i >= int(m_view.size()))
            return false;
        bool match = true;
        for (size_t k = 0; k < idx.size() && match; ++k) {
            const QVariant v = rowValue(*m_view[size_t(i)], idx[k]);
            const QVariant want = values.value(int(k));
            const FieldKind kind = m_fields[size_t(idx[k])]->Kind;
            if (kind == FieldKind::String && !want.isNull()) {
                const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
                const QString a = v.toString(), b = want.toString();
                match = !v.isNull() && ((options & loPartialKey) ? a.startsWith(b, cs) : a.compare(b, cs) == 0);
            } else {
                match = CompareValues(v, CoerceValue(want, kind), kind) == 0 && v.isNull() == want.isNull();
            }
        }
        if (match) {
            if (BeforeScroll)
                BeforeScroll(*this);
            m_bof = m_eof = false;
            moveTo(i);
            return true;
        }
    }
}

// ------------------------------------------------------------------------------------------ editing

void TDataSet::checkBrowseMode() {
    if (!active())
        return;
    emit checkBrowseModeRequested();
    if (isEditing())
        post();
}

void TDataSet::edit() {
    requireActive();
    if (isEditing())
        return;
    emit checkBrowseModeRequested();
    Row* r = currentRow();
    if (!r)
        throw EDataSetError("Brak bieżącej pozycji do poprawienia");
    if (BeforeEdit)
        BeforeEdit(*this);
    if (m_lockType == LockType::Pessimistic)
        lockRow(*r);
    m_buffer.clear();
    for (int i = 0; i < fieldCount(); ++i)
        m_buffer << rowValue(*r, i);
    m_bufferChanged.assign(size_t(fieldCount()), false);
    setState(DataSetState::Edit);
    if (m_disableCount == 0)
        emit recordChanged(nullptr);
    if (AfterEdit)
        AfterEdit(*this);
    setProperty(kRowAtStart, m_buffer);
}

bool RowModified(const TDataSet& ds) {
    if (!ds.isEditing())
        return false;
    const QVariantList atStart = ds.property(kRowAtStart).toList();
    for (int i = 0; i < ds.fieldCount(); ++i)
        if (i >= atStart.size() || ds.field(i).value() != atStart[i])
            return true;
    return false;
}

void TDataSet::append() {
    startInsert(true);
}
void TDataSet::insert() {
    startInsert(false);
}

void TDataSet::startInsert(bool atEnd) {
    requireActive();
    checkBrowseMode();
    if (BeforeInsert)
        BeforeInsert(*this);
    m_insertPos = atEnd ? int(m_view.size()) : std::max(m_pos, 0);
    m_buffer.clear();
    for (int i = 0; i < fieldCount(); ++i)
        m_buffer << QVariant();
    m_bufferChanged.assign(size_t(fieldCount()), false);
    setState(DataSetState::Insert);
    if (OnNewRecord)
        OnNewRecord(*this);
    notifyDataSetChanged();
    if (AfterInsert)
        AfterInsert(*this);
    setProperty(kRowAtStart, m_buffer);
}

void TDataSet::post() {
    requireActive();
    if (!isEditing())
        return;
    if (m_disableCount == 0)
        emit updateRecordRequested();
    if (BeforePost)
        BeforePost(*this);
    if (m_state == DataSetState::Insert) {
        auto row = std::make_unique<Row>();
        row->id = m_nextId++;
        row->status = Row::Inserted;
        row->current = std::make_unique<QVariantList>(m_buffer);
        Row* raw = row.get();
        if (m_lockType != LockType::BatchOptimistic) {
            ensureTarget();
            if (m_targetTable.isEmpty())
                throw EDataSetError("Tego zbioru danych nie można zapisać: brak tabeli do zapisu");
            refuseUnfitValues(*raw);
            writeRow(*raw);
        }
        m_byId.insert(raw->id, raw);
        m_rows.push_back(std::move(row));
        const int at = std::clamp(m_insertPos, 0, int(m_view.size()));
        m_view.insert(m_view.begin() + at, raw);
        m_pos = at;
    } else {
        Row* r = currentRow();
        bool changed = false;
        for (int i = 0; i < fieldCount(); ++i)
            if (m_bufferChanged[size_t(i)] &&
                !(rowValue(*r, i) == m_buffer[i] && rowValue(*r, i).isNull() == m_buffer[i].isNull()))
                changed = true;
        if (changed) {
            std::unique_ptr<QVariantList> before = std::move(r->current);
            const Row::Status oldStatus = r->status;
            r->current = std::make_unique<QVariantList>(m_buffer);
            if (r->status == Row::Unchanged)
                r->status = Row::Modified;
            if (m_lockType != LockType::BatchOptimistic) {
                try {
                    ensureTarget();
                    refuseUnfitValues(*r);
                    writeRow(*r);
                } catch (...) {
                    r->current = std::move(before);
                    r->status = oldStatus;
                    throw;
                }
            }
        }
        if (m_lockType == LockType::Pessimistic)
            unlockRow();
    }
    m_buffer.clear();
    setState(DataSetState::Browse);
    m_bof = m_eof = false;
    notifyDataSetChanged();
    if (AfterPost)
        AfterPost(*this);
}

void TDataSet::cancel() {
    if (!isEditing())
        return;
    if (BeforeCancel)
        BeforeCancel(*this);
    const bool wasInsert = m_state == DataSetState::Insert;
    m_buffer.clear();
    unlockRow();
    setState(DataSetState::Browse);
    if (wasInsert && m_pos >= int(m_view.size()))
        m_pos = int(m_view.size()) - 1;
    notifyDataSetChanged();
    if (AfterCancel)
        AfterCancel(*this);
}

void TDataSet::deleteRecord() {
    requireActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    if (isEditing())
        cancel();
    Row* r = currentRow();
    if (!r)
        throw EDataSetError("Brak bieżącej pozycji do usunięcia");
    if (BeforeDelete)
        BeforeDelete(*this);
    if (m_lockType != LockType::BatchOptimistic && r->status != Row::Inserted) {
        ensureTarget();
        if (m_targetTable.isEmpty() || m_keyFields.isEmpty())
            throw EDataSetError("Tej pozycji nie można usunąć: brak tabeli lub klucza do zapisu");
        const int saved = m_pos;
        Q_UNUSED(saved);
        // Written at once: the same refusal as in a batch when the row changed meanwhile.
        std::vector<Row*> one{r};
        auto del = std::make_unique<Row>();
        Q_UNUSED(del);
        QStringList where;
        QVariantList args;
        for (const QString& k : m_keyFields) {
            const TField& f = fieldByName(k);
            bool null = false;
            const QString t = originalText(*r, f.index(), &null);
            where << QStringLiteral("%1 = CAST(? AS %2)").arg(QuoteIdentifier(f.m_baseColumn), f.m_baseType);
            args << t;
        }
        const DbRows res = m_conn->exec(QStringLiteral("DELETE FROM %1 WHERE %2 RETURNING 1")
                                            .arg(m_targetTable, where.join(QStringLiteral(" AND "))),
                                        args);
        if (res.isEmpty())
            raiseChanged(true);
    }
    // Remove from the view; keep for the batch unless it was never saved.
    auto vit = std::find(m_view.begin(), m_view.end(), r);
    const int at = int(vit - m_view.begin());
    m_view.erase(vit);
    m_byId.remove(r->id);
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        if (it->get() == r) {
            if (m_lockType == LockType::BatchOptimistic && r->status != Row::Inserted)
                m_deleted.push_back(std::move(*it));
            m_rows.erase(it);
            break;
        }
    }
    ensureFetched(at);
    m_pos = m_view.empty() ? -1 : std::min(at, int(m_view.size()) - 1);
    m_eof = m_view.empty();
    m_bof = m_view.empty();
    notifyDataSetChanged();
    if (AfterDelete)
        AfterDelete(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

// -------------------------------------------------------------------------------------------- batch

bool TDataSet::updatesPending() const {
    return pendingCount() > 0;
}

int TDataSet::pendingCount() const {
    int n = int(m_deleted.size());
    for (const auto& r : m_rows)
        if (r->status != Row::Unchanged)
            ++n;
    return n;
}

bool TDataSet::rowPending(int row) const {
    return row >= 0 && row < int(m_view.size()) && m_view[size_t(row)]->status != Row::Unchanged;
}

void TDataSet::raiseChanged(bool deleting) const {
    const QString text =
        deleting ? QStringLiteral("Pozycja została zmieniona lub usunięta przez innego użytkownika od chwili jej "
                                  "odczytania. Nie została usunięta; odśwież dane i sprawdź ją ponownie.")
                 : QStringLiteral("Pozycja została zmieniona lub usunięta przez innego użytkownika od chwili jej "
                                  "odczytania. Zmiany nie zostały zapisane; odśwież dane i wprowadź je ponownie.");
    throw EDatabaseError({MakeError(text, QStringLiteral("40001"), DbHResult::RowChanged)});
}

// Writes one row (update or insert) and takes the stored values back as the row's new originals.
void TDataSet::writeRow(Row& r) {
    if (m_targetTable.isEmpty())
        throw EDataSetError("Tego zbioru danych nie można zapisać: brak tabeli do zapisu");
    if (r.status == Row::Inserted) {
        writeNewRows({&r});
        return;
    }
    const QString returning = returningList();
    const bool tableHasAkt = m_targetColumns.contains(QStringLiteral("aktualizacja"));
    QVariantList args;
    if (m_keyFields.isEmpty())
        throw EDataSetError("Tej pozycji nie można zapisać: zbiór danych nie ma klucza");
    QStringList sets;
    bool aktSet = false;
    for (const auto& f : m_fields) {
        if (f->m_baseColumn.isEmpty())
            continue;
        const QVariant now = r.current->value(f->m_index);
        const QVariant was = originalValue(r, f->m_index);
        if (now == was && now.isNull() == was.isNull())
            continue;
        sets << QStringLiteral("%1 = CAST(? AS %2)").arg(QuoteIdentifier(f->m_baseColumn), f->m_baseType);
        args << now;
        if (f->m_index == m_aktualizacja)
            aktSet = true;
    }
    if (sets.isEmpty()) {
        r.status = Row::Unchanged;
        r.current.reset();
        return;
    }
    // Our own writes move the change time on, so the next reader's check sees them.
    if (tableHasAkt && !aktSet)
        sets << QStringLiteral("aktualizacja = clock_timestamp()");
    QStringList where;
    for (const QString& k : m_keyFields) {
        const TField& f = fieldByName(k);
        bool null = false;
        where << QStringLiteral("%1 = CAST(? AS %2)").arg(QuoteIdentifier(f.m_baseColumn), f.m_baseType);
        args << originalText(r, f.index(), &null);
    }
    // The row must still be as it was read: its Aktualizacja when the dataset reads it, else every
    // column read from the table.
    for (const auto& f : m_fields) {
        if (f->m_baseColumn.isEmpty() || (m_aktualizacja >= 0 && f->m_index != m_aktualizacja))
            continue;
        const QString typeBase = f->m_baseType.section(QLatin1Char('('), 0, 0).trimmed();
        if (TypesWithoutEquality().contains(typeBase) || m_keyFields.contains(f->FieldName))
            continue;
        bool null = false;
        const QString t = originalText(r, f->m_index, &null);
        where << QStringLiteral("%1 IS NOT DISTINCT FROM CAST(? AS %2)")
                     .arg(QuoteIdentifier(f->m_baseColumn), f->m_baseType);
        args << (null ? QVariant() : QVariant(t));
    }
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 RETURNING %4")
            .arg(m_targetTable, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")), returning);
    const DirectResult res = ExecDirect(*m_conn, sql, args);
    if (res.rows == 0)
        raiseChanged(false);
    takeStored(r, res.index, res.texts[0], res.nulls[0]);
}

// The stored values, as text, become the row's new originals.
void TDataSet::takeStored(Row& r, const QHash<QString, int>& index, const std::vector<QByteArray>& stored,
                          const std::vector<bool>& storedNulls) {
    const int n = fieldCount();
    std::vector<QByteArray> texts(static_cast<size_t>(n));
    std::vector<bool> nulls(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const TField& f = *m_fields[size_t(i)];
        const int col = f.m_baseColumn.isEmpty() ? -1 : index.value(f.m_baseColumn.toLower(), -1);
        if (col >= 0) {
            nulls[size_t(i)] = storedNulls[size_t(col)];
            texts[size_t(i)] = stored[size_t(col)];
        } else {
            bool null = false;
            texts[size_t(i)] = ValueText(rowValue(r, i), &null);
            nulls[size_t(i)] = null;
        }
    }
    r.packed = Row::pack(texts, nulls);
    r.current.reset();
    r.status = Row::Unchanged;
}

// New rows that give the same columns go to the server as one statement: the lines of a document typed in a window
// are then written, checked and queued as one statement writes them, not one round trip and one statement's work
// each. The rows come back in the order they were given.
void TDataSet::writeNewRows(const std::vector<Row*>& rows) {
    const QString returning = returningList();
    const bool tableHasAkt = m_targetColumns.contains(QStringLiteral("aktualizacja"));
    QStringList cols, marks;
    std::vector<int> given;
    bool aktSet = false;
    for (const auto& f : m_fields) {
        if (f->m_baseColumn.isEmpty() || rows.front()->current->value(f->m_index).isNull())
            continue;
        cols << QuoteIdentifier(f->m_baseColumn);
        marks << QStringLiteral("CAST(? AS %1)").arg(f->m_baseType);
        given.push_back(f->m_index);
        if (f->m_index == m_aktualizacja)
            aktSet = true;
    }
    if (tableHasAkt && !aktSet) {
        cols << QStringLiteral("aktualizacja");
        marks << QStringLiteral("clock_timestamp()");
    }
    if (cols.isEmpty()) {
        // Nothing given: each row takes the table's defaults, one statement a row.
        for (Row* r : rows) {
            const DirectResult res = ExecDirect(
                *m_conn, QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(m_targetTable, returning),
                {});
            if (res.rows == 0)
                raiseChanged(false);
            takeStored(*r, res.index, res.texts[0], res.nulls[0]);
        }
        return;
    }
    const QString tuple = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList tuples;
    QVariantList args;
    for (Row* r : rows) {
        tuples << tuple;
        for (const int i : given)
            args << r->current->value(i);
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES %3 RETURNING %4")
            .arg(m_targetTable, cols.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", ")), returning);
    const DirectResult res = ExecDirect(*m_conn, sql, args, rows.size() > 1);
    if (res.rows != int(rows.size()))
        raiseChanged(false);
    for (size_t k = 0; k < rows.size(); ++k)
        takeStored(*rows[k], res.index, res.texts[k], res.nulls[k]);
}

// Every column the dataset reads from its table, as text, for a write's RETURNING list.
QString TDataSet::returningList() const {
    QStringList returning;
    for (const auto& f : m_fields)
        if (!f->m_baseColumn.isEmpty())
            returning << QStringLiteral("CAST(%1 AS text) AS %1").arg(QuoteIdentifier(f->m_baseColumn));
    if (returning.isEmpty())
        returning << QStringLiteral("1 AS dummy");
    return returning.join(QStringLiteral(", "));
}

// Which columns a new row gives: rows that give the same ones can share a statement.
std::vector<int> TDataSet::newRowShape(const Row& r) const {
    std::vector<int> shape;
    for (const auto& f : m_fields)
        if (!f->m_baseColumn.isEmpty() && !r.current->value(f->m_index).isNull())
            shape.push_back(f->m_index);
    return shape;
}

// A save the server refuses for a deadlock or a serialization failure is tried again a few times: the other
// transaction has finished by then and nothing of the failed attempt was kept (a failed attempt puts every row back
// as it was). Only a save that owns its transaction can be tried again.
void TDataSet::updateBatch() {
    constexpr int kSaveAttempts = 4;
    const bool ownTransaction = !m_conn || !m_conn->inTransaction();
    for (int attempt = 1;; ++attempt) {
        try {
            m_newRowsFailed = false;
            updateBatchOnce();
            return;
        } catch (const EDatabaseError& e) {
            if (m_newRowsFailed && ownTransaction && !IsTransientSaveFailure(e)) {
                // New rows sent together were refused: the save is tried again a row at a time, so the refusal
                // names the row it is about and the window shows that row, as a save of one row would.
                m_newRowsFailed = false;
                m_newRowsOneByOne = true;
                try {
                    updateBatchOnce();
                } catch (...) {
                    m_newRowsOneByOne = false;
                    throw;
                }
                m_newRowsOneByOne = false;
                return;
            }
            if (!ownTransaction || attempt == kSaveAttempts || !IsTransientSaveFailure(e))
                throw;
        }
        QThread::msleep(static_cast<unsigned long>(20 * attempt + QRandomGenerator::global()->bounded(20)));
    }
}

void TDataSet::setWriteLock(const QString& field, WriteLock lock) {
    m_writeLockField = field;
    m_writeLock = std::move(lock);
}

QStringList TDataSet::pendingValues(int i) const {
    QStringList out;
    const auto add = [&](const QVariant& v) {
        if (!v.isNull() && !out.contains(v.toString()))
            out << v.toString();
    };
    for (const auto& d : m_deleted)
        add(originalValue(*d, i));
    for (const auto& r : m_rows)
        if (r->status != Row::Unchanged) {
            add(originalValue(*r, i));
            add(rowValue(*r, i));
        }
    return out;
}

void TDataSet::updateBatchOnce() {
    requireActive();
    checkBrowseMode();
    if (!updatesPending())
        return;
    ensureTarget(); // before the transaction: reading the catalogue is no part of it
    if (m_targetTable.isEmpty())
        throw EDataSetError("Tego zbioru danych nie można zapisać: brak tabeli do zapisu");
    // Work on copies of the rows' state so a failure leaves every change pending as it was.
    struct Saved {
        Row* row;
        QByteArray packed;
        Row::Status status;
        std::unique_ptr<QVariantList> current;
    };
    std::vector<Saved> saved;
    for (auto& r : m_rows)
        if (r->status != Row::Unchanged)
            saved.push_back(
                {r.get(), r->packed, r->status, r->current ? std::make_unique<QVariantList>(*r->current) : nullptr});
    Row* failing = nullptr;
    try {
        // Before the transaction: a misfit may ask the catalogue how its column stands now.
        for (auto& r : m_rows)
            if (r->status != Row::Unchanged) {
                failing = r.get();
                refuseUnfitValues(*r);
            }
        failing = nullptr;
        DbTransaction tx(*m_conn);
        if (m_writeLock)
            m_writeLock(*m_conn, pendingValues(fieldByName(m_writeLockField).index()));
        // Deletes first, so a code deleted and added again in one batch does not collide with itself.
        for (auto& d : m_deleted) {
            failing = nullptr;
            if (m_keyFields.isEmpty())
                throw EDataSetError("Tej pozycji nie można usunąć: zbiór danych nie ma klucza");
            QStringList where;
            QVariantList args;
            for (const QString& k : m_keyFields) {
                const TField& f = fieldByName(k);
                bool null = false;
                where << QStringLiteral("%1 = CAST(? AS %2)").arg(QuoteIdentifier(f.m_baseColumn), f.m_baseType);
                args << originalText(*d, f.index(), &null);
            }
            for (const auto& f : m_fields) {
                if (f->m_baseColumn.isEmpty() || (m_aktualizacja >= 0 && f->m_index != m_aktualizacja))
                    continue;
                const QString typeBase = f->m_baseType.section(QLatin1Char('('), 0, 0).trimmed();
                if (TypesWithoutEquality().contains(typeBase) || m_keyFields.contains(f->FieldName))
                    continue;
                bool null = false;
                const QString t = originalText(*d, f->m_index, &null);
                where << QStringLiteral("%1 IS NOT DISTINCT FROM CAST(? AS %2)")
                             .arg(QuoteIdentifier(f->m_baseColumn), f->m_baseType);
                args << (null ? QVariant() : QVariant(t));
            }
            if (ExecDirect(*m_conn,
                           QStringLiteral("DELETE FROM %1 WHERE %2 RETURNING 1")
                               .arg(m_targetTable, where.join(QStringLiteral(" AND "))),
                           args)
                    .rows == 0)
                raiseChanged(true);
        }
        for (auto& r : m_rows)
            if (r->status == Row::Modified) {
                failing = r.get();
                writeRow(*r);
            }
        // New rows in the order they were added; neighbours that give the same columns share one statement,
        // unless a statement of several rows was refused and this attempt is to name the row it was refused for.
        std::vector<Row*> group;
        std::vector<int> shape;
        const auto flush = [&] {
            if (group.empty())
                return;
            failing = group.front();
            m_newRowsFailed = group.size() > 1;
            writeNewRows(group);
            m_newRowsFailed = false;
            group.clear();
        };
        // Bound values stay well under the protocol's 65,535 a statement.
        const size_t perStatement = std::max<size_t>(1, std::min<size_t>(1000, 30000 / std::max(1, fieldCount())));
        for (auto& r : m_rows) {
            if (r->status != Row::Inserted)
                continue;
            std::vector<int> s = newRowShape(*r);
            if (m_newRowsOneByOne || s != shape || group.size() >= perStatement)
                flush();
            shape = std::move(s);
            group.push_back(r.get());
        }
        flush();
        failing = nullptr;
        tx.commit();
    } catch (...) {
        // Put every row back as it was before the attempt.
        for (auto& s : saved) {
            s.row->packed = s.packed;
            s.row->status = s.status;
            s.row->current = std::move(s.current);
        }
        if (failing) {
            const int p = viewPosOf(failing->id);
            if (p >= 0 && p != m_pos) {
                m_pos = p;
                m_bof = m_eof = false;
            }
        }
        notifyDataSetChanged();
        try {
            throw;
        } catch (const EDatabaseError& e) {
            // The refusal names the column as the window calls it, not as the table does.
            QList<DbErrorItem> errors = e.errors();
            for (DbErrorItem& item : errors) {
                if (failing && item.columnName.isEmpty() &&
                    (item.sqlState == QLatin1String("22001") || item.sqlState == QLatin1String("22003")))
                    nameUnfitColumn(*failing, item);
                if (!item.columnName.isEmpty())
                    for (const auto& f : m_fields)
                        if (f->m_baseColumn.compare(item.columnName, Qt::CaseInsensitive) == 0) {
                            item.columnLabel = f->label();
                            break;
                        }
            }
            throw EDatabaseError(std::move(errors));
        }
    }
    m_deleted.clear();
    notifyDataSetChanged();
}

// The server would refuse such a value in its own words before any rule of the table reads it, or store a small number
// as 0; the user is told which field instead. Another user may have widened the column since the fields were
// described, so a value that misses the column as described is tried once more against the catalogue as it stands.
void TDataSet::refuseUnfitValues(const Row& r) const {
    TableFactsPtr now;
    for (const auto& f : m_fields) {
        if (f->m_baseColumn.isEmpty())
            continue;
        const QVariant v = rowValue(r, f->m_index);
        QString why = ColumnMisfit(v, f->m_typeOid, f->m_typmod);
        if (why.isEmpty())
            continue;
        if (r.status == Row::Modified) {
            // What the row held as read is the server's to judge, as it was.
            const QVariant was = originalValue(r, f->m_index);
            if (v == was && v.isNull() == was.isNull())
                continue;
        }
        if (!now || now->oid != f->m_tableOid)
            now = m_conn->tableFacts(f->m_tableOid, true);
        if (now) {
            const auto c = now->columns.constFind(f->m_tableColumn);
            if (c == now->columns.constEnd())
                continue; // the column is gone: the server says so
            why = ColumnMisfit(v, c->replyType, c->replyTypmod);
        }
        if (!why.isEmpty())
            throw EFieldValueError((why + QStringLiteral("\nPole: ") + f->label()).toStdString());
    }
}

void TDataSet::nameUnfitColumn(const Row& r, DbErrorItem& item) const {
    RunOptional(QStringLiteral("TDataSet.NameUnfitColumn ") + objectName(), [&] {
        TableFactsPtr now;
        for (const auto& f : m_fields) {
            if (f->m_baseColumn.isEmpty())
                continue;
            if (!now || now->oid != f->m_tableOid)
                now = m_conn->tableFacts(f->m_tableOid, true);
            if (!now)
                continue;
            const auto c = now->columns.constFind(f->m_tableColumn);
            if (c != now->columns.constEnd() &&
                !ColumnMisfit(rowValue(r, f->m_index), c->replyType, c->replyTypmod).isEmpty()) {
                item.columnName = c->name;
                return;
            }
        }
    });
}

void TDataSet::cancelBatch() {
    requireActive();
    if (isEditing())
        cancel();
    if (!updatesPending())
        return;
    const Row* keep = currentRow();
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        Row& r = **it;
        if (r.status == Row::Inserted) {
            m_byId.remove(r.id);
            if (keep == &r)
                keep = nullptr;
            it = m_rows.erase(it);
            continue;
        }
        r.status = Row::Unchanged;
        r.current.reset();
        ++it;
    }
    for (auto& d : m_deleted) {
        m_byId.insert(d->id, d.get());
        m_rows.push_back(std::move(d));
    }
    m_deleted.clear();
    // Rows return to the order they were read in.
    std::sort(m_rows.begin(), m_rows.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    m_view.clear();
    for (auto& r : m_rows)
        if (rowPasses(*r))
            m_view.push_back(r.get());
    sortView();
    m_pos = m_view.empty() ? -1 : 0;
    if (keep)
        for (size_t i = 0; i < m_view.size(); ++i)
            if (m_view[i] == keep)
                m_pos = int(i);
    m_bof = m_eof = m_view.empty();
    notifyDataSetChanged();
}

// ------------------------------------------------------------------------------------ row locking

// The statement that claims an edited row or lets it go, for a key of `values` columns: the table, the key's columns,
// their values as the row was read, and whether to claim.
QString TDataSet::lockedSql(int values) {
    QStringList marks;
    for (int i = 0; i < values; ++i)
        marks << QStringLiteral("CAST(? AS text)");
    const QString list = QStringLiteral("ARRAY[%1]::text[]").arg(marks.join(QStringLiteral(", ")));
    return QStringLiteral("SELECT sp_ZajmijWiersz(CAST(? AS oid), %1, %1, CAST(? AS boolean))").arg(list);
}

// A pessimistic dataset claims the row it edits for its session, through the engine (sp_ZajmijWiersz), which works
// out the key from the table and the row's key and claims only a row the login may write: a second editor is refused
// at once, and the connection is never left inside an open transaction while the user types.
void TDataSet::lockRow(Row& r) {
    ensureTarget();
    if (m_targetTable.isEmpty() || m_keyFields.isEmpty() || r.status == Row::Inserted || !m_targetRel)
        return;
    QStringList columns, values;
    for (const QString& k : m_keyFields) {
        const TField& f = fieldByName(k);
        bool null = false;
        columns << f.m_baseColumn;
        values << originalText(r, f.index(), &null);
    }
    QVariantList args{qint64(m_targetRel)};
    for (const QString& c : columns)
        args << c;
    for (const QString& v : values)
        args << v;
    args << true;
    const bool got = m_conn->scalar(lockedSql(int(columns.size())), args).toBool();
    if (!got)
        throw EDatabaseError({MakeError(QStringLiteral("Pozycja jest w tej chwili poprawiana przez innego "
                                                       "użytkownika. Spróbuj ponownie za chwilę."),
                                        QStringLiteral("55P03"), DbHResult::Generic)});
    m_lockedRow = r.id;
    m_lockedTable = m_targetRel;
    m_lockedKey = columns + values;
}

void TDataSet::unlockRow() {
    if (!m_lockedRow)
        return;
    m_lockedRow = 0;
    // A claim whose session has ended is void, so a failed release only delays others until the session ends.
    RunOptional(QStringLiteral("TDataSet.UnlockRow ") + objectName(), [this] {
        if (m_conn && m_conn->isOpen()) {
            QVariantList args{qint64(m_lockedTable)};
            for (const QString& v : std::as_const(m_lockedKey))
                args << v;
            args << false;
            m_conn->exec(lockedSql(int(m_lockedKey.size() / 2)), args);
        }
    });
    m_lockedKey.clear();
}

// ------------------------------------------------------------------------------------- data source

TDataSource::TDataSource(TDataSet* ds, QObject* parent) : QObject(parent) {
    setDataSet(ds);
}

void TDataSource::setDataSet(TDataSet* ds) {
    for (auto& c : m_links)
        disconnect(c);
    m_links.clear();
    m_ds = ds;
    if (ds) {
        m_links << connect(ds, &TDataSet::activeChanged, this, &TDataSource::activeChanged)
                << connect(ds, &TDataSet::dataSetChanged, this, &TDataSource::dataSetChanged)
                << connect(ds, &TDataSet::dataSetScrolled, this, &TDataSource::dataSetScrolled)
                << connect(ds, &TDataSet::layoutChanged, this, &TDataSource::layoutChanged)
                << connect(ds, &TDataSet::recordChanged, this, &TDataSource::recordChanged)
                << connect(ds, &TDataSet::editingChanged, this, &TDataSource::editingChanged)
                << connect(ds, &TDataSet::checkBrowseModeRequested, this, &TDataSource::checkBrowseModeRequested)
                << connect(ds, &QObject::destroyed, this, [this] { setDataSet(nullptr); });
    }
    emit dataSetReplaced();
}

// --------------------------------------------------------------------------------------- formatting

QString FormatFieldValue(const QVariant& value, FieldKind kind, const QString& format) {
    if (value.isNull())
        return QString();
    switch (kind) {
    case FieldKind::Decimal:
    case FieldKind::Integer: {
        const auto c = Currency::fromVariant(value);
        if (!c)
            return value.toString();
        if (format.isEmpty())
            return kind == FieldKind::Integer ? value.toString()
                                              : c->toString().replace(QLatin1Char('.'), QLatin1Char(','));
        // "#,##0.00" or "0.000": the number of decimals after the point, thousands when a comma is given.
        const QString f = format.section(QLatin1Char(';'), 0, 0);
        const int dot = f.indexOf(QLatin1Char('.'));
        int decimals = 0;
        if (dot >= 0)
            while (dot + 1 + decimals < f.size() &&
                   (f[dot + 1 + decimals] == QLatin1Char('0') || f[dot + 1 + decimals] == QLatin1Char('#')))
                ++decimals;
        QString text = FormatNumber(*c, decimals);
        if (!f.contains(QLatin1Char(','))) {
            text.remove(QLatin1Char('.'));
            // "000": at least that many digits before the decimal comma, filled with leading zeros.
            const int minDigits = int(f.left(dot >= 0 ? dot : f.size()).count(QLatin1Char('0')));
            const bool negative = text.startsWith(QLatin1Char('-'));
            const int sign = negative ? 1 : 0;
            const int comma = text.indexOf(QLatin1Char(','));
            const int digits = (comma >= 0 ? comma : int(text.size())) - sign;
            if (digits < minDigits)
                text.insert(sign, QString(minDigits - digits, QLatin1Char('0')));
        }
        return text;
    }
    case FieldKind::Date:
        return value.toDate().toString(format.isEmpty()
                                           ? QLatin1String(kDateFormat)
                                           : QString(format).replace(QStringLiteral("mm"), QStringLiteral("MM")));
    case FieldKind::DateTime:
        return value.toDateTime().toString(format.isEmpty() ? QStringLiteral("dd-MM-yyyy HH:mm:ss") : format);
    case FieldKind::Time:
        return value.toTime().toString(format.isEmpty() ? QStringLiteral("HH:mm:ss") : format);
    case FieldKind::Boolean:
        if (!format.isEmpty() && format.contains(QLatin1Char(';')))
            return value.toBool() ? format.section(QLatin1Char(';'), 0, 0) : format.section(QLatin1Char(';'), 1, 1);
        return value.toBool() ? QStringLiteral("Tak") : QStringLiteral("Nie");
    default:
        return value.toString();
    }
}

} // namespace kalvero
