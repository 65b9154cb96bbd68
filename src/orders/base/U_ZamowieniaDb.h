#pragma once

#include "U_BoundSql.h"
#include "U_DbConnection.h"
#include "U_MyDB.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>
#include <utility>

namespace kalvero {

// The database calls of customer orders: the order list and its lines, the stock and totals beside them, and the
// issue made from chosen order lines. Typed values travel as bound parameters only; the statements the windows'
// datasets read come from here as text with their parameters.
namespace ZamowieniaDb {

// An exact decimal text ("164.99") as the program shows numbers, with its decimal separator ("164,99").
QString ZPrzecinkiem(const QString& liczba);
// The datasets the orders windows fill with the statements below: order lines, own orders and their lines.
QList<DataSetDef> ZbioryDanych();

// Orders of a warehouse, newest first, with the status text and the client's name; status and client -1: any.
TBoundSql ListaZamowien(int nrMag, int status, int idOdbiorcy);
// Lines of an order with the warehouse's and the item's names.
TBoundSql PozycjeZamowienia(const QString& zamUID);

// Texts of the order states, by code from 0, up to the first missing code.
QStringList StanyZamowien(DbConnection& c);
// The payment methods' names, by name.
QStringList SposobyZaplaty(DbConnection& c);
// The next line number of an order ("0001" for the first).
QString NastepnaPozZam(DbConnection& c, const QString& zamUID);

struct TStanZam {
    QString stanZam, stanFakt; // exact decimals
};
TStanZam InfoStanZam(DbConnection& c, int nrMag, int wk, const QString& indeks);

// Totals of an order, exact decimal texts.
struct TPodsumowanieZam {
    QString netto = QStringLiteral("0"), vat = QStringLiteral("0"), brutto = QStringLiteral("0"),
            waga = QStringLiteral("0"), wagaBrutto = QStringLiteral("0");
};
TPodsumowanieZam Podsumowanie(DbConnection& c, const QString& zamUID);

// A client as the order header takes it; nullopt when there is no such client.
struct TKlientZam {
    QString nazwa, waluta, email, sposobZaplaty, pracownikUID;
    QVariant terminZaplDni;
};
std::optional<TKlientZam> Klient(DbConnection& c, int idOdbiorcy);
// "Nazwisko Imię" of an employee by UID; the UID and name of the logged-in employee.
QString NazwiskoPracownika(DbConnection& c, const QString& uid);
std::pair<QString, QString> PracownikZalogowany(DbConnection& c, const QString& login);
// The item's VAT rate as a whole number (0 for none, an empty rate or a text such as "zw").
int StawkaVat(DbConnection& c, int wk, const QString& indeks);
// The margin of an issue at a net price in a warehouse (exact text), and the client's discount for an item.
QString Marza(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& cena);
std::optional<QString> UpustKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks);
// The client's own code of an item (empty when none), and the net price a line of the client starts from today
// (nullopt when the price list has none).
QString IndeksKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks);
std::optional<QString> CenaKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks);

// --- the issue picker ---
// Auto-numbered, not withdrawn issue codes with sale function of a warehouse: KodDok, Nazwa.
DbRows KodyWydania(DbConnection& c, int nrMag);
// Lines of an order with what is left and the stock, and the proposed quantity: with fixed prices (issue method 4)
// all that is left, otherwise no more than the stock. Columns Wyb, WK, Indeks, IndeksKlienta, Nazwa, JM, IlZam,
// IlZreal, Pozostalo, DoWydania, Stan, CenaReal, VAT, UID, Pozycja.
DbRows PozycjeDoWydania(DbConnection& c, const QString& zamUID, int metodaRozchodu);

struct TPozycjaWydania {
    QString uid;            // the order line
    QString ilosc;          // exact decimal
    QString cena;           // exact decimal
    QString pozycja;        // line number to carry onto the document
    QString pozostalo = {}; // what the user saw left of the order line (exact decimal), empty when not shown
    // The order line's item as the user saw it (0 and empty when not shown): a line that stands otherwise under the
    // document's lock, or is gone, is refused with kZamowienieZmienione naming it.
    int wk = 0;
    QString indeks = {};
};
// The order, or a line the document is written for, changed or deleted by another user meanwhile: nothing written.
inline constexpr const char* kZamowienieZmienione = "KV442";
// Issues the lines in one transaction: header, lines booked by the engine, realised quantities, the order's state.
// Throws the engine's refusal (naming the line) and writes nothing then. Returns the new document's number.
// A line above what is left of it under the order's lock is refused with kPonadZamowienie unless `ponad`.
inline constexpr const char* kPonadZamowienie = "KV041";
int WydajZZamowienia(DbConnection& c, const QString& zamUID, const QString& dokUID, int kodDok, const QDate& data,
                     const QList<TPozycjaWydania>& linie, bool ponad = false);

// --- own orders to suppliers ---
// Current or archived own orders, newest first, with the supplier's name, what is still to be received and the
// order's value.
TBoundSql ListaZamowienWlasnych(bool archiwalne);
// Lines of an own order with the item's name and unit; an empty UID lists none.
TBoundSql PozycjeZamowieniaWlasnego(const QString& zamUID);
// Receipt codes of a warehouse for the generator: KodDok, Nazwa.
DbRows KodyPrzychodu(DbConnection& c, int nrMag);
// Auto-numbered, not withdrawn receipt codes with purchase function of a warehouse: KodDok, Nazwa.
DbRows KodyPrzyjecia(DbConnection& c, int nrMag);
// Fills an own order from minimum stocks (and receipts of a code from a date); -1: no code / no assortment group.
int GenerujZamowienieWlasne(DbConnection& c, const QString& zamUID, int idDostawcy, int kodDok, int nrMag,
                            const QDate& od, int asortyment);
// Archives the own orders whose every line is received in full; returns how many.
int ArchiwizujZamowieniaWlasne(DbConnection& c);
void UsunPozycjeZamowieniaWlasnego(DbConnection& c, const QString& uid);
// An item as an own-order line takes it: name, unit, VAT rate and the latest purchase price in a warehouse.
struct TIndeksZakupu {
    QString nazwa, jm, vat, cena; // cena: exact decimal, empty when never bought
};
std::optional<TIndeksZakupu> IndeksZakupu(DbConnection& c, int nrMag, int wk, const QString& indeks);
QString NazwaAsortymentu(DbConnection& c, int asortyment);
// Lines of an own order with what is still to be received (proposed for the receipt): Wyb, WK, Indeks, Nazwa, JM,
// IlZam, IlZreal, DoPrzyjecia, CenaReal, VAT, NRZlec, UID.
DbRows PozycjeDoPrzyjecia(DbConnection& c, const QString& zamUID);
// Receives the lines in one transaction: header, lines booked by the engine, received quantities. Throws the
// engine's refusal (naming the line) and writes nothing then. Returns the new document's number.
int PrzyjmijZZamowieniaWlasnego(DbConnection& c, const QString& zamUID, const QString& dokUID, int kodDok,
                                const QDate& data, const QList<TPozycjaWydania>& linie);

// Own orders, one per supplier, for goods and materials a customer order (number nrZam) needs; all or nothing.
// Returns how many orders were made.
struct TPozycjaZamowieniaWlasnego {
    int wk = 0;
    QString indeks, ilosc, cena; // exact decimals
    int idDostawcy = -1;
};
int ZamowienieWlasneZPozycji(DbConnection& c, int nrMag, int nrZam, const QDate& dzien,
                             const QList<TPozycjaZamowieniaWlasnego>& linie);

// --- production-order items into a stock document ---
struct TDokumentZlecenia {
    int rodzaj = 2; // 1 receipt, 2 issue
    int nrMag = -1, idOdbiorcy = -1, kodDok = -1;
    QString nrZlecenia;
};
std::optional<TDokumentZlecenia> DokumentZlecenia(DbConnection& c, const QString& dokUID);
// Open items of a production order (or, with an empty number, of every active order of the client) for a document
// of the direction, with all that is left proposed: Wyb, WK, Indeks, Nazwa, JM, IlZlec, Pozostalo, DoPrzyjecia,
// Stan, CenaReal, Waluta, VAT, NrZlecenia.
DbRows PozycjeZlecen(DbConnection& c, int nrMag, const QString& nrZlecenia, int idOdbiorcy, int kierunek);
struct TPozycjaZlecenia {
    int wk = 0;
    QString indeks, ilosc, cena, nrZlecenia; // ilosc, cena: exact decimals
};
// Writes the items into the document in one transaction; throws the refusal (naming the line), nothing written.
int PozycjeZleceniaDoDokumentu(DbConnection& c, const QString& dokUID, const QList<TPozycjaZlecenia>& linie);

// --- the printouts ---
// The warehouse's firm with its default own bank (NazwaBanku, Konto null when it has none).
DbRows Sprzedawca(DbConnection& c, int nrMag);
DbRows Naglowek(DbConnection& c, const QString& zamUID);
// The lines in their order numbers, or by catalogue and item.
DbRows PozycjeWydruku(DbConnection& c, const QString& zamUID, bool wgIndeksu = false);
// VAT, Netto, WartoscVAT, Brutto per rate.
DbRows VatWydruku(DbConnection& c, const QString& zamUID);
// The firm's own data (client 1) for the text printouts.
DbRows WlasnaFirma(DbConnection& c);
DbRows NaglowekZamWlasnego(DbConnection& c, const QString& zamUID);
DbRows PozycjeZamWlasnegoWydruku(DbConnection& c, const QString& zamUID);

// --- the order-number reseed (tblZamowienia, tblZamowieniaWlasne) ---
qint64 OstatniNumer(DbConnection& c, const QString& tabela);
// Refused for a login that is not a server administrator and for a number not above the last one at that moment.
void ZmienAutonumer(DbConnection& c, const QString& tabela, qint64 nowy);

} // namespace ZamowieniaDb
} // namespace kalvero
