#include "U_FiscalPrinter.h"

#include "U_Globals.h"

#include <QDir>

namespace kalvero {

namespace {
std::unique_ptr<TFiscalPrinter>& printerSlot() {
    static std::unique_ptr<TFiscalPrinter> p = std::make_unique<TSimulatedFiscalPrinter>();
    return p;
}
} // namespace

int TSimulatedFiscalPrinter::Open(const QString& port) {
    LastPort = port;
    if (!AvailablePorts.contains(port.trimmed(), Qt::CaseInsensitive))
        return 1;
    m_open = true;
    return TransactionPending ? 2 : 0;
}

QString TSimulatedFiscalPrinter::GetPrinterInfo() {
    return m_open ? QStringLiteral("Drukarka fiskalna (symulacja)") : QString();
}

QDateTime TSimulatedFiscalPrinter::GetPrinterTime() {
    if (!m_open || !ClockReadable)
        return QDateTime();
    return Clock::now().addDays(ClockOffsetDays);
}

int TSimulatedFiscalPrinter::GetPTUValue(QChar letter) {
    if (!m_open)
        return 0;
    switch (letter.toUpper().unicode()) {
    case 'A':
        return 2300;
    case 'B':
        return 800;
    case 'C':
        return 500;
    case 'D':
        return 0;
    case 'E':
        return 0;
    default:
        return 10000; // a letter the printer does not use
    }
}

bool TSimulatedFiscalPrinter::OpenDrawer() {
    if (!m_open)
        return false;
    ++DrawerOpenings;
    return true;
}

quint32 TSimulatedFiscalPrinter::GetState() {
    if (!m_open)
        return 0;
    quint32 s = FiscalState::OnLine | FiscalState::FiscalMode;
    if (TransactionPending)
        s |= FiscalState::Transaction;
    return s;
}

bool TSimulatedFiscalPrinter::TransactionCancel() {
    if (!m_open)
        return false;
    TransactionPending = false;
    return true;
}

TFiscalPrinter& FiscalPrinter() {
    return *printerSlot();
}

void SetFiscalPrinter(std::unique_ptr<TFiscalPrinter> printer) {
    printerSlot() = printer ? std::move(printer) : std::make_unique<TSimulatedFiscalPrinter>();
}

bool ListComPorts(QStringList& list) {
    // The simulated printer answers on its own ports; otherwise the system's serial devices ttyS0..ttyS8 are
    // offered by the names the port field takes, COM1..COM9.
    if (auto* sim = dynamic_cast<TSimulatedFiscalPrinter*>(&FiscalPrinter())) {
        list = sim->AvailablePorts;
        return true;
    }
    const QDir dev(QStringLiteral("/dev"));
    if (!dev.exists())
        return false;
    QStringList ports;
    for (int i = 0; i < 9; ++i)
        if (dev.exists(QStringLiteral("ttyS%1").arg(i)))
            ports << QStringLiteral("COM%1").arg(i + 1);
    list = ports;
    return true;
}

quint32 GetPrinterStateText(QString& text, const QString& prefix) {
    const quint32 s = FiscalPrinter().GetState();
    static const struct {
        quint32 bit;
        const char* text;
    } bits[] = {{FiscalState::OnLine, "drukarka w trybie on-line"},
                {FiscalState::PaperEnd, "koniec papieru"},
                {FiscalState::MechanismError, "błąd mechanizmu drukującego"},
                {FiscalState::FiscalMode, "drukarka w trybie fiskalnym"},
                {FiscalState::Transaction, "transakcja w toku"}};
    text.clear();
    for (const auto& b : bits)
        if (s & b.bit)
            text += prefix + QString::fromUtf8(b.text) + QStringLiteral("\r\n");
    return s;
}

} // namespace kalvero
