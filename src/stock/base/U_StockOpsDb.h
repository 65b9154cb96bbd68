#pragma once

#include "U_Currency.h"
#include "U_DbConnection.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kalvero {

// What the line price calculator reads of an item's other deliveries in stock (every warehouse), and the average
// purchase price the item will have with the line in stock.
struct TCenyDostaw {
    Currency minimalna, maksymalna, srednia; // 0 when no other delivery holds stock
    QString stanInnych = QStringLiteral("0");
    Currency sredniaPo; // four decimals
};

// The database calls of the stock-document operations (moving, copying, splitting, the pickers, the price
// calculator and the water settlement), one typed function each, with bound values only.
namespace StockOpsDb {

// Moving: the other issue codes (function 2 or 13) of the warehouse (KodDok, Symbol, Nazwa), ascending.
DbRows KodyDoPrzeniesienia(DbConnection& c, int nrMag, int kodDok);
void PrzeniesDokument(DbConnection& c, const QString& uid, int nrMag, int kodDok, int nrDok, int kodDocelowy);

// Copying a receipt: the receipt codes of a warehouse (KodDok, Symbol, Nazwa) and the newest `limit` documents
// of one (Info, UID), never `pomijany`.
DbRows KodyPrzychodu(DbConnection& c, int nrMag);
DbRows DokumentyPrzychodu(DbConnection& c, int limit, int nrMag, int kodDok, const QString& pomijany);
int KopiujPozycjePrzychodu(DbConnection& c, int nrMag, const QString& zrodloUid, const QString& dokUid,
                           const QString& login, bool nowyNrPartii);

// The racks of the warehouse whose receipt lines' deliveries still hold stock.
QStringList Regaly(DbConnection& c, int nrMag);
int KopiujPaleteRegal(DbConnection& c, int nrMag, const QString& dokUid, const QString& login, const QString& regal);

// Spreads the amount (decimal text with '.') over the document's lines.
int RozbijKwote(DbConnection& c, const QString& dokUid, const QString& kwota);
int RozliczStalyIndeks(DbConnection& c, const QString& dokUid);

// The pickers.
DbRows ListaStalychIndeksow(DbConnection& c, const QString& dokUid);
int KopiujStalyIndeks(DbConnection& c, const QString& staly, const QString& dokUid, const QString& login,
                      const QString& cena);
DbRows ListaPozycjiDoKorekty(DbConnection& c, const QString& dokUid);
// `nrMag` nullopt: the line is of the document's own warehouse.
int KorektaKopiujPozycje(DbConnection& c, const QString& zrodloUid, const QString& dokUid, std::optional<int> nrMag);
struct TPozycjaKorekty {
    int wk = 0;
    QString indeks, indeksKlienta, cena, cenaBrutto, cenaZakupu, iloscBrutto, iloscKlienta; // '.' decimals
    QString upustProcent; // the corrected line's discount; empty: none
};
void KorektaTworzPozycje(DbConnection& c, const TPozycjaKorekty& p, const QString& dokUid, std::optional<int> nrMag);
DbRows ListaFakturDoKorekty(DbConnection& c, const QString& dokUid, const QString& pomin, bool wszystkiePlatnika);
void UsunFakturyKorekty(DbConnection& c, const QString& dokUid);
void DodajFaktureKorekty(DbConnection& c, const QString& dokUid, const QString& fakturaUid);
DbRows ListaOpakowan(DbConnection& c, const QString& dokUid);
void UsunOpakowania(DbConnection& c, const QString& dokUid, int wk, const QString& indeks);
void DodajOpakowanie(DbConnection& c, const QString& dokUid, int wk, const QString& indeks, const QString& ilosc,
                     const QString& login);

// The line price calculator: `pomijana` is the line's own delivery, `cena` and `ilosc` the line's.
TCenyDostaw CenyDostaw(DbConnection& c, int wk, const QString& indeks, const QString& pomijana, Currency cena,
                       const QString& ilosc);
QString VatIndeksu(DbConnection& c, int wk, const QString& indeks);
// The newest central price-list prices (net, gross) valid on `dzien`.
std::optional<std::pair<Currency, Currency>> CenaCentralna(DbConnection& c, int wk, const QString& indeks,
                                                           const QDate& dzien);

// The water settlement.
DbRows KartotekiRozliczen(DbConnection& c); // WK, Nazwa of the service catalogues
std::optional<QString> NazwaIndeksu(DbConnection& c, int wk, const QString& indeks);
// The client's valid standing item (Indeks, Stan, Ilosc, Cena, DataStanu) of a meter or of another position.
std::optional<DbRow> StalyIndeksKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks, bool licznik,
                                        const QDate& dzien);
struct TPozycjaWody {
    QString indeks;
    QString ilosc, stan, podliczniki; // decimal texts with '.'
};
void RozliczWode(DbConnection& c, const QString& dokUid, int idOdbiorcy, const QDate& poprzednie, const QDate& dataDok,
                 int wk, const TPozycjaWody& p);
int TworzWzCykliczna(DbConnection& c, int nrMag, int idOdbiorcy, const QDate& dataDok, const QString& dokUid);
int IndeksyWydane(DbConnection& c, int nrMag, int idOdbiorcy, const QString& dokUid);

} // namespace StockOpsDb

} // namespace kalvero
