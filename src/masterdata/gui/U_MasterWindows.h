#pragma once

class QWidget;

namespace kalvero {

class TFrameServices;

// Gives the window manager the master-data windows in place of their placeholders and declares the data
// module's datasets they edit.
void InstallMasterDataWindows();

// The document-rate window ("Poprawa kursu waluty"), made at start among the long-lived windows.
QWidget* MakeDokPoprawKursyWalut();

// What the master data adds to the main window (the exchange rates); registered by InstallMasterDataWindows.
TFrameServices* MasterDataFrameServices();

} // namespace kalvero
