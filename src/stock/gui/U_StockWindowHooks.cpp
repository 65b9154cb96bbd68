/*
 * Holds the callbacks in function-local statics, each made on the first call of its accessor. The
 * accessor returns a reference, so the library that assigns a hook and the window that calls it
 * work on the same object. A hook starts empty, and calling an empty std::function throws
 * std::bad_function_call, so callers test it first.
 */
#include "U_StockWindowHooks.h"

namespace kalvero {

std::function<void()>& OdswiezPozycjeSzybkiejSprzedazyHook() {
    static std::function<void()> hook;
    return hook;
}

std::function<bool(const QString&)>& WystawDokSprzedazyHook() {
    static std::function<bool(const QString&)> hook;
    return hook;
}

std::function<void(int, int, int)>& PokazNaleznosciHook() {
    static std::function<void(int, int, int)> hook;
    return hook;
}

std::function<bool(const QString&)>& PokazDokumentSprzedazyHook() {
    static std::function<bool(const QString&)> hook;
    return hook;
}

std::function<void(int, const QString&, const QString&)>& PokazRejestrZakupuHook() {
    static std::function<void(int, const QString&, const QString&)> hook;
    return hook;
}

std::function<QWidget*(const QString&, const QString&, QWidget*)>& RejestracjaPaletHook() {
    static std::function<QWidget*(const QString&, const QString&, QWidget*)> hook;
    return hook;
}

std::function<void(const QString&, const QString&)>& EtykietaPozycjiHook() {
    static std::function<void(const QString&, const QString&)> hook;
    return hook;
}

// Look an operation up with contains() or value(): operator[] on this non-const hash would insert
// an empty function for a missing name.
QHash<QString, std::function<void(QWidget*, const QString&)>>& OperacjeDokumentuZewnetrzne() {
    static QHash<QString, std::function<void(QWidget*, const QString&)>> operacje;
    return operacje;
}

std::function<void(const TImportKolektoraArkusza&, QObject*, std::function<void()>)>& ImportKolektoraArkuszaHook() {
    static std::function<void(const TImportKolektoraArkusza&, QObject*, std::function<void()>)> hook;
    return hook;
}

} // namespace kalvero
