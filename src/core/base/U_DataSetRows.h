#pragma once

#include <QVariantList>

namespace kalvero {

class TDataSet;

// Every row of an open dataset (the rest fetched first), each a map of field name to value, in the dataset's order:
// how a window hands the rows it shows to its printout. Empty when the dataset is not open.
QVariantList DataSetRowMaps(TDataSet* ds);

} // namespace kalvero
