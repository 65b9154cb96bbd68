/*
 * Talks to the printer over a serial port by strict question and answer. Each exchange starts in
 * send, which drops stale input before writing; the reply is then either one status byte or a
 * whole frame collected by query. A time-out sets m_lost, after which send refuses at once, and
 * only close, which open also calls, clears that mark.
 */
#include "DravoltDriver.h"

#include "DravoltPorts.h"
#include "DravoltTypes.h"

#include <QElapsedTimer>

namespace dravolt {

using namespace protocol;

uint8_t Driver::open(const QString& portName) {
    // Starting from close also forgets the lost mark and the group table of the previous
    // connection.
    close();
    const QString device = DeviceOfComPort(portName);
    if (device.isEmpty())
        return ZorvDF_OpenNoPort;
    m_port.setPortName(device);
    if (!m_port.open(QIODevice::ReadWrite))
        return ZorvDF_OpenNoPort;
    m_port.setBaudRate(BaudRate);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_port.clear();
    // Opening succeeds only if both status questions are answered; the second is not sent when the
    // first fails.
    const auto status = statusByte(ENQ, StatusAnswer);
    if (!status || !statusByte(DLE, DeviceAnswer)) {
        close();
        return ZorvDF_OpenNoAnswer;
    }
    return (*status & StPAR) ? ZorvDF_OpenInTransaction : ZorvDF_OpenReady;
}

void Driver::close() {
    if (m_port.isOpen())
        m_port.close();
    m_lost = false;
    m_groups.reset();
}

void Driver::discardInput() {
    // Whatever arrived unasked (a late answer to a query that timed out) must not be read as the next answer.
    while (m_port.waitForReadyRead(0))
        m_port.readAll();
    m_port.readAll();
}

bool Driver::send(const QByteArray& bytes) {
    if (!m_port.isOpen() || m_lost)
        return false;
    discardInput();
    if (m_port.write(bytes) != bytes.size())
        return false;
    // write only queues the bytes, so the wait is what shows that they have left.
    if (!m_port.waitForBytesWritten(StatusTimeoutMs)) {
        m_lost = true;
        return false;
    }
    return true;
}

std::optional<uint8_t> Driver::statusByte(char query, uint8_t answerKind) {
    if (!send(QByteArray(1, query)))
        return std::nullopt;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < StatusTimeoutMs) {
        // The remaining time is kept at 1 ms or more: a clock one millisecond past the limit would
        // give -1, which Qt takes as waiting without end.
        if (m_port.bytesAvailable() == 0 && !m_port.waitForReadyRead(qMax(1, int(StatusTimeoutMs - t.elapsed()))))
            break;
        char c = 0;
        while (m_port.getChar(&c)) {
            // Bytes of another kind are skipped, and the kind bits are removed so that callers
            // test only the flags.
            if ((uint8_t(c) & AnswerMask) == answerKind)
                return uint8_t(c) & ~AnswerMask;
        }
    }
    m_lost = true;
    return std::nullopt;
}

uint16_t Driver::state() {
    const auto st = statusByte(ENQ, StatusAnswer);
    if (!st)
        return 0;
    const auto dv = statusByte(DLE, DeviceAnswer);
    if (!dv)
        return 0;
    uint16_t word = 0;
    if (*dv & DvONL)
        word |= ZorvDF_ONL;
    if (*dv & DvPE)
        word |= ZorvDF_PE;
    if (*dv & DvERR)
        word |= ZorvDF_ERR;
    if (*st & StFSK)
        word |= ZorvDF_FSK;
    if (*st & StCMD)
        word |= ZorvDF_CMD;
    if (*st & StPAR)
        word |= ZorvDF_PAR;
    if (*st & StTRF)
        word |= ZorvDF_TRF;
    return word;
}

bool Driver::command(const std::string& code, const std::vector<std::string>& fields) {
    const std::string frame = EncodeFrame(code, fields);
    if (!send(QByteArray(frame.data(), qsizetype(frame.size()))))
        return false;
    // The frame itself brings no reply, so its result is read from the CMD flag by a separate
    // status question.
    const auto st = statusByte(ENQ, StatusAnswer);
    return st && (*st & StCMD);
}

std::optional<std::vector<std::string>> Driver::query(const std::string& code, const std::vector<std::string>& fields) {
    const std::string frame = EncodeFrame(code, fields);
    if (!send(QByteArray(frame.data(), qsizetype(frame.size()))))
        return std::nullopt;
    QByteArray buffer;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < FrameTimeoutMs) {
        if (m_port.bytesAvailable() == 0 && !m_port.waitForReadyRead(qMax(1, int(FrameTimeoutMs - t.elapsed()))))
            break;
        // An answer may arrive in pieces, so they are gathered until both marks are present. With
        // the start mark at 3 and the end mark at 10, the content is the 5 bytes from position 5.
        buffer += m_port.readAll();
        const qsizetype start = buffer.indexOf(QByteArray("\x1bP", 2));
        if (start < 0)
            continue;
        const qsizetype end = buffer.indexOf(QByteArray("\x1b\\", 2), start + 2);
        if (end < 0)
            continue;
        const std::string inside(buffer.constData() + start + 2, size_t(end - start - 2));
        const auto answer = DecodeFrame(inside);
        // A complete but wrong frame fails this query only; the printer did answer, so the
        // connection is not marked lost.
        if (!answer || answer->code != code)
            return std::nullopt;
        return answer->fields;
    }
    m_lost = true;
    return std::nullopt;
}

std::optional<std::vector<std::string>> Driver::groupTable() {
    if (!m_groups) {
        auto fields = query("RP");
        // Only a six-field answer is kept; after a failure the next call asks again.
        if (fields && fields->size() == 6)
            m_groups = std::move(fields);
    }
    return m_groups;
}

} // namespace dravolt
