/*
 * Formats report values by display masks, in two forms: the text for the page and the plain number
 * for an export. A mask is split once into prefix, number pattern and suffix, and the result is
 * cached for each thread; a value is read as Currency, rounded to the mask's places and then
 * dressed with the program's separators. Dates and times go another way, through a mask translated
 * to Qt's letters. A TPrintedNumber passes by all of this, since it already carries both of its
 * texts.
 */
#include "U_DisplayMask.h"

#include "U_Currency.h"
#include "U_Globals.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

namespace kalvero::report {

namespace {

struct NumberMask {
    QString prefix, suffix;
    bool grouping = false;
    QChar groupSeparator; // ',' in the mask groups by the program's separator, a blank by a blank
    int minInt = 0;       // zeros before the decimal point
    int decimals = 0;     // places after it
    int minDecimals = 0;
    bool valid = false;
};

// The pattern runs from the first '#' or '0' to the last one; what lies outside is prefix and
// suffix. "#,##0.00 zł" gives the pattern "#,##0.00" and the suffix " zł", with minInt 1, decimals
// 2 and minDecimals 2. A mask without either character comes back with `valid` false. When the
// whole part holds both a comma and a blank, the comma decides the separator.
NumberMask readMask(const QString& mask) {
    NumberMask m;
    const auto isPat = [](QChar c) { return c == QLatin1Char('#') || c == QLatin1Char('0'); };
    qsizetype a = -1, b = -1;
    for (qsizetype i = 0; i < mask.size(); ++i)
        if (isPat(mask[i])) {
            if (a < 0)
                a = i;
            b = i;
        }
    if (a < 0)
        return m;
    m.prefix = mask.left(a);
    m.suffix = mask.mid(b + 1);
    const QString pat = mask.mid(a, b - a + 1);
    const qsizetype dot = pat.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? pat : pat.left(dot);
    const QString fracPart = dot < 0 ? QString() : pat.mid(dot + 1);
    // "#,##0.00" groups by the program's thousands separator; "### ### ##0.00" by the blanks it shows.
    m.grouping = intPart.contains(QLatin1Char(',')) || intPart.contains(QLatin1Char(' '));
    m.groupSeparator = intPart.contains(QLatin1Char(',')) ? G().Fmt.ThousandSeparator : QLatin1Char(' ');
    m.minInt = int(intPart.count(QLatin1Char('0')));
    m.decimals = int(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    m.minDecimals = int(fracPart.count(QLatin1Char('0')));
    m.valid = true;
    return m;
}

// A report prints a few masks thousands of times: each is read once a thread (with the separator it groups by).
NumberMask parseMask(const QString& mask) {
    thread_local QHash<QString, NumberMask> read;
    const QString key = mask + QChar(0) + G().Fmt.ThousandSeparator;
    if (const auto it = read.constFind(key); it != read.constEnd())
        return *it;
    // Handed out by value, because a later insert may move the entries of the hash.
    return *read.insert(key, readMask(mask));
}

QString formatDate(const QDateTime& dt, const QString& mask) {
    // The letters of report masks: "mm" is the month, "nn" the minutes.
    QString q;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.toLower().unicode()) {
        case 'd':
            q += QLatin1Char('d');
            break;
        case 'm':
            q += QLatin1Char('M');
            break;
        case 'y':
            q += QLatin1Char('y');
            break;
        case 'h':
            q += QLatin1Char('H');
            break;
        case 'n':
            q += QLatin1Char('m');
            break;
        case 's':
            q += QLatin1Char('s');
            break;
        default:
            // Other characters are quoted, so that Qt does not take them for format letters of its
            // own: "dd-mm-yyyy" becomes "dd'-'MM'-'yyyy".
            q += QLatin1Char('\'') + c + QLatin1Char('\'');
            break;
        }
    }
    return dt.toString(q);
}

} // namespace

TPrintedNumber::operator QVariant() const {
    // Anything that reads the value as text (a memo, a sum, a look-up) reads what the page prints.
    static const bool registered =
        QMetaType::registerConverter<TPrintedNumber, QString>([](const TPrintedNumber& n) { return n.text; });
    Q_UNUSED(registered);
    return QVariant::fromValue(*this);
}

// The type has to match exactly; a value that could merely be converted is not taken for a printed
// number.
std::optional<TPrintedNumber> PrintedNumberOf(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<TPrintedNumber>())
        return std::nullopt;
    return value.value<TPrintedNumber>();
}

// An empty result tells FormatValue that the text is no number, and it then prints the value as it
// came.
QString FormatNumberText(const QString& decimalText, const QString& mask) {
    const auto value = Currency::tryParse(decimalText.trimmed());
    return value ? FormatNumber(*value, mask) : QString();
}

// With '.' for thousands and ',' for decimals, -1234.5 under "#,##0.00 zł" goes "-1234.50", then
// "1234" and "50" with the sign set aside, then "1.234", and ends as "-1.234,50 zł". A mask with
// no number pattern is printed literally, whatever the value.
QString FormatNumber(Currency value, const QString& mask) {
    const NumberMask m = parseMask(mask);
    if (!m.valid)
        return mask;
    const int places = std::min(m.decimals, 4);
    QString fixed = value.toFixed(places); // '.' separator, rounded half away from zero
    bool negative = fixed.startsWith(QLatin1Char('-'));
    if (negative)
        fixed.remove(0, 1);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    QString ip = dot < 0 ? fixed : fixed.left(dot);
    QString fp = dot < 0 ? QString() : fixed.mid(dot + 1);
    // Only the places marked '#' may lose their zeros: under "0.##" 2.50 prints as "2,5", and 2.00
    // as "2" with no decimal separator.
    while (fp.size() > m.minDecimals && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    // Without a '0' before the point the lone zero goes, so 0.5 under "#.00" prints as ",50". It
    // stays when no decimals are left, or the page would show nothing.
    if (ip == QLatin1String("0") && m.minInt == 0 && !fp.isEmpty())
        ip.clear();
    while (ip.size() < m.minInt)
        ip.prepend(QLatin1Char('0'));
    if (m.grouping && ip.size() > 3) {
        const QChar sep = m.groupSeparator;
        for (qsizetype i = ip.size() - 3; i > 0; i -= 3)
            ip.insert(i, sep);
    }
    // Tested after rounding and padding: -0.004 under "0.00" has only zeros left and loses its
    // sign. Separators are counted too, since a padded zero may be grouped.
    if (negative && ip.count(QLatin1Char('0')) + ip.count(m.groupSeparator) == ip.size() &&
        fp.count(QLatin1Char('0')) == fp.size())
        negative = false; // no "-0,00"
    QString out = ip;
    if (!fp.isEmpty())
        out += G().Fmt.DecimalSeparator + fp;
    return m.prefix + (negative ? QStringLiteral("-") : QString()) + out + m.suffix;
}

// Unlike the page text, the result keeps every place of the mask: 2.5 under "0.##" gives "2.50"
// here and "2,5" on the page. Dates and times are turned away before they could be read as text.
QString MaskedNumber(const QVariant& value, const QString& mask) {
    if (const auto printed = PrintedNumberOf(value))
        return printed->number;
    if (value.isNull() || !value.isValid() || mask.isEmpty())
        return QString();
    const int type = value.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime)
        return QString();
    const NumberMask m = parseMask(mask);
    if (!m.valid)
        return QString();
    const QString text = type == QMetaType::Double || type == QMetaType::Float
                             ? QString::number(value.toDouble(), 'f', 4)
                             : value.toString().trimmed();
    const auto number = Currency::tryParse(text);
    return number ? number->toFixed(std::min(m.decimals, 4)) : QString();
}

QString FormatValue(const QVariant& value, const QString& mask) {
    if (const auto printed = PrintedNumberOf(value))
        return printed->text;
    if (value.isNull() || !value.isValid())
        return QString();
    const int type = value.metaType().id();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        const QDateTime dt = type == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        return mask.isEmpty() ? dt.date().toString(G().Fmt.ShortDateFormat) : formatDate(dt, mask);
    }
    // formatDate needs a whole QDateTime, so the time is put on an arbitrary day; a date letter in
    // a time mask would print that day.
    if (type == QMetaType::QTime)
        return mask.isEmpty() ? value.toTime().toString(G().Fmt.ShortTimeFormat)
                              : formatDate(QDateTime(QDate(2000, 1, 1), value.toTime()), mask);
    if (mask.isEmpty())
        return value.toString();
    QString text;
    if (type == QMetaType::Double || type == QMetaType::Float)
        text = QString::number(value.toDouble(), 'f', 4); // only a stray double from outside; money arrives as text
    else
        text = value.toString();
    const QString n = FormatNumberText(text, mask);
    return n.isEmpty() ? value.toString() : n;
}

} // namespace kalvero::report
