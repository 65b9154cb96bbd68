#pragma once

// The fiscal-printer service library: sixteen functions with the C calling convention. Texts are
// zero-terminated 8-bit strings in code page 1250; "Boolean" results are one byte, 0 meaning false. Texts and
// records the library returns are its own and stay valid until the same function is called again.

#include <cstdint>

#if defined(DRAVOLT_BUILDING_LIBRARY)
#define DRAVOLT_API extern "C" __attribute__((visibility("default")))
#else
#define DRAVOLT_API extern "C"
#endif

#include "DravoltTypes.h"

DRAVOLT_API uint8_t ZorvDF_Open(const char* port);
DRAVOLT_API void ZorvDF_Close();
DRAVOLT_API uint16_t ZorvDF_GetState();
DRAVOLT_API uint8_t ZorvDF_GetPrinterType();
DRAVOLT_API const ZorvDF_SystemTime* ZorvDF_GetPrinterTime();
DRAVOLT_API const char* ZorvDF_GetPrinterInfo();
// The groups in use, one "letter=rate in hundredths of a percent" a line (CR LF), "zw" for the exempt group.
DRAVOLT_API const char* ZorvDF_GetPTUList();
// The rate of one group in hundredths of a percent; the exempt group answers ZorvDF_PTUExempt, a group not in
// use (or an unknown letter, or no answer) 0.
DRAVOLT_API uint32_t ZorvDF_GetPTUValue(const char* letter);
// The letter of the first group in use (A onwards) whose rate is `rate` hundredths; empty when none.
DRAVOLT_API const char* ZorvDF_GetPTUSymbol(int32_t rate);
DRAVOLT_API uint8_t ZorvDF_Transaction_Begin(int32_t lines);
DRAVOLT_API void ZorvDF_Transaction_Cancel(const char* reason, const char* cashier);
DRAVOLT_API uint8_t ZorvDF_Transaction_AddLine(const char* name, const char* quantity, const char* ptu,
                                               const char* price, const char* value);
DRAVOLT_API void ZorvDF_Transaction_End(const char* description, const char* total, const char* till,
                                        const char* cashier);
DRAVOLT_API uint8_t ZorvDF_CanBeSell(const char* name, const char* ptu);
// The group letter the printer's item base holds for the name; '-' when the printer does not know the name.
DRAVOLT_API char ZorvDF_GetVat(const char* name);
DRAVOLT_API void ZorvDF_OpenDrawer();

// The rate reported for the exempt ("zw") group: 101 %, a value no real rate takes.
constexpr uint32_t ZorvDF_PTUExempt = 10100;
// The longest item name a receipt line takes.
constexpr int ZorvDF_MaxNameLength = 38;
