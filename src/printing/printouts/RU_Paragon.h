#pragma once

namespace kalvero {

// The receipt printouts "Paragon" (TR_Paragon_1) and "Paragon imienny" (TR_Paragon_2, with the buyer).
void RegisterReceiptPrintouts();

} // namespace kalvero
