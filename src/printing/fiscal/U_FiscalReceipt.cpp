#include "U_FiscalReceipt.h"

#include "U_AnsiText.h"
#include "U_Globals.h"

#include <QDir>
#include <QFileInfo>

namespace kalvero {

QString FiscalQuantityText(const QString& quantity) {
    QString t = quantity.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // The program writes a number without trailing zeros; a text that is no number is passed on as it is, for the
    // printer to refuse.
    if (const auto q = Currency::tryParse(t))
        return q->toString();
    return t;
}

QString FiscalAmountText(Currency amount) {
    return RoundCurr(amount).toFixed(2);
}

int FiscalVatRate(const QString& vat) {
    bool ok = false;
    const int rate = vat.trimmed().toInt(&ok);
    return ok ? rate : 0;
}

QString FiscalLineName(const QString& name) {
    return name.left(38);
}

QString FiscalDocumentDescription(const QString& typ, int nrDokumentu, int nrMag) {
    return QStringLiteral("Dokument %1 nr %2, mag nr %3").arg(typ).arg(nrDokumentu).arg(nrMag);
}

QString FiscalDocumentKey(const QString& uid) {
    QString t = uid.trimmed();
    const qsizetype first = t.indexOf(QLatin1Char('\''));
    if (first >= 0) {
        const qsizetype last = t.lastIndexOf(QLatin1Char('\''));
        t = last > first ? t.mid(first + 1, last - first - 1) : t.mid(first + 1);
    }
    return t.trimmed();
}

QString PrintLogFileName() {
    return QStringLiteral("dfprintlog.txt");
}

QString PrintLogRecord(const QDateTime& when, const QString& login, const QStringList& logLines) {
    const QString crlf = QStringLiteral("\r\n");
    QString record = FormatShortDate(when.date()) + QLatin1Char(' ') + FormatShortTime(when.time()) +
                     QStringLiteral(", ") + login + crlf;
    record += QString(31, QLatin1Char('-')) + crlf;
    for (const QString& line : logLines)
        record += line + crlf;
    // The memo's text, then a line end, then the end of the write itself: two empty lines.
    return record + crlf + crlf;
}

bool AppendPrintLog(const QString& folder, const QDateTime& when, const QString& login, const QStringList& logLines) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    return AppendAnsiText(QDir(folder).filePath(PrintLogFileName()), PrintLogRecord(when, login, logLines));
}

} // namespace kalvero
