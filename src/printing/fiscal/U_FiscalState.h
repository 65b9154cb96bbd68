#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace kalvero {

// What the printer's status word and clock mean to the user. The windows show these texts in message boxes;
// here they are only worked out.

enum class FiscalIcon { Information, Warning, Error, Question };

struct FiscalMessage {
    QString text;
    FiscalIcon icon = FiscalIcon::Information;
};

// One line per entry of the status table in its order, each `prefix` + text + CR LF: FSK always gives one of its
// two lines, the other bits a line only when set.
QString PrinterStateToText(uint16_t state, const QString& prefix);

// Why the printer cannot take receipt lines after a transaction was opened; nothing when it is on-line with the
// transaction open. A paper end or a mechanism fault is named before the on-line and transaction bits they
// bring down with them, so the user reads the cause.
std::optional<FiscalMessage> ReadinessProblem(uint16_t state);
constexpr const char* StateCaption = "Stan drukarki fiskalnej";

// The boxes of an unconfirmed end of transaction, in showing order; none when the last transaction ended
// correctly.
QList<FiscalMessage> TransactionEndProblems(uint16_t state);
constexpr const char* TransactionCaption = "Transakcja";

// The box of the clock check; nothing when the printer's date (an invalid value: not readable) is `today`.
// Only whole days are compared.
std::optional<FiscalMessage> ClockProblem(const QDateTime& printerTime, const QDate& today);
constexpr const char* ClockCaption = "Zgodność zegara drukarki i komputera";

constexpr const char* PendingTransactionQuestion =
    "Drukarka właśnie znajduje się w stanie transakcji.\r\nCzy chcesz anulować transakcję i powrócić do stanu "
    "gotowości ?";

// The present serial ports by the names the printer's port setting takes ("COM1"), one a line (CR LF).
QString EnumSerialPorts();
// Fills the list from EnumSerialPorts; false when that failed (the list is then unchanged).
bool ListComPorts(QStringList& list);

// Reads the status word, returns it, and its description in `text`.
uint16_t GetPrinterStateText(const QString& prefix, QString& text);

} // namespace kalvero
