/*
 * Shows import progress in a shared window and reads an import's file into memory under a size
 * limit.
 */
#include "U_WymianaPostep.h"

#include "FU_Progress.h"
#include "U_Common.h"

#include <QApplication>
#include <QFile>
#include <stdexcept>

namespace kalvero {

void PokazPostep(int done, int total, const QString& text) {
    if (!F_StatusWindow)
        return;
    // Step 0 opens the window and sets its range, so a run has to begin with it.
    if (done == 0) {
        F_StatusWindow->FormShow();
        F_StatusWindow->ProgressBarValues(0, total);
    }
    F_StatusWindow->ProgressBarUpdate(done);
    F_StatusWindow->UpdateMsg(text);
    // Lets the window repaint during a long import; user input stays queued, so no click can start
    // something else halfway.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void UkryjPostep() {
    if (F_StatusWindow)
        F_StatusWindow->FormHide();
}

QByteArray CzytajPlikImportu(const QString& path) {
    constexpr qint64 Limit = 64 * 1024 * 1024;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, FileErrorText(f)).toStdString());
    if (f.size() > Limit)
        throw std::runtime_error(
            QStringLiteral("Plik %1 jest większy niż %2 MB").arg(path).arg(Limit / (1024 * 1024)).toStdString());
    return f.read(Limit);
}

} // namespace kalvero
