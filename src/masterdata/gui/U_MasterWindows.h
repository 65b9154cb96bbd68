#pragma once

namespace kalvero {

// Gives the window manager the master-data windows in place of their placeholders and declares the data
// module's datasets they edit.
void InstallMasterDataWindows();

} // namespace kalvero
