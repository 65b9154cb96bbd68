/*
 * Runs an external program and keeps the caller waiting until it ends or the user cancels, while a
 * busy dialog blocks the owner window. A local event loop does the waiting, and either the
 * process's finished signal or the dialog's Cancel ends it.
 */
#include "U_ProgramKolektora.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>

namespace kalvero {

bool ProgramKolektoraGotowy(const QString& program) {
    const QFileInfo f(program);
    return !program.isEmpty() && f.isFile() && f.isExecutable();
}

TWynikProgramu UruchomProgramKolektora(QWidget* owner, const QString& program, const QStringList& arguments) {
    if (!ProgramKolektoraGotowy(program))
        return TWynikProgramu::NieUruchomiony;
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    p.setWorkingDirectory(QFileInfo(program).absolutePath());
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start();
    if (!p.waitForStarted(10000))
        return TWynikProgramu::NieUruchomiony;
    QProgressDialog d(QStringLiteral("Trwa praca programu kolektora..."), QStringLiteral("&Przerwij"), 0, 0, owner);
    d.setObjectName(QStringLiteral("dlgProgramKolektora"));
    d.setWindowTitle(QStringLiteral("Kolektor"));
    d.setWindowModality(Qt::WindowModal);
    d.setMinimumDuration(0);
    QEventLoop loop;
    bool przerwany = false;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&d, &QProgressDialog::canceled, &loop, [&] {
        przerwany = true;
        loop.quit();
    });
    d.show();
    // A program that ended before the connection above was made will not signal again; without
    // this test the loop would run until Cancel.
    if (p.state() != QProcess::NotRunning)
        loop.exec();
    // Cancel can arrive just as the program ends by itself, so kill only what still runs.
    if (przerwany && p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
    }
    return przerwany ? TWynikProgramu::Przerwany : TWynikProgramu::Zakonczony;
}

} // namespace kalvero
