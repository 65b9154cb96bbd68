/*
 * Keeps preferences as strings in QSettings, under keys joined from section and name.
 */
#include "U_UserPrefs.h"

#include <QSettings>

namespace kalvero::prefs {

namespace {
QString key(const QString& section, const QString& name) {
    QString s = section;
    // QSettings separates groups with a slash, so section "A\B" with name "C" gives "A/B/C".
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s + QLatin1Char('/') + name;
}
} // namespace

QString Read(const QString& section, const QString& name) {
    QSettings s;
    return s.value(key(section, name)).toString();
}

void Write(const QString& section, const QString& name, const QString& value) {
    QSettings s;
    s.setValue(key(section, name), value);
}

int ReadInt(const QString& section, const QString& name, int defaultValue) {
    bool ok = false;
    // A missing, empty or non-numeric value fails the conversion and yields defaultValue; " 12 "
    // gives 12.
    const int v = Read(section, name).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

void Remove(const QString& section, const QString& name) {
    QSettings s;
    s.remove(key(section, name));
}

} // namespace kalvero::prefs
