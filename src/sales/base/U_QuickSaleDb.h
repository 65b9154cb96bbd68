#pragma once

#include "U_Currency.h"
#include "U_DbConnection.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace kalvero {

// The database calls of the quick sale and of the sales window, one typed function each. Every typed value (an
// item text, a client name, a description, the login) travels as a bound parameter.
namespace QuickSaleDb {

struct TZapytanieSzFa {
    QString sql;
    QVariantList params;
};

// The quick sale's document codes of a warehouse: issue codes marked for the quick sale, withdrawn ones or the
// others (KodDok, Symbol, Nazwa, NazwaRaportu, WymaganyWK, TypDokSprz).
DbRows KodyDok(DbConnection& c, int nrMag, bool wycofane);
// The kinds a corrected document may be of (Var_Name, Var_ValueT of the settings group "DokSp").
DbRows TypyDokSprz(DbConnection& c);
// Active clients whose name, town, street or NIP holds the text (IDOdbiorcy, Nazwa_Firmy, NIP, Ulica, Miasto).
DbRows SzukajKlienta(DbConnection& c, const QString& tekst);
// The document list of a client, code and kind in an accounting period, `ile` rows (-1 all), for the list grid.
TZapytanieSzFa ListaDokumentow(int nrMag, int kodDok, const QString& typ, int idOdbiorcy, const QString& okres,
                               int ile);
// A stock-document header and a sales-document header read by UID, for the window's header datasets.
TZapytanieSzFa DokTrans(const QString& uid);
TZapytanieSzFa DokSprzedazy(const QString& uid);
// The lines of a stock document with their item name, unit and margin, newest change first.
TZapytanieSzFa Pozycje(const QString& dokUid);

// Lists the stock document for the sales document being added, so that the database binds it when the header is
// saved. The list is not read back.
void ZapiszDokumentDlaFaktury(DbConnection& c, const QString& faUid, int nrMag, const QString& typ, int idOdbiorcy,
                              const QString& dokTransUid);

// Items for a typed text in one of the four search modes: 0 index, 1 name, 2 serial number, 3 barcode.
struct TIndeksZnaleziony {
    QString x; // the serial number or barcode found
    int wk = 0;
    QString indeks, nazwa, opis, stan, stanAll, jm;
};
QList<TIndeksZnaleziony> ListaIndeksow(DbConnection& c, int nrMag, int wk, const QString& tekst, int tryb);

// An item's data for a line of a stock document; nullopt when there is no such item.
struct TDanePozycji {
    Currency cenaNetto;
    QString upust; // percent, exact text
    QString vat, nazwa, jm;
    int precyzja = 3;
    QString stan; // exact text
};
std::optional<TDanePozycji> PobierzDanePozycji(DbConnection& c, int wk, const QString& indeks, const QString& dokUid,
                                               const QString& dostawa);
// The margin of a net price (percent, exact text); empty when the item has no cost to compare with.
QString Marza(DbConnection& c, int wk, const QString& indeks, Currency cena, const QString& dokUid,
              const QString& dostawa);
// The net price giving a margin; nullopt when the item has no cost to price from.
std::optional<Currency> CenaWgMarzy(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& marza,
                                    const QString& dostawa);
// The deliveries of an item that still hold stock in a warehouse, oldest first, for the price drop-downs of a line
// (UID_MainTab, CenaZakupu, BO, Stan, Data_wystawienia, NrPartii, DataWaznosci): the stock documents' own query.
TZapytanieSzFa PobierzDostawy(int nrMag, int wk, const QString& indeks);
// Whether a catalogue keeps quantities (TypKartoteki is not 2).
bool KartotekaIlosciowa(DbConnection& c, int wk);
// The current price-list rows of an item as "price: list" captions.
QStringList ListaCennika(DbConnection& c, int wk, const QString& indeks);

// The currencies (IDWaluty, Nazwa) and the rates of one currency, newest day and table first (ID, Dzien,
// NrTabeli, Kurs, Przelicznik and KursJednostkowy: the rate of one unit, which a document keeps), for the stock
// document's currency and rate choice.
DbRows Waluty(DbConnection& c);
DbRows KursyWaluty(DbConnection& c, const QString& waluta);
// The client's own codes of an item for a line of a stock document; Przelicznik of the client's units make
// Mianownik of ours.
struct TIndeksKlienta {
    QString indeks, nazwa, jm;
    QString przelicznik, mianownik; // exact text
};
QList<TIndeksKlienta> IndeksyKlienta(DbConnection& c, const QString& dokUid, int wk, const QString& indeks,
                                     const QString& ilosc, Currency cena);
// The client's quantity of a line: our quantity × Mianownik ÷ Przelicznik of the client's code, our quantity
// itself when the code has no units to convert by.
QString IloscKlienta(const QString& ilosc, const TIndeksKlienta& k);
// The packagings of an item (ID, Nazwa, Ilosc: the units one package holds).
struct TOpakowanie {
    int id = 0;
    QString nazwa;
    QString ilosc; // exact text
};
QList<TOpakowanie> OpakowaniaIndeksu(DbConnection& c, int wk, const QString& indeks);
// The order numbers of a client (NrZlecenia, NrKontraktu).
DbRows Zlecenia(DbConnection& c, int idOdbiorcy);
QStringList RodzajeTransportu(DbConnection& c);

// --- the sales window ---

// The session's list of found and chosen items; made anew (emptied) each time.
void UtworzListeTowarow(DbConnection& c);
// Drops the rows not chosen and adds the items found for the text.
void SzukajTowarow(DbConnection& c, int nrMag, const QString& tekst);
struct TTowarListy {
    int wk = 0;
    QString indeks, nazwa, asortyment, kodKreskowy, vat;
    QString ilosc, stan; // exact text
    std::optional<Currency> cena;
    bool usluga = false;
};
// Ordered by one of the list's own columns ("ilosc", "cena", "nazwa", "stan", "asortyment", "usluga"); any other
// name orders by the stock.
QList<TTowarListy> ListaTowarow(DbConnection& c, bool tylkoWybrane, const QString& pole = QStringLiteral("stan"),
                                bool malejaco = true);
// Writes the chosen quantity and gross price of one row.
void ZapiszWybor(DbConnection& c, int wk, const QString& indeks, const QString& ilosc, std::optional<Currency> cena);
struct TPodsumowanieWybranych {
    int wybrane = 0;
    Currency netto, brutto;
};
TPodsumowanieWybranych PodsumowanieWybranych(DbConnection& c);
void WyczyscListeTowarow(DbConnection& c);
// Sale codes of the warehouse for the sales window (KodDok, Nazwa).
DbRows KodyDokSprzedazy(DbConnection& c, int nrMag);
QStringList SposobyZaplaty(DbConnection& c);
// The client's own payment method and days to pay; nullopt when there is no such client.
struct TWarunkiKlienta {
    QString sposobZaplaty;
    int dni = 0;
};
std::optional<TWarunkiKlienta> WarunkiKlienta(DbConnection& c, int idOdbiorcy);
struct TNowaSprzedaz {
    QString uid; // the new sales document's UID
    int nrMag = 0;
    int kodDok = -1;
    int idOdbiorcy = -1;
    QString typ, sposobZaplaty, opis, login;
    int dni = 0;
};
// Creates the stock and sales documents from the chosen rows; the stock document's UID, empty when the database
// did not report success.
QString UtworzDokument(DbConnection& c, const TNowaSprzedaz& s);

} // namespace QuickSaleDb

} // namespace kalvero
