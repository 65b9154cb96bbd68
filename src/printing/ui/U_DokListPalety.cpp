#include "U_DokListPalety.h"

#include "FU_RejestracjaPalet.h"
#include "U_StockWindowHooks.h"

namespace kalvero {

void InstallDokListPrinting() {
    // Embedded in the side panel rather than shown as a window of its own.
    RejestracjaPaletHook() = [](const QString& dokUid, const QString& pozUid, QWidget* parent) -> QWidget* {
        return new TF_RejestracjaPalet(dokUid, pozUid, parent);
    };
    EtykietaPozycjiHook() = [](const QString& dokUid, const QString& pozUid) { PrintLineLabel(dokUid, pozUid); };
}

} // namespace kalvero
