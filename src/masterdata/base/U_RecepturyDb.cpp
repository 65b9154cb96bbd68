/*
 * Runs the database's queries and stored functions for recipes, stock details, serial numbers and
 * colour or expiry stock, and turns their results into typed values. The functions share no state
 * beyond the connection passed in; a missing result comes back as nullopt, no rows, an empty text
 * or zero, depending on the return type. Values are bound by position, so the order of each
 * argument list must follow the "?" marks in its SQL text, not the parameters of the C++ function.
 * Colour stock needs an order of calls: DodajPozycjeKoloru creates the row that UstawStanKoloru
 * later updates.
 */
#include "U_RecepturyDb.h"
#include "U_DateText.h"
#include "U_Globals.h"

#include <QDate>

namespace kalvero {

DbRows ListaPozDlaRecTree(DbConnection& c, int wk, const QString& indeks, int nrMag, const QString& uidReceptury) {
    // The quantity is the literal 1.0 in third place, so the four bound values fill the places
    // around it.
    return c.exec(QStringLiteral("SELECT * FROM sp_ListaPozDlaRecTree(?, ?, 1.0, ?, ?)"),
                  {wk, indeks, nrMag, uidReceptury});
}

int RecepturaCopy(DbConnection& c, int wk, const QString& zrodlo, const QString& cel) {
    // A NULL result reads as 0, because toInt() of a null QVariant gives 0.
    return c.scalar(QStringLiteral("SELECT sp_Receptura_Copy(?, ?, ?)"), {wk, zrodlo, cel}).toInt();
}

// The database prices each line and adds the results up. The two "?" of the price call stand
// before the one in WHERE, so the recipe's UID is bound last. sum() over no lines is NULL, which
// value_or turns into a zero amount.
Currency KwotaReceptury(DbConnection& c, int nrMag, const QString& uidReceptury, int rodzaj) {
    return Currency::fromVariant(
               c.scalar(QStringLiteral("SELECT sum(Fn_OstatniaCenaZakupu(?, WK, Indeks, ?, localtimestamp)) "
                                       "FROM tblRecepturySzcz WHERE UID_MainTab = ?"),
                        {nrMag, rodzaj, uidReceptury}))
        .value_or(Currency());
}

// The code is trimmed before the comparison, so padding around it does not hide the item.
std::optional<NazwaJm> NazwaIndeksu(DbConnection& c, int wk, const QString& indeks) {
    const DbRows r =
        c.exec(QStringLiteral("SELECT Nazwa, JM FROM tblKartOp WHERE WK = ? AND Indeks = ?"), {wk, indeks.trimmed()});
    if (r.isEmpty())
        return std::nullopt;
    return NazwaJm{r.first().str(QStringLiteral("Nazwa")), r.first().str(QStringLiteral("JM"))};
}

// As in KwotaReceptury, sum() over no rows is NULL and ends up as zero, so an item without
// components cannot be told from one whose shares add up to nothing.
Currency SumaProcentSkladowych(DbConnection& c, int id) {
    return Currency::fromVariant(
               c.scalar(QStringLiteral("SELECT sum(ProcentUdzialu) FROM tslSkladoweIndeksuSzcz WHERE ID = ?"), {id}))
        .value_or(Currency());
}

// Only the first row of the result is used. The number is trimmed first, as in
// KartSeriaRozchodInfo, so both look up the same text.
std::optional<KartSeriaMiejsce> KartSeriaSzukaj(DbConnection& c, const QString& nrSeryjny) {
    const DbRows r = c.exec(QStringLiteral("SELECT * FROM sp_KartSeria_Szukaj(?)"), {nrSeryjny.trimmed()});
    if (r.isEmpty())
        return std::nullopt;
    const DbRow& w = r.first();
    KartSeriaMiejsce m;
    m.nrMag = int(w.integer(QStringLiteral("NrMag")));
    m.kod = int(w.integer(QStringLiteral("Kod")));
    // A NULL document number leaves nrDok unset instead of turning into number 0.
    if (!w.isNull(QStringLiteral("NrDok")))
        m.nrDok = int(w.integer(QStringLiteral("NrDok")));
    m.uidDokTrans = w.str(QStringLiteral("UID_DokTrans"));
    m.uidLinii = w.str(QStringLiteral("UID_DokTransSzcz"));
    return m;
}

QString KartSeriaRozchodInfo(DbConnection& c, const QString& nrSeryjny) {
    const DbRows r = c.exec(QStringLiteral("SELECT * FROM sp_KartSeria_RozchodInfo(?)"), {nrSeryjny.trimmed()});
    if (r.isEmpty())
        return QString();
    const DbRow& w = r.first();
    // A row without a document number means the serial number is known but has no issue document
    // yet; a number the function returns no row for has already left with an empty text above.
    if (w.isNull(QStringLiteral("NrDok")))
        return QStringLiteral("Do rozchodu");
    // All four texts go into one arg() call, which replaces the places in a single pass. Chained
    // calls would search the inserted text again, so a client name containing "%1" could be
    // changed.
    return QStringLiteral("%1 / %2 / %3: %4")
        .arg(w.str(QStringLiteral("Kod")), w.str(QStringLiteral("NrDok")),
             DateText(w.value(QStringLiteral("Data")).toDate()), w.str(QStringLiteral("Nazwa")));
}

QString IloscKartSeria(DbConnection& c, const QString& uidLinii) {
    return c.scalar(QStringLiteral("SELECT Fn_IloscKartSeria(?)"), {uidLinii}).toString();
}

namespace {
// The item's lines with their documents and directions in a warehouse, optionally within a range of days.
const char* const kLinieDokumentow =
    "SELECT CASE WHEN KD.Rodzaj = ? THEN 'P' ELSE 'R' END AS R, KD.Symbol, DT.KodDok, DT.Nr_dokum, "
    "DT.Data_wystawienia, DS.IloscBrutto AS Ilosc, DS.Cena AS CenaNetto, "
    "B.CenaZakupu AS CenaDostawy, B.Data_wystawienia AS DataDostawy, "
    "DT.IDOdbiorcy AS SymbolKontrahenta, K.Nazwa_Firmy AS NazwaKontrahenta, DS.IloscKlienta AS IloscKL, "
    "DT.Zamowienie AS \"Zamówienie\", DT.UID AS DokTransUID, KD.Rodzaj "
    "FROM tblDokTransSzcz DS JOIN tblDokTrans DT ON DT.UID = DS.UID_MainTab "
    "JOIN tslKodyDok KD ON KD.Nr_Mag = DT.Nr_Mag AND KD.KodDok = DT.KodDok "
    "LEFT JOIN tblKartStanB B ON B.UID_MainTab = DS.WybranaDostawaUID "
    "LEFT JOIN tblKlienci K ON K.IDOdbiorcy = DT.IDOdbiorcy "
    "WHERE DT.Nr_Mag = ? AND DS.WK = ? AND DS.Indeks = ? "
    "AND DT.Data_wystawienia >= CAST(? AS date) AND DT.Data_wystawienia < CAST(? AS date) + 1 "
    "ORDER BY DT.Data_wystawienia, DT.Nr_dokum";

// An unbounded end of the range as the first or the last day the program can store.
QDate Od(const QDate& d) {
    return d.isValid() ? d : QDate(1, 1, 1);
}
QDate Do(const QDate& d) {
    // The query asks for days before this date plus one, so 9999-12-30 becomes "before 9999-12-31"
    // and the sum stays within four-digit years.
    return d.isValid() ? d : QDate(9999, 12, 30);
}
} // namespace

DbRows SzczegolyIndeksu(DbConnection& c, int linia, int nrMag, int wk, const QString& indeks,
                        const TOkresSzczegolow& okres) {
    switch (linia) {
    case 0:
        return c.exec(QStringLiteral("SELECT * FROM wi_DostawyIndeksu(?, ?, ?, 1)"), {nrMag, wk, indeks});
    case 1:
        return c.exec(QString::fromUtf8(kLinieDokumentow), {okres.rdP, nrMag, wk, indeks, Od(QDate()), Do(QDate())});
    case 5:
        // The upper end is compared as "before the next day". A period ending on 31 March is read
        // as before 1 April, so a document issued at 15:00 on the 31st still counts.
        return c.exec(QString::fromUtf8(kLinieDokumentow),
                      {okres.rdP, nrMag, wk, indeks, Od(okres.od), Do(okres.doDnia)});
    case 2: {
        // Month by month over the period; the opening stock sums every earlier line of the warehouse.
        const QDate od = okres.od.isValid() ? okres.od : QDate(Clock::today().year(), 1, 1);
        // The missing end follows the year of the start, not the current year: a start of 15 April
        // 2023 without an end runs to 31 December 2023.
        const QDate dd = okres.doDnia.isValid() ? okres.doDnia : QDate(od.year(), 12, 31);
        // Rows cover whole months, whatever day the period starts or ends on. A start of 15 April
        // and an end of 10 December give nine rows, from 1 April up to 1 January. "ruch" has no
        // date condition because the opening stock needs the earlier movements too. Each closing
        // stock sums everything before the next month, so it equals the next row's opening stock.
        // rdP is bound twice, once for receipts and once for issues.
        return c.exec(
            QStringLiteral(
                "WITH ruch AS (SELECT DT.Data_wystawienia::date AS d, "
                "CASE WHEN KD.Rodzaj = ? THEN DS.IloscBrutto ELSE 0 END AS p, "
                "CASE WHEN KD.Rodzaj = ? THEN 0 ELSE DS.IloscBrutto END AS r "
                "FROM tblDokTransSzcz DS JOIN tblDokTrans DT ON DT.UID = DS.UID_MainTab "
                "JOIN tslKodyDok KD ON KD.Nr_Mag = DT.Nr_Mag AND KD.KodDok = DT.KodDok "
                "WHERE DT.Nr_Mag = ? AND DS.WK = ? AND DS.Indeks = ?), "
                "m AS (SELECT g::date AS od, (g + interval '1 month')::date AS nast "
                "FROM generate_series(date_trunc('month', CAST(? AS date)), CAST(? AS date), interval '1 month') g) "
                "SELECT row_number() OVER (ORDER BY m.od) AS Lp, "
                "(ARRAY['styczeń','luty','marzec','kwiecień','maj','czerwiec','lipiec','sierpień','wrzesień',"
                "'październik','listopad','grudzień'])[extract(month FROM m.od)::int] || ' ' || "
                "extract(year FROM m.od)::int AS Miesiac, "
                "COALESCE((SELECT sum(p - r) FROM ruch WHERE d < m.od), 0) AS Poczatek, "
                "COALESCE((SELECT sum(p) FROM ruch WHERE d >= m.od AND d < m.nast), 0) AS Przychod, "
                "COALESCE((SELECT sum(r) FROM ruch WHERE d >= m.od AND d < m.nast), 0) AS Rozchod, "
                "COALESCE((SELECT sum(p - r) FROM ruch WHERE d < m.nast), 0) AS Koniec, "
                "extract(month FROM m.od)::int AS Mies, extract(year FROM m.od)::int AS Rok FROM m ORDER BY m.od"),
            {okres.rdP, okres.rdP, nrMag, wk, indeks, od, dd});
    }
    case 3: {
        // Without a real month and year there is nothing to list, which is also the case for a
        // default TOkresSzczegolow, where both are 0. The check also keeps QDate from being built
        // with an impossible month.
        if (okres.mies < 1 || okres.mies > 12 || okres.rok < 1)
            return {};
        const QDate od(okres.rok, okres.mies, 1);
        // The range runs from the first day up to, but not including, the first day of the next
        // month; addMonths carries the year, so 12/2023 ends before 1 January 2024. The column
        // that does not apply to a line's direction stays NULL rather than 0.
        return c.exec(QStringLiteral("SELECT DT.UID, DT.UID AS DokTransUID, KD.Rodzaj, KD.Symbol, DT.KodDok, "
                                     "DT.Nr_dokum, DT.Data_wystawienia, "
                                     "CASE WHEN KD.Rodzaj = ? THEN DS.IloscBrutto END AS Przychod, "
                                     "CASE WHEN KD.Rodzaj = ? THEN NULL ELSE DS.IloscBrutto END AS Rozchod "
                                     "FROM tblDokTransSzcz DS JOIN tblDokTrans DT ON DT.UID = DS.UID_MainTab "
                                     "JOIN tslKodyDok KD ON KD.Nr_Mag = DT.Nr_Mag AND KD.KodDok = DT.KodDok "
                                     "WHERE DT.Nr_Mag = ? AND DS.WK = ? AND DS.Indeks = ? "
                                     "AND DT.Data_wystawienia >= ? AND DT.Data_wystawienia < ? "
                                     "ORDER BY DT.Data_wystawienia, DT.Nr_dokum"),
                      {okres.rdP, okres.rdP, nrMag, wk, indeks, od, od.addMonths(1)});
    }
    case 4:
        // This line spans the warehouses, so nrMag is not used, and the item code is bound before
        // the card number, the reverse of the other lines.
        return c.exec(
            QStringLiteral("SELECT KS.Nr_Mag, MA.Nazwa AS MagNazwa, SUM(KS.BO + KS.PR) AS Stan "
                           "FROM tblKartStanB KS JOIN tslMagazyn MA ON MA.Nr_Mag = KS.Nr_Mag "
                           "WHERE KS.Indeks = ? AND KS.WK = ? GROUP BY KS.Nr_Mag, MA.Nazwa ORDER BY KS.Nr_Mag"),
            {indeks, wk});
    case 6:
        // Type 'K' rows hold colour stock with the colour number in Symbol. The LEFT JOIN keeps a
        // colour that is not in tslKolory, with a NULL name.
        return c.exec(QStringLiteral("SELECT P.Symbol AS Kolor, K.Nazwa, SUM(P.Ilosc) AS Stan FROM tblKartPom P "
                                     "LEFT JOIN tslKolory K ON K.NrKoloru = P.Symbol WHERE P.WKP = 'K' AND "
                                     "P.Nr_Mag = ? AND P.WK = ? AND P.Indeks = ? GROUP BY P.Symbol, K.Nazwa "
                                     "ORDER BY P.Symbol"),
                      {nrMag, wk, indeks});
    case 7:
        // Type 'T' rows of the same table hold stock by expiry date; rows sharing a date are added
        // together.
        return c.exec(QStringLiteral("SELECT TerminWaznosci AS Termin, SUM(Ilosc) AS Stan FROM tblKartPom "
                                     "WHERE WKP = 'T' AND Nr_Mag = ? AND WK = ? AND Indeks = ? "
                                     "GROUP BY TerminWaznosci ORDER BY TerminWaznosci"),
                      {nrMag, wk, indeks});
    case 8:
        // The warehouse is taken from the document of the line a serial number belongs to, so a
        // number whose line or document cannot be joined is left out.
        return c.exec(QStringLiteral("SELECT DT.UID AS DokTransUID, KD.Rodzaj, DT.KodDok, DT.Nr_dokum, "
                                     "S.NrSeryjnyWlasny, DT.Data_wystawienia FROM tblKartSeria S "
                                     "JOIN tblDokTransSzcz DS ON DS.UID = S.UID_DokTransSzcz "
                                     "JOIN tblDokTrans DT ON DT.UID = DS.UID_MainTab "
                                     "JOIN tslKodyDok KD ON KD.Nr_Mag = DT.Nr_Mag AND KD.KodDok = DT.KodDok "
                                     "WHERE DT.Nr_Mag = ? AND DS.WK = ? AND DS.Indeks = ? ORDER BY S.NrSeryjnyWlasny"),
                      {nrMag, wk, indeks});
    default:
        return {};
    }
}

std::optional<DbRow> StanIndeksu(DbConnection& c, int nrMag, int wk, const QString& indeks) {
    const DbRows r = c.exec(QStringLiteral("SELECT * FROM sp_PobierzStanIndeksu(?, ?, ?)"), {nrMag, wk, indeks});
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

// The row starts with quantity 0 and today's date; the quantity itself is set afterwards with
// UstawStanKoloru, which finds the row by the same warehouse, card, item and colour.
void DodajPozycjeKoloru(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& kolor,
                        const QString& login) {
    c.exec(QStringLiteral("INSERT INTO tblKartPom (Nr_Mag, WK, Indeks, Data_wystawienia, WKP, Symbol, Ilosc, "
                          "Uzytkownik) VALUES (?, ?, ?, current_date, 'K', ?, 0, ?)"),
           {nrMag, wk, indeks.trimmed(), kolor, login});
}

// Only updates: 0 means that there was no such colour row, and none is created. The quantity
// travels as text and is cast to numeric in SQL, so no floating-point value comes between.
int UstawStanKoloru(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& kolor, Currency ilosc) {
    return c.execAffected(QStringLiteral("UPDATE tblKartPom SET Ilosc = CAST(? AS numeric) WHERE WKP = 'K' AND "
                                         "Nr_Mag = ? AND WK = ? AND Indeks = ? AND Symbol = ?"),
                          {ilosc.toString(), nrMag, wk, indeks.trimmed(), kolor});
}

// Works like UstawStanKoloru, but on the 'T' rows, with the expiry date as the key instead of the
// colour.
int UstawStanTerminu(DbConnection& c, int nrMag, int wk, const QString& indeks, const QDate& termin, Currency ilosc) {
    return c.execAffected(QStringLiteral("UPDATE tblKartPom SET Ilosc = CAST(? AS numeric) WHERE WKP = 'T' AND "
                                         "Nr_Mag = ? AND WK = ? AND Indeks = ? AND TerminWaznosci = ?"),
                          {ilosc.toString(), nrMag, wk, indeks.trimmed(), termin});
}

DbRows KartSeriaDokumenty(DbConnection& c, int nrMag, int kodDok, int rodzaj, std::optional<int> nrDok,
                          bool wszystkie) {
    // The optional number is appended last because its condition, inserted at %1, follows the
    // three fixed "?" marks. Only constant text goes into %1 and %2; the values stay bound.
    QVariantList args{nrMag, kodDok, rodzaj};
    if (nrDok)
        args << *nrDok;
    // Only documents whose period equals the current one are listed. The limit of ten depends on
    // wszystkie alone, so it also stands when a number is given.
    return c.exec(
        QStringLiteral("SELECT DT.UID, DT.Nr_dokum, DT.IDOdbiorcy AS Odbiorca, K.Nazwa_Firmy AS Firma, "
                       "DT.Data_wystawienia FROM tblDokTrans DT JOIN tslKodyDok KD ON KD.Nr_Mag = DT.Nr_Mag AND "
                       "KD.KodDok = DT.KodDok LEFT JOIN tblKlienci K ON K.IDOdbiorcy = DT.IDOdbiorcy "
                       "WHERE DT.Nr_Mag = ? AND DT.KodDok = ? AND KD.Rodzaj = ? "
                       "AND Fn_OkresSpraw(DT.Data_wystawienia::date) = Fn_BiezacyOkresSpraw() %1 "
                       "ORDER BY DT.Nr_dokum DESC %2")
            .arg(nrDok ? QStringLiteral("AND DT.Nr_dokum = ?") : QString(),
                 wszystkie ? QString() : QStringLiteral("LIMIT 10")),
        args);
}

DbRows KartSeriaLinie(DbConnection& c, const QString& uidDok) {
    // Lines with a quantity of zero or less are left out. UID breaks ties between lines with the
    // same Aktualizacja, so their order stays the same from one reading to the next.
    return c.exec(QStringLiteral("SELECT Fn_IloscKartSeriaOk(UID) AS Stan, Fn_NazwaIndeksu(WK, Indeks) AS Nazwa, UID, "
                                 "Cena, Opis FROM tblDokTransSzcz WHERE UID_MainTab = ? AND IloscBrutto > 0 ORDER BY "
                                 "Aktualizacja, UID"),
                  {uidDok});
}

} // namespace kalvero
