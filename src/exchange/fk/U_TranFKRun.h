#pragma once

#include "U_DbConnection.h"
#include "U_TranFKFormat.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace kalvero {

// A run of the transfer to the accounting program without its window: checks, selection, the files, the marking.
// Documents (or payments) are marked only when every section was read whole and every file written; otherwise
// the run says which section or file failed and marks nothing.

struct TTranFKParams {
    int tryb = -1;                   // 0 "1. Nowa", 1 "2. Powtórzenie ostatniej"; -1 none chosen
    bool poprz = false;              // the previous layout (five fixed-width files)
    QString dataDo;                  // the cut-off date as typed (dd-MM-yyyy), read in mode 0
    int nrMag = 0;                   // 0: no warehouse chosen
    QString sciezka;                 // the folder as typed
    QString alg, rej, rejZ, odb, ww; // file names
    int co = 0;                      // scope code
    QDate today;
};

// The scope code of the text of "Uwzględnić".
int FkScopeCode(const QString& text);
// "MMDDYY" of a date (the year less 2000, two digits).
QString DateToMMDDYY(const QDate& d);

struct TTranFKResult {
    bool ok = false;     // the run ended ("Koniec") and the protocol follows
    QString message;     // the status line's last text
    QString detail;      // the database's own text of a failure, for the log and the remarks
    QStringList remarks; // cut fields, separators inside fields
    QStringList written; // full paths of the files written
    bool marked = false;
    QDate dataDo;    // the cut-off date read
    DbRows protokol; // the protocol's lines: each document's first posting (its key, date, parties and code)
    // Full paths of the files of the run, in the order the protocol names them.
    QString pathAlg, pathRej, pathRejZ, pathOdb, pathWW;
};

using TFkStatus = std::function<void(const QString&)>;

// What makes a posting one document's: its invoice and document numbers (consecutive postings with the same key
// belong to one document).
QString FkDocumentKey(const DbRow& posting);

// The document transfer in either layout.
TTranFKResult RunTranFK(DbConnection& c, const TTranFKParams& p, const TFkStatus& status);
// The payment transfer (postings name in `alg`, contractors in `odb`).
TTranFKResult RunTranFKWyc(DbConnection& c, const TTranFKParams& p, const TFkStatus& status);

// The folder of a typed path: trimmed, less one trailing separator.
QString FkFolder(const QString& typed);
// A file's full path: the folder, '/', the trimmed name, and ".txt" when the whole path has no '.'.
QString FkFilePath(const QString& folder, const QString& name);

} // namespace kalvero
