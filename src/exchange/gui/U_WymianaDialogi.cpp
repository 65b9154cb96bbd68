#include "U_WymianaDialogi.h"

#include "U_RegPrefs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace kalvero {

WybierzPlikHook& WybierzPlikSeam() {
    static WybierzPlikHook hook;
    return hook;
}

QString WybierzPlik(QWidget* owner, TPytanieOPlik kind, const QString& title, const QString& start,
                    const QString& filter, const QString& defaultSuffix) {
    if (WybierzPlikSeam())
        return WybierzPlikSeam()(kind, title, start, filter);
    QFileDialog d(owner, title, start, filter);
    switch (kind) {
    case TPytanieOPlik::Zapisz:
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        break;
    case TPytanieOPlik::Otworz:
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::ExistingFile);
        break;
    case TPytanieOPlik::Folder:
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (!defaultSuffix.isEmpty())
        d.setDefaultSuffix(defaultSuffix);
    if (kind == TPytanieOPlik::Zapisz && !QFileInfo(start).isDir())
        d.selectFile(start);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().first();
}

QString ZapamietanyFolder(const QString& section, const QString& name) {
    const QString v = ReadRegValue(section, name);
    if (v == PrefsOperationError || v.isEmpty() || !QFileInfo(v).isDir())
        return {};
    return v;
}

void ZapamietajFolder(const QString& section, const QString& name, const QString& filePath) {
    WriteRegValue(section, name, QDir::toNativeSeparators(QFileInfo(filePath).absolutePath() + QLatin1Char('/')));
}

void ZapiszPlik(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw std::runtime_error(
            QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, f.errorString()).toStdString());
}

} // namespace kalvero
