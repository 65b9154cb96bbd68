#pragma once

#include "U_Currency.h"
#include "U_DbConnection.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kalvero {

// A serial number found in stock: the item it belongs to and the number's record.
struct TSeriaWStanie {
    int wk = 0;
    QString indeks;
    QString uidKartSeria;
};

// The line page's calls to the database (serial numbers, barcodes, margins, colours, expiry dates, prices,
// discounts and packaging): each a fixed statement with bound values.
namespace StockLinesDb {
// The item of a serial number still in stock; nullopt when the number is unknown or already issued.
std::optional<TSeriaWStanie> SeriaWStanie(DbConnection& c, const QString& nr);
// The own serial number of a serial-number record; empty when there is none.
QString NrSeryjny(DbConnection& c, const QString& uidKartSeria);
// The item carrying a barcode (its WK and Indeks); nullopt when none does.
std::optional<QPair<int, QString>> IndeksWgKoduKreskowego(DbConnection& c, const QString& kod);

// The full name of an assortment node; empty when there is no such node.
QString NazwaAsortymentu(DbConnection& c, int asortyment);
// Adds issue lines of the whole stock of a node (and of the nodes below when `podrzedne`); returns their number.
int RozchodAsortymentu(DbConnection& c, int asortyment, const QString& dokUid, bool podrzedne);

// Colours beginning with `tekst` (Kolor, Nazwa, Stan) and the stock of one colour (nullopt: unknown colour).
DbRows ListaKolorow(DbConnection& c, const QString& tekst, int rodzaj, int nrMag, int wk, const QString& indeks);
std::optional<QString> StanKoloru(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& kolor);

// Expiry dates of the item in stock (TerminWaznosci, Stan), the nearest first.
DbRows ListaTerminow(DbConnection& c, int nrMag, int wk, const QString& indeks);
// Whether the item's assortment node keeps expiry dates (false when the item or node is missing).
bool ProwadziDateWaznosci(DbConnection& c, int wk, const QString& indeks);
// The item's shelf life in days (a missing value counts as 0); nullopt when there is no such item.
std::optional<int> DniWaznosci(DbConnection& c, int wk, const QString& indeks);
// The share of the shelf life in per cent that must remain for the client (100 without a limit).
Currency LimitWaznosciKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks);

// The margin in per cent an issue at `cena` (home currency) leaves, and the price a margin gives.
Currency MarzaRozchodu(DbConnection& c, int nrMag, int wk, const QString& indeks, Currency cena,
                       const QString& dostawaUid, bool konkretnaDostawa);
Currency CenaZMarzy(DbConnection& c, int nrMag, int wk, const QString& indeks, Currency marza,
                    const QString& dostawaUid, bool konkretnaDostawa);

// The item's price-list prices in the currency (CenaZbytuNetto, Cennik).
DbRows ListaCennika(DbConnection& c, int wk, const QString& indeks, const QString& walutaKrajowa,
                    const QString& waluta);
// The client's latest prices of the item (Cena, Waluta, UpustProcent, CenaPoUpuscie, Data_Wystawienia).
DbRows CenyKlienta(DbConnection& c, int wk, const QString& indeks, int idOdbiorcy, const QString& waluta);
// Remembers the discount among the client's item discounts.
void ZapiszUpustKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks, Currency upust);

// The unit cost an issue of the item is expected to carry (the named delivery's, else the average of the stock).
Currency MarzaKoszt(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& dostawaUid);
// Makes the item's central price-list row at `cena` when the item has none yet.
void UtworzCennik(DbConnection& c, int wk, const QString& indeks, Currency cena);
// Whether an order of that number exists and is not finished.
bool ZlecenieOtwarte(DbConnection& c, const QString& nrZlecenia);

// The items of a card with a delivery in stock whose batch number begins with the text (X the first such batch,
// WK, Indeks), by item; at most 200.
DbRows IndeksyWgPartii(DbConnection& c, int nrMag, int wk, const QString& partia);

// The item's packagings (ID, Nazwa, Ilosc).
DbRows ListaOpakowan(DbConnection& c, int wk, const QString& indeks);
// The highest order-line number of a document's lines; empty when none has one.
QString OstatniaPozZam(DbConnection& c, const QString& dokUid);
} // namespace StockLinesDb

// --- rules without the database ---

// The order-line number after `ostatnia`: "0001" for none or an empty one, the next number as four digits, and a
// value that is no number as it stands.
QString NastepnaPozZam(const QString& ostatnia);
// A price less a discount in per cent, rounded to the grosz.
Currency CenaPoUpuscie(Currency cena, Currency upustProcent);
// A text typed as a number (',' or '.' as the decimal mark); 0 when it is no number.
Currency LiczbaWpisana(const QString& text);
// Whole days of shelf life missing: trunc(dni / 100 * limit) + the issue date - the expiry date.
int BrakWaznosci(int dniWaznosci, Currency limitProcent, const QDate& dataWystawienia, const QDate& termin);

} // namespace kalvero
