#pragma once

#include <QString>
#include <functional>

class QApplication;
class QCoreApplication;
class QTranslator;
class QWidget;

namespace kalvero {

// The client library of the database: Qt's PostgreSQL driver must load and libpq be recent enough.
constexpr const char* RequiredClientVersion = "10.0";
// The version found as "major.minor", or empty when the driver or library cannot be loaded.
QString GetDbClientVersion();
// Compares "major.minor" texts numerically.
bool VersionAtLeast(const QString& found, const QString& required);
// Reports the check on the splash window; false when the program cannot run.
bool CheckADOVersion();

// Work that joins the other libraries to the core, run once right after the long-lived objects exist.
void SetAfterCreateHook(std::function<void()> hook);
// Makes the search window when the long-lived objects are created (after the data module); without it there is
// none (a program built without the controls library).
void SetSearchWindowFactory(std::function<QWidget*()> factory);
// Registers a long-lived window of another library, made at start (after the search window) and kept for the whole
// run; `globalName` is the window's global name.
void SetLongLivedWindowFactory(const QString& globalName, std::function<QWidget*()> factory);

// Qt's own texts (calendar, colour dialog, context menus) in Polish from the system's Qt translations, and the
// Polish locale for the dates and numbers Qt shows; the program's fixed formats are its own. Returns the
// installed translator, or null when the translations are not installed (Qt's texts then stay English).
QTranslator* InstallPolishQtTexts(QCoreApplication& app);

// The start-up sequence up to and including the message loop; returns the program's exit code.
int RunProgram(QApplication& app);

// The long-lived objects of the program, created at start in a fixed order.
void CreateLongLivedObjects();
void DestroyLongLivedObjects();

} // namespace kalvero
