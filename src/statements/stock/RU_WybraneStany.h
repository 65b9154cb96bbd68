#pragma once

namespace kalvero::statements {

// "Wybrane stany indeksów": the lines ticked in the stock-line selection window.
void RegisterSelectedStock();

} // namespace kalvero::statements
