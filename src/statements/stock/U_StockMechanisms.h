#pragma once

#include <QString>
#include <QVariant>

namespace kalvero::statements {

// The layout code of the stock statements from the assortment switch (1: no assortment groups) and the order
// (0: by name).
int StockLayoutCode(int grupownie, int uklad);

// The quantity mask of a unit's number of decimals; a precision outside the masks takes the nearest one.
QString QuantityMask(int precision);
// A quantity printed in the mask of that precision (empty for no value).
QString QuantityText(const QVariant& value, int precision);

// "*" and "?" of a typed mask turned into the pattern characters of the routines.
QString WildcardsToPattern(QString mask);

} // namespace kalvero::statements
