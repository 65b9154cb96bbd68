#include "U_FiscalPrinter.h"

namespace kalvero {

namespace {

// No printer library: nothing connects, nothing is listed.
class TNoFiscalPrinter : public TFiscalPrinter {
public:
    // Neither 0 nor 2, the two results that mean a connection.
    int Open(const QString&) override { return 1; }
    void Close() override {}
    int GetPrinterType() override { return 0; }
    QString GetPrinterInfo() override { return QString(); }
    QDateTime GetPrinterTime() override { return QDateTime(); }
    uint32_t GetPTUValue(QChar) override { return 0; }
    void OpenDrawer() override {}
    uint16_t GetPrinterStateText(const QString&, QString& text) override {
        text.clear();
        return 0;
    }
    bool CheckPrinterClock(QWidget*) override { return false; }
    bool CancelPendingTransaction(QWidget*) override { return false; }
    bool ListComPorts(QStringList&) override { return false; }
};

// Created at the first call, so the slot is filled whatever the start order.
std::unique_ptr<TFiscalPrinter>& printerSlot() {
    static std::unique_ptr<TFiscalPrinter> p = std::make_unique<TNoFiscalPrinter>();
    return p;
}

} // namespace

TFiscalPrinter& FiscalPrinter() {
    return *printerSlot();
}

void SetFiscalPrinter(std::unique_ptr<TFiscalPrinter> printer) {
    // The previous printer is destroyed here, so a reference kept from FiscalPrinter() must not
    // outlive this call.
    printerSlot() = printer ? std::move(printer) : std::make_unique<TNoFiscalPrinter>();
}

} // namespace kalvero
