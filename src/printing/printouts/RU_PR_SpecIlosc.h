#pragma once

namespace kalvero {

// The text-mode quantity sheet of a stock document on a 132-column roll: the goods with their best-before
// dates and packages, and the returnable packaging to be given back.
void RegisterQuantitySpecPrintouts();

} // namespace kalvero
