// A fiscal-printer library that lacks two of its functions, for the start-up check. It answers like a printer
// that is connected, so a test can tell whether the program used it anyway.

#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT uint8_t ZorvDF_Open(const char*) {
    return 0;
}
EXPORT void ZorvDF_Close() {}
EXPORT uint16_t ZorvDF_GetState() {
    return 0x0029;
}
EXPORT uint8_t ZorvDF_GetPrinterType() {
    return 2;
}
EXPORT const void* ZorvDF_GetPrinterTime() {
    return nullptr;
}
EXPORT const char* ZorvDF_GetPrinterInfo() {
    return "";
}
EXPORT uint32_t ZorvDF_GetPTUValue(const char*) {
    return 2300;
}
EXPORT const char* ZorvDF_GetPTUSymbol(int32_t) {
    return "A";
}
EXPORT uint8_t ZorvDF_Transaction_Begin(int32_t) {
    return 1;
}
EXPORT void ZorvDF_Transaction_Cancel(const char*, const char*) {}
EXPORT uint8_t ZorvDF_Transaction_AddLine(const char*, const char*, const char*, const char*, const char*) {
    return 1;
}
EXPORT uint8_t ZorvDF_CanBeSell(const char*, const char*) {
    return 1;
}
EXPORT char ZorvDF_GetVat(const char*) {
    return 'A';
}
EXPORT void ZorvDF_OpenDrawer() {}
// ZorvDF_GetPTUList and ZorvDF_Transaction_End are missing.
