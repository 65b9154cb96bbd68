#pragma once

#include "U_DbConnection.h"
#include "U_StockDb.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace kalvero {

// What the stock list of the stock-levels browser is asked for.
struct TFiltrStanow {
    int nrMag = 0;
    int wk = 0;
    int szukajWg = 1;     // 1 name, 2 item code, 3 serial number (searched as an item code)
    QString tekst;        // as typed; matched literally
    bool podobne = false; // contains instead of equals
    int limit = 50;
    int stany = 0; // 0 with stock, 1 without, 2 all
};

// The nine detail views of an item.
enum class TWidokStanow {
    WgDostaw = 0,
    WgDokumentow = 1,
    WOkresie = 2,
    WMagazynach = 3,
    WgDokWOkresie = 4,
    Kolory = 5,
    Terminy = 6,
    Serie = 7,
    Lokacje = 8
};

// The stock-levels browser's calls to the database: each a fixed statement with bound values.
namespace StanyMagDb {
// Card files with stock (WK, Nazwa).
TBoundSql Karty();
// The item code of the line that carries the serial number; nullopt when none does.
std::optional<QString> IndeksSerii(DbConnection& c, const QString& nrSeryjny);
TBoundSql Stany(const TFiltrStanow& f);
// The card files and the stock levels read at once.
DbRows Karty(DbConnection& c);
DbRows Stany(DbConnection& c, const TFiltrStanow& f);
// The statement of a detail view; `miesiac`/`rok` > 0 pick one month of the turnover view.
TBoundSql Szczegoly(TWidokStanow widok, int nrMag, int wk, const QString& indeks, bool szczegolyDostaw,
                    const QString& okres, int miesiac = -1, int rok = -1);
// The item's net price from the central price list today; null when it has none.
QVariant CenaSprzedazy(DbConnection& c, int wk, const QString& indeks);
// Auxiliary stock written by hand. Each returns the number of rows changed.
int UstawStanKoloru(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& kolor,
                    const QString& ilosc);
int UstawStanTerminu(DbConnection& c, int nrMag, int wk, const QString& indeks, const QDate& termin,
                     const QString& ilosc);
int UstawStanLokacji(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& lokacja, int id,
                     const QString& ilosc);
void DodajKolor(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& kolor, const QString& login);
} // namespace StanyMagDb

} // namespace kalvero
