#pragma once

#include "U_DbConnection.h"

#include <QByteArray>
#include <optional>

namespace kalvero {

// What the exchange commands name a stock document by: its number, date and code.
struct TDokInfo {
    int nrDokum = 0;
    QDate data;
    int nrMag = 0;
    int kodDok = 0;
    QString symbol;
    int rodzaj = 0; // the code's direction
};
std::optional<TDokInfo> DokumentInfo(DbConnection& c, const QString& docUid);

// The pipe-separated text of one stock document for another program, in code page 1250 with CR LF ends: "P" and
// the direction, the "N" header with the client and the total, one "S" record a line. None when the document, its
// client or its lines are missing: then no file is written.
std::optional<QByteArray> DokumentTXT(DbConnection& c, const QString& docUid, bool rozchod);

} // namespace kalvero
