#pragma once

#include "U_BoundSql.h"
#include "U_Currency.h"
#include "U_DbConnection.h"
#include "U_Globals.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kalvero {

// The database calls of the core, one typed function each: a session's set-up, and what the core's windows
// read and write. Windows call these and hold no SQL of their own.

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

// Whether a date lies in the accounting period: from its first day (a week before it when asked), or from the day
// after its lock date when it has one, to its last day.
bool CheckDateInPeriod(bool weekBefore, const QDate& date, const QDate& dataOd, const QDate& dataDo,
                       const std::optional<QDate>& dataBlokady);
// Why a document cannot be dated `date` in that period, in the words a date field's refusal gives after the field's
// caption ("data 05-01-2027 jest spoza okresu sprawozdawczego (01-01-2026 - 31-12-2026)"); empty when it can.
QString PeriodRefusal(bool weekBefore, const QDate& date, const QDate& dataOd, const QDate& dataDo,
                      const std::optional<QDate>& dataBlokady);

// --- The accounting periods.
// Their symbols, oldest first.
QStringList ListOkresySprawSymbols(DbConnection& c);
struct OkresSprawDaty {
    QDate DataOd;
    QDate DataDo;
    std::optional<QDate> DataBlokady;
};
// The dates of the period of that symbol (compared without case); nullopt without such a period.
std::optional<OkresSprawDaty> ReadOkresSprawDaty(DbConnection& c, const QString& symbol);
// The symbol of the current period (Fn_BiezacyOkresSpraw).
QString BiezacyOkresSpraw(DbConnection& c);

// --- The lists of the settings window: a code and its name.
struct CodeName {
    QVariant code;
    QString name;
};
// The accounting cost units (fksJednKalk), by code.
QList<CodeName> ListJednostkiKalk(DbConnection& c);
// The cash operation types of one side (tslKasaTyp.Strona), code UID, by name.
QList<CodeName> ListKasaTypy(DbConnection& c, int strona);
// The sales centres (tslCentraSprzedazy), code ID, by name.
QList<CodeName> ListCentraSprzedazy(DbConnection& c);

// --- The document templates' window: the kinds of templates in use and the e-mail actions the settings offer.
QStringList TemplateKinds(DbConnection& c);
// The templates of one kind, or of every kind for an empty one, by kind and name.
TBoundSql ListaWzorcow(const QString& typ);
QStringList EMailActions(DbConnection& c);

// --- The stock card files (tslKartMag).
struct KartaMag {
    int wk = 0;
    QString nazwa;
    // "01. Towary": how the lists show a card file.
    QString opis() const;
};
// Every card file, by number (or by name): the statement (for a window's list dataset), as rows (WK, Nazwa) and
// typed.
QString KartMagSql(bool poNazwie = false);
DbRows KartMagRows(DbConnection& c, bool poNazwie = false);
QList<KartaMag> ListaKartMag(DbConnection& c, bool poNazwie = false);
// The card file's name; empty for an unknown number.
QString NazwaKartMag(DbConnection& c, int wk);
// Every warehouse by number: rows (Nr_Mag, Nazwa).
DbRows MagazynyRows(DbConnection& c);

// --- The cash desk.
// The desk's name; empty for an unknown desk.
QString NazwaKasy(DbConnection& c, int nrKasy);
// The cash in the desk (Fn_KasaStan); 0 for an unknown desk. A failed read throws.
Currency StanKasy(DbConnection& c, int nrKasy);
// The day's gross takings of a warehouse: of a sales centre when `centrumSprzedazy` > 0, else of the login;
// 0 without sales. A failed read throws.
Currency UtargDzienny(DbConnection& c, int nrMag, const QDate& day, const QString& login, int centrumSprzedazy);

// --- The program's menu as stored for the rights editor (toolSysMenu).
struct ProgramMenuItem {
    QString name;    // the item's object name
    QString caption; // its text without '&'
    int depth = 0;   // 0 for a top-level menu
};
// Stores a module's menu in one transaction: items kept or added in this order, items no longer there dropped
// (sp_MinusMenu). Returns the count stored.
int SaveProgramMenu(DbConnection& c, int idMod, const QList<ProgramMenuItem>& items);
// The stored menu of a module, in order.
QList<ProgramMenuItem> ReadProgramMenu(DbConnection& c, int idMod);

} // namespace kalvero
