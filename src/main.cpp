/*
 * Tries the command line as a maintenance command first and starts the windowed program when there
 * was none to run.
 */
#include "U_Application.h"
#include "U_CommandLine.h"
#include "U_Program.h"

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
        // A result, even exit code 0, ends the program here. Without one the block destroys the
        // core object, as Qt allows one application object at a time.
        if (auto rc = kalvero::RunMaintenanceCommand(QCoreApplication::arguments(), in, out, err))
            return *rc;
    }
    kalvero::TKalveroApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Hestrin"));
    QApplication::setApplicationName(QStringLiteral("Kalvero Magazynowy"));
    return kalvero::StartProgram(app);
}
