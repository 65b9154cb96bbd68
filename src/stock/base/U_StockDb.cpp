/*
 * Builds and runs the SQL behind stock documents, and does the quantity, date and VAT arithmetic
 * that needs no database. Functions that return TBoundSql only pair a statement with its values in
 * placeholder order and leave running it to the caller; those that take a DbConnection run it at
 * once and turn the rows into typed results, with nullopt, an empty text or a default where
 * nothing was found. Quantities stay decimal text: they are split into sign and digits, compared
 * or cut digit by digit and joined again, so no floating-point rounding enters. No state is kept
 * between calls, so their order does not matter here.
 */
#include "U_StockDb.h"

#include "U_SessionDb.h"

#include <QUuid>

#include <QRegularExpression>

namespace kalvero {

namespace {

// "%" and "_" typed in a filter are looked for as themselves.
QString LikeWzorzec(const QString& text) {
    // The backslash has to be doubled first; done last, it would also double the ones just put
    // before "%" and "_". For example "5%_a" becomes "%5\%\_a%", relying on the backslash being
    // the default escape character of LIKE.
    QString t = text;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

// A decimal text as sign, integer digits and fraction digits; false when it is no number.
struct Liczba {
    // Never true for zero once Rozbierz has filled the struct, so "-0" and "0" compare as equal.
    bool ujemna = false;
    // At least one digit and no leading zeros; PorownajModuly relies on this when it compares
    // lengths.
    QString calosc;
    // No trailing zeros, and empty for a whole number.
    QString ulamek;
};

// Brings every accepted spelling of a number to one form: "-007,50" gives a minus, "7" and "5".
// The functions below rely on that form and do not check it again.
std::optional<Liczba> Rozbierz(const QString& text) {
    // Takes a point or a comma as the separator and spaces around the number, but no digit
    // grouping and no exponent.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d*)(?:[.,](\\d*))?\\s*$"));
    const auto m = re.match(text);
    // Both digit groups are optional in the pattern, so an empty text, "-" and "," match it and
    // have to be refused here; "5." and ".5" pass.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    Liczba l;
    l.ujemna = m.captured(1) == QLatin1String("-");
    l.calosc = m.captured(2);
    // Stops at the last digit, so "000" keeps one "0".
    while (l.calosc.size() > 1 && l.calosc.startsWith(QLatin1Char('0')))
        l.calosc.remove(0, 1);
    // A text such as ".5" has no integer digits; it gets the "0" that the comparison and the
    // output expect.
    if (l.calosc.isEmpty())
        l.calosc = QStringLiteral("0");
    l.ulamek = m.captured(3);
    while (l.ulamek.endsWith(QLatin1Char('0')))
        l.ulamek.chop(1);
    if (l.calosc == QLatin1String("0") && l.ulamek.isEmpty())
        l.ujemna = false;
    return l;
}

// Writes a point whatever separator was typed, and none for a whole number, so the result can be
// read again by Rozbierz.
QString Zloz(const Liczba& l) {
    QString s = l.ujemna ? QStringLiteral("-") : QString();
    s += l.calosc;
    if (!l.ulamek.isEmpty())
        s += QLatin1Char('.') + l.ulamek;
    return s;
}

// Compares sizes without the sign; the callers apply the sign themselves. Without leading zeros
// the longer integer part is the larger number, and between equal lengths the order of the text is
// the order of the numbers.
int PorownajModuly(const Liczba& a, const Liczba& b) {
    if (a.calosc.size() != b.calosc.size())
        return a.calosc.size() < b.calosc.size() ? -1 : 1;
    if (const int c = a.calosc.compare(b.calosc); c != 0)
        return c < 0 ? -1 : 1;
    // Fractions are padded to a common length before the text comparison: 0.5 against 0.45 is
    // compared as "50" against "45", so 0.5 is the larger.
    const int n = int(qMax(a.ulamek.size(), b.ulamek.size()));
    const QString fa = a.ulamek.leftJustified(n, QLatin1Char('0')), fb = b.ulamek.leftJustified(n, QLatin1Char('0'));
    const int c = fa.compare(fb);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

namespace StockDb {

TBoundSql KodyDok(int nrMag, int rodzaj, bool wycofane) {
    // A code whose Wycofany is NULL counts as not withdrawn; a plain comparison with NULL would
    // drop it from both lists.
    return {QStringLiteral("SELECT * FROM tslKodyDok WHERE Nr_Mag = ? AND Rodzaj = ? AND coalesce(Wycofany, false) = ? "
                           "ORDER BY KodDok ASC"),
            {nrMag, rodzaj, wycofane}};
}

TBoundSql Dokumenty(const TFiltrDokumentow& f) {
    QString sql = QStringLiteral(
        "SELECT Fn_NazwaFirmy(DT.IDOdbiorcy) AS Nazwa, DT.*, "
        "EXISTS (SELECT 1 FROM tblRejZakupu RZ WHERE RZ.DokTransUID = DT.UID) AS RejZakupu, "
        // Looked up row by row through the lines' index: a hashed lookup would read every approved line of the
        // database before the list's first row.
        "(SELECT true FROM tblDokTransSzcz DS WHERE DS.UID_MainTab = DT.UID AND DS.Zatwierdzone LIMIT 1) IS NOT NULL "
        "AS Zatw "
        "FROM tblDokTrans DT WHERE DT.KodDok = ?");
    // Each condition below adds its placeholder and its value together. The values are matched by
    // position, so a new condition must keep both steps in the same branch.
    QVariantList p{f.kodDok};
    if (!f.wszystkieMagazyny) {
        sql += QStringLiteral(" AND DT.Nr_Mag = ?");
        p << f.nrMag;
    }
    if (!f.idOdbiorcy.isNull()) {
        sql += QStringLiteral(" AND DT.IDOdbiorcy = ?");
        p << f.idOdbiorcy;
    }
    if (f.okresOd.isValid()) {
        sql += QStringLiteral(" AND DT.Data_wystawienia >= ?");
        p << f.okresOd.startOfDay();
    }
    // The upper bound is the start of the following day and is itself excluded, so documents with
    // a time of day on the last day are kept: a period ending 31 January is bound as before 1
    // February 00:00.
    if (f.okresDo.isValid()) {
        sql += QStringLiteral(" AND DT.Data_wystawienia < ?");
        p << f.okresDo.addDays(1).startOfDay();
    }
    // A single document replaces only the day window of the list; the warehouse, client and
    // accounting-period conditions added above still apply to it.
    if (!f.uid.isEmpty()) {
        sql += QStringLiteral(" AND DT.UID = ?");
        p << f.uid;
    } else if (f.okresListy >= 0 && f.okresListy <= 2) {
        // The range check above keeps okresListy within this array. With dzis on 10 March, the
        // value 1 gives documents from 3 March 00:00 on; 3 adds no condition. The caller must set
        // dzis, which is an invalid date by default.
        static const int dni[] = {1, 7, 31};
        sql += QStringLiteral(" AND DT.Data_wystawienia >= ?");
        p << f.dzis.addDays(-dni[f.okresListy]).startOfDay();
    }
    sql += f.sortowanie == 1 ? QStringLiteral(" ORDER BY DT.Aktualizacja DESC")
                             : QStringLiteral(" ORDER BY DT.Nr_dokum DESC");
    return {sql, p};
}

TBoundSql Pozycje(const QString& dokUid, const QString& filtr) {
    QString sql = QStringLiteral(
        "SELECT Fn_NazwaIndeksu(DTSZ.WK, DTSZ.Indeks) AS Nazwa, DTSZ.*, "
        "CASE DTSZ.WskaznikZmiany WHEN 1 THEN 'W' WHEN -1 THEN 'B' END AS BW, "
        "(SELECT SB.NrPartii FROM tblKartStanB SB WHERE SB.UID_MainTab = DTSZ.WybranaDostawaUID) AS NrPartii "
        "FROM tblDokTransSzcz DTSZ WHERE DTSZ.UID_MainTab = ?");
    // The document's UID is the first placeholder, so it has to stay the first value when the
    // filter adds more.
    QVariantList p{dokUid};
    // A blank filter lists every line of the document. Otherwise the same pattern is bound three
    // times, once for each placeholder, and a match in the item code, the name or the order number
    // is enough.
    if (!filtr.trimmed().isEmpty()) {
        const QString w = LikeWzorzec(filtr.trimmed());
        sql += QStringLiteral(" AND (DTSZ.Indeks::text ILIKE ? OR Fn_NazwaIndeksu(DTSZ.WK, DTSZ.Indeks) ILIKE ? "
                              "OR DTSZ.NrZlecenia ILIKE ?)");
        p << w << w << w;
    }
    // UID settles the order of lines that share the same Aktualizacja, so the list does not
    // reshuffle between reads.
    sql += QStringLiteral(" ORDER BY DTSZ.Aktualizacja ASC, DTSZ.UID ASC");
    return {sql, p};
}

std::optional<TIndeksPozycji> SprawdzIndeks(DbConnection& c, int nrMag, int wk, const QString& indeks) {
    const DbRows rows =
        c.exec(QStringLiteral("SELECT * FROM sp_SprawdzIndeks(?, ?, ?)"), {nrMag, wk, indeks.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    const DbRow& r = rows.first();
    TIndeksPozycji i;
    i.wk = int(r.integer(QStringLiteral("WK")));
    i.indeks = r.str(QStringLiteral("Indeks"));
    i.nazwa = r.str(QStringLiteral("Nazwa"));
    i.jm = r.str(QStringLiteral("JM"));
    i.vat = r.str(QStringLiteral("VAT"));
    // NULL becomes 3 and other values are held within 0 to 3, the range ObetnijIlosc works with: 5
    // becomes 3 and -1 becomes 0.
    i.precyzja = r.isNull(QStringLiteral("Precyzja")) ? 3 : qBound(0, int(r.integer(QStringLiteral("Precyzja"))), 3);
    i.kartaMaStany = r.boolean(QStringLiteral("KartaMaStany"));
    i.stan = r.str(QStringLiteral("Stan"));
    return i;
}

TBoundSql Dostawy(int nrMag, int wk, const QString& indeks) {
    return {QStringLiteral("SELECT * FROM sp_PobierzDostawy(?, ?, ?)"), {nrMag, wk, indeks.trimmed()}};
}

// Runs the very statement Dostawy builds, so the typed rows and a list dataset show the same
// deliveries in the same order.
QList<TDostawa> PobierzDostawy(DbConnection& c, int nrMag, int wk, const QString& indeks) {
    QList<TDostawa> out;
    const TBoundSql q = Dostawy(nrMag, wk, indeks);
    for (const DbRow& r : c.exec(q.sql, q.params)) {
        TDostawa d;
        d.uid = r.str(QStringLiteral("UID_MainTab"));
        d.cenaZakupu = r.money(QStringLiteral("CenaZakupu")).value_or(Currency());
        // Besides cutting to three decimals this drops trailing zeros, so "12.5000" is held as
        // "12.5"; a text that is no number becomes empty.
        d.bo = ObetnijIlosc(r.str(QStringLiteral("BO")), 3);
        d.stan = ObetnijIlosc(r.str(QStringLiteral("Stan")), 3);
        d.data = r.date(QStringLiteral("Data_wystawienia"));
        d.nrPartii = r.str(QStringLiteral("NrPartii"));
        d.dataWaznosci = r.date(QStringLiteral("DataWaznosci"));
        out << d;
    }
    return out;
}

std::optional<TPodsumowanieDok> Podsumowanie(DbConnection& c, const QString& dokUid, const QString& typDokSprz) {
    // An empty sales kind is bound as SQL NULL, not as an empty text.
    const DbRows rows = c.exec(QStringLiteral("SELECT * FROM sp_PodsumowanieDokTrans(?, ?)"),
                               {dokUid, typDokSprz.isEmpty() ? QVariant() : QVariant(typDokSprz)});
    if (rows.isEmpty())
        return std::nullopt;
    const DbRow& r = rows.first();
    return TPodsumowanieDok{ObetnijIlosc(r.str(QStringLiteral("Ilosc")), 3),
                            r.money(QStringLiteral("WartoscNetto")).value_or(Currency()),
                            r.money(QStringLiteral("WartoscVat")).value_or(Currency()),
                            r.money(QStringLiteral("WartoscBrutto")).value_or(Currency())};
}

std::optional<QString> NazwaOdbiorcy(DbConnection& c, int idOdbiorcy) {
    const DbRows rows = c.exec(QStringLiteral("SELECT Nazwa_Firmy FROM tblKlienci WHERE IDOdbiorcy = ?"), {idOdbiorcy});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().str(QStringLiteral("Nazwa_Firmy"));
}

QString DomyslnaWalutaOdbiorcy(DbConnection& c, int idOdbiorcy) {
    return c.scalar(QStringLiteral("SELECT DomyslnaWaluta FROM tblKlienci WHERE IDOdbiorcy = ?"), {idOdbiorcy})
        .toString()
        .trimmed();
}

bool PowtorzonyNrFaktury(DbConnection& c, int nrMag, int kodDok, const QString& nrFaktury, int idOdbiorcy,
                         const QString& ownUid) {
    // A blank invoice number is never reported as repeated, and no query is run for it.
    if (nrFaktury.trimmed().isEmpty())
        return false;
    // One row is enough for the answer, hence LIMIT 1. The condition on UID keeps a document that
    // is already saved from being reported as its own duplicate.
    return !c.exec(QStringLiteral("SELECT 1 FROM tblDokTrans WHERE Nr_Mag = ? AND KodDok = ? AND Nr_Faktury = ? "
                                  "AND IDOdbiorcy = ? AND UID <> ? LIMIT 1"),
                   {nrMag, kodDok, nrFaktury, idOdbiorcy, ownUid})
                .isEmpty();
}

// The newest header is the one with the latest Aktualizacja, not the one with the highest number.
// Both values stay QVariant so that a NULL prefix can be told from an empty one.
QPair<QVariant, QVariant> OstatniPrefixSuffix(DbConnection& c, int nrMag, int kodDok) {
    const DbRows rows = c.exec(QStringLiteral("SELECT Prefix, Suffix FROM tblDokTrans WHERE Nr_Mag = ? AND KodDok = ? "
                                              "ORDER BY Aktualizacja DESC LIMIT 1"),
                               {nrMag, kodDok});
    if (rows.isEmpty())
        return {};
    return {rows.first().value(QStringLiteral("Prefix")), rows.first().value(QStringLiteral("Suffix"))};
}

DbRows MagazynyDocelowe(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT Nr_Mag, Nazwa FROM tslMagazyn WHERE Nr_Mag <> ? ORDER BY Nr_Mag"), {nrMag});
}

DbRows Magazyny(DbConnection& c) {
    return MagazynyRows(c);
}

DbRows Waluty(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT IDWaluty, Nazwa FROM tslWaluta ORDER BY IDWaluty"));
}

DbRows StawkiVat(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT VAT FROM tslVAT ORDER BY Aktualny DESC, Kolejnosc, VAT"));
}

DbRows Kartoteki(DbConnection& c) {
    return KartMagRows(c);
}

DbRows DokumentyMMDoPobrania(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT * FROM sp_PrzesuniecieMM_ListaDokDoPobrania(?)"), {nrMag});
}

std::optional<DbRow> Naglowek(DbConnection& c, const QString& uid) {
    const DbRows rows = c.exec(QStringLiteral("SELECT * FROM tblDokTrans WHERE UID = ?"), {uid});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

bool ZastosujKursDokMag(DbConnection& c, const QString& dokUid) {
    return c.scalar(QStringLiteral("SELECT sp_ZastosujKursDokMag(?)"), {dokUid}).toBool();
}

QVariant LimitDokumentu(DbConnection& c, const QString& dokUid, const QString& okres, int jednFK) {
    return c.scalar(QStringLiteral("SELECT Fn_LimitKredytowy(?, ?, ?)"), {dokUid, okres, jednFK});
}

QVariant LimitKlienta(DbConnection& c, int idOdbiorcy, const QString& waluta, const QDateTime& data) {
    return c.scalar(QStringLiteral("SELECT Fn_LimitKredytowyKlienta(?, ?, ?)"), {idOdbiorcy, waluta, data});
}

DbRows ListaAutoryzacji(DbConnection& c, const QString& dokUid) {
    return c.exec(QStringLiteral("SELECT * FROM sp_ListaAutoryzacjaKredytu(?)"), {dokUid});
}

// The statement is run for its effect only; its result is dropped.
void WybierzAutoryzacje(DbConnection& c, const QString& dokUid, int id) {
    c.exec(QStringLiteral("SELECT sp_WybierzAutoryzacjaKredytu(?, ?)"), {dokUid, id});
}

int MetodaRozchodu(DbConnection& c, int nrMag) {
    const QVariant v = c.scalar(QStringLiteral("SELECT MetodaRozchodu FROM tslMagazyn WHERE Nr_Mag = ?"), {nrMag});
    return v.isNull() ? 1 : v.toInt();
}

// Candidates depend on the correction document, joined as k. If it has a DokSprz_UID or its
// TypKorekty is 2, lines come from headers tied to that sales document or to one listed for it in
// tblDokSprzedazy_Korekty, whatever their code or client. Otherwise code and client must match.
// The left join keeps candidates when the correction has no row yet: the columns of k are then
// NULL and the ELSE branch applies.
DbRows PozycjeDoKorekty(DbConnection& c, int nrMag, int kodDok, int idOdbiorcy, int wk, const QString& indeks,
                        const QString& dokUid) {
    // dokUid is bound twice, first to find k and again, in fifth place, to keep the document's own
    // lines out. Only lines with WskaznikZmiany 1 qualify, and the limit keeps the newest 200.
    return c.exec(
        QStringLiteral(
            "SELECT l.UID, h.Nr_dokum, h.Data_wystawienia, l.IloscBrutto, l.Cena "
            "FROM tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = l.UID_MainTab "
            "LEFT JOIN tblDokTrans k ON k.UID = ?::citext "
            "WHERE h.Nr_Mag = ? AND l.WK = ? AND l.Indeks = ? AND h.UID <> ?::citext AND l.WskaznikZmiany = 1 "
            "AND CASE WHEN k.DokSprz_UID IS NOT NULL OR k.TypKorekty = 2 "
            "THEN h.UID_DokSprzedazy = k.DokSprz_UID OR h.UID_DokSprzedazy IN "
            "(SELECT s.UID_DokSprzedazy_K FROM tblDokSprzedazy_Korekty s WHERE s.UID_DokTrans = k.UID) "
            "ELSE h.KodDok = ? AND h.IDOdbiorcy = ? END "
            "ORDER BY h.Data_wystawienia DESC, h.Nr_dokum DESC LIMIT 200"),
        {dokUid, nrMag, wk, indeks.trimmed(), dokUid, kodDok, idOdbiorcy});
}

QString ZatwierdzenieSql() {
    return QStringLiteral("SELECT sp_ZatwierdzDokumentMag(?, ?)");
}

std::optional<std::pair<Currency, Currency>> WartoscDokSprzedazy(DbConnection& c, const QString& dokSprzUid) {
    if (dokSprzUid.trimmed().isEmpty())
        return std::nullopt;
    const DbRows rows = c.exec(QStringLiteral("SELECT * FROM sp_DokSprz_Podsumowanie(?)"), {dokSprzUid});
    if (rows.isEmpty())
        return std::nullopt;
    // A NULL total becomes a default Currency, so nullopt is left to mean that no UID was given or
    // no row came back.
    return std::make_pair(rows.first().money(QStringLiteral("WartoscNetto")).value_or(Currency()),
                          rows.first().money(QStringLiteral("WartoscBrutto")).value_or(Currency()));
}

QString TypDokSprzedazy(DbConnection& c, const QString& dokSprzUid) {
    if (dokSprzUid.trimmed().isEmpty())
        return QString();
    const DbRows rows = c.exec(QStringLiteral("SELECT Typ FROM tblDokSprzedazy WHERE UID = ?"), {dokSprzUid});
    return rows.isEmpty() ? QString() : rows.first().str(QStringLiteral("Typ")).trimmed();
}

} // namespace StockDb

QString ObetnijIlosc(const QString& ilosc, int precyzja) {
    auto l = Rozbierz(ilosc);
    if (!l)
        return {};
    // Digits are dropped, not rounded: "-1.239" at 2 decimals gives "-1.23". A precision outside 0
    // to 3 is brought to the nearer end.
    l->ulamek = l->ulamek.left(qBound(0, precyzja, 3));
    // The cut can expose new trailing zeros: "1.204" at 2 decimals leaves "20", which becomes "2".
    while (l->ulamek.endsWith(QLatin1Char('0')))
        l->ulamek.chop(1);
    // The cut can also leave nothing but a sign: "-0.004" at 2 decimals must give "0", not "-0".
    if (l->calosc == QLatin1String("0") && l->ulamek.isEmpty())
        l->ujemna = false;
    return Zloz(*l);
}

std::optional<int> PorownajIlosci(const QString& a, const QString& b) {
    const auto la = Rozbierz(a), lb = Rozbierz(b);
    if (!la || !lb)
        return std::nullopt;
    // Differing signs settle the comparison at once; this holds for zero too, because Rozbierz
    // never leaves it a minus.
    if (la->ujemna != lb->ujemna)
        return la->ujemna ? -1 : 1;
    const int m = PorownajModuly(*la, *lb);
    // Among negative numbers the larger size is the smaller value: for -3 against -2 the sizes
    // give 1 and the result is -1.
    return la->ujemna ? -m : m;
}

QString DopasujIloscDoStanu(const QString& ilosc, const QString& stan, bool* cut) {
    if (cut)
        *cut = false;
    auto l = Rozbierz(ilosc);
    auto s = Rozbierz(stan);
    // With an unreadable quantity or stock, or a negative stock, there is no limit to apply; the
    // quantity goes back as typed and cut stays false.
    if (!l || !s || s->ujemna)
        return ilosc;
    // A quantity that fits is returned exactly as typed, so "5,0" is not rewritten as "5".
    if (PorownajModuly(*l, *s) <= 0)
        return ilosc;
    if (cut)
        *cut = true;
    // The result is the stock with the sign of the quantity: "-8" against "5.50" gives "-5.5". A
    // zero stock gets no minus.
    s->ujemna = l->ujemna && !(s->calosc == QLatin1String("0") && s->ulamek.isEmpty());
    return Zloz(*s);
}

QString NowyUid() {
    return QUuid::createUuid().toString().toUpper();
}

QDate DataNowegoDokumentu(const QDate& dzis, const QDate& okresOd, const QDate& okresDo) {
    // Either end of the period may be open. For a period of January, 5 February gives 31 January
    // and 20 December gives 1 January.
    QDate d = dzis;
    if (okresOd.isValid() && d < okresOd)
        d = okresOd;
    if (okresDo.isValid() && d > okresDo)
        d = okresDo;
    return d;
}

int StawkaVat(const QString& vat) {
    bool ok = false;
    const int v = vat.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// An absent price stays absent instead of turning into zero. The rate goes through StawkaVat, so
// "zw" is calculated as 0 percent, and rounding is the last step.
std::optional<Currency> CenaBruttoZNetto(std::optional<Currency> netto, const QString& vat) {
    if (!netto)
        return std::nullopt;
    return RoundCurr(*netto * PercentToFactor(Currency::fromUnits(StawkaVat(vat))));
}

// Divides by the same factor that CenaBruttoZNetto multiplies by. Each direction rounds its own
// result, so going there and back need not give the starting price.
std::optional<Currency> CenaNettoZBrutto(std::optional<Currency> brutto, const QString& vat) {
    if (!brutto)
        return std::nullopt;
    return RoundCurr(*brutto / PercentToFactor(Currency::fromUnits(StawkaVat(vat))));
}

} // namespace kalvero
