#pragma once

namespace kalvero::statements {

// "Obroty partii": where the goods of one batch went.
void RegisterBatchTurnover();

} // namespace kalvero::statements
