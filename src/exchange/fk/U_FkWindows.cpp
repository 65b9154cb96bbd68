/*
 * Connects the transfer windows to the application and exports a sales document to a word
 * processor. InstallTranFKWindows sets the shared hooks, OpenDocument and EksportujDoWorda, so it
 * has to run before a window uses them.
 */
#include "U_FkWindows.h"

#include "FU_AlgTranFK.h"
#include "FU_Dialog.h"
#include "FU_ImportZFK.h"
#include "FU_TranFK.h"
#include "FU_tbl_DokSprzedazy.h"
#include "RU_TranFKProt.h"
#include "U_MyDB.h"
#include "U_WordExport.h"

#include <QUrl>

namespace kalvero {

bool EksportujDokumentDoWorda(const QString& uid, int nrMag) {
    TZorvWordExportData w;
    // Without an open database module the export is given a null connection.
    w.Init(MyDB ? &MyDB->AdoConn1() : nullptr);
    w.AddParam(QStringLiteral("UID"), uid);
    const TWordExportResult r = w.Execute(0, nrMag);
    if (!r.ok) {
        // The caption decides the kind of message: "Uwaga" is shown as a warning, anything else as
        // an error.
        if (r.caption == QLatin1String("Uwaga"))
            ShowWarning(r.text);
        else
            ShowError(r.text);
    }
    return r.ok;
}

void InstallTranFKWindows() {
    RegisterFkReports();
    InstallTranFKWindow();
    InstallAlgTranFKWindows();
    InstallImportZFKWindows();
    TZorvWordExportData::OpenDocument() = [](const QString& path) {
        return OpenWithDesktop(QUrl::fromLocalFile(path));
    };
    // The sales windows' Word command: the export tells its own failures, so the command is always handled.
    TF_tbl_DokSprzedazy::EksportujDoWorda = [](const QString& uid, int nrMag) {
        EksportujDokumentDoWorda(uid, nrMag);
        return true;
    };
}

} // namespace kalvero
