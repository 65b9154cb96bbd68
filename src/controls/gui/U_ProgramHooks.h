#pragma once

class QWidget;

namespace kalvero {

// Joins the data module and the record navigators to the main window and the window manager: access levels,
// the activity indicator, the close queue, status texts, and the data module's steps of the database choice.
// Called once at start, after the long-lived objects exist.
void InstallProgramHooks();
// Takes them back (a test that installed them ends with this).
void UninstallProgramHooks();

// Makes the program's one search window (TF_Search); the start-up creates it among the long-lived objects.
QWidget* MakeSearchWindow();

} // namespace kalvero
