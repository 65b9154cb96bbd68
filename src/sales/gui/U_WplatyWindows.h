#pragma once

namespace kalvero {

// Registers the payments register and the receivables window, and makes the sales windows' payment button open
// the register on their document. Called by the sales windows' install.
void InstallWplatyWindows();

// Opens the receivables (tryb 1) or liabilities (tryb 2) of a client; `wWalucie` 1 when the calling document is in
// a foreign currency.
void PokazNaleznosci(int tryb, int idOdbiorcy, int wWalucie);

} // namespace kalvero
