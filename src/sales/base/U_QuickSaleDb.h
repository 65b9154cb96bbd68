#pragma once

#include "U_Currency.h"
#include "U_DbConnection.h"
#include "U_StockDb.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace kalvero {

struct DataSetDef;

// The database calls of the quick sale and of the sales window, one typed function each. Every typed value (an
// item text, a client name, a description, the login) travels as a bound parameter.
namespace QuickSaleDb {

// The quick sale's list and documents; its lines are written as they are posted.
QList<DataSetDef> ZbioryDanych();

// The quick sale's document codes of a warehouse: issue codes marked for the quick sale, withdrawn ones or the
// others (KodDok, Symbol, Nazwa, NazwaRaportu, WymaganyWK, TypDokSprz).
DbRows KodyDok(DbConnection& c, int nrMag, bool wycofane);
// The kinds a corrected document may be of (Var_Name, Var_ValueT of the settings group "DokSp").
DbRows TypyDokSprz(DbConnection& c);
// Active clients whose name, town, street or NIP holds the text (IDOdbiorcy, Nazwa_Firmy, NIP, Ulica, Miasto).
DbRows SzukajKlienta(DbConnection& c, const QString& tekst);
// The document list of a client, code and kind in an accounting period, `ile` rows (-1 all), for the list grid.
TBoundSql ListaDokumentow(int nrMag, int kodDok, const QString& typ, int idOdbiorcy, const QString& okres, int ile);
// A stock-document header and a sales-document header read by UID, for the window's header datasets.
TBoundSql DokTrans(const QString& uid);
TBoundSql DokSprzedazy(const QString& uid);

// Lists the stock document for the sales document being added, so that the database binds it when the header is
// saved. The list is not read back.
void ZapiszDokumentDlaFaktury(DbConnection& c, const QString& faUid, int nrMag, const QString& typ, int idOdbiorcy,
                              const QString& dokTransUid);

// The rates of one currency, newest day and table first (ID, Dzien, NrTabeli, Kurs, Przelicznik and
// KursJednostkowy: the rate of one unit, which a document keeps), for the stock document's currency and rate choice.
DbRows KursyWaluty(DbConnection& c, const QString& waluta);
// The order numbers of a client (NrZlecenia, NrKontraktu).
DbRows Zlecenia(DbConnection& c, int idOdbiorcy);
QStringList RodzajeTransportu(DbConnection& c);
// The warehouse's own bank accounts (ID, Nazwa, Domyslny).
DbRows BankiWlasne(DbConnection& c, int nrMag);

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
    QString uid; // the new sales document's UID, and the save's identity: kept for a retry after a lost answer
    int nrMag = 0;
    int kodDok = -1;
    int idOdbiorcy = -1;
    QString typ, sposobZaplaty, opis, login;
    int dni = 0;
};
// Creates the stock and sales documents from the chosen rows; the stock document's UID, empty when the database
// did not report success. `zapisanaWczesniej` tells that an earlier attempt of the same identity had saved them and
// this one only found them.
QString UtworzDokument(DbConnection& c, const TNowaSprzedaz& s, bool* zapisanaWczesniej = nullptr);

} // namespace QuickSaleDb

} // namespace kalvero
