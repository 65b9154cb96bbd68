/*
 * Keeps the fields of a document line and the data held in m_linia in step as the line is edited.
 * Handlers such as CenaZmieniona() copy a changed field into Dane() and work out the fields that
 * depend on it. Writes made through Pisz() are marked with the field's name while they last, and
 * the handlers ask PiszeKod() to tell them from the user's edits; this keeps the net and gross
 * prices from recalculating each other in a circle.
 */
#include "U_KontrolerLinii.h"

#include "U_StockDb.h"

#include <QScopedValueRollback>

namespace kalvero {

namespace {

// An absent amount becomes an invalid QVariant, so "no price" stays apart from a price of zero.
QVariant Kwota(std::optional<Currency> c) {
    return c ? QVariant(c->toString()) : QVariant();
}

} // namespace

TKontrolerLinii::TKontrolerLinii(TLiniaDokumentu& linia, TPolaLinii pola, TOpcjeLinii opcje)
    : m_linia(linia), m_pola(std::move(pola)), m_opcje(std::move(opcje)) {}

// Throws until the positions are set. The methods that use m_poz directly call this first, so they
// need no test of their own.
TField& TKontrolerLinii::pole(const QString& nazwa) const {
    if (!m_poz)
        throw EDataSetError("Linia dokumentu nie jest powiązana z pozycjami");
    return m_poz->fieldByName(nazwa);
}

// A StawkaIndeksu callback, when given, takes precedence over the line's VAT field.
QString TKontrolerLinii::stawka() const {
    return m_opcje.StawkaIndeksu ? QString::number(m_opcje.StawkaIndeksu()) : pole(m_pola.Vat).asString();
}

// Skips a field that code is already writing, which ends nested writes. The mark must be set
// before setValue() and last through it, so that handlers run by the write can see it.
void TKontrolerLinii::Pisz(TField* pole, const QVariant& v) {
    if (!pole || PiszeKod(pole->FieldName))
        return;
    Znacznik z(*this, pole->FieldName);
    pole->setValue(v);
}

// ----------------------------------------------------------------------------------------- the item

TWynikIndeksu TKontrolerLinii::IndeksWpisany(int nrMag) {
    TField& ind = pole(m_pola.Indeks);
    const QString tekst = ind.asString().trimmed();
    if (tekst.isEmpty())
        return TWynikIndeksu::Pusty;
    if (m_linia.SprawdzIndeks(nrMag, int(pole(m_pola.WK).asInteger()), tekst))
        return TWynikIndeksu::Znaleziony;
    // An unknown code does not stay in the line. The name goes with it only when its field has no
    // base column behind it; a name stored in a table column is left alone.
    ind.clear();
    if (TField* nazwa = m_poz->findField(m_pola.Nazwa); nazwa && nazwa->baseColumn().isEmpty())
        nazwa->clear();
    return TWynikIndeksu::Brak;
}

void TKontrolerLinii::PrzyjmijIndeks(TVatIndeksu vat) {
    if (!m_linia.Indeks())
        return;
    const TIndeksPozycji& i = *m_linia.Indeks();
    TField& ind = pole(m_pola.Indeks);
    // Puts the found item's own form of the code in place of the typed one, and writes nothing
    // when they already agree.
    if (ind.asString() != i.indeks)
        ind.setValue(i.indeks);
    if (TField* nazwa = m_poz->findField(m_pola.Nazwa); nazwa && nazwa->baseColumn().isEmpty())
        nazwa->setValue(i.nazwa);
    TField& v = pole(m_pola.Vat);
    switch (vat) {
    case TVatIndeksu::Indeksu:
        v.setValue(i.vat);
        break;
    case TVatIndeksu::Zostaw:
        break;
    case TVatIndeksu::Zerowa:
        // A rate that already counts as zero is kept. Otherwise the item's own rate is used if it
        // is zero, else "0": a field with 8 and an item with 23 end at "0".
        if (v.isNull() || StawkaVat(v.asString()) != 0)
            v.setValue(StawkaVat(i.vat) == 0 ? i.vat : QStringLiteral("0"));
        break;
    }
}

void TKontrolerLinii::IndeksZmieniony() {
    m_linia.Dane().Indeks = pole(m_pola.Indeks).asString();
}

// Magazynowy follows from the card file, so the two are set together.
void TKontrolerLinii::Kartoteka(int wk) {
    m_linia.Dane().WK = wk;
    m_linia.Dane().Magazynowy = m_linia.KartotekaIlosciowa(wk, true);
}

void TKontrolerLinii::KartotekaZmieniona() {
    Kartoteka(int(pole(m_pola.WK).asInteger()));
}

std::optional<TDanePozycji> TKontrolerLinii::WczytajWiersz(const QString& dokUid) {
    m_linia.Dane().WK = int(pole(m_pola.WK).asInteger());
    IndeksZmieniony();
    return PobierzDane(dokUid);
}

std::optional<TDanePozycji> TKontrolerLinii::PobierzDane(const QString& dokUid) {
    return m_linia.PobierzDane(int(pole(m_pola.WK).asInteger()), pole(m_pola.Indeks).asString(), dokUid,
                               pole(m_pola.Dostawa).asString());
}

// The rate goes in before the price, because a price change works out the gross price from the
// rate then in force.
void TKontrolerLinii::PrzyjmijDane(const TDanePozycji& d) {
    pole(m_pola.Vat).setValue(d.vat);
    pole(m_pola.Cena).setValue(d.cenaNetto.toString());
}

// ----------------------------------------------------------------------------------------- the quantity

TIloscLinii TKontrolerLinii::Ilosc(const QString& tekst, bool doStanu) {
    // The precision from the options applies just while no item is known; with one, the value in
    // Dane() stays.
    if (m_opcje.PrecyzjaBezIndeksu && !m_linia.Indeks())
        m_linia.Dane().Precyzja = *m_opcje.PrecyzjaBezIndeksu;
    return m_linia.Ilosc(tekst, doStanu);
}

std::optional<TKontrolerLinii::TIloscWpisana> TKontrolerLinii::IloscWpisana(bool doStanu) {
    TField& f = pole(m_pola.Ilosc);
    if (PiszeKod(f.FieldName) || f.isNull())
        return std::nullopt;
    TIloscWpisana w;
    w.ilosc = Ilosc(f.asString(), doStanu);
    const QString& q = w.ilosc.ilosc;
    if (q.isEmpty()) {
        if (m_opcje.ZlaIloscCzysci)
            f.clear();
        return w;
    }
    // Two separate questions: whether the quantity changed, where a comparison without a result
    // counts as a change, and below, whether the text differs and the field must be rewritten.
    w.zmieniona = PorownajIlosci(q, f.asString()).value_or(1) != 0;
    if (q != f.asString())
        Pisz(&f, q);
    m_linia.Dane().Ilosc = q;
    return w;
}

// Writes with setValue() and not Pisz(), so the new quantity is not marked as written by code. The
// result tells whether one was written.
bool TKontrolerLinii::IloscDoDostawy() {
    TField& il = pole(m_pola.Ilosc);
    const auto nowa = m_linia.IloscDoDostawy(il.asString(), pole(m_pola.Dostawa).asString());
    if (nowa)
        il.setValue(*nowa);
    return nowa.has_value();
}

// ----------------------------------------------------------------------------------------- the prices

std::optional<Currency> TKontrolerLinii::Brutto(std::optional<Currency> netto) {
    const QString s = stawka();
    return CenaBruttoZNetto(netto, s);
}

std::optional<Currency> TKontrolerLinii::Netto(std::optional<Currency> brutto) {
    const QString s = stawka();
    return CenaNettoZBrutto(brutto, s);
}

void TKontrolerLinii::CenaZmieniona() {
    // The quantity written by code may move the price with it; that price is the quantity's own.
    if (PiszeKod(m_pola.Ilosc))
        return;
    // A null price is kept as zero in Dane(), while Brutto() below still receives it as absent.
    TField& cena = pole(m_pola.Cena);
    m_linia.Dane().Cena = cena.asCurrency().value_or(Currency());
    // Runs before the gross price test, so it is also called for a net price made from a gross
    // one.
    if (m_opcje.PoCenie)
        m_opcje.PoCenie();
    // A net price made from the gross one is not turned back into a gross price.
    if (PiszeKod(m_pola.CenaBrutto))
        return;
    const QScopedValueRollback<bool> p(m_przelicza, true);
    const auto b = Brutto(cena.asCurrency());
    Pisz(&pole(m_pola.CenaBrutto), Kwota(b));
}

// Works from gross to net and leaves the rate it used in Dane().
void TKontrolerLinii::CenaBruttoZmieniona() {
    TField& brutto = pole(m_pola.CenaBrutto);
    m_linia.Dane().CenaBrutto = brutto.asCurrency().value_or(Currency());
    m_linia.Dane().StawkaVat = stawka();
    const auto n = CenaNettoZBrutto(brutto.asCurrency(), m_linia.Dane().StawkaVat);
    if (!n && m_opcje.PustaBruttoZostawiaNetto)
        return;
    const QScopedValueRollback<bool> p(m_przelicza, true);
    // Marks the gross field although the net one is written: CenaZmieniona(), run by that write,
    // then stops before making a gross price again. At 23 percent and rounding to 0.01, gross
    // 10.03 gives net 8.15, which would come back as 10.02.
    Znacznik z(*this, m_pola.CenaBrutto);
    Pisz(&pole(m_pola.Cena), Kwota(n));
}

// A new rate keeps the net price and moves the gross one.
void TKontrolerLinii::VatZmieniony() {
    const QScopedValueRollback<bool> p(m_przelicza, true);
    const auto b = Brutto(pole(m_pola.Cena).asCurrency());
    Pisz(&pole(m_pola.CenaBrutto), Kwota(b));
}

} // namespace kalvero
