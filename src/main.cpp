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
#include "U_StockWindows.h"
#include "U_WinManager.h"
#include "U_WplatyWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[]) {
    {
        // Maintenance commands ("--create-database" and the like) run without windows.
        QCoreApplication core(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Hestrin"));
        QCoreApplication::setApplicationName(QStringLiteral("Kalvero Magazynowy"));
        QTextStream in(stdin), out(stdout), err(stderr);
        if (auto rc = kalvero::RunMaintenanceCommand(QCoreApplication::arguments(), in, out, err))
            return *rc;
    }
    kalvero::TKalveroApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Hestrin"));
    QApplication::setApplicationName(QStringLiteral("Kalvero Magazynowy"));
    kalvero::SetAfterCreateHook([] {
        kalvero::InstallProgramHooks();
        kalvero::InstallCoreWindows();
        kalvero::InstallMasterDataWindows();
        kalvero::InstallStockWindows();
        kalvero::InstallPrinting();
        kalvero::InstallPrintService();
        kalvero::InstallSalesWindows();
        kalvero::InstallDokListPrinting();
        kalvero::InstallSalesStatements();
        kalvero::InstallListStatements();
        kalvero::InstallStockStatements();
        kalvero::InstallStockStatementWindows();
        kalvero::InstallExchangeWindows();
        kalvero::InstallTranFKWindows();
        kalvero::InstallProductionWindows();
        kalvero::InstallEdiWindows();
        kalvero::InstallOrdersWindows();
        // The customer-orders window imports EDI orders through the exchange's import window, which shows it each
        // new order.
        kalvero::TF_tbl_Zamowienia::ImportZamowien = [] { return kalvero::PokazImportZamowien(); };
        kalvero::TF_Import::ZamowienieDodane = [](const QString&) {
            if (auto* w = qobject_cast<kalvero::TF_tbl_Zamowienia*>(
                    kalvero::FindOpenForm(QStringLiteral("TF_tbl_Zamowienia"))))
                w->PobierzZamowienia();
        };
        // The stock-document window makes a sales document of its current issue through the sales window.
        kalvero::WystawDokSprzedazyHook() = [](const QString& uid) { return kalvero::WystawDokSprzedazy(uid); };
        // It shows the receivables of its document's client in the sales library's receivables window.
        kalvero::PokazNaleznosciHook() = [](int tryb, int id, int wWalucie) {
            kalvero::PokazNaleznosci(tryb, id, wWalucie);
        };
        // Its panel opens the sales document made from the current document and a receipt's purchase register.
        kalvero::PokazDokumentSprzedazyHook() = [](const QString& uid) { return kalvero::PokazDokumentSprzedazy(uid); };
        kalvero::PokazRejestrZakupuHook() = [](int idOdbiorcy, const QString& dokUid, const QString& nrFaktury) {
            if (auto* w =
                    qobject_cast<kalvero::TF_tbl_RejZakupu*>(kalvero::ShowMyForm(QStringLiteral("TF_tbl_RejZakupu")))) {
                w->NrFakturyZDokumentu = nrFaktury;
                w->UstawDokument(idOdbiorcy, dokUid);
            }
        };
    });
    kalvero::SetSearchWindowFactory(kalvero::MakeSearchWindow);
    kalvero::SetLongLivedWindowFactory(QStringLiteral("F_DrukParagon"), kalvero::MakeDrukParagonWindow);
    kalvero::SetLongLivedWindowFactory(QStringLiteral("F_DokPoprawKursyWalut"), kalvero::MakeDokPoprawKursyWalut);
    // The fiscal printer's library is loaded before any window exists, as the program starts.
    kalvero::InitFiscalPrinter();
    const int rc = kalvero::RunProgram(app);
    kalvero::DoneFiscalPrinter();
    return rc;
}
