/*
 * Turns filter text into a tree of nodes and tests one row at a time against it. ParseFilter runs
 * a recursive-descent parser whose state is a cursor into the text, and a callback resolves field
 * names to indexes during parsing, so evaluation needs no names. EvalFilter walks the tree, gets
 * the row's value and the field's kind through callbacks, has CoerceValue fit the literal to that
 * kind and lets CompareValues decide. Literals stay in the tree as parsed and are coerced at each
 * comparison.
 */
#include "U_DataSetExpr.h"

#include "U_Currency.h"
#include "U_DateText.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace kalvero {

namespace {

// Built on the first call and then shared, since constructing a collator for every comparison
// would be costly in a sort.
const QCollator& PolishCollator() {
    static const QCollator c = [] {
        QCollator col(QLocale(QLocale::Polish, QLocale::Poland));
        col.setCaseSensitivity(Qt::CaseInsensitive);
        return col;
    }();
    return c;
}

// Exact comparison of two decimal texts without going through double.
int CompareDecimalText(const QString& a, const QString& b) {
    const auto ca = Currency::tryParse(a), cb = Currency::tryParse(b);
    if (ca && cb)
        return *ca < *cb ? -1 : (*cb < *ca ? 1 : 0);
    // If either text does not parse, both are compared as plain strings, where "10" comes before
    // "9".
    return QString::compare(a, b);
}

} // namespace

QVariant CoerceValue(const QVariant& v, FieldKind kind) {
    if (v.isNull())
        return v;
    switch (kind) {
    case FieldKind::Integer: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok ? QVariant(n) : v;
    }
    case FieldKind::Boolean: {
        if (v.typeId() == QMetaType::Bool)
            return v;
        const QString s = v.toString().trimmed().toLower();
        // Numbers pass through their text as well, so 1 gives true and 2 gives false. Text outside
        // this list becomes false, not null.
        return QVariant(s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("t") ||
                        s == QLatin1String("-1"));
    }
    case FieldKind::Date:
        if (v.typeId() == QMetaType::QString) {
            // ISO is tried first, then the program's own form, so "2025-01-05" and "05-01-2025"
            // give the same day. Text in neither form gives an invalid QDate.
            QDate d = QDate::fromString(v.toString(), Qt::ISODate);
            if (!d.isValid())
                d = DateFromText(v.toString());
            return QVariant(d);
        }
        return QVariant(v.toDate());
    case FieldKind::DateTime:
        // A bare date stands for the start of its day: "= #2025-01-05#" on a DateTime field
        // matches midnight, not 14:30.
        if (v.typeId() == QMetaType::QDate)
            return QVariant(v.toDate().startOfDay());
        return QVariant(v.toDateTime());
    case FieldKind::Decimal:
        return QVariant(v.toString());
    default:
        return v;
    }
}

int CompareValues(const QVariant& a, const QVariant& b, FieldKind kind) {
    // Two nulls count as equal, so a sort treats them as ties.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    switch (kind) {
    case FieldKind::Integer: {
        // Compared rather than subtracted, because the difference of two 64-bit values can
        // overflow and need not fit the int result.
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldKind::Decimal:
        return CompareDecimalText(a.toString(), b.toString());
    case FieldKind::Float: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldKind::Boolean:
        return int(a.toBool()) - int(b.toBool());
    case FieldKind::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldKind::Time: {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldKind::DateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
        // String and Bytes end up here. Blanks at both ends are ignored, so " abc " equals "ABC".
        return PolishCollator().compare(a.toString().trimmed(), b.toString().trimmed());
    }
}

namespace {

// Parses one text once. Precedence comes from the call chain: parseOr calls parseAnd, which calls
// parseTerm, so "A=1 OR B=2 AND C=3" groups as A=1 OR (B=2 AND C=3). m_p is the next unread
// character.
class FilterParser {
public:
    FilterParser(const QString& text, const std::function<int(const QString&)>& fieldIndex)
        : m_t(text), m_field(fieldIndex) {}

    std::shared_ptr<FilterNode> parse() {
        auto n = parseOr();
        skipBlanks();
        // Text left over after a complete condition is an error: "A=1 B" fails at character 5.
        // Empty text fails earlier, in identifier().
        if (m_p < m_t.size())
            fail();
        return n;
    }

private:
    [[noreturn]] void fail() const {
        throw EDataSetError(
            QStringLiteral("Błędny warunek filtru przy znaku %1: %2").arg(m_p + 1).arg(m_t).toStdString());
    }
    void skipBlanks() {
        while (m_p < m_t.size() && m_t[m_p].isSpace())
            ++m_p;
    }
    // Matches a whole word in either case and moves past it. The character after the word is
    // checked, so "ORDER" is not read as OR. On a mismatch only blanks are skipped, which lets
    // callers try several words in turn.
    bool keyword(const char* word) {
        skipBlanks();
        const QString w = QString::fromLatin1(word);
        if (m_t.mid(m_p, w.size()).compare(w, Qt::CaseInsensitive) == 0 &&
            (m_p + w.size() >= m_t.size() ||
             !(m_t[m_p + w.size()].isLetterOrNumber() || m_t[m_p + w.size()] == QLatin1Char('_')))) {
            m_p += w.size();
            return true;
        }
        return false;
    }
    std::shared_ptr<FilterNode> parseOr() {
        auto l = parseAnd();
        while (keyword("OR")) {
            auto n = std::make_shared<FilterNode>();
            n->kind = FilterNode::Or;
            n->left = l;
            n->right = parseAnd();
            // The tree grows to the left: A OR B OR C becomes (A OR B) OR C.
            l = n;
        }
        return l;
    }
    std::shared_ptr<FilterNode> parseAnd() {
        auto l = parseTerm();
        while (keyword("AND")) {
            auto n = std::make_shared<FilterNode>();
            n->kind = FilterNode::And;
            n->left = l;
            n->right = parseTerm();
            l = n;
        }
        return l;
    }
    std::shared_ptr<FilterNode> parseTerm() {
        skipBlanks();
        if (m_p < m_t.size() && m_t[m_p] == QLatin1Char('(')) {
            ++m_p;
            // Starting again at the lowest precedence allows a full condition inside the
            // parentheses.
            auto n = parseOr();
            skipBlanks();
            if (m_p >= m_t.size() || m_t[m_p] != QLatin1Char(')'))
                fail();
            ++m_p;
            return n;
        }
        auto n = std::make_shared<FilterNode>();
        n->field = m_field(identifier());
        skipBlanks();
        // Two-character operators must come before their one-character prefixes. With "<" first,
        // "<=5" would be read as "<" and leave "=5" for literal() to refuse.
        static const char* ops[] = {"<>", "<=", ">=", "!=", "=", "<", ">"};
        for (const char* op : ops) {
            const QString o = QString::fromLatin1(op);
            if (m_t.mid(m_p, o.size()) == o) {
                // Stored in one spelling, because EvalFilter tests for "<>" and not for "!=".
                n->op = o == QLatin1String("!=") ? QStringLiteral("<>") : o;
                m_p += o.size();
                break;
            }
        }
        if (n->op.isEmpty()) {
            if (keyword("LIKE"))
                n->op = QStringLiteral("LIKE");
            else if (keyword("IS")) {
                // IS NULL leaves the literal at its default null, so it gives the same node as "=
                // NULL"; IS NOT NULL gives that of "<> NULL".
                n->op = keyword("NOT") ? QStringLiteral("<>") : QStringLiteral("=");
                if (!keyword("NULL"))
                    fail();
                return n;
            } else
                fail();
        }
        n->literal = literal();
        return n;
    }
    QString identifier() {
        skipBlanks();
        // A bracketed name runs to the first ']' and is taken as it stands, blanks included, so
        // "[Nr dok]" is possible.
        if (m_p < m_t.size() && m_t[m_p] == QLatin1Char('[')) {
            const int end = m_t.indexOf(QLatin1Char(']'), m_p);
            if (end < 0)
                fail();
            const QString name = m_t.mid(m_p + 1, end - m_p - 1);
            m_p = end + 1;
            return name;
        }
        const int start = m_p;
        while (m_p < m_t.size() && (m_t[m_p].isLetterOrNumber() || m_t[m_p] == QLatin1Char('_')))
            ++m_p;
        if (m_p == start)
            fail();
        return m_t.mid(start, m_p - start);
    }
    QVariant literal() {
        skipBlanks();
        if (m_p >= m_t.size())
            fail();
        const QChar c = m_t[m_p];
        if (c == QLatin1Char('\'')) {
            QString s;
            ++m_p;
            while (true) {
                if (m_p >= m_t.size())
                    fail();
                // Two apostrophes in a row stand for one and do not end the text: 'a''b' gives
                // a'b.
                if (m_t[m_p] == QLatin1Char('\'')) {
                    if (m_p + 1 < m_t.size() && m_t[m_p + 1] == QLatin1Char('\'')) {
                        s += QLatin1Char('\'');
                        m_p += 2;
                        continue;
                    }
                    ++m_p;
                    break;
                }
                s += m_t[m_p++];
            }
            return s;
        }
        if (c == QLatin1Char('#')) {
            const int end = m_t.indexOf(QLatin1Char('#'), m_p + 1);
            if (end < 0)
                fail();
            const QString d = m_t.mid(m_p + 1, end - m_p - 1).trimmed();
            m_p = end + 1;
            QDate date = QDate::fromString(d, Qt::ISODate);
            if (!date.isValid())
                date = DateFromText(d);
            if (!date.isValid())
                fail();
            return date;
        }
        if (keyword("NULL"))
            return QVariant();
        if (keyword("TRUE"))
            return true;
        if (keyword("FALSE"))
            return false;
        static const QRegularExpression num(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?"));
        // Matching on the rest of the text makes '^' mean the cursor. For "12abc" this takes "12",
        // and parse() then refuses "abc".
        const auto m = num.match(m_t.mid(m_p));
        if (!m.hasMatch())
            fail();
        m_p += m.capturedLength();
        return m.captured(0); // exact text: compared as a decimal
    }

    QString m_t;
    int m_p = 0;
    // Held by reference, so the function must outlive the parser. ParseFilter ensures this by
    // using a temporary parser within one statement.
    const std::function<int(const QString&)>& m_field;
};

// The pattern must cover the whole value: "ab*" matches "Abc" but not "xabc". '_' and '?' stand
// for one character, and other characters are escaped so that a dot matches only a dot.
bool LikeMatch(const QString& value, const QString& pattern) {
    QString rx;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*') || c == QLatin1Char('%'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('_') || c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                QRegularExpression::CaseInsensitiveOption |
                                    QRegularExpression::DotMatchesEverythingOption);
    return re.match(value).hasMatch();
}

} // namespace

std::shared_ptr<FilterNode> ParseFilter(const QString& text, const std::function<int(const QString&)>& fieldIndex) {
    return FilterParser(text, fieldIndex).parse();
}

bool EvalFilter(const FilterNode& node, const std::function<QVariant(int)>& value,
                const std::function<FieldKind(int)>& kind) {
    switch (node.kind) {
    case FilterNode::And:
        // And and Or nodes need both children, which the parser sets. The right side is not
        // evaluated when the left one settles the result.
        return EvalFilter(*node.left, value, kind) && EvalFilter(*node.right, value, kind);
    case FilterNode::Or:
        return EvalFilter(*node.left, value, kind) || EvalFilter(*node.right, value, kind);
    case FilterNode::Compare:
        break;
    }
    const QVariant v = value(node.field);
    const FieldKind k = kind(node.field);
    // A null literal tests for null itself; with operators other than = and <> it matches nothing.
    if (node.literal.isNull()) {
        if (node.op == QLatin1String("="))
            return v.isNull();
        if (node.op == QLatin1String("<>"))
            return !v.isNull();
        return false;
    }
    // A null value fails every comparison with a real literal, "<>" included: a row without a city
    // is not matched by City <> 'X'.
    if (v.isNull())
        return false;
    // LIKE works on the value's text whatever the field's kind, before any coercion and without
    // the trimming CompareValues does.
    if (node.op == QLatin1String("LIKE"))
        return LikeMatch(v.toString(), node.literal.toString());
    const int c = CompareValues(v, CoerceValue(node.literal, k), k);
    if (node.op == QLatin1String("="))
        return c == 0;
    if (node.op == QLatin1String("<>"))
        return c != 0;
    if (node.op == QLatin1String("<"))
        return c < 0;
    if (node.op == QLatin1String(">"))
        return c > 0;
    if (node.op == QLatin1String("<="))
        return c <= 0;
    // The parser produces no other operator than ">=" that could reach this point.
    return c >= 0;
}

} // namespace kalvero
