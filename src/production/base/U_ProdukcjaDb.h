#pragma once

#include "U_BoundSql.h"
#include "U_DbConnection.h"
#include "U_MyDB.h"
#include "U_SessionDb.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <utility>

namespace kalvero {

// The database calls of production: the production-order register, the documents made from recipes, customer
// orders turned into production orders, the materials list, recipe templates and cost calculations. Typed values
// travel as bound parameters only; the statements the windows' datasets read come from here as text with their
// parameters.
namespace ProdukcjaDb {

// The datasets of the production orders register (lines, downtime, documents) and of the cost calculations, filled
// by the windows with the statements below.
QList<DataSetDef> ZbioryZlecen();
QList<DataSetDef> ZbioryKalkulacji();

// --- the production-order register ---
// Orders of a client and a warehouse (-1: all), current (arch false) or archived only, newest first.
TBoundSql ListaZlecen(int idOdbiorcy, int nrMag, bool arch);
TBoundSql PozycjeZlecenia(const QString& zlecenieUID);
TBoundSql PrzestojeZlecenia(const QString& zlecenieUID);
TBoundSql DokumentyPozycji(const QString& zlecenieUID, int wk, const QString& indeks);
// The next number: by the mask when one is set, else the number of the order changed last; "Nr 1" without either.
QString NowyNrZlecenia(DbConnection& c, const QString& maska, int nrMag, const QDate& dzis);
bool NrZleceniaZajety(DbConnection& c, const QString& nr);
// The client's name with a leading space; empty when there is no such client.
std::optional<QString> NazwaKlienta(DbConnection& c, int idOdbiorcy);
// The client's default currency; empty when none.
QString WalutaKlienta(DbConnection& c, int idOdbiorcy);
QString NazwiskoPracownika(DbConnection& c, const QString& uid);
struct TIndeks {
    QString nazwa, jm;
};
std::optional<TIndeks> Indeks(DbConnection& c, int wk, const QString& indeks);
DbRows SzukajIndeksu(DbConnection& c, int wk, const QString& pole, const QString& tekst); // pole: Indeks or Nazwa
std::optional<QString> CenaSprzedazyZlec(DbConnection& c, int nrMag, int wk, const QString& indeks,
                                         const QString& zlecenieUID);
DbRows RecepturyIndeksu(DbConnection& c, int wk, const QString& indeks); // Nr, Nazwa, DataZalozenia, UID
// The unit quantity of an item for a quantity; nullopt when it cannot be reckoned.
std::optional<QString> IloscJednostkowa(DbConnection& c, int wk, const QString& indeks, const QString& ilosc);
int TowaryBezReceptury(DbConnection& c, const QString& zlecenieUID);
DbRows MagazynyUzytkownika(DbConnection& c, const QString& login, bool admin, int idMod);
// The kinds of downtime (Symbol, Opis), by symbol.
DbRows TypyPrzestojow(DbConnection& c);

// Receipts, issues and sales booked against an order number (all items, or one item), as exact decimal texts.
struct TPodsumowanie {
    QString przychod, rozchod, sprzedaz;
};
// The statement of the summary, for the benchmark to compare with its bare form.
TBoundSql PodsumowanieSql(const QString& nrZlecenia, bool wNaglowku, std::optional<int> wk, const QString& indeks);
std::optional<TPodsumowanie> Podsumowanie(DbConnection& c, const QString& nrZlecenia, bool wNaglowku,
                                          std::optional<int> wk = std::nullopt, const QString& indeks = {});
// Rows of other attachments naming the same file (the row itself excluded).
int InnePlikiOTejNazwie(DbConnection& c, const QString& fileName, const QString& procz);

// --- documents from production orders and recipes ---
DbRows KodyDok(DbConnection& c, int nrMag, int rodzaj, bool tylkoAutoNum); // KodDok, Symbol, Nazwa
DbRows Magazyny(DbConnection& c);                                          // Nr_Mag, Nazwa
DbRows PozycjeDlaZlecenia(DbConnection& c, const QString& zlecenieUID, int wk, const QString& indeks,
                          bool calezlecenie);
DbRows SurowceDlaWyrobow(DbConnection& c, int nrMag, int kodDok, const QDate& od, const QDate& doDnia);
QString OpisIndeksu(DbConnection& c, int wk, const QString& indeks);
// Makes an auto-numbered issue header for a production order; returns the number the stock engine gave it.
struct TNaglowekRozchodu {
    QString uid;
    int nrMag = 0;
    int kodDok = 0;
    QDate data;
    int idOdbiorcy = -1;
    QString waluta;
    QString nrZlecenia, indeks, opisIndeksu;
    std::optional<int> idOdbWew;
};
int ZalozNaglowekRozchodu(DbConnection& c, const TNaglowekRozchodu& n);
// A material to issue: `ilosc` as typed; `rozchod`, when known, what the user was offered to issue of it (so that
// a refusal can say another user issued it meanwhile).
struct TPozycjaRozchodu {
    TPozycjaRozchodu() = default;
    TPozycjaRozchodu(int wk_, QString indeks_, QString ilosc_, QString rozchod_ = {})
        : wk(wk_), indeks(std::move(indeks_)), ilosc(std::move(ilosc_)), rozchod(std::move(rozchod_)) {}
    int wk = 0;
    QString indeks, ilosc, rozchod;
};
// An issue against a production order is held by the database to what the order still needs of each material;
// `ponad` says more is meant (one product's materials issued again).
void DodajTowarZlecenia(DbConnection& c, const QString& dokUID, int wk, const QString& indeks, const QString& ilosc,
                        const QString& nrZlecenia, bool ponad = false);
// Adds many lines in one transaction, each booked by the engine as it is written and kept apart by a savepoint, so a
// refused line (not enough stock, or already issued by another user) leaves the others; `poLinii` gets each line's
// index and its refusal (empty when written).
void DodajTowaryZlecenia(DbConnection& c, const QString& dokUID, const QList<TPozycjaRozchodu>& linie,
                         const QString& nrZlecenia, const std::function<void(int, const QString&)>& poLinii,
                         bool ponad = false);

// --- customer orders to production orders ---
void AutoCreateDokZlec(DbConnection& c, int nrMag, const QString& zamUID, const QString& zlecUID, const QString& nr,
                       const QString& nrKontraktu, const QDate& dataRozp, const QDate& dataZak, const QDate& dataReal,
                       const QString& nazwa);
// Fills the connection's scratch table of the materials list and returns its rows.
DbRows ListaPozDoZamZRec(DbConnection& c, const QString& zamUID, int nrMag);

// --- recipe templates ---
TBoundSql SzablonyReceptur();
TBoundSql SzablonReceptury(const QString& uid);

// --- cost calculations ---
// The calculations, newest first: all, one item's (wk and indeks), or by index and name masks ("*" and "?").
struct TFiltrKalkulacji {
    std::optional<int> wk;
    QString indeks;
    QString maskaIndeksu, maskaNazwy;
};
TBoundSql KalkulacjeWykaz(const TFiltrKalkulacji& f = {});
// A mask with "*" and "?" as a LIKE pattern (other LIKE characters taken literally).
QString WzorzecLike(const QString& maska);
TBoundSql KalkulacjaSzcz(int nr, int typ);
int NrKalkulacji(DbConnection& c, const QString& uid);
void KalkC_przTKW(DbConnection& c, int nr, bool tylkoNowy);
struct TSumyKalkulacji {
    QString tkw, fk, s1, s5, s7, s9;
};
TSumyKalkulacji KalkC_Sumy(DbConnection& c, int nr);
TBoundSql AlgorytmyFK();
DbRows ListaAlgorytmowFK(DbConnection& c); // the rows of AlgorytmyFK
TBoundSql AlgorytmyFKLinie(int nr);
DbRows Receptury(DbConnection& c, std::optional<int> wk, const QString& indeksPrefix); // UID, Nazwa, WK, Indeks, TypJM
DbRows OkresySpraw(DbConnection& c);
// Production statistics of an item for a calculation (sp_KalkC_prod): OkrP, OkrA and the totals and indicators.
DbRow ProdukcjaKalkulacji(DbConnection& c, int wk, const QString& indeks, const QDate& dataK, const QString& okrP);
// The first item of a kind whose index begins with the prefix: Indeks, Nazwa, JM, JM_sp_przelicznik, JM_ilosc.
std::optional<DbRow> IndeksOdPrefiksu(DbConnection& c, int wk, const QString& prefiks); // Symbol, DataOd, DataDo

// --- printouts ---
DbRows ZleceniaProd(DbConnection& c, const QString& uid);
DbRows ZleceniaProd_Szcz(DbConnection& c, const QString& uid);
DbRows ZleceniaProd_Rec(DbConnection& c, const QString& uid);
DbRows WlasnaFirma(DbConnection& c); // client 1
// Nr, WK, Indeks, DataZalozenia, NaIlosc, TypJM, JM, NazwaWyrobu, NazwaReceptury
DbRows RecepturaNaglowek(DbConnection& c, const QString& uid);
DbRows KalkulacjaNaglowek(DbConnection& c, int nr); // TypK, KZ and the header's columns
DbRows KalkulacjaLinie(DbConnection& c, int nr);    // NTyp and the lines' columns, by type and number

} // namespace ProdukcjaDb

} // namespace kalvero
