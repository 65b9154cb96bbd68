#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace kalvero {

// The fiscal printer as the settings window uses it. Open answers 0 on success, 2 when connected with a
// receipt transaction in progress, anything else on failure.
class TFiscalPrinter {
public:
    virtual ~TFiscalPrinter() = default;
    virtual int Open(const QString& port) = 0;
    virtual void Close() = 0;
    // 1 older homologation, 2 newer, other values unknown.
    virtual int GetPrinterType() = 0;
    virtual QString GetPrinterInfo() = 0;
    // The printer's clock; a null value when it cannot be read.
    virtual QDateTime GetPrinterTime() = 0;
    // The VAT rate of tax letter A to F in hundredths of a percent.
    virtual int GetPTUValue(QChar letter) = 0;
    virtual bool OpenDrawer() = 0;
    virtual quint32 GetState() = 0;
    virtual bool TransactionCancel() = 0;
};

// Bits of the printer's state word.
namespace FiscalState {
constexpr quint32 OnLine = 1u << 0;
constexpr quint32 PaperEnd = 1u << 1;
constexpr quint32 MechanismError = 1u << 2;
constexpr quint32 FiscalMode = 1u << 3;
constexpr quint32 Transaction = 1u << 4;
} // namespace FiscalState

// A printer that answers like a connected one without a device: the program's stand-in until the printing
// subsystem brings the real driver, and the printer of the tests.
class TSimulatedFiscalPrinter : public TFiscalPrinter {
public:
    int Open(const QString& port) override;
    void Close() override { m_open = false; }
    int GetPrinterType() override { return m_type; }
    QString GetPrinterInfo() override;
    QDateTime GetPrinterTime() override;
    int GetPTUValue(QChar letter) override;
    bool OpenDrawer() override;
    quint32 GetState() override;
    bool TransactionCancel() override;

    // What the simulation answers; tests set them.
    QStringList AvailablePorts = {QStringLiteral("COM1"), QStringLiteral("COM2")};
    bool TransactionPending = false;
    int m_type = 2;
    qint64 ClockOffsetDays = 0;
    bool ClockReadable = true;
    int DrawerOpenings = 0;
    QString LastPort;

private:
    bool m_open = false;
};

// The printer the program uses (the simulated one unless another is installed).
TFiscalPrinter& FiscalPrinter();
void SetFiscalPrinter(std::unique_ptr<TFiscalPrinter> printer);

// The serial ports the platform reports; false when that fails (the list is then unchanged).
bool ListComPorts(QStringList& list);

// The state word and one text line per set bit, each beginning with the prefix.
quint32 GetPrinterStateText(QString& text, const QString& prefix);

} // namespace kalvero
