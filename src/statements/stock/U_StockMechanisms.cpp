/*
 * Conversions shared by stock statements: typed filter text becomes numbers, masks and array
 * literals for the database routines, and quantities become printed text. The functions keep no
 * state of their own. Bad input is met in different ways: FilterNumber throws, while
 * StockGroupMask falls back to 0.
 */
#include "U_StockMechanisms.h"

#include "U_Currency.h"
#include "U_DisplayMask.h"
#include "U_Globals.h"
#include "U_StatementFrame.h"

#include <algorithm>
#include <stdexcept>

namespace kalvero::statements {

// With grupownie 1, order 0 gives 3 and any other order 1; otherwise order 0 gives 2 and other
// orders return grupownie itself.
int StockLayoutCode(int grupownie, int uklad) {
    if (grupownie == 1)
        return uklad == 0 ? 3 : 1;
    return uklad == 0 ? 2 : grupownie;
}

QString QuantityMask(int precision) {
    const QStringList& masks = FormatyPrecyzji();
    return masks[std::clamp(precision, 0, int(masks.size()) - 1)];
}

report::TPrintedNumber QuantityText(const QVariant& value, int precision) {
    if (value.isNull() || !value.isValid())
        return {};
    const auto c = Currency::fromVariant(value);
    // Text that is no number prints as it stands, without the mask.
    if (!c)
        return {value.toString(), QString()};
    const QString mask = QuantityMask(precision);
    return {report::FormatNumberText(c->toString(), mask), report::MaskedNumber(c->toString(), mask)};
}

QString WildcardsToPattern(QString mask) {
    return mask.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
}

qint64 StockGroupMask(const QString& text) {
    bool ok = false;
    const qint64 m = text.trimmed().toLongLong(&ok);
    return ok ? m : 0;
}

QStringList StockGroupLines(const std::vector<std::pair<int, QString>>& groups, qint64 mask, int limit,
                            const QString& prefix) {
    // The groups of the mask, each under bit 0 of a mask of 1: the frame's line building then takes every one of
    // them, the top bit's group included.
    std::vector<std::pair<int, QString>> chosen;
    // The shift is unsigned so that bit 63, the sign bit of the mask, can be tested like the
    // others.
    for (const auto& [bit, name] : groups)
        if (bit >= 0 && bit <= 63 && (quint64(mask) & (quint64(1) << bit)))
            chosen.emplace_back(0, name);
    return GroupMemoLines(chosen, 1, prefix, limit);
}

QVariant FilterNumber(const QString& text, const QString& what) {
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::Int));
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("%1 nie jest liczbą: %2").arg(what, text).toStdString());
    return n;
}

QVariant RangeEnds(const TRangeList& list, bool low) {
    if (list.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    QStringList parts;
    for (const TRange& r : list) {
        // An open end keeps its place as NULL, so both arrays have the same length: 5 and up gives
        // {5} and {NULL}.
        const std::optional<qint64> v = low ? r.lo : r.hi;
        parts << (v ? QString::number(*v) : QStringLiteral("NULL"));
    }
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace kalvero::statements
