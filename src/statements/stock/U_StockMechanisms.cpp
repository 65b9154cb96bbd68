#include "U_StockMechanisms.h"

#include "U_Currency.h"
#include "U_DisplayMask.h"
#include "U_Globals.h"

#include <algorithm>

namespace kalvero::statements {

int StockLayoutCode(int grupownie, int uklad) {
    if (grupownie == 1)
        return uklad == 0 ? 3 : 1;
    return uklad == 0 ? 2 : grupownie;
}

QString QuantityMask(int precision) {
    const QStringList& masks = FormatyPrecyzji();
    return masks[std::clamp(precision, 0, int(masks.size()) - 1)];
}

QString QuantityText(const QVariant& value, int precision) {
    if (value.isNull() || !value.isValid())
        return QString();
    const auto c = Currency::fromVariant(value);
    return c ? report::FormatNumberText(c->toString(), QuantityMask(precision)) : value.toString();
}

QString WildcardsToPattern(QString mask) {
    return mask.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
}

} // namespace kalvero::statements
