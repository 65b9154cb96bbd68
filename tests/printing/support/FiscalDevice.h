#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>
#include <thread>

namespace kalvero::test {

// A fiscal printer of our own for the tests: it answers the library's protocol (DravoltProtocol.h) on the far
// end of a pseudo-terminal pair, from a thread of its own. It keeps the group (PTU) table, the receipt
// transaction, the item base that ties a name to its group, a clock and a drawer, and can be told to run out of
// paper, fail, refuse the end of a receipt or stop answering.
class FiscalDevice {
public:
    FiscalDevice();
    ~FiscalDevice();
    FiscalDevice(const FiscalDevice&) = delete;
    FiscalDevice& operator=(const FiscalDevice&) = delete;

    // The device path of the line the library opens.
    QString devicePath() const { return m_slavePath; }
    // Makes "COM<n>" name this device (for the rest of this object's life).
    void bindAs(int comNumber);

    struct Line {
        QString name, quantity, group, price, value;
    };
    struct Receipt {
        QList<Line> lines;
        QString total, description, till, cashier;
    };

    // What it is told.
    // Printed pieces (a receipt's header, each line, its footer) that still fit on the paper; -1 without end.
    void setPaperLeft(int pieces);
    // Printed pieces after which the mechanism fails; -1 never.
    void setFailsAfter(int pieces);
    void setOnline(bool online);
    void setHang(bool hang);
    // As if an earlier receipt was left open.
    void setTransactionOpen(bool open);
    // The end of the next receipt is refused (as a printer whose footer could not be closed).
    void setRefuseEnd(bool refuse);
    // The next receipt is closed and kept, then the device stops answering (the closing answer is lost).
    void setHangAfterEnd(bool hang);
    void setFiscalMode(bool fiscal);
    void setClockOffsetDays(int days);
    void setClockReadable(bool readable);
    // A group's field as the printer reports it: rate in hundredths ("2300"), "zw", or empty when not in use.
    void setGroup(char letter, const QString& field);
    void rememberItem(const QString& name, char group);

    // What it did.
    QList<Receipt> receipts() const;
    int drawerOpenings() const;
    int cancellations() const;
    bool transactionOpen() const;
    QString itemGroup(const QString& name) const;
    // Codes of the commands received, in order.
    QStringList commands() const;

private:
    void run();
    void handleFrame(const std::string& inside);
    void answer(const std::string& bytes);
    bool printPiece();
    uint8_t statusByte() const;
    uint8_t deviceByte() const;

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QList<int> m_bound;
    std::thread m_thread;
    bool m_stop = false;
    bool m_hangAfterEnd = false;

    mutable std::mutex m_mutex;
    QString m_groups[6] = {QStringLiteral("2300"), QStringLiteral("800"), QStringLiteral("500"),
                           QStringLiteral("0"),    QStringLiteral("zw"),  QString()};
    QHash<QString, QString> m_items;
    bool m_online = true, m_pe = false, m_err = false, m_fiscal = true;
    bool m_cmd = true, m_par = false, m_trf = false;
    bool m_hang = false, m_refuseEnd = false, m_clockReadable = true;
    int m_paperLeft = -1, m_failsAfter = -1, m_clockOffsetDays = 0;
    int m_declaredLines = 0;
    qint64 m_sum = 0; // grosze
    Receipt m_current;
    QList<Receipt> m_receipts;
    int m_drawer = 0, m_cancellations = 0;
    QStringList m_commands;
};

} // namespace kalvero::test
