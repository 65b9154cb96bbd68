/*
 * Defines the shared MyDB pointer, which starts out null.
 */
#include "U_MyDB.h"

namespace kalvero {

TMyDB* MyDB = nullptr;

TMyDB::TMyDB(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("MyDB")); }

} // namespace kalvero
