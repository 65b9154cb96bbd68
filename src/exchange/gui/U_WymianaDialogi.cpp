/*
 * Asks for a file, keeps the folder last used as a preference, and writes a file so that a failure
 * surfaces as an exception.
 */
#include "U_WymianaDialogi.h"

#include "U_Common.h"
#include "U_RegPrefs.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace kalvero {

QString WybierzPlik(QWidget* owner, TPytanieOPlik kind, const QString& title, const QString& start,
                    const QString& filter, const QString& defaultSuffix) {
    return ChooseFile(owner, {kind, title, start, filter, defaultSuffix, {}});
}

QString ZapamietanyFolder(const QString& section, const QString& name) {
    const QString v = ReadRegValue(section, name);
    // A failed read, an empty value and a folder since deleted all count as nothing remembered.
    if (v == PrefsOperationError || v.isEmpty() || !QFileInfo(v).isDir())
        return {};
    return v;
}

void ZapamietajFolder(const QString& section, const QString& name, const QString& filePath) {
    WriteRegValue(section, name, QDir::toNativeSeparators(QFileInfo(filePath).absolutePath() + QLatin1Char('/')));
}

void ZapiszPlik(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a short write or
    // a failed commit leaves the old file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(QStringLiteral("Nie można zapisać pliku %1: %2")
                                     .arg(path, FileErrorText(f, QIODevice::WriteOnly))
                                     .toStdString());
}

} // namespace kalvero
