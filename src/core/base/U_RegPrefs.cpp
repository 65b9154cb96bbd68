/*
 * Keeps preferences as texts in QSettings. Each call builds its own short-lived settings object,
 * joins section and name into one slash-separated key, and passes through shared helpers that read
 * or write the text. The integer and bool functions only convert to and from that text. A missing
 * value travels as the PrefsOperationError text, which the typed readers turn into the caller's
 * default.
 */
#include "U_RegPrefs.h"

#include <QCoreApplication>
#include <QSettings>

namespace kalvero {

namespace {

const QString Organisation = QStringLiteral("Hestrin");

// QSettings separates groups with '/', the registry with '\'.
QString groupPath(const QString& section) {
    QString g = section;
    // Backslashes are converted first, so the trimming below has one separator to look for:
    // "\WinPrefs\F_DokList\" becomes "WinPrefs/F_DokList".
    g.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (g.startsWith(QLatin1Char('/')))
        g.remove(0, 1);
    while (g.endsWith(QLatin1Char('/')))
        g.chop(1);
    return g;
}

QString keyPath(const QString& section, const QString& name) {
    const QString g = groupPath(section);
    // An empty section puts the value at the top level, without a leading slash.
    return g.isEmpty() ? name : g + QLatin1Char('/') + name;
}

// Each use reads the current title, so a changed title moves every preference elsewhere. The organisation's
// own values (the language choice) are not seen through a user's section.
class UserSettings : public QSettings {
public:
    UserSettings() : QSettings(Organisation, QCoreApplication::applicationName()) { setFallbacksEnabled(false); }
};

// Only a plain text counts as a value; anything else stored under the name reads as no value.
QString readText(const QSettings& s, const QString& key) {
    const QVariant v = s.value(key);
    if (!v.isValid() || v.isNull())
        return PrefsOperationError;
    if (v.metaType().id() != QMetaType::QString && !v.canConvert<QString>())
        return PrefsOperationError;
    const QString text = v.toString();
    // An empty text is folded into the missing case here, so callers have a single result to test.
    return text.isEmpty() ? PrefsOperationError : text;
}

bool writeText(QSettings& s, const QString& key, const QString& text) {
    if (!s.isWritable())
        return false;
    s.setValue(key, text);
    // QSettings may hold a change in memory for a while; syncing now lets the status below tell
    // whether it reached the store.
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace

bool WriteRegValue(const QString& section, const QString& name, const QString& text) {
    UserSettings s;
    return writeText(s, keyPath(section, name), text);
}

QString ReadRegValue(const QString& section, const QString& name) {
    UserSettings s;
    // Settings that cannot be read look like a missing value, so the typed readers fall back on
    // their defaults.
    if (s.status() != QSettings::NoError)
        return PrefsOperationError;
    return readText(s, keyPath(section, name));
}

bool DeleteRegValue(const QString& section, const QString& name) {
    UserSettings s;
    if (!s.isWritable())
        return false;
    if (name.isEmpty()) {
        const QString g = groupPath(section);
        if (g.isEmpty())
            return false; // never the whole application at once
        s.beginGroup(g);
        // allKeys also lists keys of nested groups, so a section that holds nothing but
        // sub-sections still counts as existing.
        const bool exists = !s.allKeys().isEmpty();
        // The group must be left before the removal, because remove takes its key relative to the
        // current group.
        s.endGroup();
        if (!exists)
            return false;
        s.remove(g);
    } else {
        const QString key = keyPath(section, name);
        if (!s.contains(key))
            return false;
        s.remove(key);
    }
    s.sync();
    return s.status() == QSettings::NoError;
}

int ReadRegInteger(const QString& section, const QString& name, int defaultValue) {
    const QString text = ReadRegValue(section, name);
    if (text == PrefsOperationError)
        return defaultValue;
    bool ok = false;
    // Surrounding blanks are allowed, so " 12 " gives 12; "12.5" or a number too large for an int
    // gives the default.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool ReadRegBool(const QString& section, const QString& name, bool defaultValue) {
    const QString text = ReadRegValue(section, name);
    if (text == PrefsOperationError)
        return defaultValue;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // The default no longer matters once a text is stored: "0", "2" and "yes" all read as false.
    return ok && value == 1;
}

void WriteRegString(const QString& section, const QString& name, const QString& text) {
    WriteRegValue(section, name, text);
}

void WriteRegInteger(const QString& section, const QString& name, int value) {
    WriteRegValue(section, name, QString::number(value));
}

void WriteRegBool(const QString& section, const QString& name, bool value) {
    // These are the two texts ReadRegBool tells apart, so both functions must change together.
    WriteRegValue(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// The name is the whole key here: it has no section and does not pass through groupPath.
QString ReadOrgValue(const QString& name) {
    QSettings s(Organisation, QString());
    if (s.status() != QSettings::NoError)
        return PrefsOperationError;
    return readText(s, name);
}

bool WriteOrgValue(const QString& name, const QString& text) {
    QSettings s(Organisation, QString());
    return writeText(s, name, text);
}

} // namespace kalvero
