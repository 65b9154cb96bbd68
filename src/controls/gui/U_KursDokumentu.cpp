/*
 * Passes a request for a document's rate to the function registered with SetPoprawKursDokumentu;
 * until one is set, calls do nothing.
 */
#include "U_KursDokumentu.h"

namespace kalvero {

namespace {
PoprawKursDokumentuFn& impl() {
    static PoprawKursDokumentuFn f;
    return f;
}
} // namespace

void PoprawKursDokumentu(const QString& waluta, const QString& uid, bool modal, const QDate& dataWystawienia) {
    if (impl())
        impl()(waluta, uid, modal, dataWystawienia);
}

void SetPoprawKursDokumentu(PoprawKursDokumentuFn fn) {
    impl() = std::move(fn);
}

} // namespace kalvero
