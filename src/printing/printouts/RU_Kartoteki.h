#pragma once

namespace kalvero {

// The printouts of the master windows: the client discounts, the descriptive cards of an item and of a client,
// and the client list.
void RegisterMasterRecordPrintouts();

} // namespace kalvero
