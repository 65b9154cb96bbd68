#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace kalvero::test {

// The text of a PDF as poppler's pdftotext extracts it (pages separated by form feeds).
inline QString PdfText(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page count pdfinfo reports, -1 when it cannot be read.
inline int PdfPages(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(60000);
    const auto m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Blanks collapsed, so that a line's columns compare as words.
inline QString Squeeze(const QString& text) {
    return QString(text).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

} // namespace kalvero::test
