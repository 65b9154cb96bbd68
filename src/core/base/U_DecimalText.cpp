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

} // namespace kalvero
