/*
 * Installs the sales windows and implements the calls through which they open one another.
 * Installing declares datasets first, then the windows, and then hands over to the tools and
 * payments installs. The note, settlement and preview calls ask the window manager for a window by
 * class name, check its type and fill it inside Guarded, so the name used there must match the one
 * installed. The discount list and the note-copy dialog are built directly instead, and the list
 * is tracked by a global pointer.
 */
#include "U_SalesWindows.h"

#include "FU_KopiujNotatkeFaktury.h"
#include "FU_ListaUpustowKlienta.h"
#include "FU_Nota.h"
#include "FU_PodgladFaktury.h"
#include "FU_PodgladPozycji.h"
#include "FU_Sprzedaz.h"
#include "FU_SzybkaFaktura.h"
#include "FU_WystawDokSprzedazy.h"
#include "FU_tbl_DokSprzedazy.h"
#include "FU_tbl_RozliczenieZaliczek.h"
#include "U_MyDB.h"
#include "U_QuickSaleDb.h"
#include "U_SalesDb.h"
#include "U_SalesSideDialogs.h"
#include "U_SalesToolsWindows.h"
#include "U_StockOpsDb.h"
#include "U_StockWindowHooks.h"
#include "U_WinManager.h"
#include "U_WplatyWindows.h"

#include <QAbstractButton>
#include <QPointer>

namespace kalvero {

namespace {

// QPointer returns to null when Qt deletes the window, so a list closed earlier is built anew on
// the next call and no dangling pointer is left behind.
QPointer<TF_ListaUpustowKlienta> g_upusty;

} // namespace

void InstallSalesWindows() {
    RegisterAndDeclareDataSets(ZbioryRozliczenZaliczek());
    RegisterAndDeclareDataSets(QuickSaleDb::ZbioryDanych());
    const QString menu = QStringLiteral("miTB_DokSprzedazy");
    InstallFormClass(
        QStringLiteral("TF_tbl_DokSprzedazy"), QStringLiteral("DOKUMENTY SPRZEDAŻY"),
        [] { return new TF_tbl_DokSprzedazy; }, menu);
    InstallFormClass(
        QStringLiteral("TF_WystawDokSprzedazy"), QStringLiteral("Dokument sprzedaży"),
        [] { return new TF_WystawDokSprzedazy; }, menu);
    InstallFormClass(
        QStringLiteral("TF_Nota"), QStringLiteral("Wystawianie noty księgowej"), [] { return new TF_Nota; }, menu);
    InstallFormClass(
        QStringLiteral("TF_tbl_RozliczenieZaliczek"), QStringLiteral("Rozliczenie zaliczek"),
        [] { return new TF_tbl_RozliczenieZaliczek; }, menu);
    InstallFormClass(
        QStringLiteral("TF_SzybkaFaktura"), QStringLiteral("Wystaw fakturę / paragon"),
        [] { return new TF_SzybkaFaktura; }, QStringLiteral("miTB_SzybkaFaktura"));
    InstallFormClass(
        QStringLiteral("TF_Sprzedaz"), QStringLiteral("Sprzedaż"), [] { return new TF_Sprzedaz; },
        QStringLiteral("miFakturowanie"));
    InstallFormClass(
        QStringLiteral("TF_PodgladFaktury"), QStringLiteral("Podgląd faktury"), [] { return new TF_PodgladFaktury; },
        menu);
    InstallFormClass(
        QStringLiteral("TF_PodgladPozycji"), QStringLiteral("Podgląd faktury"), [] { return new TF_PodgladPozycji; },
        menu);
    InstallSalesToolsWindows();
    // A picker of the stock-document window that wrote lines of the document the quick sale shows.
    OdswiezPozycjeSzybkiejSprzedazyHook() = [] {
        // When the quick sale is not open the cast gives null and nothing is refreshed.
        if (auto* w = qobject_cast<TF_SzybkaFaktura*>(FindOpenForm(QStringLiteral("TF_SzybkaFaktura"))))
            w->OdswiezPozycje();
    };
    InstallWplatyWindows();
}

void PokazListeUpustowKlienta(TF_tbl_DokSprzedazy* owner) {
    // The owner is used only when the list is created; while one exists it is shown again and its
    // rows are loaded afresh.
    if (!g_upusty) {
        g_upusty = new TF_ListaUpustowKlienta(owner);
        g_upusty->setAttribute(Qt::WA_DeleteOnClose);
    }
    g_upusty->show();
    g_upusty->raise();
    g_upusty->Guarded([] { g_upusty->Wczytaj(); });
}

void CloseListaUpustowKlienta() {
    if (g_upusty)
        g_upusty->close();
}

// A null from ShowMyForm, or a window of another type, ends the call without effect. The lambda
// holds uid by reference and so must finish before this function returns; a delayed run would need
// its own copy. The same goes for the calls below that fill a window inside Guarded.
void PokazNote(const QString& uid, int idOdbiorcy) {
    if (auto* w = qobject_cast<TF_Nota*>(ShowMyForm(QStringLiteral("TF_Nota"))))
        w->Guarded([&] { w->UstawFakture(uid, idOdbiorcy); });
}

void PokazRozliczenieZaliczek(const QString& uid) {
    if (auto* w = qobject_cast<TF_tbl_RozliczenieZaliczek*>(ShowMyForm(QStringLiteral("TF_tbl_RozliczenieZaliczek"))))
        w->Guarded([&] { w->UstawDokument(uid); });
}

std::optional<QString> WybierzNotatkeKlienta(QWidget* owner, int idOdbiorcy) {
    Tf_KopiujNotatkeFaktury d(owner);
    d.UstawOdbiorce(idOdbiorcy, 1);
    // Any other result, such as Cancel, gives nullopt. The note is read after exec() from the
    // dialog object, which lives on the stack until the return.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.Notatka();
}

void PokazFakture(const QString& uid) {
    if (auto* w = qobject_cast<TF_PodgladFaktury*>(ShowMyForm(QStringLiteral("TF_PodgladFaktury"))))
        w->Guarded([&] { w->PokazFakture(uid); });
}

void PokazPozycje(const DbRows& rows) {
    if (auto* w = qobject_cast<TF_PodgladPozycji*>(ShowMyForm(QStringLiteral("TF_PodgladPozycji"))))
        w->Guarded([&] { w->PokazPozycje(rows); });
}

} // namespace kalvero
