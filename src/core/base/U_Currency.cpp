/*
 * Does exact decimal arithmetic on amounts held as 64-bit counts of ten-thousandths, and turns
 * them into and out of text. Arithmetic widens to 128 bits, rounds there where digits must go, and
 * passes through one range check before narrowing, so an overflow throws instead of wrapping. Text
 * enters through a single parser that reports failure as an empty optional; its callers turn that
 * into an exception or a default. Output starts from a fixed-decimals text, which the SQL and the
 * display forms then trim or regroup.
 */
#include "U_Currency.h"

#include <QRegularExpression>
#include <limits>

namespace kalvero {

namespace {

using i128 = __int128;

// Takes the 128-bit result before it is narrowed; a check made after the cast would see a value
// already wrapped.
int64_t checked(i128 v) {
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
        throw ERangeError("Przekroczono dopuszczalny zakres");
    return static_cast<int64_t>(v);
}

enum class Ties { AwayFromZero, ToEven };

// Divides rounding to the nearest whole number, ties broken as asked.
i128 divRound(i128 num, i128 den, Ties ties) {
    if (den < 0) {
        num = -num;
        den = -den;
    }
    i128 q = num / den;
    i128 r = num % den;
    if (r < 0)
        r = -r;
    // The remainder is compared doubled, which avoids a fraction: -25 / 10 leaves q = -2 and r =
    // 5, a tie, giving -3 away from zero but -2 to even. The step follows the sign of num because
    // q may be 0 and then carries no sign.
    const bool up = 2 * r > den || (2 * r == den && (ties == Ties::AwayFromZero || q % 2 != 0));
    if (up)
        q += (num < 0) ? -1 : 1;
    return q;
}

i128 divRoundAway(i128 num, i128 den) {
    return divRound(num, den, Ties::AwayFromZero);
}
i128 divRoundEven(i128 num, i128 den) {
    return divRound(num, den, Ties::ToEven);
}

QString groupThousands(const QString& digits) {
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A point goes in wherever a multiple of three digits remains: 1234567 gets one before
        // index 1 and one before index 4, giving 1.234.567. Expects digits only, as a sign would
        // be counted as one.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

} // namespace

std::optional<Currency> Currency::tryParse(const QString& input) {
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int pos = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        pos = 1;
    }
    i128 whole = 0;
    int intDigits = 0;
    while (pos < text.size() && text[pos].isDigit()) {
        whole = whole * 10 + text[pos].digitValue();
        // Checked at each digit, so a very long run of digits stops here before it can overflow
        // even 128 bits.
        if (whole > i128(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        ++pos;
        ++intDigits;
    }
    i128 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (pos < text.size() && (text[pos] == QLatin1Char('.') || text[pos] == QLatin1Char(','))) {
        ++pos;
        while (pos < text.size() && text[pos].isDigit()) {
            if (fracDigits < 4) {
                frac = frac * 10 + text[pos].digitValue();
            } else if (fracDigits == 4) {
                // Only the fifth decimal decides the rounding; later ones are read but change
                // nothing.
                roundUp = text[pos].digitValue() >= 5;
            }
            ++fracDigits;
            ++pos;
        }
    }
    if (pos != text.size() || (intDigits == 0 && fracDigits == 0))
        return std::nullopt;
    // Pads the fraction to ten-thousandths: "1.5" has frac 5 after one digit and becomes 5000.
    for (int i = fracDigits; i < 4; ++i)
        frac *= 10;
    // The sign is applied after rounding up, so "-1.00005" becomes 10001 and then -10001, away
    // from zero.
    i128 value = whole * Scale + frac + (roundUp ? 1 : 0);
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min())
        return std::nullopt;
    return fromRaw(static_cast<int64_t>(value));
}

// A number too large for the type also ends as EConvertError here, not ERangeError, because
// tryParse reports both failures alike.
Currency Currency::parse(const QString& text) {
    auto v = tryParse(text);
    if (!v)
        throw EConvertError(QStringLiteral("'%1' nie jest prawidłową liczbą").arg(text).toStdString());
    return *v;
}

std::optional<Currency> Currency::fromVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return fromUnits(v.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromUnits(static_cast<int64_t>(v.toULongLong()));
    case QMetaType::Bool:
        return fromUnits(v.toBool() ? 1 : 0);
    default:
        break;
    }
    // Numerics come from the driver as text (high precision); anything else must be text too.
    return parse(v.toString());
}

QString Currency::toFixed(int decimals) const {
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    i128 div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    // For two decimals div is 100, so raw 10500 becomes 105, which splits below into 1 and 5; the
    // padding turns the 5 into "05", giving "1.05".
    i128 v = divRoundAway(m_raw, div);
    const bool neg = v < 0;
    if (neg)
        v = -v;
    i128 unitDiv = 1;
    for (int i = 0; i < decimals; ++i)
        unitDiv *= 10;
    const auto whole = static_cast<unsigned long long>(v / unitDiv);
    const auto frac = static_cast<unsigned long long>(v % unitDiv);
    QString s = QString::number(whole);
    if (decimals > 0)
        s += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    return neg ? QLatin1Char('-') + s : s;
}

QString Currency::toString() const {
    QString s = toFixed(4);
    // Four decimals guarantee a point in the text, so the trimming stops there and 100 does not
    // lose its own zeros.
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

Currency Currency::operator+(Currency o) const {
    return fromRaw(checked(i128(m_raw) + o.m_raw));
}
Currency Currency::operator-(Currency o) const {
    return fromRaw(checked(i128(m_raw) - o.m_raw));
}
Currency Currency::operator*(Currency o) const {
    return fromRaw(checked(divRoundAway(i128(m_raw) * o.m_raw, Scale)));
}
Currency Currency::operator*(int64_t n) const {
    return fromRaw(checked(i128(m_raw) * n));
}
Currency Currency::operator/(Currency o) const {
    if (o.m_raw == 0)
        throw ERangeError("Błąd obliczeń");
    // Scaling before the division keeps four decimals: 1 / 3 is 10000 * 10000 / 30000, raw 3333,
    // or 0.3333.
    return fromRaw(checked(divRoundAway(i128(m_raw) * Scale, o.m_raw)));
}

Currency RoundCurr(Currency amount) {
    // 100 ten-thousandths make a grosz.
    return Currency::fromRaw(checked(divRoundAway(amount.raw(), 100) * 100));
}

Currency RoundCurrDigits(int digits, Currency amount) {
    static const int64_t factors[] = {1, 1, 10, 100, 1000, 10000};
    int idx = digits + 1;
    if (idx < 0)
        idx = 0;
    if (idx > 5)
        idx = 5;
    // The table is shifted by one so that -1 has a slot. Two digits give factor 100 and unit 100:
    // 0.125 is 12.5 units and goes to the even 12, so 0.12, where RoundCurr gives 0.13.
    const int64_t unit = Currency::Scale / factors[idx];
    return Currency::fromRaw(checked(divRoundEven(amount.raw(), unit) * unit));
}

Currency DivByRateRound(std::optional<Currency> amount, std::optional<Currency> rate) {
    if (!amount || !rate || rate->isZero())
        return Currency();
    // The quotient is already rounded to four decimals before it is rounded to the grosz.
    return RoundCurr(*amount / *rate);
}

Currency MulByRateRound(std::optional<Currency> amount, std::optional<Currency> rate) {
    if (!amount || !rate)
        return Currency();
    return RoundCurr(*amount * *rate);
}

// 23 percent becomes 0.23 + 1 = 1.23; FactorToPercent goes the other way.
Currency PercentToFactor(Currency percent) {
    return percent / Currency::fromUnits(100) + Currency::fromUnits(1);
}
Currency FactorToPercent(Currency factor) {
    return (factor - Currency::fromUnits(1)) * Currency::fromUnits(100);
}

Currency TruncFloatDigits(int digits, Currency value) {
    if (digits < 0)
        digits = 0;
    if (digits > 3)
        digits = 3;
    int64_t unit = 1;
    for (int i = digits; i < 4; ++i)
        unit *= 10;
    // With two digits unit is 100, so raw -12399 becomes -12300: -1.2399 is cut to -1.23.
    return Currency::fromRaw(value.raw() / unit * unit); // C++ division truncates toward zero
}

QString FormatNumber(Currency amount, int decimals) {
    QString plain = amount.toFixed(decimals);
    const bool neg = plain.startsWith(QLatin1Char('-'));
    // The sign comes off before grouping, else "-123" would be grouped as four characters.
    if (neg)
        plain.remove(0, 1);
    const int dot = plain.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? plain : plain.left(dot);
    QString out = groupThousands(whole);
    if (dot >= 0)
        out += QLatin1Char(',') + plain.mid(dot + 1);
    if (neg && out.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        out.prepend(QLatin1Char('-'));
    return out;
}

QString FormatMoney(Currency amount, const QString& currencyCode) {
    return FormatNumber(amount, 2) + QLatin1Char(' ') + currencyCode;
}

QString CurrencyToLower(const QString& code) {
    if (code == QStringLiteral("ZŁ"))
        return QStringLiteral("zł");
    return code.toLower();
}

bool IsHomeCurrency(const QString& code) {
    return code == QStringLiteral("ZŁ");
}

QString CurrToSQL(Currency amount) {
    return amount.toString();
}

QString FloatStrToSQL(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

Currency StrToFloatSafe(const QString& text) {
    return StrToFloatDef(text, Currency());
}

Currency StrToFloatDef(const QString& text, Currency def) {
    auto v = Currency::tryParse(text);
    return v ? *v : def;
}

int64_t VarToIntSafe(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return 0;
    bool ok = false;
    // Read through its text, so "12.5" gives 0 rather than 12.
    const qlonglong v = value.toString().trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

} // namespace kalvero
