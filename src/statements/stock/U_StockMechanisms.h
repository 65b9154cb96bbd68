#pragma once

#include "U_DisplayMask.h"
#include "U_SalesFilter.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace kalvero::statements {

// The layout code of the stock statements from the assortment switch (1: no assortment groups) and the order
// (0: by name).
int StockLayoutCode(int grupownie, int uklad);

// The quantity mask of a unit's number of decimals; a precision outside the masks takes the nearest one.
QString QuantityMask(int precision);
// A quantity printed in the mask of that precision (empty for no value).
report::TPrintedNumber QuantityText(const QVariant& value, int precision);

// "*" and "?" of a typed mask turned into the pattern characters of the routines.
QString WildcardsToPattern(QString mask);

// The item group mask as typed: any non-zero 64-bit number, the top bit included (it is a group like the others);
// 0 when the text is no number.
qint64 StockGroupMask(const QString& text);
// The memo lines of the groups in the mask, names joined by commas and a line flushed once it passes the limit.
QStringList StockGroupLines(const std::vector<std::pair<int, QString>>& groups, qint64 mask, int limit,
                            const QString& prefix = QStringLiteral("Grupy: "));

// A typed number of a filter: NULL for an empty text (no filter), the number for a whole number; anything else
// stops the statement with an error naming `what`.
QVariant FilterNumber(const QString& text, const QString& what);

// The ends of typed ranges as an array literal of numbers for a routine (NULL for an open end), NULL for no list.
QVariant RangeEnds(const TRangeList& list, bool low);

} // namespace kalvero::statements
