#pragma once

namespace kalvero {

// The ten stock-document printouts: external, internal and transfer issues and receipts, and the issues
// with the customer's own item codes.
void RegisterStockDocumentPrintouts();

} // namespace kalvero
