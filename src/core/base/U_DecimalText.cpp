/*
 * Writes amounts and plain decimal texts with a decimal comma, and returns texts that do not parse
 * unchanged.
 */
#include "U_DecimalText.h"

#include <QRegularExpression>

namespace kalvero {

QString FormatDecimal(Currency amount, int decimals) {
    return amount.toFixed(decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString DecimalComma(const QString& plain) {
    static const QRegularExpression decimal(QStringLiteral("^-?[0-9]*\\.[0-9]+$"));
    return decimal.match(plain).hasMatch() ? QString(plain).replace(QLatin1Char('.'), QLatin1Char(',')) : plain;
}

QString MoneyText(Currency amount) {
    // "73.8000" loses zeros until two places remain ("73.80"), while "0.0125" keeps all four.
    QString t = amount.toFixed(4);
    // The places past the grosz only where the amount uses them.
    while (t.endsWith(QLatin1Char('0')) && t.indexOf(QLatin1Char('.')) < t.size() - 3)
        t.chop(1);
    // A zero amount must not show a minus sign.
    if (t.startsWith(QLatin1Char('-')) && amount == Currency())
        t.remove(0, 1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString MoneyText(const QString& plain) {
    const std::optional<Currency> c = Currency::tryParse(plain.trimmed());
    return c ? MoneyText(*c) : plain;
}

} // namespace kalvero
