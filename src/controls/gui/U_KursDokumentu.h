#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace kalvero {

// Offers the rate of a document in a foreign currency when it is issued or re-dated: the window of the
// document's rate ("Poprawa kursu waluty") shows the currency's stored rates with the one the document takes
// chosen, and hands the user's choice to the database through the session variable 'KursDlaDokSprz' (the
// rate's ID, ";" and the document's UID; empty when the user keeps the document's rate). Nothing happens for an
// empty currency or UID, or for the home currency. `modal`: returns only after the user has chosen.
// The stock and sales windows call this; the master data provides the window.
void PoprawKursDokumentu(const QString& waluta, const QString& uid, bool modal, const QDate& dataWystawienia);

using PoprawKursDokumentuFn = std::function<void(const QString&, const QString&, bool, const QDate&)>;
void SetPoprawKursDokumentu(PoprawKursDokumentuFn fn);

} // namespace kalvero
