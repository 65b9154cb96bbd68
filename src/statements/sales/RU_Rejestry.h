#pragma once

namespace kalvero::statements {

// The sales registers and the purchase registers of the report menu group "Rejestry".
void RegisterRegisterStatements();

} // namespace kalvero::statements
