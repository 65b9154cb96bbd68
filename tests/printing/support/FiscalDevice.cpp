/*
 * Plays a fiscal printer at the master end of a pseudo-terminal, so that code talking to a serial
 * port can be tested without hardware. A background thread runs run(), which splits the incoming
 * bytes into status queries, answered at once, and frames, passed to handleFrame(). That method
 * checks each command against the transaction state and records receipts, items and commands.
 * Tests steer faults through the setters and read results through the getters, all under m_mutex.
 * The private helpers answer(), printPiece(), statusByte() and deviceByte() take no lock and rely
 * on the caller holding it.
 */
#include "FiscalDevice.h"

#include "DravoltProtocol.h"
#include "U_AnsiText.h"
#include "U_Globals.h"

#include <QRegularExpression>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace kalvero::test {

using namespace dravolt::protocol;

namespace {

QString decode(const std::string& s) {
    return DecodeAnsi(QByteArray(s.data(), qsizetype(s.size())));
}

std::string encode(const QString& s) {
    const QByteArray b = EncodeAnsi(s);
    return std::string(b.constData(), size_t(b.size()));
}

// "12.35" in grosze; -1 when the text is not an amount with exactly two decimals.
qint64 grosze(const QString& text) {
    // Whole numbers are used so that sums compare exactly: "12.35" becomes 12 * 100 + 35 = 1235,
    // while "12.3" and "12" give -1.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,9})\\.(\\d{2})$"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() * 100 + m.captured(2).toLongLong() : -1;
}

// "2.5" in thousandths; -1 when it is no positive quantity with at most three decimals.
qint64 thousandths(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,9})(?:\\.(\\d{1,3}))?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return -1;
    // The decimals are padded on the right to three digits: "2.5" gives 2000 + 500 = 2500 and
    // "2.05" gives 2000 + 50 = 2050. A quantity of zero matches the pattern but is turned into -1
    // here.
    const qint64 q = m.captured(1).toLongLong() * 1000 + m.captured(2).leftJustified(3, QLatin1Char('0')).toLongLong();
    return q > 0 ? q : -1;
}

} // namespace

FiscalDevice::FiscalDevice() {
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // The line is raw from the start, before the library sets it up, so nothing is echoed or changed.
    termios t{};
    // The slave descriptor stays open for the object's whole life. On Linux, reads from the master
    // fail while no one holds the slave open, so this keeps the line alive between the client's
    // sessions.
    tcgetattr(m_slave, &t);
    cfmakeraw(&t);
    tcsetattr(m_slave, TCSANOW, &t);
    m_slavePath = QString::fromLocal8Bit(name);
    // Started last, because run() uses m_master as soon as it begins.
    m_thread = std::thread([this] { run(); });
}

FiscalDevice::~FiscalDevice() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // The loop wakes from poll at least every 20 ms and then sees m_stop, so the wait is short.
    // The descriptors are closed only after the join, when the thread can no longer be using them.
    m_thread.join();
    for (int n : m_bound)
        qunsetenv(qPrintable(QStringLiteral("KALVERO_COM%1").arg(n)));
    ::close(m_master);
    ::close(m_slave);
}

void FiscalDevice::bindAs(int comNumber) {
    // Publishes the slave's path in an environment variable, for example KALVERO_COM3 for number
    // 3. The number is remembered so that the destructor can remove the variable again.
    qputenv(qPrintable(QStringLiteral("KALVERO_COM%1").arg(comNumber)), m_slavePath.toLocal8Bit());
    m_bound << comNumber;
}

void FiscalDevice::run() {
    // These live outside the read loop because a frame, or even an ESC and the byte after it, may
    // be split over two reads.
    bool inFrame = false, escape = false;
    std::string inside;
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
        }
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[512];
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            continue;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buf[i];
            {
                std::lock_guard lock(m_mutex);
                // Tested for each byte, so a hang that begins while a frame is handled also
                // swallows the rest of the same buffer. Swallowed bytes are lost, not answered
                // later.
                if (m_hang)
                    continue;
            }
            if (escape) {
                escape = false;
                if (c == 'P') {
                    inFrame = true;
                    inside.clear();
                } else if (c == '\\' && inFrame) {
                    inFrame = false;
                    // Called without the lock, since handleFrame() takes the mutex itself and
                    // std::mutex cannot be locked twice by one thread.
                    handleFrame(inside);
                }
                continue;
            }
            if (c == ESC) {
                escape = true;
                continue;
            }
            if (inFrame) {
                inside += c;
                continue;
            }
            // Reached only outside a frame; within one, these byte values count as content.
            if (c == ENQ) {
                std::lock_guard lock(m_mutex);
                answer(std::string(1, char(statusByte())));
            } else if (c == DLE) {
                std::lock_guard lock(m_mutex);
                answer(std::string(1, char(deviceByte())));
            }
        }
    }
}

void FiscalDevice::answer(const std::string& bytes) {
    (void)::write(m_master, bytes.data(), bytes.size());
}

uint8_t FiscalDevice::statusByte() const {
    return StatusAnswer | (m_fiscal ? StFSK : 0) | (m_cmd ? StCMD : 0) | (m_par ? StPAR : 0) | (m_trf ? StTRF : 0);
}

uint8_t FiscalDevice::deviceByte() const {
    return DeviceAnswer | (m_online ? DvONL : 0) | (m_pe ? DvPE : 0) | (m_err ? DvERR : 0);
}

bool FiscalDevice::printPiece() {
    // Zero means the supply has run out, and a negative count means no limit. With setPaperLeft(2)
    // two pieces print, and the third sets the paper-end flag and takes the device offline. Paper
    // is tested before the failure counter, and neither counter moves on a refused piece.
    if (m_paperLeft == 0) {
        m_pe = true;
        m_online = false;
        return false;
    }
    if (m_failsAfter == 0) {
        m_err = true;
        m_online = false;
        return false;
    }
    if (m_paperLeft > 0)
        --m_paperLeft;
    if (m_failsAfter > 0)
        --m_failsAfter;
    return true;
}

void FiscalDevice::handleFrame(const std::string& raw) {
    std::lock_guard lock(m_mutex);
    const auto frame = DecodeFrame(raw);
    if (!frame) {
        // An undecodable frame only clears the flag of the last command; it does not get into
        // m_commands.
        m_cmd = false;
        return;
    }
    const std::string& code = frame->code;
    QStringList f;
    for (const std::string& s : frame->fields)
        f << decode(s);
    m_commands << QString::fromStdString(code);
    // Commands that print need this; cancelling, opening the drawer and the read commands work
    // without it.
    const bool ready = m_online && !m_pe && !m_err;

    if (code == "TB" && f.size() == 1) {
        m_cmd = false;
        if (!ready || m_par)
            return;
        // The transaction counts as open even if printPiece() then fails, so the client sees a
        // refused command with the transaction flag set and has to cancel.
        m_par = true;
        m_trf = false;
        // Text that is not a number gives 0, and then every line of the receipt is refused.
        m_declaredLines = f[0].toInt();
        m_current = Receipt{};
        m_sum = 0;
        m_cmd = printPiece();
    } else if (code == "TL" && f.size() == 5) {
        m_cmd = false;
        if (!ready || !m_par || m_current.lines.size() >= m_declaredLines)
            return;
        const QString name = f[0].trimmed();
        const qint64 q = thousandths(f[1]);
        const qint64 price = grosze(f[3]);
        const qint64 value = grosze(f[4]);
        // The letters A to F map to 0 to 5; anything but a single character gives -1 and is
        // refused below, as is a letter whose group is empty.
        const int group = f[2].size() == 1 ? f[2].at(0).toLatin1() - 'A' : -1;
        if (name.isEmpty() || f[0].size() > 38 || q < 0 || price < 0 || value < 0 || group < 0 || group > 5 ||
            m_groups[group].isEmpty())
            return;
        // The value must equal quantity times price, rounded half up to a grosz. For 2.5 at 12.35
        // that is (2500 * 1235 + 500) / 1000 = 3088, so only "30.88" passes.
        if ((q * price + 500) / 1000 != value)
            return;
        const QString letter = f[2];
        // An item keeps the letter it was first sold under; the same name with another letter is
        // refused.
        if (m_items.contains(name) && m_items.value(name) != letter)
            return;
        if (!printPiece())
            return;
        // Stored only after the piece has printed, so a refused line changes neither the item
        // memory nor the sum.
        m_items.insert(name, letter);
        m_current.lines.append({f[0], f[1], letter, f[3], f[4]});
        m_sum += value;
        m_cmd = true;
    } else if (code == "TE" && f.size() == 4) {
        m_cmd = false;
        if (!ready || !m_par || m_current.lines.isEmpty() || m_refuseEnd || grosze(f[1]) != m_sum)
            return;
        // If this piece fails, the receipt is not stored and the transaction stays open until it
        // is cancelled.
        if (!printPiece())
            return;
        m_current.description = f[0];
        m_current.total = f[1];
        m_current.till = f[2];
        m_current.cashier = f[3];
        m_receipts.append(m_current);
        m_par = false;
        m_trf = true;
        m_cmd = true;
        // Works once: the receipt is already stored, but the device falls silent, so the client
        // cannot learn from it whether the sale was closed.
        if (m_hangAfterEnd) {
            m_hangAfterEnd = false;
            m_hang = true;
        }
    } else if (code == "TC") {
        // Cancelling with nothing open is accepted too, but it is not counted.
        if (m_par) {
            m_par = false;
            m_trf = false;
            ++m_cancellations;
        }
        m_cmd = true;
    } else if (code == "DO") {
        ++m_drawer;
        m_cmd = true;
    } else if (code == "RC") {
        // An unreadable clock still gets an answer, made of six zeros.
        std::vector<std::string> fields(6, "0");
        if (m_clockReadable) {
            const QDateTime t = Clock::now().addDays(m_clockOffsetDays);
            const int v[6] = {t.date().year(), t.date().month(),  t.date().day(),
                              t.time().hour(), t.time().minute(), t.time().second()};
            for (int i = 0; i < 6; ++i)
                fields[size_t(i)] = std::to_string(v[i]);
        }
        answer(EncodeFrame("RC", fields));
        m_cmd = true;
    } else if (code == "RI") {
        answer(EncodeFrame("RI", {encode(QStringLiteral("Kasa testowa KT-1, nr unikatowy TST00000001")), "2"}));
        m_cmd = true;
    } else if (code == "RP") {
        std::vector<std::string> fields;
        for (const QString& g : m_groups)
            fields.push_back(g.toStdString());
        answer(EncodeFrame("RP", fields));
        m_cmd = true;
    } else if (code == "RV" && f.size() == 1) {
        // An unknown item is answered with an empty letter, and the command still counts as
        // accepted.
        answer(EncodeFrame("RV", {m_items.value(f[0].trimmed()).toStdString()}));
        m_cmd = true;
    } else {
        m_cmd = false;
    }
}

void FiscalDevice::setPaperLeft(int pieces) {
    std::lock_guard lock(m_mutex);
    m_paperLeft = pieces;
    // New paper clears the paper-end flag but does not bring the device back online; that takes
    // setOnline(true). Setting 0 raises the flag only when the next piece is due.
    if (pieces != 0)
        m_pe = false;
}

void FiscalDevice::setFailsAfter(int pieces) {
    std::lock_guard lock(m_mutex);
    m_failsAfter = pieces;
}

void FiscalDevice::setOnline(bool online) {
    std::lock_guard lock(m_mutex);
    m_online = online;
}

void FiscalDevice::setHang(bool hang) {
    std::lock_guard lock(m_mutex);
    m_hang = hang;
}

void FiscalDevice::setTransactionOpen(bool open) {
    std::lock_guard lock(m_mutex);
    m_par = open;
    if (open) {
        m_current = Receipt{};
        m_sum = 0;
        // With no declared lines, a transaction opened this way refuses every line and so cannot
        // be ended by a sale, only cancelled or closed through this setter.
        m_declaredLines = 0;
    }
}

void FiscalDevice::setHangAfterEnd(bool hang) {
    std::lock_guard lock(m_mutex);
    m_hangAfterEnd = hang;
}

void FiscalDevice::setRefuseEnd(bool refuse) {
    std::lock_guard lock(m_mutex);
    m_refuseEnd = refuse;
}

void FiscalDevice::setFiscalMode(bool fiscal) {
    std::lock_guard lock(m_mutex);
    m_fiscal = fiscal;
}

void FiscalDevice::setClockOffsetDays(int days) {
    std::lock_guard lock(m_mutex);
    m_clockOffsetDays = days;
}

void FiscalDevice::setClockReadable(bool readable) {
    std::lock_guard lock(m_mutex);
    m_clockReadable = readable;
}

void FiscalDevice::setGroup(char letter, const QString& field) {
    std::lock_guard lock(m_mutex);
    // The letter is used as an index without a check, so it must be one of A to F, the range
    // handleFrame() accepts.
    m_groups[letter - 'A'] = field;
}

void FiscalDevice::rememberItem(const QString& name, char group) {
    std::lock_guard lock(m_mutex);
    // The name is stored as given, while the frame handler looks items up by trimmed name, so pass
    // it without outer blanks.
    m_items.insert(name, QString(QLatin1Char(group)));
}

QList<FiscalDevice::Receipt> FiscalDevice::receipts() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy made under the lock, which the device thread cannot change afterwards.
    return m_receipts;
}

int FiscalDevice::drawerOpenings() const {
    std::lock_guard lock(m_mutex);
    return m_drawer;
}

int FiscalDevice::cancellations() const {
    std::lock_guard lock(m_mutex);
    return m_cancellations;
}

bool FiscalDevice::transactionOpen() const {
    std::lock_guard lock(m_mutex);
    return m_par;
}

QString FiscalDevice::itemGroup(const QString& name) const {
    std::lock_guard lock(m_mutex);
    return m_items.value(name);
}

QStringList FiscalDevice::commands() const {
    std::lock_guard lock(m_mutex);
    // Holds the code of each decoded frame in order of arrival, refused and unknown ones included.
    return m_commands;
}

} // namespace kalvero::test
