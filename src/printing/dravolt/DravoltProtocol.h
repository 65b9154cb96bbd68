#pragma once

// The serial protocol between the library and the printer, in one place. It follows the family common to Polish
// fiscal printers: two one-byte status queries, and framed commands with a checksum. The exact bytes below are
// this library's own choice; a printer (or the test device) that speaks them works with the program.
//
// Line: 9600 bit/s, 8 data bits, no parity, one stop bit, no flow control.
//
// Status queries, answered at once with one byte:
//   ENQ (0x05) -> 0x60 | FSK 0x08 | CMD 0x04 | PAR 0x02 | TRF 0x01
//   DLE (0x10) -> 0x70 | ONL 0x04 | PE 0x02 | ERR 0x01
// The high nibble tells the two answers apart and from stray bytes.
//
// Commands: ESC 'P' <body> <check> ESC '\'
//   body   the two-letter command code, then each field preceded by CR (0x0D); fields are code page 1250 text in
//          which every byte below 0x20 has been replaced by a blank
//   check  0xFF xor every byte of the body, as two upper-case hexadecimal digits
// A command that reports data is answered with a frame of the same form and the same code; the others are not
// answered, and the host reads their outcome from the CMD bit (ENQ) afterwards. A frame with a wrong check or an
// unknown code is ignored and clears CMD.
//
// Commands (fields in order):
//   TB  open a receipt: number of lines that follow
//   TL  a receipt line: name (at most 38 characters), quantity ("2.5"), group letter, unit gross price ("12.35"),
//       gross value ("30.88"); refused when the value is not the price times the quantity rounded half up to the
//       grosz, when the group is not in use, or when the printer's item base holds the name in another group
//   TE  close the receipt: description, total ("40.90"), till, cashier; refused when the total is not the sum of
//       the line values
//   TC  cancel the open receipt: reason, cashier
//   DO  open the cash drawer
//   RC  read the clock            -> RC year, month, day, hour, minute, second (year 0: the clock cannot be read)
//   RI  read the identity         -> RI description, certification (1 old, 2 new)
//   RP  read the group table      -> RP six fields for A..F: rate in hundredths, "zw" exempt, empty not in use
//   RV  read an item's group: name -> RV letter, empty when the name is not in the item base

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dravolt::protocol {

constexpr int BaudRate = 9600;

constexpr char ENQ = 0x05;
constexpr char DLE = 0x10;
constexpr char ESC = 0x1B;
constexpr char CR = 0x0D;

constexpr uint8_t StatusAnswer = 0x60;
constexpr uint8_t DeviceAnswer = 0x70;
constexpr uint8_t AnswerMask = 0xF0;

// Bits of the ENQ answer.
constexpr uint8_t StTRF = 0x01;
constexpr uint8_t StPAR = 0x02;
constexpr uint8_t StCMD = 0x04;
constexpr uint8_t StFSK = 0x08;
// Bits of the DLE answer.
constexpr uint8_t DvERR = 0x01;
constexpr uint8_t DvPE = 0x02;
constexpr uint8_t DvONL = 0x04;

// How long the host waits for a status byte and for an answer frame (milliseconds). A printer that stays silent
// that long is taken as gone until the port is opened again.
constexpr int StatusTimeoutMs = 1000;
constexpr int FrameTimeoutMs = 3000;

// The value of a group as the RP answer gives it.
inline constexpr const char* ExemptField = "zw";

inline uint8_t Checksum(const std::string& body) {
    uint8_t c = 0xFF;
    for (unsigned char b : body)
        c ^= b;
    return c;
}

inline std::string Sanitize(const std::string& field) {
    std::string out = field;
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20)
            ch = ' ';
    return out;
}

inline std::string EncodeFrame(const std::string& code, const std::vector<std::string>& fields) {
    std::string body = code;
    for (const std::string& f : fields) {
        body += CR;
        body += Sanitize(f);
    }
    static const char hex[] = "0123456789ABCDEF";
    const uint8_t c = Checksum(body);
    std::string frame;
    frame += ESC;
    frame += 'P';
    frame += body;
    frame += hex[c >> 4];
    frame += hex[c & 0x0F];
    frame += ESC;
    frame += '\\';
    return frame;
}

struct Frame {
    std::string code;
    std::vector<std::string> fields;
};

// The inside of a complete frame (the bytes between ESC 'P' and ESC '\'), or nothing when its check is wrong.
inline std::optional<Frame> DecodeFrame(const std::string& inside) {
    if (inside.size() < 4)
        return std::nullopt;
    const std::string body = inside.substr(0, inside.size() - 2);
    const std::string check = inside.substr(inside.size() - 2);
    auto nibble = [](char h) -> int {
        if (h >= '0' && h <= '9')
            return h - '0';
        if (h >= 'A' && h <= 'F')
            return h - 'A' + 10;
        return -1;
    };
    const int hi = nibble(check[0]), lo = nibble(check[1]);
    if (hi < 0 || lo < 0 || Checksum(body) != uint8_t(hi * 16 + lo) || body.size() < 2)
        return std::nullopt;
    Frame f;
    f.code = body.substr(0, 2);
    std::size_t pos = 2;
    while (pos < body.size()) {
        if (body[pos] != CR)
            return std::nullopt;
        const std::size_t next = body.find(CR, pos + 1);
        f.fields.push_back(body.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1));
        pos = next == std::string::npos ? body.size() : next;
    }
    return f;
}

} // namespace dravolt::protocol
