#pragma once

#include "U_Currency.h"
#include "U_DbConnection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace kalvero {

// Prices of items: exact arithmetic the price windows share with the database, and one typed function per
// database routine they call. Typed values reach SQL only as bound parameters.

// --- arithmetic (the database's Fn_StawkaVAT, Fn_BruttoZNetto, Fn_NettoZBrutto give the same; a price after a
// discount is core's CenaPoRabacie, U_CenaPoRabacie.h) ---
// The percentage of a VAT symbol: "23" 23, "5,5" 5.5; a symbol that is no number ("zw") counts as 0.
Currency StawkaVAT(const QString& vat);
// Gross from net and back at a VAT symbol, exact to the grosz (half away from zero); at 0 % gross equals net.
Currency BruttoZNetto(Currency netto, const QString& vat);
Currency NettoZBrutto(Currency brutto, const QString& vat);
// A number typed with a decimal comma or point ("12,5"); text that is no number gives 0.
Currency LiczbaZTekstu(const QString& text);
// A percentage box: the typed number limited to -100..100 (0 when no number).
Currency ProcentZmiany(const QString& text);
// Shown with one decimal and the program's decimal comma: "12,5", "-100,0".
QString ProcentTekst(Currency percent);
// The margin box of the item price list: margin mode (share of the selling price) (n - p) / n x 100, 0 when n is
// 0; mark-up mode (n / p - 1) x 100, 100 when p is 0; two decimals.
Currency MarzaZCen(bool liczycWStu, Currency zakup, Currency netto);
// The net price for a margin: margin mode below 100 p x 100 / (100 - m); else (and in mark-up mode) p x (1 + m /
// 100); to the grosz.
Currency CenaZMarzy(bool liczycWStu, Currency marza, Currency zakup);

// --- price-list types (settings group "TC") ---
struct TypCennika {
    QString kod;   // "PR", "KL", "SR", "OD", "CY"
    QString tekst; // "Promocyjny", ...
};
// The types in the given order of codes; a code without a row is left out.
QList<TypCennika> TypyCennika(DbConnection& c, const QStringList& order);
// The code of a type's text; empty when none.
QString KodTypuCennika(DbConnection& c, const QString& tekst);

// --- one item ---
struct IndeksInfo {
    QString nazwa;
    QString vat;
};
std::optional<IndeksInfo> SprawdzIndeksCennika(DbConnection& c, int wk, const QString& indeks);
// Purchase-price information (ID, Opis, Cena, Marza, Data, IDDostawcy).
DbRows PobierzCeny(DbConnection& c, bool wszystkieMagazyny, int nrMag, int wk, const QString& indeks,
                   std::optional<Currency> cenaNetto, const QString& walutaKrajowa, const QString& waluta);
// Deliveries of the item with stock (Data_Wystawienia, NR_Mag, Stan, CenaZakupu); nrMag nullopt: all warehouses.
DbRows DostawyIndeksuCennika(DbConnection& c, std::optional<int> nrMag, int wk, const QString& indeks, bool lifo);
// Deliveries of the item in a warehouse (wi_DostawyIndeksu).
DbRows DostawyIndeksu(DbConnection& c, int nrMag, int wk, const QString& indeks, bool tylkoStan);
// Suggested margins of the item's assortment node.
struct MarzeAsortymentu {
    Currency hurt, detal;
};
std::optional<MarzeAsortymentu> PobierzMarzeAsortymentu(DbConnection& c, int wk, const QString& indeks);
// "type text / name of the client, promotion, segment or warehouse" of a price row; empty when none.
QString InfoTypuCennika(DbConnection& c, const QString& uid);
Currency CenaSprzedazyDlaMarzy(DbConnection& c, int nrMag, Currency marza, Currency zakup);
Currency MarzaDlaCen(DbConnection& c, int nrMag, Currency zakup, Currency sprzedaz);
Currency SredniProcentMarzy(DbConnection& c, bool liczycWStu, int wk, const QString& indeks,
                            std::optional<Currency> cena);
void AktualizujCeneIndeksu(DbConnection& c, const QString& uid, Currency netto, Currency brutto);

// --- the price-list editor's list ---
struct FiltrCennika {
    int nrMag = 0;
    std::optional<int> wk;
    std::optional<QString> indeks;
    std::optional<QString> wzorzec; // a LIKE pattern over index and name
};
// The statement and its values: every item of the card with its price rows (items without any price row too).
QString TabelaCennikaSql();
QVariantList TabelaCennikaParams(const FiltrCennika& f);
// The price-change picker's lines: the price rows among the editor's rows under the same filter and order, with
// only what the picker shows (Cennik, KartaIndeks, Nazwa, CenaZbytuNetto, CenaZbytuBrutto, UID): the picker of a
// whole card file reads no stock and no column it does not show.
QString PozycjeZmianyCenSql();
QVariantList PozycjeZmianyCenParams(const FiltrCennika& f);
// The price rows of one item (WK, Indeks bound), by type and newest first; and no rows, while nothing is chosen.
QString CennikIndeksuSql();
QString CennikPustySql();
// The price windows' own look-up lists (key, Nazwa): currencies, warehouses by name, market segments, and the
// active promotions of a warehouse (NrMag bound) by priority.
QString WalutyListaSql();
QString MagazynyPoNazwieSql();
QString SegmentyListaSql();
QString PromocjeAktywneSql();
// The list a price row's value is chosen from, by the row's type code ("KL", "OD", "SR", "PR"): the row's field,
// the list's statement and values and its key; none for another type.
struct ListaTypuCeny {
    QString field;
    QString sql;
    QVariantList params;
    QString key;
};
std::optional<ListaTypuCeny> ListaDlaTypuCeny(const QString& kod, int nrMag);
// Items of a card for a new price row: without any price row (`bezCeny`) or with one.
QStringList IndeksyKartyCennika(DbConnection& c, int wk, bool bezCeny);

// --- changing prices by a percentage ---
// Changes the rows at once; the reference type is a code of group "TC" (empty: none). Returns the rows changed.
int ZmianaCenyIndeksowCennika(DbConnection& c, const QStringList& uids, Currency procent, Currency procentWgTypu,
                              const QString& typCennika);

// --- standard prices (warehouses valued at fixed prices) ---
QString ZmianaCenyIndeksInfo(DbConnection& c, int nrMag, int kodDok, int wk, const QString& indeks);
// Runs one change; returns the change document's UID. A refusal of the server's test carries "MSG_TEST_1".
QString ZmianaCenyEW(DbConnection& c, int nrMag, int kodDok, int wk, const QString& indeks, const QDateTime& data,
                     Currency nowaCena, bool pominTest);
bool ZmianaCenyEW_Usuwanie(DbConnection& c, int nrMag, int kodDok, int wk, const QString& indeks);
// The latest change: Nr_Dokum, Suffix, Cena, Data_Wystawienia; nullopt when none.
std::optional<DbRow> OstatniaZmianaCenyEW(DbConnection& c, int nrMag, int wk, const QString& indeks);
// Price history (Data, Cena) of the item's deliveries in a warehouse, newest first.
DbRows HistoriaCenIndeksu(DbConnection& c, int nrMag, int wk, const QString& indeks);
// The warehouses a run changes: the current one, then every warehouse valued at fixed prices, each once.
QList<int> MagazynyZmianyCenyEW(DbConnection& c, int biezacy, bool wszystkie);

} // namespace kalvero
