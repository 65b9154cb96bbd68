#pragma once

#include "U_Currency.h"
#include "U_DataSet.h"
#include "U_DbConnection.h"
#include "U_StockDb.h"
#include "U_StockLinesDb.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kalvero {

// What a line holds about its item, as the database last described it, and about the quantity, prices and margin
// being typed.
struct TDaneLinii {
    bool Magazynowy = true; // the item's card keeps quantities
    QString Nazwa;
    int WK = -1;
    QString Indeks;
    QString Ilosc = QStringLiteral("0");
    QString Jm;
    int Precyzja = 3;
    Currency Cena, CenaBrutto;
    QString Marza = QStringLiteral("0");
    QString MarzaTekst;
    QString StawkaVat;
    QString Stan = QStringLiteral("0"); // exact text
    void Reset() { *this = TDaneLinii(); }
};

// A typed quantity after its one cut.
struct TIloscLinii {
    QString ilosc;          // empty: the text is no number
    bool ponadStan = false; // the quantity went beyond the stock
};

// Why a saved line may not be changed, in the order the refusals are given: a line a fiscal printer holds is neither
// edited nor deleted, an approved line is not edited, nor a correction's reversing line while its document is closed
// to it (each window says when that is).
enum class TBlokadaLinii { Brak, DrukarkaFiskalna, Zatwierdzona, Odwracajaca };
TBlokadaLinii BlokadaLinii(bool drukarkaFiskalna, bool zatwierdzona, int wskaznikZmiany, bool edycja,
                           bool odwracajaceZamkniete);

// The line of a stock document being edited, apart from any widget: the item, the quantity cut to the unit's precision
// and to the stock, the item's deliveries, the client's own codes of the item and its packagings. Each window that
// types lines (the stock documents, the quick sale, the customer orders) keeps one, reacts to what is typed through a
// TKontrolerLinii over it and binds its own controls to it (U_LiniaDokumentuUi shows its lists): a new row starts with
// ZacznijPozycje and Wyczysc, the item is looked up with SprawdzIndeks or PobierzDane, a typed quantity is cut by
// Ilosc, and the deliveries, client codes and packagings are loaded into the line and read from it. The item's
// deliveries and its card's kind are read once while a line is edited, so the quantity and the price that follow the
// item ask for them again without a round trip; ZapomnijOdczyty reads them afresh when the editing of a line begins or
// ends.
class TLiniaDokumentu {
public:
    using Polaczenie = std::function<DbConnection&()>;
    explicit TLiniaDokumentu(Polaczenie polaczenie);

    TDaneLinii& Dane() { return m_dane; }
    const TDaneLinii& Dane() const { return m_dane; }
    // A new line or another one shown: nothing read for the previous line is kept.
    void Wyczysc();
    // The editing of a line began or ended: what was read for it (the deliveries, the card's kind) is read again
    // when next asked for; the item stays.
    void ZapomnijOdczyty();

    // Writes what every new line of the document `dokUid` starts with into the lines' dataset: its own key, the
    // document's key in `poleDokumentu` and, where the lines are approved, not approved. Returns the line's key.
    static QString ZacznijPozycje(TDataSet& poz, const QString& dokUid,
                                  const QString& poleDokumentu = QStringLiteral("UID_MainTab"));

    // --- the item ---
    // The item typed on a card of the warehouse; nullopt (and no item) when there is none.
    const std::optional<TIndeksPozycji>& SprawdzIndeks(int nrMag, int wk, const QString& tekst);
    const std::optional<TIndeksPozycji>& Indeks() const { return m_indeks; }
    void ZapomnijIndeks() { m_indeks.reset(); }
    // The item's data for the document (price, discount, VAT, unit, precision and stock); a found item's name, unit,
    // precision and stock become the line's.
    std::optional<TDanePozycji> PobierzDane(int wk, const QString& indeks, const QString& dokUid,
                                            const QString& dostawa);
    // Whether a card keeps quantities; `gdyBrak` for a card that does not exist.
    bool KartotekaIlosciowa(int wk, bool gdyBrak);
    // Items for a typed text in a search mode (0 index, 1 name, 2 serial number, 3 barcode).
    QList<TIndeksZnaleziony> Szukaj(int nrMag, int wk, const QString& tekst, int tryb);

    // --- the quantity ---
    // A typed quantity cut once: to the unit's precision and, with `doStanu`, to the stock the line knows when it goes
    // beyond it on the stock's side (a card without quantities is cut only by a stock below zero).
    TIloscLinii Ilosc(const QString& tekst, bool doStanu) const;
    // The quantity limited to the stock of one of the shown deliveries; nullopt when it needs no cut or the delivery
    // is not shown.
    std::optional<QString> IloscDoDostawy(const QString& ilosc, const QString& dostawaUid) const;

    // --- the deliveries ---
    // Shows the item's deliveries holding stock, oldest first.
    const QList<TDostawa>& ZaladujDostawy(int nrMag, int wk, const QString& indeks);
    void UkryjDostawy() { m_dostawy.clear(); }
    const QList<TDostawa>& Dostawy() const { return m_dostawy; }
    // The place of a delivery among the shown ones; -1 when it is not shown.
    int Dostawa(const QString& uid) const;

    // --- the client's own codes ---
    // The codes of the document's client for the item, with the quantity and price converted.
    const QList<TIndeksKlientaLinii>& ZaladujIndeksyKlienta(const QString& dokUid, int wk, const QString& indeks,
                                                            const QString& ilosc, std::optional<Currency> cena);
    // The codes of a given client for the item (a customer order's line, which belongs to no document).
    const QList<TIndeksKlientaLinii>& ZaladujIndeksyKlientaOdbiorcy(int nrMag, int idOdbiorcy, int wk,
                                                                    const QString& indeks, const QString& ilosc,
                                                                    std::optional<Currency> cena);
    void WyczyscIndeksyKlienta() { m_indeksyKlienta.clear(); }
    const QList<TIndeksKlientaLinii>& IndeksyKlienta() const { return m_indeksyKlienta; }
    // The place of a code among the loaded ones (without regard to case, the last of equal ones); -1 when it is not
    // there.
    int IndeksKlienta(const QString& kod) const;

    // --- the packagings ---
    const QList<TOpakowanie>& ZaladujOpakowania(int wk, const QString& indeks);
    void WyczyscOpakowania() { m_opakowania.clear(); }
    const QList<TOpakowanie>& Opakowania() const { return m_opakowania; }
    // The quantity of `sztuk` packages of one kind; nullopt for a kind not loaded, one holding nothing or no number.
    std::optional<Currency> IloscZOpakowan(int id, std::optional<Currency> sztuk) const;

    // --- the margin ---
    QString Marza(int wk, const QString& indeks, Currency cena, const QString& dokUid, const QString& dostawa);
    std::optional<Currency> CenaWgMarzy(int nrMag, int wk, const QString& indeks, const QString& marza,
                                        const QString& dostawa);

private:
    DbConnection& db() const { return m_polaczenie(); }

    Polaczenie m_polaczenie;
    TDaneLinii m_dane;
    std::optional<TIndeksPozycji> m_indeks;
    QHash<int, std::optional<bool>> m_kartoteki;
    QList<TDostawa> m_dostawy;
    QString m_kluczDostaw; // what the last read deliveries were read for
    QList<TDostawa> m_odczytaneDostawy;
    QList<TIndeksKlientaLinii> m_indeksyKlienta;
    QList<TOpakowanie> m_opakowania;
};

} // namespace kalvero
