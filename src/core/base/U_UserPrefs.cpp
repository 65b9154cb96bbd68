#include "U_UserPrefs.h"

#include "U_RegPrefs.h"

namespace kalvero::prefs {

// Short forms over the per-user preferences, where "nothing stored" reads as an empty text.

QString Read(const QString& section, const QString& name) {
    const QString v = ReadRegValue(section, name);
    return v == PrefsOperationError ? QString() : v;
}

void Write(const QString& section, const QString& name, const QString& value) {
    WriteRegValue(section, name, value);
}

int ReadInt(const QString& section, const QString& name, int defaultValue) {
    return ReadRegInteger(section, name, defaultValue);
}

void Remove(const QString& section, const QString& name) {
    DeleteRegValue(section, name);
}

} // namespace kalvero::prefs
