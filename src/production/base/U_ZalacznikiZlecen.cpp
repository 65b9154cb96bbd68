/*
 * Builds names for attached files and hands out a path only when the name resolves directly inside
 * the documents folder. NazwaKopii makes the name; Kopiuj passes it with the folder to Sciezka,
 * which relies on GolaNazwa first. Nothing is kept between calls.
 */
#include "U_ZalacznikiZlecen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kalvero::ZalacznikiZlecen {

namespace {

QString bezpieczna(QString s) {
    for (QChar& ch : s)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':') ||
            ch.category() == QChar::Other_Control)
            ch = QLatin1Char('_');
    while (s.contains(QLatin1String("..")))
        s.replace(QLatin1String(".."), QLatin1String("_"));
    return s;
}

} // namespace

QString Folder(const QString& ustawienie) {
    const QString f = ustawienie.trimmed();
    if (f.isEmpty())
        return f;
    return f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\')) ? f : f + QLatin1Char('/');
}

bool GolaNazwa(const QString& nazwa) {
    // Names longer than 256 characters are refused as well.
    if (nazwa.isEmpty() || nazwa == QLatin1String(".") || nazwa == QLatin1String("..") || nazwa.size() > 256)
        return false;
    for (QChar ch : nazwa)
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch == QLatin1Char(':') ||
            ch.category() == QChar::Other_Control)
            return false;
    return true;
}

QString NazwaKopii(const QDate& dzien, const QString& indeks, const QString& plikZrodlowy) {
    // fileName() drops the source folder. Item code "AB/12" with file "plan..v2.pdf" gives the
    // date followed by "_AB_12_plan_v2.pdf".
    const QString wlasna = QFileInfo(plikZrodlowy).fileName();
    return dzien.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + bezpieczna(indeks.trimmed()) +
           QLatin1Char('_') + bezpieczna(wlasna);
}

std::optional<QString> Sciezka(const QString& folder, const QString& nazwa) {
    if (folder.trimmed().isEmpty() || !GolaNazwa(nazwa))
        return std::nullopt;
    const QDir dir(folder);
    const QString path = dir.absoluteFilePath(nazwa);
    // The parent of the resolved path must equal the folder, so a name that leads elsewhere yields
    // nullopt.
    if (QFileInfo(path).absoluteDir() != QDir(dir.absolutePath()))
        return std::nullopt;
    return path;
}

bool Kopiuj(const QString& zrodlo, const QString& folder, const QString& nazwa) {
    const std::optional<QString> cel = Sciezka(folder, nazwa);
    if (!cel || !QFileInfo(zrodlo).isFile())
        return false;
    // A file already in its place counts as copied; without this test the removal below would
    // delete the source itself.
    if (QFileInfo(*cel).absoluteFilePath() == QFileInfo(zrodlo).absoluteFilePath())
        return true;
    // QFile::copy does not overwrite, so an earlier copy has to go first.
    if (QFile::exists(*cel) && !QFile::remove(*cel))
        return false;
    return QFile::copy(zrodlo, *cel);
}

} // namespace kalvero::ZalacznikiZlecen
