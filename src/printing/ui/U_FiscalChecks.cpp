/*
 * Reads the printer's state or clock, lets the functions that judge it turn the reading into
 * messages, and shows these through FiscalMessageBox, so a test hook set there answers here too.
 */
#include "U_FiscalChecks.h"

#include "U_Dravolt.h"
#include "U_FiscalBoxes.h"
#include "U_Globals.h"

namespace kalvero {

QString CheckPrinterReady(QWidget* owner) {
    const auto problem = ReadinessProblem(df::GetState());
    if (!problem)
        return QString();
    FiscalMessageBox(owner, QString::fromUtf8(StateCaption), *problem);
    return problem->text;
}

bool CancelPendingTransaction(QWidget* owner) {
    if (!StateHas(df::GetState(), DF::PAR))
        return false;
    // Asked with Yes and No although its icon is Warning; any answer but Yes leaves the
    // transaction open and returns false.
    const FiscalMessage question{QString::fromUtf8(PendingTransactionQuestion), FiscalIcon::Warning};
    if (!FiscalMessageBox(owner, QString::fromUtf8(StateCaption), question, true))
        return false;
    df::TransactionCancel(QString(), QString());
    return true;
}

bool CheckTransactionEnded(QWidget* owner) {
    const QList<FiscalMessage> boxes = TransactionEndProblems(df::GetState());
    // Several problems are shown one after another, each waiting for its own answer.
    for (const FiscalMessage& m : boxes)
        FiscalMessageBox(owner, QString::fromUtf8(TransactionCaption), m);
    return boxes.isEmpty();
}

bool CheckPrinterClock(QWidget* owner) {
    const auto problem = ClockProblem(df::GetPrinterTime(), Clock::today());
    if (!problem)
        return true;
    FiscalMessageBox(owner, QString::fromUtf8(ClockCaption), *problem);
    return false;
}

} // namespace kalvero
