#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class QWidget;

namespace kalvero {

// The fiscal printer as the settings window uses it: its test, its port list and its drawer button. The printing
// subsystem installs the printer behind the fiscal-printer library at start; until then (and in a program built
// without it) every call is refused as with a printer that is not connected.
class TFiscalPrinter {
public:
    virtual ~TFiscalPrinter() = default;
    // 0 connected, 2 connected while a receipt transaction is still open, anything else no connection.
    virtual int Open(const QString& port) = 0;
    virtual void Close() = 0;
    // 1 older certification, 2 newer, other values unknown.
    virtual int GetPrinterType() = 0;
    virtual QString GetPrinterInfo() = 0;
    // The printer's clock; invalid when it cannot be read.
    virtual QDateTime GetPrinterTime() = 0;
    // The VAT rate of tax letter A to F in hundredths of a percent.
    virtual uint32_t GetPTUValue(QChar letter) = 0;
    virtual void OpenDrawer() = 0;
    // The state word, and one line per state (each beginning with the prefix) in `text`.
    virtual uint16_t GetPrinterStateText(const QString& prefix, QString& text) = 0;
    // Compares the printer's date with the computer's, telling the user when they differ; true when equal.
    virtual bool CheckPrinterClock(QWidget* owner) = 0;
    // Offers to cancel a receipt transaction left open in the printer; true when it was cancelled.
    virtual bool CancelPendingTransaction(QWidget* owner) = 0;
    // The serial ports the printer can be set to; false when they cannot be listed (the list is then unchanged).
    virtual bool ListComPorts(QStringList& list) = 0;
};

TFiscalPrinter& FiscalPrinter();
// Installs the program's printer; null brings back the refusing one.
void SetFiscalPrinter(std::unique_ptr<TFiscalPrinter> printer);

} // namespace kalvero
