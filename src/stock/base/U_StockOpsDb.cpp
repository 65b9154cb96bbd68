/*
 * Wraps the SQL queries and stored functions behind the stock-document operations in one function
 * each, all run on the DbConnection the caller passes in. Parameters are bound in the order of the
 * question marks, which sometimes differs from the order of the C++ arguments. Lists come back as
 * DbRows, and the functions returning int read the first row and give 0 when there is none. No
 * function here opens a transaction, so a caller that needs several calls to succeed together must
 * arrange that itself.
 */
#include "U_StockOpsDb.h"

#include "U_DateArg.h"

namespace kalvero::StockOpsDb {

namespace {
// Empty text becomes a null value, because PostgreSQL refuses to cast an empty string to numeric.
// Other text is passed on as it is and must already use '.' as the decimal mark.
QVariant Liczba(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}
// The null carries the int type, and the queries cast the parameter to integer as well, so a
// missing warehouse still has a definite type.
QVariant Mag(std::optional<int> nrMag) {
    return nrMag ? QVariant(*nrMag) : QVariant(QMetaType::fromType<int>());
}
} // namespace

DbRows KodyDoPrzeniesienia(DbConnection& c, int nrMag, int kodDok) {
    return c.exec(QStringLiteral("SELECT KodDok, Symbol, Nazwa FROM tslKodyDok WHERE Nr_Mag = ? "
                                 "AND Fn_KierunekDok(Rodzaj) = 'R' AND FnDok IN (2, 13) AND KodDok <> ? "
                                 "ORDER BY KodDok ASC"),
                  {nrMag, kodDok});
}

void PrzeniesDokument(DbConnection& c, const QString& uid, int nrMag, int kodDok, int nrDok, int kodDocelowy) {
    c.callProc(QStringLiteral("sp_PrzeniesDokument"), {uid, nrMag, kodDok, nrDok, kodDocelowy});
}

DbRows KodyPrzychodu(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT KodDok, Symbol, Nazwa FROM tslKodyDok WHERE Nr_Mag = ? "
                                 "AND Fn_KierunekDok(Rodzaj) = 'P' ORDER BY KodDok"),
                  {nrMag});
}

// Codes are joined on KodDok and Nr_Mag together, since a code is looked up within its warehouse.
// Documents issued on the same date are ordered by Aktualizacja, newest first. `limit` is the
// first argument but is bound last, where LIMIT stands.
DbRows DokumentyPrzychodu(DbConnection& c, int limit, int nrMag, int kodDok, const QString& pomijany) {
    return c.exec(QStringLiteral("SELECT 'Nr ' || dt.Nr_dokum || ' z dnia ' || to_char(dt.Data_wystawienia, "
                                 "'YYYY-MM-DD') AS Info, dt.UID FROM tblDokTrans dt JOIN tslKodyDok kd "
                                 "ON kd.KodDok = dt.KodDok AND kd.Nr_Mag = dt.Nr_Mag "
                                 "WHERE Fn_KierunekDok(kd.Rodzaj) = 'P' AND dt.Nr_Mag = ? AND dt.KodDok = ? "
                                 "AND dt.UID <> ? ORDER BY dt.Data_wystawienia DESC, dt.Aktualizacja DESC LIMIT ?"),
                  {nrMag, kodDok, pomijany, limit});
}

int KopiujPozycjePrzychodu(DbConnection& c, int nrMag, const QString& zrodloUid, const QString& dokUid,
                           const QString& login, bool nowyNrPartii) {
    const DbRows r =
        c.callProc(QStringLiteral("sp_AutoCopyDok"), {nrMag, zrodloUid, dokUid, login, nowyNrPartii ? 1 : 0});
    // The result column bears the name of the stored function, so the two names have to change
    // together.
    return r.isEmpty() ? 0 : int(r.first().integer(QStringLiteral("sp_AutoCopyDok")));
}

// Goes from the receipt's line to the delivery it names in WybranaDostawaUID and keeps the rack
// when that delivery's BO + PR is above 0. A rack used by several lines appears once, and lines
// without a rack are left out.
QStringList Regaly(DbConnection& c, int nrMag) {
    QStringList out;
    for (const DbRow& r :
         c.exec(QStringLiteral(
                    "SELECT DISTINCT DS.Regal FROM tblDokTrans DT JOIN tblDokTransSzcz DS ON DS.UID_MainTab = DT.UID "
                    "JOIN tblKartStanB SB ON SB.UID_MainTab = DS.WybranaDostawaUID JOIN tslKodyDok KD "
                    "ON KD.Nr_Mag = DT.Nr_Mag AND KD.KodDok = DT.KodDok WHERE DT.Nr_Mag = ? "
                    "AND Fn_KierunekDok(KD.Rodzaj) = 'P' AND SB.BO + SB.PR > 0 AND DS.Regal IS NOT NULL ORDER BY "
                    "DS.Regal"),
                {nrMag}))
        out << r.str(QStringLiteral("Regal"));
    return out;
}

int KopiujPaleteRegal(DbConnection& c, int nrMag, const QString& dokUid, const QString& login, const QString& regal) {
    const DbRows r = c.callProc(QStringLiteral("sp_AutoCopyDokPal"), {nrMag, dokUid, login, regal});
    return r.isEmpty() ? 0 : int(r.first().integer(QStringLiteral("sp_AutoCopyDokPal")));
}

// `kwota` is bound without Liczba, so it must not be empty; LiczbaDoBazy gives the decimal point
// that the numeric cast needs. The alias n names the column read below.
int RozbijKwote(DbConnection& c, const QString& dokUid, const QString& kwota) {
    const DbRows r = c.exec(QStringLiteral("SELECT sp_DokRozbijKwoteNaPoz(?, ?::numeric) AS n"), {dokUid, kwota});
    return r.isEmpty() ? 0 : int(r.first().integer(QStringLiteral("n")));
}

int RozliczStalyIndeks(DbConnection& c, const QString& dokUid) {
    const DbRows r = c.exec(QStringLiteral("SELECT ob_RozliczStalyIndeks(?) AS n"), {dokUid});
    return r.isEmpty() ? 0 : int(r.first().integer(QStringLiteral("n")));
}

DbRows ListaStalychIndeksow(DbConnection& c, const QString& dokUid) {
    return c.callProc(QStringLiteral("sp_ListaPozycjiStaleIndeksy"), {dokUid});
}

// An empty `cena` reaches the stored function as null, which keeps "no price given" apart from a
// price of 0.
int KopiujStalyIndeks(DbConnection& c, const QString& staly, const QString& dokUid, const QString& login,
                      const QString& cena) {
    const DbRows r = c.exec(QStringLiteral("SELECT sp_StaleIndeksy_KopiowaniePozycji(?, ?, ?, ?::numeric) AS n"),
                            {staly, dokUid, login, Liczba(cena)});
    return r.isEmpty() ? 0 : int(r.first().integer(QStringLiteral("n")));
}

DbRows ListaPozycjiDoKorekty(DbConnection& c, const QString& dokUid) {
    return c.callProc(QStringLiteral("sp_ListaPozycjiDoKorekty"), {dokUid});
}

// The third argument of the stored function is fixed at 0. Without a warehouse number the last one
// is null.
int KorektaKopiujPozycje(DbConnection& c, const QString& zrodloUid, const QString& dokUid, std::optional<int> nrMag) {
    const DbRows r = c.exec(QStringLiteral("SELECT sp_Korekta_KopiowaniePozycji(?, ?, 0, ?::integer) AS n"),
                            {zrodloUid, dokUid, Mag(nrMag)});
    return r.isEmpty() ? 0 : int(r.first().integer(QStringLiteral("n")));
}

// The eleven values are matched to the stored function by position alone: five numeric texts
// follow the two item codes, then come the document, the warehouse and, last, the discount.
// Swapping two of the numeric texts would raise no error, so keep this list in step with the SQL.
// Each empty numeric text is sent as null.
void KorektaTworzPozycje(DbConnection& c, const TPozycjaKorekty& p, const QString& dokUid, std::optional<int> nrMag) {
    c.exec(QStringLiteral("SELECT sp_Korekta_TworzPozycje(?, ?, ?, ?::numeric, ?::numeric, ?::numeric, ?::numeric, "
                          "?::numeric, ?, ?::integer, ?::numeric)"),
           {p.wk, p.indeks, p.indeksKlienta, Liczba(p.cena), Liczba(p.cenaBrutto), Liczba(p.cenaZakupu),
            Liczba(p.iloscBrutto), Liczba(p.iloscKlienta), dokUid, Mag(nrMag), Liczba(p.upustProcent)});
}

DbRows ListaFakturDoKorekty(DbConnection& c, const QString& dokUid, const QString& pomin, bool wszystkiePlatnika) {
    return c.callProc(QStringLiteral("ob_ListaFakturDoKor"), {dokUid, pomin, wszystkiePlatnika ? 1 : 0});
}

// Clears every invoice link of the document at once; DodajFaktureKorekty then adds links one at a
// time.
void UsunFakturyKorekty(DbConnection& c, const QString& dokUid) {
    c.exec(QStringLiteral("DELETE FROM tblDokSprzedazy_Korekty WHERE UID_DokTrans = ?"), {dokUid});
}

// A pair that would break a unique constraint is skipped without an error, so adding the same
// invoice again does no harm where such a constraint exists.
void DodajFaktureKorekty(DbConnection& c, const QString& dokUid, const QString& fakturaUid) {
    c.exec(QStringLiteral("INSERT INTO tblDokSprzedazy_Korekty (UID_DokTrans, UID_DokSprzedazy_K) VALUES (?, ?) "
                          "ON CONFLICT DO NOTHING"),
           {dokUid, fakturaUid});
}

DbRows ListaOpakowan(DbConnection& c, const QString& dokUid) {
    return c.callProc(QStringLiteral("sp_ListaOpakowanDoRozchodu"), {dokUid});
}

void UsunOpakowania(DbConnection& c, const QString& dokUid, int wk, const QString& indeks) {
    c.callProc(QStringLiteral("sp_UsunOpakowania"), {dokUid, wk, indeks});
}

// `ilosc` has no null fallback here, unlike the optional numbers above: it must be a decimal text
// that PostgreSQL can cast.
void DodajOpakowanie(DbConnection& c, const QString& dokUid, int wk, const QString& indeks, const QString& ilosc,
                     const QString& login) {
    c.exec(QStringLiteral("SELECT sp_DodajOpakowanieDoDokumentu(?, ?, ?, ?::numeric, ?)"),
           {dokUid, wk, indeks, ilosc, login});
}

// With other deliveries of 10 at 4.00 and 30 at 6.00, wartosc is 220 and stan 40, so srednia is
// 5.5000. A line of 10 at 8.00 then gives po = (80 + 220) / 50 = 6.0000. The line's own delivery
// is left out of d because its price and quantity are added separately; otherwise it would count
// twice. nullif turns a zero quantity into null, and coalesce makes that 0 instead of a division
// error. `ilosc` is bound twice and must be a number.
TCenyDostaw CenyDostaw(DbConnection& c, int wk, const QString& indeks, const QString& pomijana, Currency cena,
                       const QString& ilosc) {
    const DbRows r = c.exec(
        QStringLiteral("WITH d AS (SELECT CenaZakupu, BO + PR AS stan FROM tblKartStanB WHERE WK = ? AND Indeks = ? "
                       "AND BO + PR > 0 AND UID_MainTab <> ?), "
                       "s AS (SELECT min(CenaZakupu) AS mn, max(CenaZakupu) AS mx, sum(stan * CenaZakupu) AS wartosc, "
                       "sum(stan) AS stan FROM d) "
                       "SELECT coalesce(mn, 0) AS mn, coalesce(mx, 0) AS mx, "
                       "coalesce(round(wartosc / nullif(stan, 0), 4), 0) AS srednia, coalesce(stan, 0) AS stan, "
                       "coalesce(round((?::numeric * ?::numeric + coalesce(wartosc, 0)) / "
                       "nullif(?::numeric + coalesce(stan, 0), 0), 4), 0) AS po FROM s"),
        {wk, indeks, pomijana, cena.toString(), ilosc, ilosc});
    TCenyDostaw out;
    // The aggregates give one row even when no delivery matches, so zeros normally come from
    // coalesce; the defaults of TCenyDostaw cover an empty result.
    if (r.isEmpty())
        return out;
    const DbRow& row = r.first();
    out.minimalna = row.money(QStringLiteral("mn")).value_or(Currency());
    out.maksymalna = row.money(QStringLiteral("mx")).value_or(Currency());
    out.srednia = row.money(QStringLiteral("srednia")).value_or(Currency());
    out.stanInnych = row.str(QStringLiteral("stan"));
    out.sredniaPo = row.money(QStringLiteral("po")).value_or(Currency());
    return out;
}

// A null VAT comes back as an empty string.
QString VatIndeksu(DbConnection& c, int wk, const QString& indeks) {
    return c.scalar(QStringLiteral("SELECT VAT FROM tblKartOp WHERE WK = ? AND Indeks = ?"), {wk, indeks}).toString();
}

// Comparing with the day after `dzien` lets a price whose WazneOd has a time later on that day
// count too: for 10 May everything before 11 May 00:00 qualifies. nullopt means no price-list
// entry, whereas an entry with a null price gives 0 for that price.
std::optional<std::pair<Currency, Currency>> CenaCentralna(DbConnection& c, int wk, const QString& indeks,
                                                           const QDate& dzien) {
    const DbRows r = c.exec(QStringLiteral("SELECT CenaZbytuNetto, CenaZbytuBrutto FROM tblCennik WHERE WK = ? "
                                           "AND Indeks = ? AND Typ = 'Centralny' AND WazneOd < ?::date + 1 "
                                           "ORDER BY WazneOd DESC LIMIT 1"),
                            {wk, indeks, dzien});
    if (r.isEmpty())
        return std::nullopt;
    return std::make_pair(r.first().money(QStringLiteral("CenaZbytuNetto")).value_or(Currency()),
                          r.first().money(QStringLiteral("CenaZbytuBrutto")).value_or(Currency()));
}

DbRows KartotekiRozliczen(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT WK, Nazwa FROM tslKartMag WHERE TypKartoteki = 2 ORDER BY WK"));
}

// nullopt tells an unknown item from one whose name is empty.
std::optional<QString> NazwaIndeksu(DbConnection& c, int wk, const QString& indeks) {
    const DbRows r = c.exec(QStringLiteral("SELECT Nazwa FROM tblKartOp WHERE Indeks = ? AND WK = ?"), {indeks, wk});
    if (r.isEmpty())
        return std::nullopt;
    return r.first().str(QStringLiteral("Nazwa"));
}

// A missing DataOd or DataDo leaves that side of the period open, and both end days belong to it,
// as times are cut off by the cast to date. If several rows qualify, the lowest UID wins.
// `licznik` is compared with ProwadziStan, so a row of the other sort is not found.
std::optional<DbRow> StalyIndeksKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks, bool licznik,
                                        const QDate& dzien) {
    const DbRows r = c.exec(QStringLiteral("SELECT Indeks, Stan, Ilosc, Cena, DataStanu FROM tblKlienciStaleIndeksy "
                                           "WHERE IDOdbiorcy = ? AND WK = ? AND Indeks = ? "
                                           "AND (DataOd IS NULL OR DataOd::date <= ?) "
                                           "AND (DataDo IS NULL OR DataDo::date >= ?) AND ProwadziStan = ? "
                                           "ORDER BY UID LIMIT 1"),
                            {idOdbiorcy, wk, indeks, dzien, dzien, licznik});
    // The code read back must equal `indeks` exactly, so a looser match by the database, such as
    // one that ignores case, counts as not found.
    if (r.isEmpty() || r.first().str(QStringLiteral("Indeks")) != indeks)
        return std::nullopt;
    return r.first();
}

// The item code is bound before `wk`, the reverse of the argument order. An empty quantity,
// reading or sub-meter text is sent as null, not as 0.
void RozliczWode(DbConnection& c, const QString& dokUid, int idOdbiorcy, const QDate& poprzednie, const QDate& dataDok,
                 int wk, const TPozycjaWody& p) {
    c.exec(QStringLiteral("SELECT ob_RozliczWode(?, ?, ?, ?, ?, ?, ?::numeric, ?::numeric, ?::numeric)"),
           {dokUid, idOdbiorcy, DateArg(poprzednie), DateArg(dataDok), p.indeks, wk, Liczba(p.ilosc), Liczba(p.stan),
            Liczba(p.podliczniki)});
}

// Two arguments of the stored function are always null here; the document date and the target
// document follow them.
int TworzWzCykliczna(DbConnection& c, int nrMag, int idOdbiorcy, const QDate& dataDok, const QString& dokUid) {
    const DbRows r = c.exec(QStringLiteral("SELECT ob_TworzWzCykliczna(?, ?, NULL, NULL, ?, ?) AS n"),
                            {nrMag, idOdbiorcy, DateArg(dataDok), dokUid});
    return r.isEmpty() ? 0 : int(r.first().integer(QStringLiteral("n")));
}

// Takes no date: both nulls and the 1 are fixed in the SQL, and only warehouse, client and
// document vary.
int IndeksyWydane(DbConnection& c, int nrMag, int idOdbiorcy, const QString& dokUid) {
    const DbRows r =
        c.exec(QStringLiteral("SELECT ob_IndeksyWydane(?, ?, NULL, NULL, 1, ?) AS n"), {nrMag, idOdbiorcy, dokUid});
    return r.isEmpty() ? 0 : int(r.first().integer(QStringLiteral("n")));
}

} // namespace kalvero::StockOpsDb
