#include "U_ColumnFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalvero {

namespace {

// The server's type oids whose values can miss their column.
constexpr unsigned kInt8 = 20;
constexpr unsigned kInt2 = 21;
constexpr unsigned kInt4 = 23;
constexpr unsigned kFloat4 = 700;
constexpr unsigned kFloat8 = 701;
constexpr unsigned kBpchar = 1042;
constexpr unsigned kVarchar = 1043;
constexpr unsigned kNumeric = 1700;

// "1234567" -> "1 234 567", as the program's range texts write bounds.
QString grouped(const QString& digits) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits[i];
    }
    return out;
}

QString notANumber(const QString& shown) {
    return QStringLiteral("\"%1\" nie jest liczbą").arg(shown);
}

QString outOfRange(const QString& shown, const QString& from, const QString& to) {
    return QStringLiteral("Liczba %1 nie mieści się w polu (dozwolony zakres: od %2 do %3)").arg(shown, from, to);
}

// NaN and the infinities as the server reads them from text.
bool namesNoNumber(const QString& text) {
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("nan") || t.endsWith(QLatin1String("infinity")) || t.endsWith(QLatin1String("inf"));
}

QString textMisfit(const QString& text, int length) {
    if (text.size() <= length) // UTF-16 units are never fewer than the characters the server counts
        return {};
    const QList<uint> points = text.toUcs4();
    if (points.size() <= length)
        return {};
    // Blanks past the length are dropped by the server, not refused.
    if (std::all_of(points.begin() + length, points.end(), [](uint c) { return c == ' '; }))
        return {};
    return QStringLiteral("Tekst jest dłuższy, niż pozwala pole (dozwolona długość: %1, tekst ma %2)")
        .arg(length)
        .arg(points.size());
}

QString integerMisfit(const QVariant& value, unsigned typeOid) {
    const qint64 lowest = typeOid == kInt2 ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
    const qint64 highest = typeOid == kInt2 ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    // A text that is no whole number is refused by the server, in the words of the error table.
    if (!ok || (n >= lowest && n <= highest))
        return {};
    return outOfRange(QString::number(n), QLatin1Char('-') + grouped(QString::number(lowest).mid(1)),
                      grouped(QString::number(highest)));
}

// A plain decimal text ("-12.345") against numeric(precision, scale), rounded as the server rounds (half away from
// zero). Any other text is left to the server.
QString numericMisfit(const QString& text, int typmod) {
    // One pass without copies first: nearly every value fits as it is.
    const qsizetype from = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    qsizetype wholeDigits = 0, fractionDigits = 0;
    bool point = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.' && !point)
            point = true;
        else if (c < u'0' || c > u'9')
            return namesNoNumber(text) ? notANumber(text.trimmed()) : QString();
        else if (point)
            ++fractionDigits;
        else if (wholeDigits > 0 || c != u'0')
            ++wholeDigits;
    }
    if (typmod < 4)
        return {};
    const int modifier = typmod - 4;
    const int precision = (modifier >> 16) & 0xFFFF;
    const int scale = ((modifier & 0x7FF) ^ 1024) - 1024;
    if (scale < 0 || scale > precision || (fractionDigits <= scale && wholeDigits <= precision - scale))
        return {};
    // The digits the column keeps, rounded at its scale.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString whole = text.mid(from, (dot < 0 ? text.size() : dot) - from);
    const QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    QString kept = whole + fraction.left(scale).leftJustified(scale, QLatin1Char('0'));
    if (fraction.size() > scale && fraction[scale] >= QLatin1Char('5')) {
        qsizetype k = kept.size() - 1;
        while (k >= 0 && kept[k] == QLatin1Char('9'))
            kept[k--] = QLatin1Char('0');
        if (k < 0)
            kept.prepend(QLatin1Char('1'));
        else
            kept[k] = QChar(kept[k].unicode() + 1);
    }
    QString keptWhole = kept.left(kept.size() - scale);
    while (keptWhole.startsWith(QLatin1Char('0')))
        keptWhole.remove(0, 1);
    QString shown = text.mid(from > 0 && text.startsWith(QLatin1Char('+')) ? 1 : 0);
    shown.replace(QLatin1Char('.'), QLatin1Char(','));
    if (keptWhole.size() > precision - scale) {
        const QString most =
            (precision > scale ? grouped(QString(precision - scale, QLatin1Char('9'))) : QStringLiteral("0")) +
            (scale > 0 ? QLatin1Char(',') + QString(scale, QLatin1Char('9')) : QString());
        return outOfRange(shown, QLatin1Char('-') + most, most);
    }
    const auto zero = [](const QString& digits) {
        return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == QLatin1Char('0'); });
    };
    if (zero(kept) && !zero(whole + fraction)) {
        const QString step = scale == 0
                                 ? QStringLiteral("1")
                                 : QStringLiteral("0,") + QString(scale - 1, QLatin1Char('0')) + QLatin1Char('1');
        return QStringLiteral("Liczba %1 jest za mała dla pola: zapisana zostałaby jako 0 (dokładność pola: %2)")
            .arg(shown, step);
    }
    return {};
}

} // namespace

QString ColumnMisfit(const QVariant& value, unsigned typeOid, int typmod) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (typeOid) {
    case kVarchar:
    case kBpchar:
        return typmod >= 4 ? textMisfit(value.toString(), typmod - 4) : QString();
    case kInt2:
    case kInt4:
        return integerMisfit(value, typeOid);
    case kInt8:
        return {};
    case kFloat4:
    case kFloat8:
    case kNumeric:
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            if (std::isnan(d))
                return notANumber(QStringLiteral("NaN"));
            if (std::isinf(d))
                return notANumber(d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity"));
            // An exact amount never arrives as a double; a float column keeps whatever a double holds.
            return {};
        }
        if (typeOid == kNumeric)
            return numericMisfit(value.toString(), typmod);
        return namesNoNumber(value.toString()) ? notANumber(value.toString().trimmed()) : QString();
    default:
        return {};
    }
}

} // namespace kalvero
