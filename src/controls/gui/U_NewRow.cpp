#include "U_NewRow.h"

#include "U_DataSet.h"

namespace kalvero {

namespace {
const char* const kNewRow = "kalveroNewRow";
} // namespace

bool IsNewRow(const TDataSet* ds) {
    if (!ds || !ds->active())
        return false;
    if (ds->state() == DataSetState::Insert)
        return true;
    // Once saved the row is no longer pending, and the mark no longer counts.
    const QVariant mark = ds->property(kNewRow);
    return mark.isValid() && ds->recNo() >= 1 && ds->rowPending(ds->recNo() - 1) &&
           mark.toULongLong() == ds->bookmark();
}

void PostNewRowBeforeSave(TDataSet* ds) {
    if (!ds || !ds->active())
        return;
    if (ds->state() != DataSetState::Insert) {
        // A new row saved again after a refusal stays new until it is written.
        if (!IsNewRow(ds))
            ds->setProperty(kNewRow, QVariant());
        return;
    }
    ds->checkBrowseMode();
    ds->setProperty(kNewRow, QVariant::fromValue<quint64>(ds->bookmark()));
}

} // namespace kalvero
