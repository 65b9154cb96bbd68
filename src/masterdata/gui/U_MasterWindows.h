#pragma once

class QWidget;

namespace kalvero {

// Gives the window manager the master-data windows in place of their placeholders and declares the data
// module's datasets they edit.
void InstallMasterDataWindows();

// The document-rate window ("Poprawa kursu waluty"), made at start among the long-lived windows.
QWidget* MakeDokPoprawKursyWalut();

} // namespace kalvero
