#pragma once

#include <QDateTime>
#include <QFunctionPointer>
#include <QString>
#include <cstdint>
#include <functional>

namespace kalvero {

// The program's side of the fiscal-printer library libDravolt.so: loading it from beside the program, binding
// its sixteen functions, and calling them with the program's texts (code page 1250). Without the library, or
// without one of its functions, every call is refused the way a printer that is not there would answer: no
// connection, an empty state, false, an empty text.

// Bits of the printer's status word.
namespace DF {
constexpr uint16_t ONL = 0x0001;
constexpr uint16_t PE = 0x0002;
constexpr uint16_t ERR = 0x0004;
constexpr uint16_t FSK = 0x0008;
constexpr uint16_t CMD = 0x0010;
constexpr uint16_t PAR = 0x0020;
constexpr uint16_t TRF = 0x0040;
// Results of Open.
constexpr int OpenReady = 0;
constexpr int OpenInTransaction = 2;
} // namespace DF

// A bit counts as set when all bits of its value are set.
inline bool StateHas(uint16_t state, uint16_t bit) {
    return (state & bit) == bit;
}

// The library's file name and the folder it is loaded from (the program's folder unless given).
QString DravoltFileName();
bool LoadDravoltLibrary(const QString& folder = QString());
void FreeDravoltLibrary();
bool DravoltLoaded();

// The names of the sixteen functions, in binding order.
const QStringList& DravoltExportNames();
// Finds a function of the library by name; null when it has none.
using DravoltResolver = std::function<QFunctionPointer(const char* name)>;
// Binds every function in binding order; returns the name of the last one missing (empty when all were found).
QString BindExports(const DravoltResolver& resolve);
// Binds from the loaded library.
QString BindExports();
// Forgets every bound function.
void UnbindExports();

// Loads and binds the library at start: the text of the message to show ("Błąd biblioteki"), empty when the
// printer's library is ready. A library that lacks any of the functions is not used at all.
QString StartDravolt(const QString& folder = QString());

// The library's functions with the program's types.
namespace df {
int Open(const QString& port);
void Close();
uint16_t GetState();
int GetPrinterType();
// The printer's clock; invalid when the library reported year 0.
QDateTime GetPrinterTime();
QString GetPrinterInfo();
QString GetPTUList();
uint32_t GetPTUValue(const QString& letter);
QString GetPTUSymbol(int32_t rate);
bool TransactionBegin(int lines);
void TransactionCancel(const QString& reason, const QString& cashier);
bool TransactionAddLine(const QString& name, const QString& quantity, const QString& ptu, const QString& price,
                        const QString& value);
void TransactionEnd(const QString& description, const QString& total, const QString& till, const QString& cashier);
bool CanBeSell(const QString& name, const QString& ptu);
QChar GetVat(const QString& name);
void OpenDrawer();
} // namespace df

} // namespace kalvero
