/*
 * Turns a captured exception into a message dialog, rethrowing it so that the catch clauses can
 * pick the dialog kind and text by its type.
 */
#include "U_SysExceptions.h"

#include "FU_Dialog.h"
#include "U_DbError.h"

namespace kalvero {

// A plain stand-in until the handler with its log exists.
void HandleException(QObject*, std::exception_ptr error) {
    try {
        // The pointer must hold an exception: rethrowing a null one is undefined behaviour.
        std::rethrow_exception(error);
    } catch (const EDatabaseError& e) {
        ShowDialog(dkBladSerwera, e.message(), dbZamknij, nullptr, 6, QStringLiteral("0"), true);
    } catch (const std::exception& e) {
        ShowDialog(dkBladLokalny, QString::fromUtf8(e.what()), dbZamknij, nullptr, 6, QStringLiteral("0"), true);
    } catch (...) {
        ShowDialog(dkBladLokalny, QStringLiteral("Nieznany błąd"), dbZamknij, nullptr, 6, QStringLiteral("0"), true);
    }
}

} // namespace kalvero
