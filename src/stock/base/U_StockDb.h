#pragma once

#include "U_BoundSql.h"
#include "U_Currency.h"
#include "U_DbConnection.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace kalvero {

// What the level-2 list of the stock-document window shows.
struct TFiltrDokumentow {
    int nrMag = 0;
    bool wszystkieMagazyny = false; // the code's header definition names Nr_Mag
    int kodDok = 0;
    QDate okresOd, okresDo; // the accounting period; invalid: unbounded
    QDate dzis;
    int okresListy = 3;  // 0 the last day, 1 the last 7 days, 2 the last 31 days, 3 all
    QVariant idOdbiorcy; // null: every client
    QString uid;         // one document only (the period of the list is then ignored)
    int sortowanie = 0;  // 0 by number, 1 by entry order
};

// An item as the line editor needs it.
struct TIndeksPozycji {
    int wk = 0;
    QString indeks, nazwa, jm, vat;
    int precyzja = 3; // decimals of the unit; 3 when the unit has none
    bool kartaMaStany = true;
    QString stan;
};

// A delivery that still holds stock.
struct TDostawa {
    QString uid; // tblKartStanB.UID_MainTab
    Currency cenaZakupu;
    QString bo, stan;
    QDate data;
    QString nrPartii;
    QDate dataWaznosci;
};

struct TPodsumowanieDok {
    QString ilosc;
    Currency netto, vat, brutto;
};

// The stock-document window's calls to the database: each a fixed statement with bound values.
namespace StockDb {
TBoundSql KodyDok(int nrMag, int rodzaj, bool wycofane);
TBoundSql Dokumenty(const TFiltrDokumentow& f);
TBoundSql Pozycje(const QString& dokUid, const QString& filtr);

std::optional<TIndeksPozycji> SprawdzIndeks(DbConnection& c, int nrMag, int wk, const QString& indeks);
// The deliveries of an item that still hold stock, oldest first (UID_MainTab, CenaZakupu, BO, Stan,
// Data_wystawienia, NrPartii, DataWaznosci), as a statement for a list dataset, and read as typed rows.
TBoundSql Dostawy(int nrMag, int wk, const QString& indeks);
QList<TDostawa> PobierzDostawy(DbConnection& c, int nrMag, int wk, const QString& indeks);
// The document's totals as its sales document states them; one not yet bound to a sales document is summed as the
// sales kind `typDokSprz` will state it (empty: as a net-priced document).
std::optional<TPodsumowanieDok> Podsumowanie(DbConnection& c, const QString& dokUid, const QString& typDokSprz = {});
// The client's name; nullopt when there is no such client.
std::optional<QString> NazwaOdbiorcy(DbConnection& c, int idOdbiorcy);
// The client's default currency, empty when none.
QString DomyslnaWalutaOdbiorcy(DbConnection& c, int idOdbiorcy);
// Whether another header of the code (not `ownUid`) holds the supplier's invoice number for that client.
bool PowtorzonyNrFaktury(DbConnection& c, int nrMag, int kodDok, const QString& nrFaktury, int idOdbiorcy,
                         const QString& ownUid);
// The prefix and suffix of the code's newest header (null both when none).
QPair<QVariant, QVariant> OstatniPrefixSuffix(DbConnection& c, int nrMag, int kodDok);
// Warehouses other than `nrMag` (Nr_Mag, Nazwa).
DbRows MagazynyDocelowe(DbConnection& c, int nrMag);
// The choices of a document's header and lines: all warehouses (Nr_Mag, Nazwa), the currencies (IDWaluty, Nazwa),
// the VAT rates, current ones first (VAT), and the cards (WK, Nazwa).
DbRows Magazyny(DbConnection& c);
DbRows Waluty(DbConnection& c);
DbRows StawkiVat(DbConnection& c);
DbRows Kartoteki(DbConnection& c);
// Transfer issues waiting to be taken into `nrMag`.
DbRows DokumentyMMDoPobrania(DbConnection& c, int nrMag);
std::optional<DbRow> Naglowek(DbConnection& c, const QString& uid);
// Null when the client has no limit.
QVariant LimitDokumentu(DbConnection& c, const QString& dokUid, const QString& okres, int jednFK);
QVariant LimitKlienta(DbConnection& c, int idOdbiorcy, const QString& waluta, const QDateTime& data);
DbRows ListaAutoryzacji(DbConnection& c, const QString& dokUid);
void WybierzAutoryzacje(DbConnection& c, const QString& dokUid, int id);
// The issue method of a warehouse (1 FIFO, 2 LIFO, 3 actual prices, 4 fixed prices); 1 when unknown.
int MetodaRozchodu(DbConnection& c, int nrMag);
// Lines of the client's earlier documents of the code for one item, which a correction line may correct (UID,
// Nr_dokum, Data_wystawienia, IloscBrutto, Cena), newest first.
DbRows PozycjeDoKorekty(DbConnection& c, int nrMag, int kodDok, int idOdbiorcy, int wk, const QString& indeks,
                        const QString& dokUid);
// The statement that approves (true) or un-approves every line of a receipt, with the document's UID and the
// new state bound: run inside the traced-change dialog.
QString ZatwierdzenieSql();
// The net and gross value of a sales document; nothing when there is no such document.
std::optional<std::pair<Currency, Currency>> WartoscDokSprzedazy(DbConnection& c, const QString& dokSprzUid);
// The kind (Typ) of a sales document; empty when there is none.
QString TypDokSprzedazy(DbConnection& c, const QString& dokSprzUid);
// Gives a document the exchange rate chosen for it in the rate window; true when the document took it.
bool ZastosujKursDokMag(DbConnection& c, const QString& dokUid);

} // namespace StockDb

// --- rules without the database ---

// The key of a new document or line: a new UUID in braces, upper case.
QString NowyUid();

// A decimal quantity cut (towards zero) to `precyzja` decimals (0 to 3); empty for text that is no number.
QString ObetnijIlosc(const QString& ilosc, int precyzja);
// Exact comparison of two decimal texts: -1, 0, 1; nullopt when either is no number.
std::optional<int> PorownajIlosci(const QString& a, const QString& b);
// The quantity limited to a delivery's stock: a positive one to `stan`, a negative one to `-stan`. `cut` tells
// whether it changed.
QString DopasujIloscDoStanu(const QString& ilosc, const QString& stan, bool* cut);
// The date of a new header: today within the accounting period.
QDate DataNowegoDokumentu(const QDate& dzis, const QDate& okresOd, const QDate& okresDo);
// The VAT rate as a whole number of percent; a rate that is no whole number ("zw") or empty counts as 0.
int StawkaVat(const QString& vat);
std::optional<Currency> CenaBruttoZNetto(std::optional<Currency> netto, const QString& vat);
std::optional<Currency> CenaNettoZBrutto(std::optional<Currency> brutto, const QString& vat);

} // namespace kalvero
