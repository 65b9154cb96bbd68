#pragma once

namespace kalvero::statements {

// "Zestawienie wartościowe dokumentami" and its variant with the sales documents: documents of a period by code,
// with the period's stock balance.
void RegisterValueByCode();
// "Zestawienie kodów dokumentów": documents of a period by code and internal recipient.
void RegisterDocumentCodes();

} // namespace kalvero::statements
