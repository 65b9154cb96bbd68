#pragma once

namespace kalvero::statements {

// "Zestawienie wartościowe dokumentami": documents of a period by code, with the period's stock balance.
void RegisterValueByCode();

} // namespace kalvero::statements
