#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace kalvero {

// A login's window preferences, kept in the user's settings.

// Position, size and state of a window under section + "\" + the window's object name. A work window's
// sub-window is what is placed; any other window is placed itself.
void LoadFormPosition(QWidget* form, const QString& section, int defLeft, int defTop);
void SaveFormPosition(QWidget* form, const QString& section);
void LoadFormSize(QWidget* form, const QString& section, int defWidth, int defHeight);
void SaveFormSize(QWidget* form, const QString& section);
void LoadWindowState(QWidget* form, const QString& section);
void SaveWindowState(QWidget* form, const QString& section);

// Remembered entry values under "WinPrefs\" + section.
QVariant LoadFieldValue(const QString& section, const QString& name);
void SaveFieldValue(const QString& section, const QString& name, const QString& text);
QString LoadKeyValue(const QString& section, const QString& key);
void SaveKeyValue(const QString& section, const QString& key, const QString& value);

} // namespace kalvero
