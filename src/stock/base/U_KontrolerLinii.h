#pragma once

#include "U_Currency.h"
#include "U_DataSet.h"
#include "U_LiniaDokumentu.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace kalvero {

// The names under which a lines' dataset holds what the controller reads and writes.
struct TPolaLinii {
    QString Indeks = QStringLiteral("Indeks");
    QString WK = QStringLiteral("WK");
    QString Ilosc = QStringLiteral("IloscBrutto");
    QString Cena = QStringLiteral("Cena");
    QString CenaBrutto = QStringLiteral("CenaBrutto");
    QString Vat = QStringLiteral("VAT");
    QString Nazwa = QStringLiteral("Nazwa"); // shown for a line not saved yet when the server computes it
    QString Dostawa = QStringLiteral("WybranaDostawaUID");
};

// Where the windows' lines behave differently.
struct TOpcjeLinii {
    // The rate the prices follow, read for the line's item, for lines that hold no VAT field of their own.
    std::function<int()> StawkaIndeksu;
    // An emptied gross price leaves the net price as it was (it does not empty it).
    bool PustaBruttoZostawiaNetto = false;
    // A typed text that is no number empties the quantity (it does not stay as typed).
    bool ZlaIloscCzysci = false;
    // The unit's precision of a line whose item was not looked up by its index; none: the precision last read.
    std::optional<int> PrecyzjaBezIndeksu;
    // The window's own step once a net price is taken and before the gross price follows it.
    std::function<void()> PoCenie;
};

// What the item typed into a line came to.
enum class TWynikIndeksu { Pusty, Brak, Znaleziony };

// How a found item's VAT rate reaches the line.
enum class TVatIndeksu {
    Indeksu, // the item's rate
    Zostaw,  // the line keeps the rate it has (a flat-rate document)
    Zerowa,  // a document without deduction: a zero rate stays; else the item's rate when it is zero, else "0"
};

// The reactions of a typed line of a document, bound to the fields of its lines' dataset: the item typed is looked
// up and taken with its name, price and VAT rate; a typed quantity is cut once; the net and gross prices follow each
// other at the line's rate, rounded to the grosz. Each window binds its own events (leaving an edit, a field's change)
// to these reactions and keeps its own steps around them (sounds, status, lists); the line's data in TLiniaDokumentu
// is kept in step here. A field the controller writes is marked while it is written (PiszeKod), so a net price made
// from a typed gross one is not turned back into a gross price; a window that follows neither price while one is
// written from the other asks Przelicza.
class TKontrolerLinii {
public:
    explicit TKontrolerLinii(TLiniaDokumentu& linia, TPolaLinii pola = {}, TOpcjeLinii opcje = {});

    void Powiaz(TDataSet& poz) { m_poz = &poz; }
    TDataSet* Pozycje() const { return m_poz; }
    const TPolaLinii& Pola() const { return m_pola; }
    TOpcjeLinii& Opcje() { return m_opcje; }

    // --- the item ---
    // The typed item looked up on the line's card in warehouse `nrMag`; an unknown one is emptied with its name.
    TWynikIndeksu IndeksWpisany(int nrMag);
    // The found item taken into the line: its index as the card spells it, its name and, as `vat` says, its rate.
    void PrzyjmijIndeks(TVatIndeksu vat);
    // The line's item changed; the line takes it as the field holds it.
    void IndeksZmieniony();
    // The line's card: whether it keeps quantities is read for it. KartotekaZmieniona takes the field's card.
    void Kartoteka(int wk);
    void KartotekaZmieniona();
    // The line shows no item (its name is forgotten).
    void ZapomnijNazwe() { m_linia.Dane().Nazwa.clear(); }
    // The data of the line's item for the document `dokUid` (price, discount, VAT, unit, precision, stock).
    std::optional<TDanePozycji> PobierzDane(const QString& dokUid);
    // The row's card and item taken into the line and its item's data read for it.
    std::optional<TDanePozycji> WczytajWiersz(const QString& dokUid);
    // The item's rate and net price written into the line.
    void PrzyjmijDane(const TDanePozycji& d);

    // --- the quantity ---
    struct TIloscWpisana {
        TIloscLinii ilosc;      // ilosc.ilosc empty: the text was no number
        bool zmieniona = false; // the cut quantity differs in value from the typed one
    };
    // The typed quantity cut once (with `doStanu` to the stock too) and written back; nullopt when none is typed or it
    // is the controller's own write.
    std::optional<TIloscWpisana> IloscWpisana(bool doStanu);
    // The quantity cut to the stock of the line's chosen delivery among the shown ones; false when it needed no cut.
    bool IloscDoDostawy();
    // A quantity text cut to the unit's precision (and with `doStanu` to the stock) without writing it.
    TIloscLinii Ilosc(const QString& tekst, bool doStanu);

    // --- the prices ---
    // The net price changed: the gross follows at the line's rate (not while the quantity or the gross is written).
    void CenaZmieniona();
    // The gross price changed: the net follows.
    void CenaBruttoZmieniona();
    // The rate changed: the gross follows the net.
    void VatZmieniony();
    // The gross price at the line's rate of a net one, and the other way round.
    std::optional<Currency> Brutto(std::optional<Currency> netto);
    std::optional<Currency> Netto(std::optional<Currency> brutto);

    // --- the controller's own writes ---
    // One price is being written from the other.
    bool Przelicza() const { return m_przelicza; }
    // The field is being written by code (the window's or the controller's).
    bool PiszeKod(const QString& pole) const { return m_pisane.contains(pole.toLower()); }
    // Writes a field marked as written by code; a field already being written that way is left alone.
    void Pisz(TField* pole, const QVariant& v);

    // Marks a field as written by code while it lives.
    class Znacznik {
    public:
        Znacznik(TKontrolerLinii& k, const QString& pole) : m_set(k.m_pisane), m_key(pole.toLower()) {
            m_set.insert(m_key);
        }
        ~Znacznik() { m_set.remove(m_key); }
        Znacznik(const Znacznik&) = delete;
        Znacznik& operator=(const Znacznik&) = delete;

    private:
        QSet<QString>& m_set;
        QString m_key;
    };

private:
    TField& pole(const QString& nazwa) const;
    QString stawka() const;

    TLiniaDokumentu& m_linia;
    TPolaLinii m_pola;
    TOpcjeLinii m_opcje;
    TDataSet* m_poz = nullptr;
    QSet<QString> m_pisane; // fields being written by code, in lower case
    bool m_przelicza = false;
};

} // namespace kalvero
