/*
 * Loads a shared library at run time, keeps the addresses of its functions in one table and wraps
 * them in calls that take Qt types. StartDravolt runs the whole sequence: load, bind, and unload
 * again if a function is missing. The df wrappers read that table, g_exports, and fall back to a
 * fixed answer or do nothing while their slot is null, so they may be called before loading and
 * after freeing. The table has no lock, so loading or freeing must not overlap calls from another
 * thread.
 */
#include "U_Dravolt.h"

#include "Dravolt.h"
#include "U_AnsiText.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <memory>

namespace kalvero {

namespace {

// One slot for each library function, null while unbound. The types come from the declarations in
// Dravolt.h through decltype, which does not evaluate its operand, so naming the functions here
// creates no link-time dependency on the library.
struct Exports {
    decltype(&::ZorvDF_Open) Open = nullptr;
    decltype(&::ZorvDF_Close) Close = nullptr;
    decltype(&::ZorvDF_GetState) GetState = nullptr;
    decltype(&::ZorvDF_GetPrinterType) GetPrinterType = nullptr;
    decltype(&::ZorvDF_GetPrinterTime) GetPrinterTime = nullptr;
    decltype(&::ZorvDF_GetPrinterInfo) GetPrinterInfo = nullptr;
    decltype(&::ZorvDF_GetPTUList) GetPTUList = nullptr;
    decltype(&::ZorvDF_GetPTUValue) GetPTUValue = nullptr;
    decltype(&::ZorvDF_GetPTUSymbol) GetPTUSymbol = nullptr;
    decltype(&::ZorvDF_Transaction_Begin) TransactionBegin = nullptr;
    decltype(&::ZorvDF_Transaction_Cancel) TransactionCancel = nullptr;
    decltype(&::ZorvDF_Transaction_AddLine) TransactionAddLine = nullptr;
    decltype(&::ZorvDF_Transaction_End) TransactionEnd = nullptr;
    decltype(&::ZorvDF_CanBeSell) CanBeSell = nullptr;
    decltype(&::ZorvDF_GetVat) GetVat = nullptr;
    decltype(&::ZorvDF_OpenDrawer) OpenDrawer = nullptr;
};

Exports g_exports;
std::unique_ptr<QLibrary> g_library;

// F is deduced from the slot, so the cast always gives the slot's own signature. A miss stores
// null over any earlier address and overwrites missing, so the last miss wins: with Open and
// GetVat both absent, missing ends as ZorvDF_GetVat.
template <typename F> void BindExport(const DravoltResolver& resolve, const char* name, F& slot, QString& missing) {
    const QFunctionPointer p = resolve(name);
    slot = reinterpret_cast<F>(p);
    if (!p)
        missing = QString::fromLatin1(name);
}

// Callers pass constData() of the returned temporary, which lives until the end of the full
// expression: long enough for the library call, but the pointer is dead once that statement ends.
QByteArray ansi(const QString& text) {
    return EncodeAnsi(text);
}

} // namespace

QString DravoltFileName() {
    return QStringLiteral("libDravolt.so");
}

bool LoadDravoltLibrary(const QString& folder) {
    // The previous library goes first, so a failed load leaves nothing loaded or bound instead of
    // the old one.
    FreeDravoltLibrary();
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    auto lib = std::make_unique<QLibrary>(QDir(dir).filePath(DravoltFileName()));
    if (!lib->load())
        return false;
    g_library = std::move(lib);
    return true;
}

void FreeDravoltLibrary() {
    // The slots are cleared before the code they point to can be unmapped. Destroying a QLibrary
    // does not unload it, hence the explicit unload() below.
    UnbindExports();
    if (g_library) {
        g_library->unload();
        g_library.reset();
    }
}

bool DravoltLoaded() {
    return g_library && g_library->isLoaded();
}

const QStringList& DravoltExportNames() {
    static const QStringList names = {
        QStringLiteral("ZorvDF_Open"),
        QStringLiteral("ZorvDF_Close"),
        QStringLiteral("ZorvDF_GetState"),
        QStringLiteral("ZorvDF_GetPrinterType"),
        QStringLiteral("ZorvDF_GetPrinterTime"),
        QStringLiteral("ZorvDF_GetPrinterInfo"),
        QStringLiteral("ZorvDF_GetPTUList"),
        QStringLiteral("ZorvDF_GetPTUValue"),
        QStringLiteral("ZorvDF_GetPTUSymbol"),
        QStringLiteral("ZorvDF_Transaction_Begin"),
        QStringLiteral("ZorvDF_Transaction_Cancel"),
        QStringLiteral("ZorvDF_Transaction_AddLine"),
        QStringLiteral("ZorvDF_Transaction_End"),
        QStringLiteral("ZorvDF_CanBeSell"),
        QStringLiteral("ZorvDF_GetVat"),
        QStringLiteral("ZorvDF_OpenDrawer"),
    };
    return names;
}

// Carries on after a miss, so the table can be left partly filled; a caller that wants all or
// nothing has to clear it, as StartDravolt does through FreeDravoltLibrary.
QString BindExports(const DravoltResolver& resolve) {
    QString missing;
    Exports& e = g_exports;
    BindExport(resolve, "ZorvDF_Open", e.Open, missing);
    BindExport(resolve, "ZorvDF_Close", e.Close, missing);
    BindExport(resolve, "ZorvDF_GetState", e.GetState, missing);
    BindExport(resolve, "ZorvDF_GetPrinterType", e.GetPrinterType, missing);
    BindExport(resolve, "ZorvDF_GetPrinterTime", e.GetPrinterTime, missing);
    BindExport(resolve, "ZorvDF_GetPrinterInfo", e.GetPrinterInfo, missing);
    BindExport(resolve, "ZorvDF_GetPTUList", e.GetPTUList, missing);
    BindExport(resolve, "ZorvDF_GetPTUValue", e.GetPTUValue, missing);
    BindExport(resolve, "ZorvDF_GetPTUSymbol", e.GetPTUSymbol, missing);
    BindExport(resolve, "ZorvDF_Transaction_Begin", e.TransactionBegin, missing);
    BindExport(resolve, "ZorvDF_Transaction_Cancel", e.TransactionCancel, missing);
    BindExport(resolve, "ZorvDF_Transaction_AddLine", e.TransactionAddLine, missing);
    BindExport(resolve, "ZorvDF_Transaction_End", e.TransactionEnd, missing);
    BindExport(resolve, "ZorvDF_CanBeSell", e.CanBeSell, missing);
    BindExport(resolve, "ZorvDF_GetVat", e.GetVat, missing);
    BindExport(resolve, "ZorvDF_OpenDrawer", e.OpenDrawer, missing);
    return missing;
}

QString BindExports() {
    if (!DravoltLoaded()) {
        UnbindExports();
        // The same answer as if every function were missing: the last name in binding order,
        // ZorvDF_OpenDrawer. The name list must therefore end with the function bound last.
        return DravoltExportNames().last();
    }
    return BindExports([](const char* name) { return g_library->resolve(name); });
}

void UnbindExports() {
    g_exports = Exports{};
}

QString StartDravolt(const QString& folder) {
    if (!LoadDravoltLibrary(folder))
        return QStringLiteral("Dravolt:\r\nBrak pliku %1").arg(DravoltFileName());
    const QString missing = BindExports();
    if (!missing.isEmpty()) {
        // A library without all its functions is not half used: the program goes on without the printer.
        FreeDravoltLibrary();
        return QStringLiteral("Dravolt:\r\nBłąd pobrania adresów funkcji dll.\r\n") + missing;
    }
    return QString();
}

namespace df {

int Open(const QString& port) {
    // 1 is the library's own "no connection" answer.
    return g_exports.Open ? g_exports.Open(ansi(port).constData()) : 1;
}

void Close() {
    if (g_exports.Close)
        g_exports.Close();
}

// An unbound function gives state 0, for which StateHas is false for each DF bit: ONL is not set,
// but neither is ERR.
uint16_t GetState() {
    return g_exports.GetState ? g_exports.GetState() : 0;
}

int GetPrinterType() {
    return g_exports.GetPrinterType ? g_exports.GetPrinterType() : 0;
}

QDateTime GetPrinterTime() {
    if (!g_exports.GetPrinterTime)
        return QDateTime();
    const ZorvDF_SystemTime* t = g_exports.GetPrinterTime();
    if (!t || t->Year == 0)
        return QDateTime();
    // Fields out of range, such as month 13, make the QDate and so the whole result invalid;
    // isValid() covers this case as well as year 0.
    return QDateTime(QDate(t->Year, t->Month, t->Day), QTime(t->Hour, t->Minute, t->Second, t->Milliseconds));
}

// QByteArray copies the text up to its terminating zero, so the result does not depend on the
// library's buffer afterwards.
QString GetPrinterInfo() {
    return g_exports.GetPrinterInfo ? DecodeAnsi(QByteArray(g_exports.GetPrinterInfo())) : QString();
}

QString GetPTUList() {
    return g_exports.GetPTUList ? DecodeAnsi(QByteArray(g_exports.GetPTUList())) : QString();
}

uint32_t GetPTUValue(const QString& letter) {
    return g_exports.GetPTUValue ? g_exports.GetPTUValue(ansi(letter).constData()) : 0;
}

QString GetPTUSymbol(int32_t rate) {
    return g_exports.GetPTUSymbol ? DecodeAnsi(QByteArray(g_exports.GetPTUSymbol(rate))) : QString();
}

bool TransactionBegin(int lines) {
    return g_exports.TransactionBegin && g_exports.TransactionBegin(lines) != 0;
}

void TransactionCancel(const QString& reason, const QString& cashier) {
    if (g_exports.TransactionCancel)
        g_exports.TransactionCancel(ansi(reason).constData(), ansi(cashier).constData());
}

bool TransactionAddLine(const QString& name, const QString& quantity, const QString& ptu, const QString& price,
                        const QString& value) {
    return g_exports.TransactionAddLine &&
           g_exports.TransactionAddLine(ansi(name).constData(), ansi(quantity).constData(), ansi(ptu).constData(),
                                        ansi(price).constData(), ansi(value).constData()) != 0;
}

void TransactionEnd(const QString& description, const QString& total, const QString& till, const QString& cashier) {
    if (g_exports.TransactionEnd)
        g_exports.TransactionEnd(ansi(description).constData(), ansi(total).constData(), ansi(till).constData(),
                                 ansi(cashier).constData());
}

bool CanBeSell(const QString& name, const QString& ptu) {
    return g_exports.CanBeSell && g_exports.CanBeSell(ansi(name).constData(), ansi(ptu).constData()) != 0;
}

QChar GetVat(const QString& name) {
    if (!g_exports.GetVat)
        return QLatin1Char('-');
    const char c = g_exports.GetVat(ansi(name).constData());
    // The byte is decoded as code page text, not cast, so a letter above 127 gets its proper
    // Unicode character.
    const QString letter = DecodeAnsi(QByteArray(1, c));
    return letter.isEmpty() ? QLatin1Char('-') : letter.at(0);
}

void OpenDrawer() {
    if (g_exports.OpenDrawer)
        g_exports.OpenDrawer();
}

} // namespace df

} // namespace kalvero
