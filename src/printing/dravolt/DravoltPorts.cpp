/*
 * Maps COM numbers to the serial devices present on the machine. Numbers bound through environment
 * variables are placed first, then onboard ports by their own number, and the remaining devices
 * fill the gaps. DeviceOfComPort rebuilds this list on each call, so its result follows the
 * devices present at that moment.
 */
#include "DravoltPorts.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>

namespace dravolt {

namespace {

QString boundDevice(int number) {
    return qEnvironmentVariable(qPrintable(QStringLiteral("KALVERO_COM%1").arg(number))).trimmed();
}

} // namespace

QList<ComPort> ComPorts() {
    QList<ComPort> ports;
    bool taken[MaxComNumber + 1] = {};
    QStringList boundDevices;
    for (int n = 1; n <= MaxComNumber; ++n) {
        const QString device = boundDevice(n);
        // A binding whose device does not exist leaves its number free for another port.
        if (device.isEmpty() || !QFileInfo::exists(device))
            continue;
        ports.append({n, QStringLiteral("COM%1").arg(n), device});
        // Canonical paths resolve symbolic links, so a device bound through a link is not listed
        // again below.
        boundDevices << QFileInfo(device).canonicalFilePath();
        taken[n] = true;
    }
    QStringList others;
    static const QRegularExpression onboard(QStringLiteral("^ttyS(\\d+)$"));
    QList<QSerialPortInfo> present = QSerialPortInfo::availablePorts();
    // Sorting by name makes the numbering independent of the order in which the system reports the
    // ports.
    std::sort(present.begin(), present.end(),
              [](const QSerialPortInfo& a, const QSerialPortInfo& b) { return a.portName() < b.portName(); });
    for (const QSerialPortInfo& info : present) {
        const QString device = info.systemLocation();
        if (boundDevices.contains(QFileInfo(device).canonicalFilePath()))
            continue;
        const auto m = onboard.match(info.portName());
        // ttyS0 becomes COM1. Other names give 0 and, like ports whose number is taken or too
        // high, wait in others.
        const int n = m.hasMatch() ? m.captured(1).toInt() + 1 : 0;
        if (n >= 1 && n <= MaxComNumber && !taken[n]) {
            ports.append({n, QStringLiteral("COM%1").arg(n), device});
            taken[n] = true;
        } else {
            others << device;
        }
    }
    for (const QString& device : others) {
        int n = 1;
        // With 1 and 3 taken, the next two devices get COM2 and COM4.
        while (n <= MaxComNumber && taken[n])
            ++n;
        if (n > MaxComNumber)
            break;
        ports.append({n, QStringLiteral("COM%1").arg(n), device});
        taken[n] = true;
    }
    std::sort(ports.begin(), ports.end(), [](const ComPort& a, const ComPort& b) { return a.number < b.number; });
    return ports;
}

QString DeviceOfComPort(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^COM(\\d{1,2})$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name.trimmed());
    if (!m.hasMatch())
        return QString();
    // COM03 means port 3; COM0 fits the pattern but matches no port, as numbering starts at 1.
    const int number = m.captured(1).toInt();
    for (const ComPort& p : ComPorts())
        if (p.number == number)
            return p.device;
    return QString();
}

} // namespace dravolt
