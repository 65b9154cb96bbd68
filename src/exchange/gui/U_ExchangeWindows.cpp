/*
 * Connects the stock-document window and the stocktaking sheets with the exchange of documents as
 * XML, text and collector files. InstallExchangeWindows registers the window classes by name and
 * puts the commands into shared tables, from which they are called with a window and a document's
 * UID. Exports ask for a path through PlikEksportu and write the generated content there. The XML
 * import runs here from file choice to booking, while the text and collector imports open their
 * own windows and hand them the target. Import commands stop on an empty UID or a read-only
 * window.
 */
#include "U_ExchangeWindows.h"

#include "FU_Dialog.h"
#include "FU_DokList.h"
#include "FU_EksportStanow.h"
#include "FU_ImportIndeks.h"
#include "FU_ImportKolektor.h"
#include "RU_ImportKolektor_Prot.h"
#include "U_BladImportu.h"
#include "U_DateText.h"
#include "U_DokMagTxt.h"
#include "U_DokMagXml.h"
#include "U_ImportDokMagFromTXT.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_StockWindowHooks.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WymianaDialogi.h"

#include <QDir>

namespace kalvero {

namespace {

// The object name picks the preference section, so each window remembers its own folders. The
// window must not be null.
QString Sekcja(const QWidget* window) {
    return QStringLiteral("WinPrefs\\") + window->objectName();
}

// A window opened read-only changes nothing: the imports say so and stop.
bool TylkoDoOdczytu(const QWidget* window) {
    // Read as a Qt property, so any widget can be passed. A window without that property gives an
    // invalid value and is not treated as read-only.
    const QVariant level = window->property("AccessLevel");
    if (level.isValid() && level.toInt() == AccessReadOnly) {
        ShowWarning(GetMsg(QStringLiteral("MSGBOX_2")));
        return true;
    }
    return false;
}

// The suffix is part of the name: document 15 exported with "xml" gives "Dokument magazynowy nr 15
// z dnia", then the date and ".xml".
QString ProponowanaNazwa(const TDokInfo& d, const QString& suffix) {
    return QStringLiteral("Dokument magazynowy nr %1 z dnia %2.%3").arg(d.nrDokum).arg(DateText(d.data), suffix);
}

// With no remembered folder the bare name is passed, so the picker still proposes a name.
QString Start(const QString& folder, const QString& name) {
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

void OdswiezPozycje(QWidget* window) {
    // The cast gives null for any other kind of window, which is then left alone.
    if (auto* dl = qobject_cast<TF_DokList*>(window))
        dl->SetFilter(3);
}

} // namespace

// Asks where to write an export of the document, starting in the folder kept under `folderPref`, and keeps the
// chosen folder; empty when there is no document or the user cancels.
QString PlikEksportu(QWidget* window, const QString& docUid, const QString& folderPref, const QString& suffix,
                     const QString& filter, std::optional<TDokInfo>& d) {
    // The empty UID is tested first, so the database is not asked for it. Whenever a path is
    // returned d holds the document, and EksportTXT relies on this when it reads d without a
    // check.
    if (docUid.isEmpty() || !(d = DokumentInfo(MyDB->AdoConn1(), docUid)))
        return {};
    const QString sekcja = Sekcja(window);
    const QString plik =
        WybierzPlik(window, TPytanieOPlik::Zapisz, QString(),
                    Start(ZapamietanyFolder(sekcja, folderPref), ProponowanaNazwa(*d, suffix)), filter, suffix);
    if (!plik.isEmpty())
        ZapamietajFolder(sekcja, folderPref, plik);
    return plik;
}

void EksportXML(QWidget* window, const QString& docUid, int mode) {
    std::optional<TDokInfo> d;
    const QString plik = PlikEksportu(window, docUid, QStringLiteral("dirExport"), QStringLiteral("xml"),
                                      QStringLiteral("Pliki xml (*.xml)"), d);
    if (plik.isEmpty())
        return;
    // GetXmlText has to come before XmlText is read. The mode goes to the exporter unchanged; the
    // registered commands pass 0 for the full export and 1 for the one without purchase prices.
    TZorv_EksportDokMagToXml eksport(MyDB->AdoConn1(), mode, docUid);
    eksport.GetXmlText();
    ZapiszPlik(plik, eksport.XmlText);
}

void ImportXML(QWidget* window, const QString& docUid) {
    // Nothing is written until the last question is answered: the file is chosen, loaded, checked
    // to be a stock document and confirmed, and each of these steps can still end the command.
    if (docUid.isEmpty() || TylkoDoOdczytu(window))
        return;
    const QString sekcja = Sekcja(window);
    const QString plik =
        WybierzPlik(window, TPytanieOPlik::Otworz, QString(), ZapamietanyFolder(sekcja, QStringLiteral("dirImport")),
                    QStringLiteral("Pliki xml (*.xml)"), QStringLiteral("xml"));
    if (plik.isEmpty())
        return;
    ZapamietajFolder(sekcja, QStringLiteral("dirImport"), plik);
    TZorv_ImportDokMagFromXml import(MyDB->AdoConn1(), docUid);
    if (import.LoadFromFile(plik) == 1 && !import.Parsed())
        ShowWarningBox(nullptr, QString(), GetMsg(QStringLiteral("MSGBOX_4")));
    if (!import.IsStockDocument()) {
        ShowWarningBox(window, QStringLiteral("Uwaga"),
                       QStringLiteral("Podany plik xml nie jest dokumentem magazynowym Zorv"));
        return;
    }
    // Any answer other than Yes leaves the document untouched.
    if (AskYesNo(import.ConfirmationText(), mrNo) != mrYes)
        return;
    // One transaction: a refusal anywhere leaves the document and the dictionaries as they were.
    try {
        // The second argument is the file's total: with 3 lines already present and 7 added now,
        // the message gets 3 and 10. An empty text means there is nothing to tell.
        const TDokMagXmlWynik w = import.Run();
        // A file read again: the user learns that the document held its lines and they were not added twice.
        if (const QString juz = KomunikatJuzZaimportowanych(w.juzDodane, w.linie + w.juzDodane); !juz.isEmpty())
            ShowInformation(juz);
    } catch (const std::exception& e) {
        // The user reads the program's own words; the server's wording goes to the log.
        LogCaughtError(QStringLiteral("TZorv_ImportDokMagFromXml.Run"), std::current_exception());
        ShowError(QStringLiteral("Import dokumentu nie został wykonany, nic nie zapisano.\n") + TekstBleduImportu(e));
    }
    // Reached after a failed import as well, since the catch does not return; the window then
    // shows what the document really holds.
    OdswiezPozycje(window);
}

void EksportTXT(QWidget* window, const QString& docUid) {
    std::optional<TDokInfo> d;
    const QString plik = PlikEksportu(window, docUid, QStringLiteral("dirExportTXT"), QStringLiteral("txt"),
                                      QStringLiteral("Pliki tekstowe (*.txt)"), d);
    if (plik.isEmpty())
        return;
    // The kind that means an issue comes from SysVars when set there, otherwise it is 2. With RD_R
    // equal to 5 a document of kind 5 is an issue; with RD_R equal to 0 one of kind 2 is.
    const bool rozchod = d->rodzaj == (SysVars && SysVars->RD_R > 0 ? SysVars->RD_R : 2);
    // Without a result no file is written, so a file already at that path stays as it was.
    if (const std::optional<QByteArray> bytes = DokumentTXT(MyDB->AdoConn1(), docUid, rozchod))
        ZapiszPlik(plik, *bytes);
}

void ImportTXT(QWidget* window, const QString& docUid) {
    if (docUid.isEmpty() || TylkoDoOdczytu(window))
        return;
    // The cast also covers a null from ShowMyForm: if the window could not be had, there is
    // nothing to give the document to.
    if (auto* w = qobject_cast<TF_ImportIndeks*>(ShowMyForm(QStringLiteral("TF_ImportIndeks"))))
        w->UstawDokument(docUid);
    OdswiezPozycje(window);
}

void ImportKolektor(QWidget* window, const QString& docUid) {
    if (docUid.isEmpty() || TylkoDoOdczytu(window))
        return;
    // The document's data are needed for the file name, so an unknown UID ends here before any
    // window is opened.
    const std::optional<TDokInfo> d = DokumentInfo(MyDB->AdoConn1(), docUid);
    if (!d)
        return;
    if (auto* w = qobject_cast<TF_ImportKolektor*>(ShowMyForm(QStringLiteral("TF_ImportKolektor")))) {
        // The collector window reads these fields when an import starts, so they must be set
        // before the user runs one. Symbol "AB", code 1 and number 25 give "DokAB1nr25.txt";
        // slashes in the symbol are replaced by UstawNazwePliku.
        w->Mode = 1;
        w->DocUID = docUid;
        w->UstawNazwePliku(QStringLiteral("Dok%1%2nr%3.txt").arg(d->symbol).arg(d->kodDok).arg(d->nrDokum));
        if (auto* dl = qobject_cast<TF_DokList*>(window))
            w->UstawCel(dl->InfoLine());
    }
    OdswiezPozycje(window);
}

// The counts of a stocktaking sheet, read from the collector's file into the sheet.
void ImportKolektoraArkusza(const TImportKolektoraArkusza& arkusz, QObject* odbiorca,
                            std::function<void()> poImporcie) {
    auto* w = qobject_cast<TF_ImportKolektor*>(ShowMyForm(QStringLiteral("TF_ImportKolektor")));
    if (!w)
        return;
    // Mode 2 sends the lines to the sheet named by the stocktaking's id and sheet number instead
    // of to a document. All of the sheet's fields are set on each opening, so none is left from
    // the sheet before.
    w->Mode = 2;
    w->InwID = arkusz.inwId;
    w->SheetNo = arkusz.nrArkusza;
    w->StartLp = arkusz.startLp;
    w->UstawNazwePliku(arkusz.nazwaPliku);
    w->UstawCel(QStringLiteral("Akrusz inwentaryzacji"));
    // The window is one per class and may be opened again: the window asking now is told once per import.
    QObject::disconnect(w, &TF_ImportKolektor::Zaimportowano, odbiorca, nullptr);
    // With odbiorca as the context the connection ends when that object is destroyed, so the
    // callback does not outlive it. It runs after a booked import, not after a refused or repeated
    // one.
    QObject::connect(w, &TF_ImportKolektor::Zaimportowano, odbiorca, std::move(poImporcie));
}

// Has to run before the commands are used: ShowMyForm is called above with the same class names
// that are registered here, so a name changed in one place must be changed in the other.
void InstallExchangeWindows() {
    RegisterImportKolektorProt();
    InstallFormClass(QStringLiteral("TF_ImportIndeks"), QStringLiteral("Import z pliku tekstowego"),
                     [] { return new TF_ImportIndeks; });
    InstallFormClass(
        QStringLiteral("TF_ImportKolektor"), QStringLiteral("Import z pliku tekstowego"),
        [] { return new TF_ImportKolektor; }, QStringLiteral("miTB_DokList"));
    // Two registered names share one C++ class; the Rodzaj given to the constructor decides which
    // export the window makes.
    InstallFormClass(QStringLiteral("TF_EksportKolektor"), QStringLiteral("Eksport do pliku tekstowego/kolektora"),
                     [] { return new TF_EksportStanow(TF_EksportStanow::Rodzaj::Kolektor); });
    InstallFormClass(QStringLiteral("TF_EksportStany"), QStringLiteral("Eksport do pliku tekstowego/kolektora"),
                     [] { return new TF_EksportStanow(TF_EksportStanow::Rodzaj::Csv); });
    // Taken by reference, so that the entries go into the shared table and not into a copy.
    auto& ops = OperacjeDokumentuZewnetrzne();
    ops.insert(QStringLiteral("miEksportDokumentu"), [](QWidget* w, const QString& uid) { EksportXML(w, uid, 0); });
    ops.insert(QStringLiteral("miEksportDokumentuBezCenZakupu"),
               [](QWidget* w, const QString& uid) { EksportXML(w, uid, 1); });
    ops.insert(QStringLiteral("miExportDokumentuTXTkomplet"),
               [](QWidget* w, const QString& uid) { EksportTXT(w, uid); });
    ops.insert(QStringLiteral("miImportDokumentu"), [](QWidget* w, const QString& uid) { ImportXML(w, uid); });
    ops.insert(QStringLiteral("miImportDokumentuTXT"), [](QWidget* w, const QString& uid) { ImportTXT(w, uid); });
    ops.insert(QStringLiteral("miImportKolektor"), [](QWidget* w, const QString& uid) { ImportKolektor(w, uid); });
    // U_ExchangeWindows.h does not declare this function; the hook is how the stocktaking side
    // reaches it without depending on the collector window.
    ImportKolektoraArkuszaHook() = ImportKolektoraArkusza;
}

} // namespace kalvero
