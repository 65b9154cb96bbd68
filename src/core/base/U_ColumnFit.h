#pragma once

#include <QString>
#include <QVariant>

namespace kalvero {

// Why a value cannot be stored in a column of the server's type `typeOid` with the modifier `typmod` (a length, a
// precision and scale) as it stands, in the user's words; empty when it can. Refused: a text longer than the column
// (beyond blanks the server drops), a number with more digits before the decimal comma than the column holds (after
// rounding to its scale), a number other than 0 that the column's scale would store as 0, an integer outside its
// type, NaN and infinity. The server would refuse the first, second, fourth and fifth in its own words before any
// rule of the table runs, and store the third silently as 0.
QString ColumnMisfit(const QVariant& value, unsigned typeOid, int typmod);

} // namespace kalvero
