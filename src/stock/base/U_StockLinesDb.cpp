/*
 * Runs the database look-ups behind a line of a stock document and holds a few rules for
 * quantities, prices and shelf life that need no database. A look-up binds its values to one fixed
 * statement, runs it on the caller's connection and turns the rows into structs, optionals or
 * decimal text. Nothing is kept between calls, so the functions share only the connection and the
 * database's own state. Prices are mostly cast to text in SQL and parsed into Currency, which
 * avoids a trip through floating point. A missing row or a null becomes nullopt, an empty text or
 * a fixed default, depending on the function, so check which one applies before relying on a
 * result.
 */
#include "U_StockLinesDb.h"
#include "U_DateText.h"

namespace kalvero {

namespace {

// Folds two cases into nullopt, text that is no number and a zero, so a caller that divides by the
// result needs only one test.
std::optional<Currency> niezerowa(const QString& text) {
    const auto c = Currency::tryParse(text);
    if (!c || c->isZero())
        return std::nullopt;
    return c;
}

} // namespace

// Null is tested first so that it gives an empty text and not a "0", which callers would read as a
// real value.
QString LiczbaJakoTekst(const QVariant& v) {
    if (v.isNull())
        return {};
    if (const auto c = Currency::fromVariant(v))
        return c->toString();
    // A value that Currency cannot take is passed on as its own text instead of being dropped.
    return v.toString();
}

std::optional<Currency> TIndeksKlientaLinii::PrzelicznikJM() const {
    return niezerowa(przelicznik);
}

std::optional<Currency> TIndeksKlientaLinii::MianownikJM() const {
    return niezerowa(mianownik);
}

// Multiplies before dividing, so rounding in the quotient is not magnified by the divisor. With a
// quantity of 24, a divisor of 1 and a multiplier of 12 the result is 24 * 1 / 12 = 2. A quantity
// that is no number comes back exactly as it was given.
QString IloscKlienta(const QString& ilosc, const TIndeksKlientaLinii& k) {
    const auto q = Currency::tryParse(ilosc);
    const auto p = k.PrzelicznikJM();
    const auto m = k.MianownikJM();
    // A code kept without its units (a multiplier of 0) converts nothing rather than dividing by zero.
    if (!q || !p || !m)
        return ilosc;
    return (*q * *m / *p).toString();
}

namespace StockLinesDb {

// The number is trimmed before it is bound, and only the first row is used should the function
// return several.
std::optional<TSeriaWStanie> SeriaWStanie(DbConnection& c, const QString& nr) {
    const DbRows rows = c.exec(QStringLiteral("SELECT * FROM sp_KartSeria_PobierzDane(?)"), {nr.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    TSeriaWStanie s;
    s.wk = int(rows.first().integer(QStringLiteral("WK")));
    s.indeks = rows.first().str(QStringLiteral("Indeks"));
    s.uidKartSeria = rows.first().str(QStringLiteral("UID_KartSeria"));
    return s;
}

QString NrSeryjny(DbConnection& c, const QString& uidKartSeria) {
    if (uidKartSeria.isEmpty())
        return {};
    return c.scalar(QStringLiteral("SELECT NrSeryjnyWlasny FROM tblKartSeria WHERE UID = ?"), {uidKartSeria})
        .toString();
}

// A blank text must return early: the leading part of length 0 equals the empty text, so the
// condition would hold for every batch number that is not null. The trimmed text is bound twice,
// once for its length and once for the comparison. Grouping gives one row per item, so for "AB" an
// item with batches "AB1" and "AB2" appears once, with X "AB1".
DbRows IndeksyWgPartii(DbConnection& c, int nrMag, int wk, const QString& partia) {
    const QString p = partia.trimmed();
    if (p.isEmpty())
        return {};
    // Compared by its leading part as a value: wildcards typed in the number are taken literally.
    return c.exec(QStringLiteral("SELECT min(s.NrPartii) AS X, s.WK, s.Indeks FROM tblKartStanB s "
                                 "WHERE s.Nr_Mag = ? AND s.WK = ? AND s.BO + s.PR > 0 "
                                 "AND left(s.NrPartii, length(?::text)) = ?::text "
                                 "GROUP BY s.WK, s.Indeks ORDER BY s.Indeks LIMIT 200"),
                  {nrMag, wk, p, p});
}

// Returns the raw rows and lets the caller choose `rodzaj`; ListaIndeksow calls the same database
// function with that argument fixed at 2 and maps the rows into structs.
DbRows PobierzIndeksy(DbConnection& c, int nrMag, int wk, const QString& tekst, int tryb, int rodzaj) {
    return c.exec(QStringLiteral("SELECT * FROM sp_PobierzIndeksy(?, ?, ?, ?, ?)"),
                  {nrMag, wk, tekst.trimmed(), tryb, rodzaj});
}

// Several items may carry the same barcode; the ordering makes the pick repeatable, namely the
// lowest WK and then the lowest Indeks.
std::optional<QPair<int, QString>> IndeksWgKoduKreskowego(DbConnection& c, const QString& kod) {
    const DbRows rows =
        c.exec(QStringLiteral("SELECT WK, Indeks FROM tblKartOp WHERE KodKreskowy = ? ORDER BY WK, Indeks LIMIT 1"),
               {kod.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    return qMakePair(int(rows.first().integer(QStringLiteral("WK"))), rows.first().str(QStringLiteral("Indeks")));
}

QString NazwaAsortymentu(DbConnection& c, int asortyment) {
    return c
        .scalar(QStringLiteral("SELECT AsortNamePath || Nazwa FROM tslAsortyment WHERE Asortyment = ?"), {asortyment})
        .toString();
}

// The flag is sent as 1 or 0, and the function's own result is handed back as the count; a null
// result reads as 0.
int RozchodAsortymentu(DbConnection& c, int asortyment, const QString& dokUid, bool podrzedne) {
    return c.scalar(QStringLiteral("SELECT sp_RozchodStanuIndeksu(?, ?, ?)"), {asortyment, dokUid, podrzedne ? 1 : 0})
        .toInt();
}

DbRows ListaKolorow(DbConnection& c, const QString& tekst, int rodzaj, int nrMag, int wk, const QString& indeks) {
    return c.exec(QStringLiteral("SELECT * FROM sp_ListaKolorow(?, ?, ?, ?, ?)"),
                  {tekst.trimmed(), rodzaj, nrMag, wk, indeks});
}

// Tells an unknown colour from one without stock: no row gives nullopt, while a row with a stock
// of 0 gives the text "0".
std::optional<QString> StanKoloru(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& kolor) {
    const DbRows rows = c.exec(QStringLiteral("SELECT trim_scale(Stan)::text AS Stan FROM sp_StanKoloruDlaIndeksu(?, "
                                              "?, ?, ?)"),
                               {nrMag, wk, indeks, kolor});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().str(QStringLiteral("Stan"));
}

DbRows ListaTerminow(DbConnection& c, int nrMag, int wk, const QString& indeks) {
    return c.exec(QStringLiteral("SELECT TerminWaznosci, trim_scale(Stan)::text AS Stan "
                                 "FROM sp_ListaTerminyWaznosci(?, ?, ?)"),
                  {nrMag, wk, indeks});
}

// A null flag on the node also counts as false. The inner join returns no row when the item or its
// node is missing, and the empty value then converts to false.
bool ProwadziDateWaznosci(DbConnection& c, int wk, const QString& indeks) {
    return c
        .scalar(
            QStringLiteral("SELECT coalesce(A.ProwadzDateWaznosci, false) FROM tblKartOp KO "
                           "JOIN tslAsortyment A ON KO.Asortyment = A.Asortyment WHERE KO.WK = ? AND KO.Indeks = ?"),
            {wk, indeks})
        .toBool();
}

// Reads rows and not a single value, because a scalar could not tell a missing item (nullopt) from
// an item whose shelf life is 0 or not filled in (0).
std::optional<int> DniWaznosci(DbConnection& c, int wk, const QString& indeks) {
    const DbRows rows = c.exec(
        QStringLiteral("SELECT coalesce(DniWaznosciTowaru, 0) AS Dni FROM tblKartOp WHERE WK = ? AND Indeks = ?"),
        {wk, indeks});
    if (rows.isEmpty())
        return std::nullopt;
    return int(rows.first().integer(QStringLiteral("Dni")));
}

// Without a limit the default is 100, the strictest ordinary case: the whole shelf life must
// remain. The result is a percentage, in the form BrakWaznosci expects for `limitProcent`.
Currency LimitWaznosciKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks) {
    return Currency::fromVariant(c.scalar(QStringLiteral("SELECT Fn_PobierzLimitWaznosciKlienta(?, ?, ?)::text"),
                                          {idOdbiorcy, wk, indeks}))
        .value_or(Currency::fromUnits(100));
}

// The price travels as decimal text and is cast to numeric, so its digits reach the function
// unchanged. A null margin becomes 0, which the caller cannot tell from a real margin of 0; Marza
// returns an empty text in that case.
Currency MarzaRozchodu(DbConnection& c, int nrMag, int wk, const QString& indeks, Currency cena,
                       const QString& dostawaUid, bool konkretnaDostawa) {
    return Currency::fromVariant(
               c.scalar(QStringLiteral("SELECT Fn_MarzaRozchodu(?, ?, ?, CAST(? AS numeric), ?, ?)::text"),
                        {nrMag, wk, indeks, cena.toString(), dostawaUid, konkretnaDostawa ? 1 : 0}))
        .value_or(Currency());
}

// The counterpart of MarzaRozchodu with the same argument order, but the fourth value is a margin
// in per cent and not a price. A null result becomes a price of 0.
Currency CenaZMarzy(DbConnection& c, int nrMag, int wk, const QString& indeks, Currency marza,
                    const QString& dostawaUid, bool konkretnaDostawa) {
    return Currency::fromVariant(
               c.scalar(QStringLiteral("SELECT Fn_CenaSprzedazy(?, ?, ?, CAST(? AS numeric), ?, ?)::text"),
                        {nrMag, wk, indeks, marza.toString(), dostawaUid, konkretnaDostawa ? 1 : 0}))
        .value_or(Currency());
}

// A row without a currency counts as priced in `walutaKrajowa`, and case is ignored. With "PLN" as
// home currency, a request for "pln" finds both the rows marked PLN and the unmarked ones, while a
// request for "EUR" finds only rows marked EUR. Rows are ordered by Typ, and the newest come first
// within each Typ.
DbRows ListaCennika(DbConnection& c, int wk, const QString& indeks, const QString& walutaKrajowa,
                    const QString& waluta) {
    return c.exec(QStringLiteral("SELECT CenaZbytuNetto, Fn_CennikInfo(UID) AS Cennik FROM tblCennik "
                                 "WHERE WK = ? AND Indeks = ? AND upper(coalesce(Waluta, ?)) = upper(?) "
                                 "ORDER BY Typ, WazneOd DESC"),
                  {wk, indeks, walutaKrajowa, waluta});
}

DbRows CenyKlienta(DbConnection& c, int wk, const QString& indeks, int idOdbiorcy, const QString& waluta) {
    return c.exec(QStringLiteral("SELECT * FROM Fn_OstCenyTowKlienta(?, ?, ?, ?)"), {wk, indeks, idOdbiorcy, waluta});
}

// The function is called through SELECT for its effect and its result is dropped, so the caller
// gets no value back.
void ZapiszUpustKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks, Currency upust) {
    c.exec(QStringLiteral("SELECT ob_ZapUpustKlienta(?, ?, ?, CAST(? AS numeric))"),
           {idOdbiorcy, wk, indeks, upust.toString()});
}

// The last argument is fixed at 0. A missing cost becomes 0, unlike in CenaZakupu, which reports a
// missing price as nullopt.
Currency MarzaKoszt(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& dostawaUid) {
    return Currency::fromVariant(c.scalar(QStringLiteral("SELECT Fn_KosztRozchodu(?, ?, ?, ?, 0)::text"),
                                          {nrMag, wk, indeks, dostawaUid}))
        .value_or(Currency());
}

void UtworzCennik(DbConnection& c, int wk, const QString& indeks, Currency cena) {
    c.exec(QStringLiteral("SELECT sp_UtworzCennik(?, ?, CAST(? AS numeric))"), {wk, indeks, cena.toString()});
}

// Nullopt is kept and not turned into 0, so that DomyslnaCenaPozycji can pass on an unknown
// purchase price as unknown.
std::optional<Currency> CenaZakupu(DbConnection& c, int nrMag, int wk, const QString& indeks,
                                   const QString& dostawaUid) {
    return Currency::fromVariant(c.scalar(QStringLiteral("SELECT CenaAktualna::text FROM sp_CenaZakupu(?, ?, ?, ?)"),
                                          {nrMag, wk, indeks, dostawaUid}));
}

std::optional<Currency> CenaDokumentu(DbConnection& c, const QString& dokUid, int wk, const QString& indeks,
                                      const QString& dostawaUid) {
    return Currency::fromVariant(c.scalar(QStringLiteral("SELECT CenaAktualna::text FROM sp_CenaDokumentu(?, ?, ?, ?)"),
                                          {dokUid, wk, indeks, dostawaUid}));
}

// Without a row the result is the default struct: no prices, an empty quantity and no promotion.
// With a row, each price can still be missing on its own, so test every one before use.
TCenaSprzedazy CenaSprzedazy(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& dokUid) {
    const DbRows rows = c.exec(QStringLiteral("SELECT CenaAktualna::text AS CenaAktualna, CenaCY::text AS CenaCY, "
                                              "CenaOD::text AS CenaOD, trim_scale(IloscWykorzystana)::text AS "
                                              "IloscWykorzystana, Promocja FROM sp_CenaSprzedazy(?, ?, ?, ?)"),
                               {nrMag, wk, indeks, dokUid});
    TCenaSprzedazy r;
    if (rows.isEmpty())
        return r;
    const DbRow& row = rows.first();
    r.cenaAktualna = row.money(QStringLiteral("CenaAktualna"));
    r.cenaCY = row.money(QStringLiteral("CenaCY"));
    r.cenaOD = row.money(QStringLiteral("CenaOD"));
    r.iloscWykorzystana = row.str(QStringLiteral("IloscWykorzystana"));
    // Only the single letter P, in either case and with surrounding blanks ignored, marks a
    // promotion; a null or another text does not.
    r.promocja = row.str(QStringLiteral("Promocja")).trimmed().compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
    return r;
}

// Passes the VAT rate to sp_CenaSprzedazy as a fifth argument, which CenaSprzedazy leaves out, and
// reads only CenaAktualna from the answer.
std::optional<Currency> CenaBruttoCennika(DbConnection& c, int nrMag, int wk, const QString& indeks,
                                          const QString& dokUid, const QString& vat) {
    return Currency::fromVariant(
        c.scalar(QStringLiteral("SELECT CenaAktualna::text FROM sp_CenaSprzedazy(?, ?, ?, ?, ?)"),
                 {nrMag, wk, indeks, dokUid, vat}));
}

namespace {
// Maps the rows of both client-code look-ups, so the names read here must match the aliases in
// kKolumnyIndeksowKlienta. The multiplier and divisor stay as text, zero included; the zero is
// filtered out only in PrzelicznikJM and MianownikJM.
QList<TIndeksKlientaLinii> indeksyKlienta(const DbRows& rows) {
    QList<TIndeksKlientaLinii> out;
    for (const DbRow& r : rows) {
        TIndeksKlientaLinii k;
        k.indeks = r.str(QStringLiteral("IndeksKlienta"));
        k.iloscKlienta = r.str(QStringLiteral("IloscKlienta"));
        k.cenaKlienta = r.money(QStringLiteral("CenaKlienta"));
        k.jm = r.str(QStringLiteral("ObcyIndeksJM"));
        k.przelicznik = LiczbaJakoTekst(r.value(QStringLiteral("Przelicznik")));
        k.mianownik = LiczbaJakoTekst(r.value(QStringLiteral("Mianownik")));
        k.nazwa = r.str(QStringLiteral("Nazwa"));
        out.append(k);
    }
    return out;
}
// The select list shared by both look-ups. It ends with "FROM " and its trailing blank, so each
// caller appends its own table function directly. A column added here has no effect until
// indeksyKlienta reads it.
const char* const kKolumnyIndeksowKlienta =
    "SELECT IndeksKlienta, trim_scale(IloscKlienta)::text AS IloscKlienta, CenaKlienta::text AS CenaKlienta, "
    "ObcyIndeksJM, Przelicznik::text AS Przelicznik, Mianownik::text AS Mianownik, Nazwa FROM ";
} // namespace

// An empty quantity or a missing price is bound as null, because PostgreSQL refuses to cast an
// empty text to numeric and the whole call would fail. The explicit casts give each parameter its
// type even when the value is null.
QList<TIndeksKlientaLinii> IndeksyKlienta(DbConnection& c, const QString& dokUid, int wk, const QString& indeks,
                                          const QString& ilosc, std::optional<Currency> cena) {
    return indeksyKlienta(
        c.exec(QLatin1String(kKolumnyIndeksowKlienta) +
                   QStringLiteral("sp_ListaIndeksyKlienta(?::text, ?::integer, ?::text, ?::numeric, ?::numeric)"),
               {dokUid, wk, indeks.trimmed(), ilosc.isEmpty() ? QVariant() : QVariant(ilosc),
                cena ? QVariant(cena->toString()) : QVariant()}));
}

// Takes the warehouse and the client directly where IndeksyKlienta takes a document's UID. Null
// handling, columns and row mapping are the same, so a change to one usually belongs in the other.
QList<TIndeksKlientaLinii> IndeksyKlientaOdbiorcy(DbConnection& c, int nrMag, int idOdbiorcy, int wk,
                                                  const QString& indeks, const QString& ilosc,
                                                  std::optional<Currency> cena) {
    return indeksyKlienta(
        c.exec(QLatin1String(kKolumnyIndeksowKlienta) +
                   QStringLiteral("sp_ListaIndeksyKlientaSzcz(?::integer, ?::integer, ?::integer, "
                                  "?::text, ?::numeric, ?::numeric)"),
               {nrMag, idOdbiorcy, wk, indeks.trimmed(), ilosc.isEmpty() ? QVariant() : QVariant(ilosc),
                cena ? QVariant(cena->toString()) : QVariant()}));
}

// The join makes the result depend on the stock table: a serial record whose delivery has no row
// in tblKartStanB gives an empty text, just like an unknown one.
QString DostawaSerii(DbConnection& c, const QString& uidKartSeria) {
    if (uidKartSeria.isEmpty())
        return {};
    return c
        .scalar(QStringLiteral("SELECT b.UID_MainTab FROM tblKartSeria s "
                               "JOIN tblKartStanB b ON b.UID_MainTab = s.UID_DokTransSzcz WHERE s.UID = ?"),
                {uidKartSeria})
        .toString();
}

// An order is open while DataZakonczenia is null. An unknown number and a finished order both give
// false, so the result alone does not say which applies.
bool ZlecenieOtwarte(DbConnection& c, const QString& nrZlecenia) {
    return !c.exec(
                 QStringLiteral("SELECT NrZlecenia FROM tslNryZlecen WHERE NrZlecenia = ? AND DataZakonczenia IS NULL"),
                 {nrZlecenia.trimmed()})
                .isEmpty();
}

// Each entry is filled by position, so the values must follow the order of TOpakowanie's fields:
// id, nazwa, ilosc.
QList<TOpakowanie> ListaOpakowan(DbConnection& c, int wk, const QString& indeks) {
    QList<TOpakowanie> out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT ID, Nazwa, trim_scale(Ilosc)::text AS Ilosc "
                                                "FROM sp_ListaOpakowanIndeksu(?::integer, ?::text)"),
                                 {wk, indeks.trimmed()}))
        out.append({int(r.integer(QStringLiteral("ID"))), r.str(QStringLiteral("Nazwa")),
                    LiczbaJakoTekst(r.value(QStringLiteral("Ilosc")))});
    return out;
}

// Only builds the statement and its one bound value; whoever receives it runs it. BW is 'W' for a
// WskaznikZmiany of 1, 'B' for -1 and null otherwise. The unit comes from a subquery and not a
// join, so a line whose item has no card still appears, with a null JM. The citext cast makes the
// comparison of the UID ignore case.
TBoundSql PozycjeZMarza(const QString& dokUid) {
    return {
        QStringLiteral(
            "SELECT DTSZ.*, CASE DTSZ.WskaznikZmiany WHEN 1 THEN 'W' WHEN -1 THEN 'B' END AS BW,\r\n"
            "\tFn_NazwaIndeksu(DTSZ.WK, DTSZ.Indeks) AS Nazwa,\r\n"
            "\t(SELECT k.JM FROM tblKartOp k WHERE k.WK = DTSZ.WK AND k.Indeks = DTSZ.Indeks) AS JM,\r\n"
            "\tFn_SzFa_Marza(DTSZ.WK, DTSZ.Indeks, DTSZ.Cena, DTSZ.UID_MainTab, DTSZ.WybranaDostawaUID) AS Marza\r\n"
            "FROM tblDokTransSzcz DTSZ\r\n"
            "WHERE\tUID_MainTab = ?::citext\r\n"
            "ORDER BY Aktualizacja DESC"),
        {dokUid}};
}

// The meaning of X follows the search mode, and both stock figures are kept as text, empty when
// null.
QList<TIndeksZnaleziony> ListaIndeksow(DbConnection& c, int nrMag, int wk, const QString& tekst, int tryb) {
    QList<TIndeksZnaleziony> out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT * FROM sp_PobierzIndeksy(?::integer, ?::integer, ?::text, "
                                                "?::integer, 2)"),
                                 {nrMag, wk, tekst.trimmed(), tryb})) {
        TIndeksZnaleziony z;
        z.x = r.str(QStringLiteral("X"));
        z.wk = int(r.integer(QStringLiteral("WK")));
        z.indeks = r.str(QStringLiteral("Indeks"));
        z.nazwa = r.str(QStringLiteral("Nazwa"));
        z.opis = r.str(QStringLiteral("Opis"));
        z.stan = LiczbaJakoTekst(r.value(QStringLiteral("Stan")));
        z.stanAll = LiczbaJakoTekst(r.value(QStringLiteral("StanAll")));
        z.jm = r.str(QStringLiteral("JM"));
        out.append(z);
    }
    return out;
}

std::optional<TDanePozycji> PobierzDanePozycji(DbConnection& c, int wk, const QString& indeks, const QString& dokUid,
                                               const QString& dostawa) {
    const DbRows rows = c.exec(QStringLiteral("SELECT * FROM sp_SzFa_PobierzDanePozycji(?::integer, ?::text, ?::text, "
                                              "?::text)"),
                               {wk, indeks.trimmed(), dokUid, dostawa});
    // A row alone does not prove that the item exists: the function can answer with Istnieje
    // false, which is treated like no row at all.
    if (rows.isEmpty() || !rows.first().boolean(QStringLiteral("Istnieje")))
        return std::nullopt;
    const DbRow& r = rows.first();
    TDanePozycji d;
    // A missing net price becomes 0, while a missing discount or stock stays an empty text.
    d.cenaNetto = r.money(QStringLiteral("CenaNetto")).value_or(Currency());
    d.upust = LiczbaJakoTekst(r.value(QStringLiteral("Upust")));
    d.vat = r.str(QStringLiteral("VAT"));
    d.nazwa = r.str(QStringLiteral("Nazwa"));
    d.jm = r.str(QStringLiteral("Jm"));
    d.precyzja = int(r.integer(QStringLiteral("Precyzja")));
    d.stan = LiczbaJakoTekst(r.value(QStringLiteral("Stan")));
    return d;
}

QString Marza(DbConnection& c, int wk, const QString& indeks, Currency cena, const QString& dokUid,
              const QString& dostawa) {
    return LiczbaJakoTekst(c.scalar(QStringLiteral("SELECT Fn_SzFa_Marza(?::integer, ?::text, ?::numeric, ?::text, "
                                                   "?::text)"),
                                    {wk, indeks, cena.toString(), dokUid, dostawa}));
}

// The values follow the placeholders by position, which is why `nrMag` is bound twice, first for
// the margin method and then for the unit cost. Without a cost the WHERE leaves no row, and that
// ends as nullopt. The margin goes straight into a numeric cast, so it must be decimal text with a
// point; a comma or an empty text makes the statement fail.
std::optional<Currency> CenaWgMarzy(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& marza,
                                    const QString& dostawa) {
    // Priced against the same unit cost the margin is read from (the named delivery, else the one the warehouse's
    // issue method takes next), so a typed margin comes back unchanged.
    return Currency::fromVariant(
        c.scalar(QStringLiteral("SELECT Fn_CenaSprzedazyDlaMarzy(Fn_LiczycWStu(?::integer), ?::numeric, k) "
                                "FROM Fn_SzFa_KosztJednostki(?::integer, ?::integer, ?::text, ?::text) k "
                                "WHERE k IS NOT NULL"),
                 {nrMag, marza, nrMag, wk, indeks, dostawa}));
}

// Null is checked before the comparison, because it would convert to 0 and pass as a card that
// keeps quantities. A card whose TypKartoteki is null therefore also gives nullopt.
std::optional<bool> KartotekaIlosciowa(DbConnection& c, int wk) {
    const QVariant typ = c.scalar(QStringLiteral("SELECT TypKartoteki FROM tslKartMag WHERE WK = ?"), {wk});
    if (typ.isNull())
        return std::nullopt;
    return typ.toInt() != 2;
}

// Rows without a price are filtered out in SQL, so no caption shows a made-up 0.00. All three
// parts are filled by one arg call, which keeps a percent sign followed by a digit in Typ from
// being taken for a placeholder.
QStringList CennikIndeksu(DbConnection& c, int wk, const QString& indeks) {
    QStringList out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT CenaZbytuNetto, Typ, WazneOd FROM tblCennik "
                                                "WHERE WK = ? AND Indeks = ?::citext AND CenaZbytuNetto IS NOT NULL "
                                                "ORDER BY WazneOd DESC, Typ"),
                                 {wk, indeks}))
        out << QStringLiteral("%1: %2 od %3")
                   .arg(r.money(QStringLiteral("CenaZbytuNetto")).value_or(Currency()).toFixed(2),
                        r.str(QStringLiteral("Typ")), DateText(r.date(QStringLiteral("WazneOd"))));
    return out;
}

QString UpustKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks) {
    return c
        .scalar(QStringLiteral("SELECT trim_scale(Fn_PobierzUpustKlienta(?, ?, ?))::text"), {idOdbiorcy, wk, indeks})
        .toString();
}

// The NOT NULL test is needed because PostgreSQL puts nulls first in descending order, so LIMIT 1
// would otherwise pick a line without a number. The result suits NastepnaPozZam, which turns an
// empty text into "0001".
QString OstatniaPozZam(DbConnection& c, const QString& dokUid) {
    return c
        .scalar(QStringLiteral("SELECT PozZam FROM tblDokTransSzcz WHERE UID_MainTab = ? AND PozZam IS NOT NULL "
                               "ORDER BY PozZam DESC LIMIT 1"),
                {dokUid})
        .toString();
}

} // namespace StockLinesDb

// Four digits are a minimum width, not a limit: "0009" gives "0010" and "9999" gives "10000". A
// value that is no number is returned with its original blanks, not the trimmed copy.
QString NastepnaPozZam(const QString& ostatnia) {
    const QString t = ostatnia.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0001");
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        return ostatnia;
    return QStringLiteral("%1").arg(n + 1, 4, 10, QLatin1Char('0'));
}

// The comma is replaced before parsing, so "12,5" and "12.5" give the same value. Since unreadable
// text also gives 0, a caller that must tell it from a typed 0 has to check the text itself.
Currency LiczbaWpisana(const QString& text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Currency::tryParse(t).value_or(Currency());
}

// There is no fallback between sale and purchase prices: without `wypelnicCenaZak` an unknown sale
// price stays nullopt even when a purchase price is known. With it, a foreign-currency document
// whose receipt price is unknown or 0 uses `zakupu`.
std::optional<Currency> DomyslnaCenaPozycji(bool wypelnicCenaZak, bool walutaObca, std::optional<Currency> zakupu,
                                            std::optional<Currency> dokumentu, std::optional<Currency> sprzedazy) {
    if (!wypelnicCenaZak)
        return sprzedazy;
    // A foreign-currency document keeps the receipt's own price, free of the rate's rounding.
    if (walutaObca && dokumentu && !dokumentu->isZero())
        return dokumentu;
    return zakupu;
}

// The sign shows the direction: a price of 110 against a central 100 gives 10 * 100 / 100, shown
// as "  10.00 %", and a price of 90 gives " -10.00 %". The zero test guards the division.
QString RoznicaOdCenyCentralnej(std::optional<Currency> cena, std::optional<Currency> cenaCY) {
    if (!cena || !cenaCY || cenaCY->isZero())
        return {};
    const Currency procent = RoundCurr((*cena - *cenaCY) * Currency::fromUnits(100) / *cenaCY);
    return QStringLiteral("%1 %").arg(procent.toFixed(2), 7);
}

// A positive result is the number of days missing; zero or less means enough shelf life is left.
// For a shelf life of 30 days, a limit of 50 and an expiry 10 days after the issue, 15 days are
// required and 15 - 10 = 5 are missing.
int BrakWaznosci(int dniWaznosci, Currency limitProcent, const QDate& dataWystawienia, const QDate& termin) {
    // Whole days of the shelf life the client wants left, cut towards zero.
    const Currency wymagane = Currency::fromUnits(dniWaznosci) * limitProcent / Currency::fromUnits(100);
    // The raw value counts ten-thousandths, so the integer division drops the fraction: 10 days at
    // 33 per cent give 3.3, a raw 33000, and so 3 days.
    const qint64 dni = wymagane.raw() / 10000;
    // Counting from the expiry date to the issue date gives a negative number while the goods are
    // still in date, so adding it subtracts the days left. Qt returns 0 when either date is
    // invalid, and the result is then the full number of required days.
    return int(dni + termin.daysTo(dataWystawienia));
}

} // namespace kalvero
