#pragma once

// Runs a statement as the report menu does (registry row, dispatcher, graphic engine), writes its PDF (kept in
// KALVERO_KEEP_PDF when that names a folder) and returns the PDF's text with runs of blanks made one; empty when the
// statement was neither previewed nor printed. The messages shown go to `messages`.
#include "../printing/PdfText.h"
#include "U_DbConnection.h"
#include "U_MyReport.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace kalvero::test {

inline QString RunStatement(DbConnection& db, const QDir& dir, const QString& caption, const QString& formClass,
                            const QVariantMap& params, QStringList& messages, int* pages = nullptr) {
    TMyReport rep;
    rep.Conn = &db;
    messages.clear();
    rep.Hooks.message = [&messages](int, const QString& t, const QString&) { messages << t; };
    for (auto it = params.begin(); it != params.end(); ++it)
        rep.Params.SetValue(it.key(), it.value());
    rep.PrintReport(caption, 1);
    if (!rep.QR->IsLoaded())
        return {};
    const report::TPreparedReport p = rep.QR->Prepare();
    if (pages)
        *pages = p.pageCount();
    const QString file = dir.filePath(formClass + QStringLiteral(".pdf"));
    EXPECT_TRUE(report::WritePdf(p, file));
    const QString keep = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KALVERO_KEEP_PDF"));
    if (!keep.isEmpty()) {
        QFile::remove(keep + QLatin1Char('/') + formClass + QStringLiteral(".pdf"));
        QFile::copy(file, keep + QLatin1Char('/') + formClass + QStringLiteral(".pdf"));
    }
    rep.UnloadCurrent();
    // Cells are placed apart by blanks of any width: one blank reads the same.
    return PdfText(file).simplified();
}

} // namespace kalvero::test
