#pragma once

#include "U_DbConnection.h"
#include "U_Globals.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace kalvero {

// The database calls of a session's set-up, one typed function each.

// The databases of the server a login may open (no templates, no maintenance database), by name.
QStringList ListDatabases(DbConnection& c);
// Whether the connection's login is a server administrator (a superuser); decided by the server's catalogue.
bool CheckSysAdminLogin(DbConnection& c);
// The warehouses of a login (sp_ListMags): columns Nr_mag, Nazwa.
DbRows ListMagsRows(DbConnection& c, const QString& login, bool isSysAdmin, int idMod);
// The rights of a login to menu items (wi_MenuUz): columns Name, Typ.
DbRows MenuRights(DbConnection& c, int idMod, const QString& login);
// Reads the warehouse's row of tslMagazyn into the session globals; false (globals untouched) without a row.
bool LoadWarehouseParams(DbConnection& c, int nrMag, SessionGlobals& g);
// Resets the warehouse globals to "no warehouse".
void ResetWarehouseGlobals(SessionGlobals& g);
// "%d.%.3d.%.3d" of the live row of toolSysVersion; empty without one.
QString GetDBVersion(DbConnection& c);
// The server's clock.
QDateTime ServerNow(DbConnection& c);
// Whether the workstation's clock agrees with the server's within the tolerance.
bool ClocksAgree(const QDateTime& local, const QDateTime& server, int toleranceSeconds = 60);

// The item-code format: 18 positions, each with a name, an auto-numbered span and allowed values.
struct TFormatIndeksPoleWartosc {
    QString Wartosc;
    QString NazwaWartosci;
};
struct TFormatIndeksPole {
    QString NazwaPola;
    int AutoNumPrecyzja = 0;
    QVector<TFormatIndeksPoleWartosc> Wartosci;
};
struct TFormatIndeksLista {
    TFormatIndeksPole Pola[19]; // 1..18
    bool BezListWartosci = true;
};
bool PobierzDaneFormatuIndeksu(DbConnection& c, TFormatIndeksLista& format);
bool IsAutoNumField(const TFormatIndeksLista& format, int fieldNo);

// Whether the login may use the cash desk: the warehouse uses one and the login is granted the module, or the
// login is an administrator.
bool UprawnionyDoKasy(DbConnection& c, int idModKasa, const QString& login, bool isSysAdmin, bool uzywajKase);
// The precision of a unit of measure; `def` when the unit is unknown.
int PrecyzjaJednostkiMiary(DbConnection& c, const QString& jm, int def);

// Whether a date lies in the accounting period (from a week before its start when asked); with a lock date,
// whether it lies after the lock date.
bool CheckDateInPeriod(bool weekBefore, const QDate& date, const QDate& dataOd, const QDate& dataDo,
                       const std::optional<QDate>& dataBlokady);

} // namespace kalvero
