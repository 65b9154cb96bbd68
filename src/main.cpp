#include "FU_DrukParagon.h"
#include "U_Application.h"
#include "U_CommandLine.h"
#include "U_DravoltPrinter.h"
#include "U_MasterWindows.h"
#include "U_Program.h"
#include "U_ProgramHooks.h"
#include "U_Startup.h"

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
    kalvero::SetAfterCreateHook(kalvero::InstallProgram);
    kalvero::SetSearchWindowFactory(kalvero::MakeSearchWindow);
    kalvero::SetLongLivedWindowFactory(QStringLiteral("F_DrukParagon"), kalvero::MakeDrukParagonWindow);
    kalvero::SetLongLivedWindowFactory(QStringLiteral("F_DokPoprawKursyWalut"), kalvero::MakeDokPoprawKursyWalut);
    // The fiscal printer's library is loaded before any window exists, as the program starts.
    kalvero::InitFiscalPrinter();
    const int rc = kalvero::RunProgram(app);
    kalvero::DoneFiscalPrinter();
    return rc;
}
