#pragma once

namespace kalvero::statements {

// "Stany i obroty magazynu": stock and turnover delivery by delivery.
void RegisterStockTurnover();

} // namespace kalvero::statements
