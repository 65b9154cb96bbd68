#pragma once

#include <QString>

namespace kalvero::prefs {

// Thin access to the user's own preferences (QSettings of the application, one group per section; a section
// such as "WinPrefs\F_DokList" is a nested group). An empty text stands for "nothing stored".
QString Read(const QString& section, const QString& name);
void Write(const QString& section, const QString& name, const QString& value);
int ReadInt(const QString& section, const QString& name, int defaultValue);
void Remove(const QString& section, const QString& name);

} // namespace kalvero::prefs
