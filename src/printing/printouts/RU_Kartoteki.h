#pragma once

#include "U_ReportEngine.h"

#include <functional>

namespace kalvero {

// The printouts of the master windows: the client discounts, the descriptive cards of an item and of a client,
// and the client list.
void RegisterMasterRecordPrintouts();

class TDataSet;

// Every row of an open dataset (the rest read first), as a report reads them; empty when it is not open.
report::TReportTable DataSetRows(TDataSet* ds);

// The client list the clients window has loaded; the program reads the data module's list, tests give their own.
std::function<report::TReportTable()>& KlienciListSource();

} // namespace kalvero
