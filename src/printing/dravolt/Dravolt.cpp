// The sixteen functions of the fiscal-printer library over one driver. The library keeps one connection,
// opened by ZorvDF_Open and ended by ZorvDF_Close; every other function works on it and answers "nothing" (0,
// false, an empty text, a clock of year 0) when there is none.

#include "Dravolt.h"

#include "DravoltDriver.h"

#include <QDate>
#include <QString>
#include <memory>
#include <string>

namespace {

dravolt::Driver& driver() {
    // Made on first use, inside the program's run, rather than while the library is being loaded.
    static std::unique_ptr<dravolt::Driver> d = std::make_unique<dravolt::Driver>();
    return *d;
}

std::string text(const char* s) {
    return s ? std::string(s) : std::string();
}

int groupIndex(const std::string& letter) {
    if (letter.size() != 1)
        return -1;
    const char c = char(letter[0] & ~0x20); // upper case
    return c >= 'A' && c <= 'F' ? c - 'A' : -1;
}

// A field of the group table as a rate in hundredths; nothing for a group not in use or an unreadable field.
std::optional<uint32_t> groupRate(const std::string& field) {
    if (field == dravolt::protocol::ExemptField)
        return ZorvDF_PTUExempt;
    bool ok = false;
    const uint32_t v = QString::fromLatin1(field.c_str()).toUInt(&ok);
    return ok && !field.empty() ? std::optional<uint32_t>(v) : std::nullopt;
}

std::optional<std::string> itemGroup(const char* name) {
    auto answer = driver().query("RV", {text(name)});
    if (!answer || answer->size() != 1)
        return std::nullopt;
    return (*answer)[0];
}

} // namespace

uint8_t ZorvDF_Open(const char* port) {
    return driver().open(QString::fromLatin1(text(port).c_str()));
}

void ZorvDF_Close() {
    driver().close();
}

uint16_t ZorvDF_GetState() {
    return driver().state();
}

uint8_t ZorvDF_GetPrinterType() {
    const auto answer = driver().query("RI");
    if (!answer || answer->size() != 2)
        return 0;
    return (*answer)[1] == "1" ? 1 : (*answer)[1] == "2" ? 2 : 0;
}

const ZorvDF_SystemTime* ZorvDF_GetPrinterTime() {
    static ZorvDF_SystemTime time;
    time = ZorvDF_SystemTime{};
    const auto answer = driver().query("RC");
    if (!answer || answer->size() != 6)
        return &time;
    int v[6] = {};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        v[i] = QString::fromLatin1((*answer)[size_t(i)].c_str()).toInt(&ok);
        if (!ok)
            return &time;
    }
    const QDate date(v[0], v[1], v[2]);
    if (!date.isValid() || v[3] > 23 || v[4] > 59 || v[5] > 59)
        return &time;
    time.Year = uint16_t(v[0]);
    time.Month = uint16_t(v[1]);
    time.Day = uint16_t(v[2]);
    time.DayOfWeek = uint16_t(date.dayOfWeek() % 7);
    time.Hour = uint16_t(v[3]);
    time.Minute = uint16_t(v[4]);
    time.Second = uint16_t(v[5]);
    return &time;
}

const char* ZorvDF_GetPrinterInfo() {
    static std::string info;
    const auto answer = driver().query("RI");
    info = answer && answer->size() == 2 ? (*answer)[0] : std::string();
    return info.c_str();
}

const char* ZorvDF_GetPTUList() {
    static std::string list;
    list.clear();
    if (const auto groups = driver().groupTable()) {
        for (int i = 0; i < 6; ++i) {
            const std::string& field = (*groups)[size_t(i)];
            if (!groupRate(field))
                continue;
            list += char('A' + i);
            list += '=';
            list += field;
            list += "\r\n";
        }
    }
    return list.c_str();
}

uint32_t ZorvDF_GetPTUValue(const char* letter) {
    const int i = groupIndex(text(letter));
    const auto groups = driver().groupTable();
    if (i < 0 || !groups)
        return 0;
    return groupRate((*groups)[size_t(i)]).value_or(0);
}

const char* ZorvDF_GetPTUSymbol(int32_t rate) {
    static std::string symbol;
    symbol.clear();
    if (const auto groups = driver().groupTable()) {
        for (int i = 0; i < 6; ++i) {
            const auto r = groupRate((*groups)[size_t(i)]);
            if (r && rate >= 0 && *r == uint32_t(rate)) {
                symbol = std::string(1, char('A' + i));
                break;
            }
        }
    }
    return symbol.c_str();
}

uint8_t ZorvDF_Transaction_Begin(int32_t lines) {
    driver().command("TB", {std::to_string(lines)});
    // The receipt is open when the printer says so, even if printing its header stopped on paper or a fault:
    // the caller's readiness check then tells the user why.
    return (driver().state() & ZorvDF_PAR) ? 1 : 0;
}

void ZorvDF_Transaction_Cancel(const char* reason, const char* cashier) {
    driver().command("TC", {text(reason), text(cashier)});
}

uint8_t ZorvDF_Transaction_AddLine(const char* name, const char* quantity, const char* ptu, const char* price,
                                   const char* value) {
    return driver().command("TL", {text(name), text(quantity), text(ptu), text(price), text(value)}) ? 1 : 0;
}

void ZorvDF_Transaction_End(const char* description, const char* total, const char* till, const char* cashier) {
    driver().command("TE", {text(description), text(total), text(till), text(cashier)});
}

uint8_t ZorvDF_CanBeSell(const char* name, const char* ptu) {
    const auto held = itemGroup(name);
    // Only a name the printer holds in another group is refused; not knowing the name forbids nothing.
    return held && !held->empty() && *held != text(ptu) ? 0 : 1;
}

char ZorvDF_GetVat(const char* name) {
    const auto held = itemGroup(name);
    return held && held->size() == 1 ? (*held)[0] : '-';
}

void ZorvDF_OpenDrawer() {
    driver().command("DO");
}
