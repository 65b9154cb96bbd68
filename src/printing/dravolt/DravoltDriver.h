#pragma once

#include "DravoltProtocol.h"

#include <QByteArray>
#include <QSerialPort>
#include <optional>
#include <string>
#include <vector>

namespace dravolt {

// The printer at the far end of one serial line, spoken to as DravoltProtocol.h says. Everything blocks the
// calling thread for at most the protocol's time-outs; the program calls it from its GUI thread only.
class Driver {
public:
    // One of the ZorvDF_Open results.
    uint8_t open(const QString& portName);
    void close();
    bool isOpen() const { return m_port.isOpen(); }

    // The status word of ZorvDF_GetState; 0 without a connection or an answer.
    uint16_t state();
    // Sends a command that is not answered and reports whether the printer executed it (CMD set afterwards).
    bool command(const std::string& code, const std::vector<std::string>& fields = {});
    // Sends a command answered by a frame of the same code; nothing when no valid answer came.
    std::optional<std::vector<std::string>> query(const std::string& code, const std::vector<std::string>& fields = {});

    // The group table as RP gives it (A..F), read once per connection.
    std::optional<std::vector<std::string>> groupTable();

private:
    std::optional<uint8_t> statusByte(char query, uint8_t answerKind);
    bool send(const QByteArray& bytes);
    void discardInput();

    QSerialPort m_port;
    // Set after a time-out: a printer that stopped answering is not waited for again until it is reopened.
    bool m_lost = false;
    std::optional<std::vector<std::string>> m_groups;
};

} // namespace dravolt
