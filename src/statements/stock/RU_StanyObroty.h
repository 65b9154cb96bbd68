#pragma once

namespace kalvero::statements {

// "Stany i obroty magazynu": stock and turnover delivery by delivery.
void RegisterStockTurnover();
// "Analiza obrotu towarowego z klientami": document lines by client and item.
void RegisterClientTurnover();

} // namespace kalvero::statements
