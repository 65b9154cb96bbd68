#include "U_Program.h"

#include "FU_DrukParagon.h"
#include "FU_Import.h"
#include "FU_SelectStanyMag.h"
#include "FU_WystawDokSprzedazy.h"
#include "FU_tbl_DokSprzedazy.h"
#include "FU_tbl_RejZakupu.h"
#include "FU_tbl_Zamowienia.h"
#include "U_Application.h"
#include "U_CommandLine.h"
#include "U_CoreWindows.h"
#include "U_DokListPalety.h"
#include "U_DravoltPrinter.h"
#include "U_EdiWindows.h"
#include "U_ExchangeWindows.h"
#include "U_FkWindows.h"
#include "U_ListStatements.h"
#include "U_MasterWindows.h"
#include "U_OrdersWindows.h"
#include "U_PrintEntry.h"
#include "U_PrintService.h"
#include "U_ProductionWindows.h"
#include "U_ProgramHooks.h"
#include "U_SalesStatements.h"
#include "U_SalesWindows.h"
#include "U_Startup.h"
#include "U_StockDb.h"
#include "U_StockStatements.h"
#include "U_StockWindowHooks.h"
#include "U_StockWindows.h"
#include "U_WinManager.h"
#include "U_WplatyWindows.h"

namespace kalvero {

void InstallProgram() {
    InstallProgramHooks();
    InstallCoreWindows();
    InstallMasterDataWindows();
    InstallStockWindows();
    InstallPrinting();
    InstallPrintService();
    InstallSalesWindows();
    InstallDokListPrinting();
    InstallExchangeWindows();
    InstallTranFKWindows();
    InstallProductionWindows();
    InstallEdiWindows();
    InstallOrdersWindows();
    InstallSalesStatements();
    InstallListStatements();
    InstallStockStatements();
    InstallStockStatementWindows();
    // The customer-orders window imports EDI orders through the exchange's import window, which shows it each
    // new order.
    TF_tbl_Zamowienia::ImportZamowien = [] { return PokazImportZamowien(); };
    TF_Import::ZamowienieDodane = [](const QString&) {
        if (auto* w = qobject_cast<TF_tbl_Zamowienia*>(FindOpenForm(QStringLiteral("TF_tbl_Zamowienia"))))
            w->PobierzZamowienia();
    };
    // The stock-document window makes a sales document of its current issue through the sales window.
    WystawDokSprzedazyHook() = [](const QString& uid) { return WystawDokSprzedazy(uid); };
    // It shows the receivables of its document's client in the sales library's receivables window.
    PokazNaleznosciHook() = [](int tryb, int id, int wWalucie) { PokazNaleznosci(tryb, id, wWalucie); };
    // Its panel opens the sales document made from the current document and a receipt's purchase register.
    PokazDokumentSprzedazyHook() = [](const QString& uid) { return PokazDokumentSprzedazy(uid); };
    PokazRejestrZakupuHook() = [](int idOdbiorcy, const QString& dokUid, const QString& nrFaktury) {
        if (auto* w = qobject_cast<TF_tbl_RejZakupu*>(ShowMyForm(QStringLiteral("TF_tbl_RejZakupu")))) {
            w->NrFakturyZDokumentu = nrFaktury;
            w->UstawDokument(idOdbiorcy, dokUid);
        }
    };
}

void UninstallProgram() {
    UninstallPrintService();
    UninstallPrinting();
    TF_tbl_Zamowienia::ImportZamowien = nullptr;
    TF_Import::ZamowienieDodane = nullptr;
    WystawDokSprzedazyHook() = nullptr;
    PokazNaleznosciHook() = nullptr;
    PokazDokumentSprzedazyHook() = nullptr;
    PokazRejestrZakupuHook() = nullptr;
    UninstallProgramHooks();
}

int StartProgram(QApplication& app) {
    SetAfterCreateHook(InstallProgram);
    SetSearchWindowFactory(MakeSearchWindow);
    SetLongLivedWindowFactory(QStringLiteral("F_DrukParagon"), MakeDrukParagonWindow);
    SetLongLivedWindowFactory(QStringLiteral("F_DokPoprawKursyWalut"), MakeDokPoprawKursyWalut);
    InitFiscalPrinter();
    const int rc = RunProgram(app);
    DoneFiscalPrinter();
    return rc;
}

} // namespace kalvero
