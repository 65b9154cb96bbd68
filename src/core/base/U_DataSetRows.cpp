/*
 * Copies a dataset's values into one map per row after fetching the remaining rows; where fields
 * share a name, the later one's value is kept.
 */
#include "U_DataSetRows.h"

#include "U_DataSet.h"

#include <QVariantMap>

namespace kalvero {

QVariantList DataSetRowMaps(TDataSet* ds) {
    QVariantList rows;
    if (!ds || !ds->active())
        return rows;
    ds->fetchAll();
    rows.reserve(ds->recordCount());
    for (int r = 0; r < ds->recordCount(); ++r) {
        QVariantMap row;
        for (int i = 0; i < ds->fieldCount(); ++i)
            row.insert(ds->field(i).FieldName, ds->valueAt(r, i));
        rows << row;
    }
    return rows;
}

} // namespace kalvero
