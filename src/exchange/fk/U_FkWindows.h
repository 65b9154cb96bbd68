#pragma once

namespace kalvero {

// Registers the windows of the transfer to and from the accounting program over their menu items, and their
// report forms.
void InstallTranFKWindows();

} // namespace kalvero
