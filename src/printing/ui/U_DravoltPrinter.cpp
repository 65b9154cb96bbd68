/*
 * Adapts the fiscal printer library's free functions to the TFiscalPrinter interface and puts that
 * adapter in place at start-up. InitFiscalPrinter starts the library, reports a problem if there
 * is one, and installs the adapter either way; DoneFiscalPrinter frees the library.
 */
#include "U_DravoltPrinter.h"

#include "U_Dravolt.h"
#include "U_FiscalBoxes.h"
#include "U_FiscalChecks.h"
#include "U_FiscalPrinter.h"

namespace kalvero {

namespace {

class TDravoltPrinter : public TFiscalPrinter {
public:
    int Open(const QString& port) override { return df::Open(port); }
    void Close() override { df::Close(); }
    int GetPrinterType() override { return df::GetPrinterType(); }
    QString GetPrinterInfo() override { return df::GetPrinterInfo(); }
    QDateTime GetPrinterTime() override { return df::GetPrinterTime(); }
    uint32_t GetPTUValue(QChar letter) override { return df::GetPTUValue(QString(letter)); }
    void OpenDrawer() override { df::OpenDrawer(); }
    // The kalvero:: qualifier is needed: inside the class the bare name finds this method first,
    // and the call would recurse without end. The three overrides below rely on the same.
    uint16_t GetPrinterStateText(const QString& prefix, QString& text) override {
        return kalvero::GetPrinterStateText(prefix, text);
    }
    bool CheckPrinterClock(QWidget* owner) override { return kalvero::CheckPrinterClock(owner); }
    bool CancelPendingTransaction(QWidget* owner) override { return kalvero::CancelPendingTransaction(owner); }
    bool ListComPorts(QStringList& list) override { return kalvero::ListComPorts(list); }
};

} // namespace

void InstallFiscalPrinter() {
    SetFiscalPrinter(std::make_unique<TDravoltPrinter>());
}

void InitFiscalPrinter() {
    const QString problem = StartDravolt();
    // An empty text means the library started without a problem.
    if (!problem.isEmpty())
        FiscalMessageBox(nullptr, QStringLiteral("Błąd biblioteki"), {problem, FiscalIcon::Error});
    InstallFiscalPrinter();
}

void DoneFiscalPrinter() {
    FreeDravoltLibrary();
}

} // namespace kalvero
