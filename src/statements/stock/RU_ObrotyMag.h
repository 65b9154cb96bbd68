#pragma once

namespace kalvero::statements {

// "Obroty magazynu": receipts and issues of a period by kind of document.
void RegisterWarehouseTurnover();

} // namespace kalvero::statements
