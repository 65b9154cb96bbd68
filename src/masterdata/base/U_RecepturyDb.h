#pragma once

#include "U_Currency.h"
#include "U_DbConnection.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kalvero {

// The database calls of the item's recipes, components, serial numbers and colour stock, one typed function each.

// --- recipes ---
// The recipe exploded level by level (sp_ListaPozDlaRecTree), for one unit of the product.
DbRows ListaPozDlaRecTree(DbConnection& c, int wk, const QString& indeks, int nrMag, const QString& uidReceptury);
// Copies the recipes of item (wk, zrodlo) to item (wk, cel); returns how many recipes were copied.
int RecepturaCopy(DbConnection& c, int wk, const QString& zrodlo, const QString& cel);
// The value of a recipe's lines at the last delivery prices (rodzaj 1) or the year's average (0); 0 without lines.
Currency KwotaReceptury(DbConnection& c, int nrMag, const QString& uidReceptury, int rodzaj);
// Name and unit of an item; nullopt when it does not exist.
struct NazwaJm {
    QString nazwa, jm;
};
std::optional<NazwaJm> NazwaIndeksu(DbConnection& c, int wk, const QString& indeks);

// --- components ---
// The sum of the components' shares of an item with components.
Currency SumaProcentSkladowych(DbConnection& c, int id);

// --- serial numbers ---
struct KartSeriaMiejsce {
    int nrMag = 0;
    int kod = 0;
    std::optional<int> nrDok;
    QString uidDokTrans, uidLinii;
};
std::optional<KartSeriaMiejsce> KartSeriaSzukaj(DbConnection& c, const QString& nrSeryjny);
// The serial register's documents of a code and kind in the current period (UID, Nr_dokum, Odbiorca, Firma,
// Data_wystawienia), newest first: the one numbered nrDok when given, the latest ten unless wszystkie.
DbRows KartSeriaDokumenty(DbConnection& c, int nrMag, int kodDok, int rodzaj, std::optional<int> nrDok, bool wszystkie);
// A document's lines with quantities (Stan, Nazwa, UID, Cena, Opis), in the order they were written.
DbRows KartSeriaLinie(DbConnection& c, const QString& uidDok);
// "Do rozchodu", or "code / number / date: client" of the issue; empty when the number is unknown.
QString KartSeriaRozchodInfo(DbConnection& c, const QString& nrSeryjny);
QString IloscKartSeria(DbConnection& c, const QString& uidLinii);

// --- the item window's stock page ---
// What the period lines of the stock details read: the accounting period, the month of line 3 and the direction
// number of receipts (every other code issues).
struct TOkresSzczegolow {
    QDate od, doDnia; // the accounting period; invalid: unbounded
    int mies = 0, rok = 0;
    int rdP = 1;
};
// The rows of one line of the stock details: 0 by deliveries, 1 by all documents, 2 month by month over the
// period (opening stock, receipts, issues, closing stock), 3 the documents of one month, 4 in the warehouses,
// 5 the documents of the period, 6 by colours, 7 by expiry dates, 8 by serial numbers. Rows naming a document
// carry DokTransUID, Rodzaj and KodDok.
DbRows SzczegolyIndeksu(DbConnection& c, int linia, int nrMag, int wk, const QString& indeks,
                        const TOkresSzczegolow& okres = {});
// Stock, current price, ordered and waiting quantities of an item in a warehouse.
std::optional<DbRow> StanIndeksu(DbConnection& c, int nrMag, int wk, const QString& indeks);

// --- colour and expiry stock ---
void DodajPozycjeKoloru(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& kolor,
                        const QString& login);
// Sets the quantity of a colour row ('K', by symbol) or an expiry row ('T', by date); returns the rows changed.
int UstawStanKoloru(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& kolor, Currency ilosc);
int UstawStanTerminu(DbConnection& c, int nrMag, int wk, const QString& indeks, const QDate& termin, Currency ilosc);

} // namespace kalvero
