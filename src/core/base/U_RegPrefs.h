#pragma once

#include <QString>

namespace kalvero {

// Per-user preferences, kept as texts under organisation "Hestrin" and the application's title, one
// group per section. A section may name sub-sections with backslashes ("WinPrefs\F_DokList").

// What a read gives when there is no value: never written, deleted, or stored as an empty text.
inline const QString PrefsOperationError = QStringLiteral("!PREFS_OPERATION_ERROR!");

// Writes the text; false when the preferences cannot be written.
bool WriteRegValue(const QString& section, const QString& name, const QString& text);
// The stored text, or PrefsOperationError.
QString ReadRegValue(const QString& section, const QString& name);
// With a name, deletes that value (false when the section or the value does not exist); with an empty
// name, deletes the whole section with its sub-sections.
bool DeleteRegValue(const QString& section, const QString& name);
// The default when nothing is stored or the text is no whole number.
int ReadRegInteger(const QString& section, const QString& name, int defaultValue);
// The default when nothing is stored; otherwise true exactly for a text that is the number 1.
bool ReadRegBool(const QString& section, const QString& name, bool defaultValue);
void WriteRegString(const QString& section, const QString& name, const QString& text);
void WriteRegInteger(const QString& section, const QString& name, int value);
void WriteRegBool(const QString& section, const QString& name, bool value);

// The choice of language file is kept for the organisation, not under the application's title.
QString ReadOrgValue(const QString& name);
bool WriteOrgValue(const QString& name, const QString& text);

} // namespace kalvero
