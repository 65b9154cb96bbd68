/*
 * Turns amounts into words, typed lists into SQL conditions, template file names into their parts
 * and sales document kinds into a letter. The words are built from a table handed in, so both
 * languages share one algorithm: the amount is rounded and split first, then its whole part is
 * read digit by digit. List filters split the text at commas, check each item and join the
 * resulting terms; the plain variants wrap the Try ones and throw where those return false.
 * Nothing is kept between calls except constant tables and a compiled pattern.
 */
#include "U_ReportHelpers.h"

#include <QRegularExpression>

namespace kalvero {

// Entries are found by digit minus one, so each row must run from 1 to 9 without gaps: tens[0] is
// ten, teens[0] eleven. The table is built on the first call and lives until the program ends, so
// callers may hold the reference.
const TNumberWords& PolishNumberWords() {
    static const TNumberWords w{
        {"jeden", "dwa", "trzy", "cztery", "pięć", "sześć", "siedem", "osiem", "dziewięć"},
        {"jedenaście", "dwanaście", "trzynaście", "czternaście", "piętnaście", "szesnaście", "siedemnaście",
         "osiemnaście", "dziewiętnaście"},
        {"dziesięć", "dwadzieścia", "trzydzieści", "czterdzieści", "pięćdziesiąt", "sześćdziesiąt", "siedemdziesiąt",
         "osiemdziesiąt", "dziewięćdziesiąt"},
        {"sto", "dwieście", "trzysta", "czterysta", "pięćset", "sześćset", "siedemset", "osiemset", "dziewięćset"},
        "tys.",
        "mln"};
    return w;
}

const TNumberWords& EnglishNumberWords() {
    static const TNumberWords w{
        {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
        {"eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"},
        {"ten", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"},
        {"one hundred", "two hundred", "three hundred", "four hundred", "five hundred", "six hundred", "seven hundred",
         "eight hundred", "nine hundred"},
        "thousand",
        "million"};
    return w;
}

namespace {

// Trimming first leaves exactly one blank before the new word, whether or not the text ended in a
// group word with its trailing blank.
void addWord(QString& text, const char* word) {
    text = text.trimmed() + QLatin1Char(' ') + QString::fromUtf8(word);
}

void addGroupWord(QString& text, const char* word) {
    text = text.trimmed() + QLatin1Char(' ') + QString::fromUtf8(word) + QLatin1Char(' ');
}

// Expects decimal digits without leading zeros and at most nine of them, since the words stop at
// millions. Each digit's place is counted from the right, and its remainder by 3 tells hundreds
// (0), tens (2) or units (1). The tables have no entry for zero, hence the early return.
QString wholeInWords(const TNumberWords& w, const QString& digits) {
    if (digits == QLatin1String("0"))
        return QStringLiteral("zero");
    QString text;
    int thousandZeros = 0;
    const int len = int(digits.size());
    for (int i = 0; i < len; ++i) {
        int place = len - i;
        const int d = digits[i].digitValue();
        if (d == 0) {
            if (place >= 4 && place <= 6)
                ++thousandZeros;
        } else if (place % 3 == 0) {
            addWord(text, w.hundreds[d - 1]);
        } else if (place % 3 == 2) {
            const int next = i + 1 < len ? digits[i + 1].digitValue() : 0;
            if (d == 1 && next != 0) {
                addWord(text, w.teens[next - 1]);
                // The teen word has used up the units digit too. Moving place along with i lets
                // the group check below still see place 4 or 7: for 12000 the teen is met at place
                // 5 and the thousand word follows at place 4.
                ++i;
                --place;
            } else {
                addWord(text, w.tens[d - 1]);
            }
        } else {
            addWord(text, w.units[d - 1]);
        }
        // Three zeros in places 6 to 4 mean an empty thousands group, so 1000000 gets no thousand
        // word, while 10000 has one zero there and does. The millions need no such count, as the
        // number would then begin with a zero.
        if (place == 4 && thousandZeros < 3)
            addGroupWord(text, w.thousand);
        else if (place == 7)
            addGroupWord(text, w.million);
    }
    return text;
}

} // namespace

// The sign is dropped, so an amount and its negative read the same. Without the fraction the rest
// below one unit is cut off, not rounded.
QString NumberToWords(const TNumberWords& w, bool withFraction, Currency amount) {
    // Unsigned, so that the most negative amount has an absolute value too.
    const int64_t raw = amount.raw();
    const uint64_t absRaw = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
    uint64_t whole = absRaw / uint64_t(Currency::Scale);
    uint64_t grosz = 0;
    if (withFraction) {
        // Hundredths of the exact amount, ties to the even hundredth, carried into the units at 100.
        uint64_t hundredths = absRaw / 100;
        const uint64_t rest = absRaw % 100;
        // A raw value of 1250 stays at 12 hundredths and 1350 goes up to 14; 19950 goes from 199
        // to 200, which reads as 2 and 00/100.
        if (rest > 50 || (rest == 50 && hundredths % 2 == 1))
            ++hundredths;
        whole = hundredths / 100;
        grosz = hundredths % 100;
    }
    // Checked after rounding, because the carry can lift the largest nine-digit amount to ten
    // digits. The caller gets this message as the result text, not an exception.
    if (whole > 999999999u)
        return QStringLiteral("Przekroczenie zakresu konwersji");
    QString text = wholeInWords(w, QString::number(whole));
    if (withFraction)
        text += QLatin1Char(' ') + QStringLiteral("%1").arg(grosz, 2, 10, QLatin1Char('0')) + QStringLiteral("/100 ");
    return text;
}

QString Digits2Words(bool withFraction, Currency amount) {
    return NumberToWords(PolishNumberWords(), withFraction, amount);
}

QString Digits2WordsEN(bool withFraction, Currency amount) {
    return NumberToWords(EnglishNumberWords(), withFraction, amount);
}

namespace {

QStringList listItems(const QString& list) {
    QStringList out;
    for (const QString& item : list.split(QLatin1Char(','))) {
        const QString t = item.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// A plain non-negative decimal number (the comma separates the items).
bool numberText(const QString& text, QString& sql) {
    // The text goes into the SQL unquoted, so only digits with an optional dot and decimals pass.
    // A sign is refused, as the dash marks a range. The output is left untouched on failure.
    static const QRegularExpression re(QStringLiteral("^[0-9]+([.][0-9]+)?$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    sql = t;
    return true;
}

QString refusal(const QString& item) {
    return QStringLiteral("Niedozwolona pozycja listy: \"%1\". Wpisz liczby lub zakresy liczb (np. 1,5-9,-3,20-).")
        .arg(item);
}

} // namespace

// For column c the list "1,5-9,-3,20-" gives "c = 1 OR ( c >= 5 AND c <= 9 ) OR c <= 3 OR c >=
// 20". There are no outer parentheses, so add them before joining it with AND. An empty list
// succeeds with an empty condition; one bad item refuses the whole list and leaves the condition
// empty.
bool TryRangeListFilter(const QString& column, const QString& list, QString& condition, QString& error) {
    condition.clear();
    error.clear();
    QStringList terms;
    for (const QString& item : listItems(list)) {
        const qsizetype dash = item.indexOf(QLatin1Char('-'));
        QString a, b;
        if (dash < 0) {
            if (!numberText(item, a))
                return error = refusal(item), false;
            terms << column + QStringLiteral(" = ") + a;
        } else if (dash == 0) {
            // A lone "-" comes here too and is refused, because nothing is left after the dash.
            if (!numberText(item.mid(1), b))
                return error = refusal(item), false;
            terms << column + QStringLiteral(" <= ") + b;
        } else if (dash == item.size() - 1) {
            if (!numberText(item.left(dash), a))
                return error = refusal(item), false;
            terms << column + QStringLiteral(" >= ") + a;
        } else {
            // Only the first dash splits the item, so "1-2-3" fails on its right part "2-3". The
            // order of the bounds is not checked: "9-5" is accepted and matches no value.
            if (!numberText(item.left(dash), a) || !numberText(item.mid(dash + 1), b))
                return error = refusal(item), false;
            terms << QStringLiteral("( ") + column + QStringLiteral(" >= ") + a + QStringLiteral(" AND ") + column +
                         QStringLiteral(" <= ") + b + QStringLiteral(" )");
        }
    }
    condition = terms.join(QStringLiteral(" OR "));
    return true;
}

// Single numbers only; a range is refused. "3,7" gives " (c <> 3) AND (c <> 7)" with a leading
// blank, and an empty list gives an empty condition without it.
bool TryExcludeListFilter(const QString& column, const QString& list, QString& condition, QString& error) {
    condition.clear();
    error.clear();
    QStringList terms;
    for (const QString& item : listItems(list)) {
        QString n;
        if (!numberText(item, n))
            return error = refusal(item), false;
        terms << QStringLiteral("(") + column + QStringLiteral(" <> ") + n + QStringLiteral(")");
    }
    if (!terms.isEmpty())
        condition = QLatin1Char(' ') + terms.join(QStringLiteral(" AND "));
    return true;
}

QString RangeListFilter(const QString& column, const QString& list) {
    QString c, e;
    if (!TryRangeListFilter(column, list, c, e))
        throw EConvertError(e.toStdString());
    return c;
}

QString ExcludeListFilter(const QString& column, const QString& list) {
    QString c, e;
    if (!TryExcludeListFilter(column, list, c, e))
        throw EConvertError(e.toStdString());
    return c;
}

// Items may be any text without a comma, as they travel as parameters. Each question mark must
// keep its place, since params holds the values in the same order. An empty list leaves both sql
// and params empty.
TBoundSql QuotedListFilter(const QString& column, const QString& list) {
    TBoundSql f;
    QStringList terms;
    for (const QString& item : listItems(list)) {
        terms << column + QStringLiteral(" = ?");
        f.params << item;
    }
    f.sql = terms.join(QStringLiteral(" OR "));
    return f;
}

// "AB_P_12_x_y.prt" gives type "AB", a receipt, code 12 and name "x_y". Pass a bare file name, as
// a directory would end up in the type. The outputs are reset first, so a false result leaves no
// old values.
bool ParseTextTemplateFile(const QString& fileName, QString& type, bool& isReceipt, int& code, QString& name) {
    type.clear();
    name.clear();
    isReceipt = false;
    code = -1;
    if (!fileName.endsWith(QLatin1String(".prt"), Qt::CaseInsensitive))
        return false;
    const QString base = fileName.left(fileName.size() - 4);
    const QStringList parts = base.split(QLatin1Char('_'));
    if (parts.size() < 4)
        return false;
    type = parts[0];
    isReceipt = parts[1] == QLatin1String("P");
    bool ok = false;
    code = parts[2].trimmed().toInt(&ok);
    // A failed toInt yields 0, which could pass for a real code, so -1 marks a missing number; the
    // file is still accepted.
    if (!ok)
        code = -1;
    // Joining the remaining parts again keeps underscores that belong to the name itself.
    name = parts.mid(3).join(QLatin1Char('_'));
    return true;
}

// Same scheme as the text templates but without a code, so three parts are enough: "AB_H_x_y.rtf"
// is a header named "x_y".
bool ParseRtfTemplateFile(const QString& fileName, QString& type, bool& isHeader, QString& name) {
    type.clear();
    name.clear();
    isHeader = false;
    if (!fileName.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        return false;
    const QStringList parts = fileName.left(fileName.size() - 4).split(QLatin1Char('_'));
    if (parts.size() < 3)
        return false;
    type = parts[0];
    isHeader = parts[1] == QLatin1String("H");
    name = parts.mid(2).join(QLatin1Char('_'));
    return true;
}

// Case does not matter, and any kind not named here, an empty one included, falls to "F".
QString SalesKindLetter(const QString& kind) {
    const QString k = kind.toUpper();
    if (k == QLatin1String("FAKOR") || k == QLatin1String("FAKORPAR"))
        return QStringLiteral("K");
    if (k == QLatin1String("PARAGON"))
        return QStringLiteral("P");
    return QStringLiteral("F");
}

} // namespace kalvero
