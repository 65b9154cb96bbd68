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

qint64 StockGroupMask(const QString& text) {
    bool ok = false;
    const qint64 m = text.trimmed().toLongLong(&ok);
    return ok ? m : 0;
}

QStringList StockGroupLines(const std::vector<std::pair<int, QString>>& groups, qint64 mask, int limit) {
    const QString prefix = QStringLiteral("Grupy: ");
    QStringList out;
    QString running;
    for (const auto& [bit, name] : groups) {
        if (bit < 0 || bit > 63 || !(quint64(mask) & (quint64(1) << bit)))
            continue;
        running += name + QLatin1Char(',');
        if (running.size() > limit) {
            out << prefix + running.left(running.size() - 1);
            running.clear();
        }
    }
    if (running.size() > 1)
        out << prefix + running.left(running.size() - 1);
    return out;
}

} // namespace kalvero::statements
