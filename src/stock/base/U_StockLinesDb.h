#pragma once

#include "U_Currency.h"
#include "U_DbConnection.h"
#include "U_StockDb.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kalvero {

// A serial number found in stock: the item it belongs to and the number's record.
struct TSeriaWStanie {
    int wk = 0;
    QString indeks;
    QString uidKartSeria;
};

// The item's current sale price for a document (sp_CenaSprzedazy): the price that applies, the central and the
// warehouse's price in the home currency, and whether the price is a promotion's with the quantity it has sold.
struct TCenaSprzedazy {
    std::optional<Currency> cenaAktualna, cenaCY, cenaOD;
    QString iloscWykorzystana; // exact decimal text; empty when the price is no promotion's
    bool promocja = false;
};

// A client's own code of an item as a line sees it: the code, the line's quantity in the client's unit (exact
// decimal text), the price of one client unit and the client's unit.
struct TIndeksKlientaLinii {
    QString indeks;
    QString iloscKlienta;
    std::optional<Currency> cenaKlienta;
    QString jm;
    // The client's units per ours as the code's multiplier over its divisor (exact text, "0" when the code has no
    // units to convert by).
    QString przelicznik, mianownik;
    QString nazwa;
    // The multiplier and divisor as numbers; nullopt when either is 0, so that nothing is divided by zero.
    std::optional<Currency> PrzelicznikJM() const;
    std::optional<Currency> MianownikJM() const;
};

// An item found for a typed text in one of the line's search modes.
struct TIndeksZnaleziony {
    QString x; // the serial number or barcode found
    int wk = 0;
    QString indeks, nazwa, opis, stan, stanAll, jm;
};

// An item's data for a line of a stock document.
struct TDanePozycji {
    Currency cenaNetto;
    QString upust; // percent, exact text
    QString vat, nazwa, jm;
    int precyzja = 3;
    QString stan; // exact text
};

// A packaging of an item: the units one package holds.
struct TOpakowanie {
    int id = 0;
    QString nazwa;
    QString ilosc; // exact text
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
// The cached prices of a line: the purchase price of its delivery (or of the item's stock), the price its delivery
// had on the receipt document in the document's currency, and the item's current sale price; nullopt when unknown.
std::optional<Currency> CenaZakupu(DbConnection& c, int nrMag, int wk, const QString& indeks,
                                   const QString& dostawaUid);
std::optional<Currency> CenaDokumentu(DbConnection& c, const QString& dokUid, int wk, const QString& indeks,
                                      const QString& dostawaUid);
TCenaSprzedazy CenaSprzedazy(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& dokUid);
// The item's current gross sale price at the VAT rate (a retail line's gross price); nullopt when none.
std::optional<Currency> CenaBruttoCennika(DbConnection& c, int nrMag, int wk, const QString& indeks,
                                          const QString& dokUid, const QString& vat);
// The delivery a serial number came in with (its receipt line's delivery); empty when none.
QString DostawaSerii(DbConnection& c, const QString& uidKartSeria);
// Whether an order of that number exists and is not finished.
bool ZlecenieOtwarte(DbConnection& c, const QString& nrZlecenia);

// The items of a card with a delivery in stock whose batch number begins with the text (X the first such batch,
// WK, Indeks), by item; at most 200.
DbRows IndeksyWgPartii(DbConnection& c, int nrMag, int wk, const QString& partia);
// The items of a card like the typed text (tryb 0 by symbol, 1 by name; X, WK, Indeks, Nazwa, Opis, Stan, StanAll,
// JM), for a receipt or an issue (rodzaj); at most 200.
DbRows PobierzIndeksy(DbConnection& c, int nrMag, int wk, const QString& tekst, int tryb, int rodzaj);

// The item's packagings, the smallest first.
QList<TOpakowanie> ListaOpakowan(DbConnection& c, int wk, const QString& indeks);
// The current codes of the document's client for the item, with the line's quantity and price converted (an empty
// quantity or no price converts to nothing).
QList<TIndeksKlientaLinii> IndeksyKlienta(DbConnection& c, const QString& dokUid, int wk, const QString& indeks,
                                          const QString& ilosc, std::optional<Currency> cena);
// The same for a line of a customer order: the codes of the order's client.
QList<TIndeksKlientaLinii> IndeksyKlientaOdbiorcy(DbConnection& c, int nrMag, int idOdbiorcy, int wk,
                                                  const QString& indeks, const QString& ilosc,
                                                  std::optional<Currency> cena);

// The lines of a stock document with their item name, unit and margin, newest change first, for a lines dataset.
TBoundSql PozycjeZMarza(const QString& dokUid);
// Items for a typed text in one of four search modes: 0 index, 1 name, 2 serial number, 3 barcode.
QList<TIndeksZnaleziony> ListaIndeksow(DbConnection& c, int nrMag, int wk, const QString& tekst, int tryb);
// An item's data for a line of the document; nullopt when there is no such item.
std::optional<TDanePozycji> PobierzDanePozycji(DbConnection& c, int wk, const QString& indeks, const QString& dokUid,
                                               const QString& dostawa);
// The margin of a net price (percent, exact text); empty when the item has no cost to compare with.
QString Marza(DbConnection& c, int wk, const QString& indeks, Currency cena, const QString& dokUid,
              const QString& dostawa);
// The net price giving a margin; nullopt when the item has no cost to price from.
std::optional<Currency> CenaWgMarzy(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& marza,
                                    const QString& dostawa);
// Whether a card keeps quantities (its TypKartoteki is not 2); nullopt when there is no such card.
std::optional<bool> KartotekaIlosciowa(DbConnection& c, int wk);
// The current price-list rows of an item as "price: list from date" captions, newest first.
QStringList CennikIndeksu(DbConnection& c, int wk, const QString& indeks);
// The client's discount on the item (percent, exact text); empty when the database gives none.
QString UpustKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks);
// The highest order-line number of a document's lines; empty when none has one.
QString OstatniaPozZam(DbConnection& c, const QString& dokUid);
} // namespace StockLinesDb

// --- rules without the database ---

// The order-line number after `ostatnia`: "0001" for none or an empty one, the next number as four digits, and a
// value that is no number as it stands.
QString NastepnaPozZam(const QString& ostatnia);
// A number read from the database as exact decimal text without trailing zeros; empty for a null.
QString LiczbaJakoTekst(const QVariant& v);
// The client's quantity of a line: our quantity × divisor ÷ multiplier of the client's code, our quantity itself
// when the code has no units to convert by.
QString IloscKlienta(const QString& ilosc, const TIndeksKlientaLinii& k);
// A text typed as a number (',' or '.' as the decimal mark); 0 when it is no number.
Currency LiczbaWpisana(const QString& text);
// The default price of a line: with `wypelnicCenaZak` the purchase price, or in a foreign-currency document the
// receipt document's price when that is known and not 0; without it the current sale price.
std::optional<Currency> DomyslnaCenaPozycji(bool wypelnicCenaZak, bool walutaObca, std::optional<Currency> zakupu,
                                            std::optional<Currency> dokumentu, std::optional<Currency> sprzedazy);
// How far a price (in the home currency) lies from the central price, in per cent with two decimals, seven
// characters wide and followed by " %"; empty without a price or a central price (or a central price of 0).
QString RoznicaOdCenyCentralnej(std::optional<Currency> cena, std::optional<Currency> cenaCY);
// Whole days of shelf life missing: trunc(dni / 100 * limit) + the issue date - the expiry date.
int BrakWaznosci(int dniWaznosci, Currency limitProcent, const QDate& dataWystawienia, const QDate& termin);

} // namespace kalvero
