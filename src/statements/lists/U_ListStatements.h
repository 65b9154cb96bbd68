#pragma once

namespace kalvero {

// Registers the stock document lists and the turnover analyses with the report dispatcher.
void InstallListStatements();

} // namespace kalvero
