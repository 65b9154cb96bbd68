#pragma once

#include <QString>

class QWidget;

namespace kalvero {

// The checks built on the printer's status word and clock. Each reads the printer, tells the user in a message
// box owned by `owner` what is wrong, and never raises an error.

// After a transaction was opened: the problem's text (also shown), empty when the printer is ready.
QString CheckPrinterReady(QWidget* owner);
// Offers to cancel a transaction left open in the printer; true when it was cancelled.
bool CancelPendingTransaction(QWidget* owner);
// True when the last transaction ended correctly.
bool CheckTransactionEnded(QWidget* owner);
// True when the printer's date is the computer's.
bool CheckPrinterClock(QWidget* owner);

} // namespace kalvero
