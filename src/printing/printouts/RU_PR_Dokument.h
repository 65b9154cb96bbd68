#pragma once

namespace kalvero {

// The text-mode document printouts for character printers: the invoice and the external issue with layouts of
// their own, and the receipt, the issue by the customer's codes and the internal receipt through user templates.
void RegisterTextDocumentPrintouts();

} // namespace kalvero
