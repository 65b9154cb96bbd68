/*
 * Keeps the working state of one document line while it is edited and asks the database for what
 * that line needs. An item lookup fills m_dane, and Ilosc later cuts a typed quantity by the
 * precision and stock held there, so the lookup has to come first. Deliveries, client codes and
 * packagings are loaded into member lists, and the search methods see just what was last loaded.
 * Two caches, for card kinds and for deliveries, spare repeated queries until ZapomnijOdczyty
 * empties them.
 */
#include "U_LiniaDokumentu.h"

namespace kalvero {

TBlokadaLinii BlokadaLinii(bool drukarkaFiskalna, bool zatwierdzona, int wskaznikZmiany, bool edycja,
                           bool odwracajaceZamkniete) {
    // The order of the tests decides which reason is given: a line both held by the printer and
    // approved gives DrukarkaFiskalna. This test does not look at edycja because it refuses
    // deletion too; the next two apply to editing alone.
    if (drukarkaFiskalna)
        return TBlokadaLinii::DrukarkaFiskalna;
    if (edycja && zatwierdzona)
        return TBlokadaLinii::Zatwierdzona;
    if (edycja && wskaznikZmiany == -1 && odwracajaceZamkniete)
        return TBlokadaLinii::Odwracajaca;
    return TBlokadaLinii::Brak;
}

// The function is kept, not a connection: db() calls it for each query, so whatever it captures
// must outlive the line.
TLiniaDokumentu::TLiniaDokumentu(Polaczenie polaczenie) : m_polaczenie(std::move(polaczenie)) {}

void TLiniaDokumentu::Wyczysc() {
    m_dane.Reset();
    m_indeks.reset();
    m_dostawy.clear();
    m_indeksyKlienta.clear();
    m_opakowania.clear();
    ZapomnijOdczyty();
}

// The shown list m_dostawy stays. An emptied key never equals a built one, which contains
// separators, so the next ZaladujDostawy reads again.
void TLiniaDokumentu::ZapomnijOdczyty() {
    m_kartoteki.clear();
    m_kluczDostaw.clear();
    m_odczytaneDostawy.clear();
}

QString TLiniaDokumentu::ZacznijPozycje(TDataSet& poz, const QString& dokUid, const QString& poleDokumentu) {
    const QString uid = NowyUid();
    poz.fieldByName(QStringLiteral("UID")).setValue(uid);
    poz.fieldByName(poleDokumentu).setValue(dokUid);
    if (TField* f = poz.findField(QStringLiteral("Zatwierdzone")))
        f->setValue(false);
    return uid;
}

const std::optional<TIndeksPozycji>& TLiniaDokumentu::SprawdzIndeks(int nrMag, int wk, const QString& tekst) {
    m_indeks = StockDb::SprawdzIndeks(db(), nrMag, wk, tekst);
    // After a miss m_indeks is empty but m_dane still describes the earlier item, so callers must
    // go by the result.
    if (m_indeks) {
        // Primes the cache, so KartotekaIlosciowa answers for this card without a query.
        m_kartoteki.insert(m_indeks->wk, m_indeks->kartaMaStany);
        m_dane.WK = m_indeks->wk;
        m_dane.Indeks = m_indeks->indeks;
        m_dane.Nazwa = m_indeks->nazwa;
        m_dane.Jm = m_indeks->jm;
        m_dane.Precyzja = m_indeks->precyzja;
        m_dane.Magazynowy = m_indeks->kartaMaStany;
        if (!m_indeks->stan.isEmpty())
            m_dane.Stan = m_indeks->stan;
    }
    return m_indeks;
}

std::optional<TDanePozycji> TLiniaDokumentu::PobierzDane(int wk, const QString& indeks, const QString& dokUid,
                                                         const QString& dostawa) {
    auto d = StockLinesDb::PobierzDanePozycji(db(), wk, indeks, dokUid, dostawa);
    // WK, Indeks and Magazynowy are not set here; they stay as SprawdzIndeks or the caller left
    // them.
    if (d) {
        m_dane.Nazwa = d->nazwa;
        m_dane.Jm = d->jm;
        m_dane.Precyzja = d->precyzja;
        m_dane.Stan = d->stan.isEmpty() ? QStringLiteral("0") : d->stan;
    }
    return d;
}

bool TLiniaDokumentu::KartotekaIlosciowa(int wk, bool gdyBrak) {
    auto it = m_kartoteki.constFind(wk);
    // An empty answer for a missing card is cached too, so it is not asked for again. gdyBrak is
    // applied on return and never stored, so two callers may pass different defaults.
    if (it == m_kartoteki.constEnd())
        it = m_kartoteki.insert(wk, StockLinesDb::KartotekaIlosciowa(db(), wk));
    return it->value_or(gdyBrak);
}

QList<TIndeksZnaleziony> TLiniaDokumentu::Szukaj(int nrMag, int wk, const QString& tekst, int tryb) {
    return StockLinesDb::ListaIndeksow(db(), nrMag, wk, tekst, tryb);
}

TIloscLinii TLiniaDokumentu::Ilosc(const QString& tekst, bool doStanu) const {
    TIloscLinii out;
    out.ilosc = ObetnijIlosc(tekst, m_dane.Precyzja);
    if (out.ilosc.isEmpty() || !doStanu)
        return out;
    const QString stan = m_dane.Stan.isEmpty() ? QStringLiteral("0") : m_dane.Stan;
    const auto wzgl = PorownajIlosci(out.ilosc, stan);
    const auto znak = PorownajIlosci(stan, QStringLiteral("0"));
    // Both signs must agree. With stock 5 a typed 7 is beyond it and becomes 5; with stock -2 a
    // typed -3 becomes -2, while a typed 4 stays. A stock of 0 cuts nothing, nor does a comparison
    // that gives no result.
    if (wzgl && znak && ((*znak > 0 && *wzgl > 0) || (*znak < 0 && *wzgl < 0))) {
        out.ponadStan = true;
        // A card without quantities keeps the typed amount over a positive stock, yet ponadStan
        // still reports the excess.
        if (m_dane.Magazynowy || *znak < 0)
            out.ilosc = ObetnijIlosc(stan, m_dane.Precyzja);
    }
    return out;
}

std::optional<QString> TLiniaDokumentu::IloscDoDostawy(const QString& ilosc, const QString& dostawaUid) const {
    const int i = Dostawa(dostawaUid);
    if (i < 0)
        return std::nullopt;
    bool cut = false;
    const QString nowa = DopasujIloscDoStanu(ilosc, m_dostawy.at(i).stan, &cut);
    if (!cut)
        return std::nullopt;
    return nowa;
}

const QList<TDostawa>& TLiniaDokumentu::ZaladujDostawy(int nrMag, int wk, const QString& indeks) {
    // The same item's deliveries are read once while the line is edited.
    const QString klucz = QStringLiteral("%1\x1f%2\x1f%3").arg(nrMag).arg(wk).arg(indeks.toLower());
    // The key is replaced after the read, so a read that throws leaves the old key and old list
    // still paired. UkryjDostawy clears just the shown copy, which the assignment below restores
    // without a query.
    if (klucz != m_kluczDostaw) {
        m_odczytaneDostawy = StockDb::PobierzDostawy(db(), nrMag, wk, indeks);
        m_kluczDostaw = klucz;
    }
    m_dostawy = m_odczytaneDostawy;
    return m_dostawy;
}

int TLiniaDokumentu::Dostawa(const QString& uid) const {
    for (int i = 0; i < m_dostawy.size(); ++i)
        if (m_dostawy.at(i).uid.compare(uid, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QList<TIndeksKlientaLinii>& TLiniaDokumentu::ZaladujIndeksyKlienta(const QString& dokUid, int wk,
                                                                         const QString& indeks, const QString& ilosc,
                                                                         std::optional<Currency> cena) {
    m_indeksyKlienta = StockLinesDb::IndeksyKlienta(db(), dokUid, wk, indeks, ilosc, cena);
    return m_indeksyKlienta;
}

const QList<TIndeksKlientaLinii>& TLiniaDokumentu::ZaladujIndeksyKlientaOdbiorcy(int nrMag, int idOdbiorcy, int wk,
                                                                                 const QString& indeks,
                                                                                 const QString& ilosc,
                                                                                 std::optional<Currency> cena) {
    m_indeksyKlienta = StockLinesDb::IndeksyKlientaOdbiorcy(db(), nrMag, idOdbiorcy, wk, indeks, ilosc, cena);
    return m_indeksyKlienta;
}

int TLiniaDokumentu::IndeksKlienta(const QString& kod) const {
    // Of codes listed twice the last one counts.
    for (int i = int(m_indeksyKlienta.size()) - 1; i >= 0; --i)
        if (m_indeksyKlienta.at(i).indeks.compare(kod, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QList<TOpakowanie>& TLiniaDokumentu::ZaladujOpakowania(int wk, const QString& indeks) {
    m_opakowania = StockLinesDb::ListaOpakowan(db(), wk, indeks);
    return m_opakowania;
}

std::optional<Currency> TLiniaDokumentu::IloscZOpakowan(int id, std::optional<Currency> sztuk) const {
    for (const TOpakowanie& o : m_opakowania) {
        if (o.id != id)
            continue;
        const auto wOpakowaniu = Currency::tryParse(o.ilosc);
        // The first packaging with this id settles the answer. A content of "12" and 3 packages
        // give 36; a content of 0 or less gives no quantity.
        if (!wOpakowaniu || *wOpakowaniu <= Currency() || !sztuk)
            return std::nullopt;
        return *wOpakowaniu * *sztuk;
    }
    return std::nullopt;
}

QString TLiniaDokumentu::Marza(int wk, const QString& indeks, Currency cena, const QString& dokUid,
                               const QString& dostawa) {
    return StockLinesDb::Marza(db(), wk, indeks, cena, dokUid, dostawa);
}

std::optional<Currency> TLiniaDokumentu::CenaWgMarzy(int nrMag, int wk, const QString& indeks, const QString& marza,
                                                     const QString& dostawa) {
    return StockLinesDb::CenaWgMarzy(db(), nrMag, wk, indeks, marza, dostawa);
}

} // namespace kalvero
