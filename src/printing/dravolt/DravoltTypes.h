#pragma once

// The records and codes the fiscal-printer library shares with its driver.

#include <cstdint>

// The printer's clock, laid out as the Windows SYSTEMTIME record: eight 16-bit fields.
struct ZorvDF_SystemTime {
    uint16_t Year; // 0 when the clock could not be read
    uint16_t Month;
    uint16_t DayOfWeek; // 0 Sunday .. 6 Saturday
    uint16_t Day;
    uint16_t Hour;
    uint16_t Minute;
    uint16_t Second;
    uint16_t Milliseconds;
};

// Results of ZorvDF_Open.
enum : uint8_t {
    ZorvDF_OpenReady = 0,         // connected, no receipt open
    ZorvDF_OpenNoPort = 1,        // the port name names no serial device, or it cannot be opened
    ZorvDF_OpenInTransaction = 2, // connected while a receipt transaction is still open in the printer
    ZorvDF_OpenNoAnswer = 3,      // the port opened but no printer answered
};

// Bits of the status word of ZorvDF_GetState.
enum : uint16_t {
    ZorvDF_ONL = 0x0001, // on-line
    ZorvDF_PE = 0x0002,  // paper end
    ZorvDF_ERR = 0x0004, // mechanism or controller error
    ZorvDF_FSK = 0x0008, // fiscal mode (clear: training mode)
    ZorvDF_CMD = 0x0010, // the last command was executed correctly
    ZorvDF_PAR = 0x0020, // a receipt transaction is open
    ZorvDF_TRF = 0x0040, // the last transaction ended correctly
};
