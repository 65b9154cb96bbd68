#pragma once

namespace kalvero {

// Connects the data module's status texts, messages and error dialog to the program's message texts and
// message dialog. The main window may replace the status and progress parts with its own.
void InstallMyDBFeedback();

} // namespace kalvero
