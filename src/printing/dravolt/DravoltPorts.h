#pragma once

#include <QList>
#include <QString>

namespace dravolt {

// The program names the printer's port "COM" followed by a number. How those names meet the serial devices of
// this system is decided here, for the library that opens a port and for the program that lists them:
// 1. the environment variable KALVERO_COM<n> (n from 1 to 16) holding a device path binds COM<n> to it, for a
//    USB adapter that should keep its number, or the far end of a pseudo-terminal;
// 2. every other present serial port is numbered: /dev/ttyS<k> is COM<k+1>, and the rest (ttyUSB, ttyACM and
//    the like), in the order of their names, take the lowest numbers left free.
struct ComPort {
    int number = 0;
    QString name;   // "COM3"
    QString device; // "/dev/ttyUSB0"
};
constexpr int MaxComNumber = 16;

// The ports present now, by number.
QList<ComPort> ComPorts();
// The device of a port name such as "COM3" (letters in any case, blanks around ignored); empty when none.
QString DeviceOfComPort(const QString& name);

} // namespace dravolt
