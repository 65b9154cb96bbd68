#pragma once

#include "U_DbConnection.h"
#include "U_KursyWalut.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>

namespace kalvero {

// The database calls of the exchange rates, one typed function each.

// Stores the rates of the chosen currencies of a downloaded table in one transaction: all of them or, when one
// is refused, none. Returns the number of rates stored (a rate stored before is updated, never doubled).
// `poKazdej` is told each currency before it is stored.
int ZapiszTabeleKursow(DbConnection& c, const TZorv_TabelaKursow& tabela, const QStringList& wybrane,
                       const QString& login, const std::function<void(const QString& kod)>& poKazdej = {});
// Whether the login may store exchange rates (full rights to a window that keeps them).
bool MozeZapisacKursy(DbConnection& c);
// One rate through the database's routine; returns its ID.
int DodajKursWaluty(DbConnection& c, const TZorv_Waluta& w, const QString& nrTabeli, const QDate& dzien,
                    const QString& login);

// One stored rate as the windows show it.
struct TKursWaluty {
    int ID = 0;
    QString IDWaluty;
    QDate Dzien;
    Currency Kurs;
    int Przelicznik = 1;
    QString NrTabeli;
    int Rok = 0;
};
// The stored rates of one currency, newest first (by day, then table number).
QList<TKursWaluty> KursyWaluty(DbConnection& c, const QString& waluta);
// The rate a document of that day takes: the newest stored rate dated before it; nullopt when none.
std::optional<int> KursDlaDokumentu(DbConnection& c, const QString& waluta, const QDate& dzienDokumentu);
// The exact rate of one unit of a stored rate, as decimal text; empty when there is no such rate.
QString KursJednostkowyZBazy(DbConnection& c, int idKursu);

} // namespace kalvero
