#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace kalvero {

// Raised when an amount leaves the range of the 64-bit fixed-point type, or a text is no number.
class ERangeError : public std::range_error {
public:
    using std::range_error::range_error;
};
class EConvertError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A fixed-point amount with four decimals held as a 64-bit count of ten-thousandths.
// There is deliberately no constructor from double: money never passes through binary floating point.
class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    static constexpr Currency fromUnits(int64_t units) { return fromRaw(units * Scale); }
    // Parses "1234.5", "-1,005", "1.234,50" is NOT accepted (no thousands separators); digits beyond the
    // fourth decimal are rounded half away from zero. Throws EConvertError on anything else.
    static Currency parse(const QString& text);
    static std::optional<Currency> tryParse(const QString& text);
    // Reads a database value: numerics arrive as text, integers as integers. Null gives nullopt.
    static std::optional<Currency> fromVariant(const QVariant& v);

    constexpr int64_t raw() const { return m_raw; }
    constexpr bool isZero() const { return m_raw == 0; }

    // Plain decimal text with '.' and no thousands separators, trailing zeros of the fraction removed.
    QString toString() const;
    // Decimal text with exactly `decimals` places (0..4), '.' as separator, rounded half away from zero.
    QString toFixed(int decimals) const;

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    // Products and quotients are rounded to four decimals half away from zero.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;
    Currency operator*(int64_t n) const;
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    constexpr auto operator<=>(const Currency&) const = default;

private:
    int64_t m_raw = 0;
};

// Rounds to 0.01, half away from zero for negative amounts as for positive ones, so that a
// correction always cancels its original to the grosz.
Currency RoundCurr(Currency amount);
// Rounds to `digits` decimals with ties to even; -1 and 0 give whole units, 4 and more four decimals.
Currency RoundCurrDigits(int digits, Currency amount);
// Exchange-rate conversions; an empty amount or rate (or a zero rate for division) gives 0.
Currency DivByRateRound(std::optional<Currency> amount, std::optional<Currency> rate);
Currency MulByRateRound(std::optional<Currency> amount, std::optional<Currency> rate);
Currency PercentToFactor(Currency percent);
Currency FactorToPercent(Currency factor);
// Cuts (does not round) to `digits` decimals, digits clamped to 0..3.
Currency TruncFloatDigits(int digits, Currency value);

// "1.234,50 ZŁ": thousands '.', decimal ',', two decimals, a blank and the currency code.
QString FormatMoney(Currency amount, const QString& currencyCode);
// Groups thousands with '.' and uses ',' for decimals, `decimals` places.
QString FormatNumber(Currency amount, int decimals);
QString CurrencyToLower(const QString& code);
bool IsHomeCurrency(const QString& code);
// The amount as SQL-ready decimal text ('.' as the decimal point).
QString CurrToSQL(Currency amount);
// A number typed with ',' or '.' as decimal mark (no thousands separators) made ready for SQL.
QString FloatStrToSQL(const QString& text);
// The number, or 0 when the text is empty or no number (a VAT rate such as "zw" gives 0).
Currency StrToFloatSafe(const QString& text);
Currency StrToFloatDef(const QString& text, Currency def);
// 0 for Null or when the value's text is no whole number.
int64_t VarToIntSafe(const QVariant& value);

} // namespace kalvero
