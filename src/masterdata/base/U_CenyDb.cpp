/*
 * Computes prices and margins and holds the SQL of the price list. The arithmetic works on raw
 * ten-thousandths in 128-bit integers and rounds once, to two decimals. Statements take their
 * values by position, so the order and number of parameters must match the question marks; missing
 * optional values go in as typed nulls. A price row stores its type as text while the code works
 * with short codes such as KL or PR, and the TC group of toolSysVars translates between the two.
 * The editor's two statements share a name expression, a filter and the builder of that filter's
 * parameters.
 */
#include "U_CenyDb.h"

#include <QRegularExpression>

namespace kalvero {

namespace {

// Integer division rounding half away from zero.
__int128 divRoundAway(__int128 a, __int128 b) {
    // Moves the sign to the numerator, so the remainder test below can compare with a positive
    // divisor.
    if (b < 0) {
        a = -a;
        b = -b;
    }
    // Division truncates toward zero: -7 / 2 gives q = -3 and r = -1, and as 2 * 1 >= 2 the result
    // is -4. The direction comes from a, not q, because q is 0 for -1 / 2, which must become -1.
    const __int128 q = a / b;
    const __int128 r = a % b;
    if (2 * (r < 0 ? -r : r) >= b)
        return a < 0 ? q - 1 : q + 1;
    return q;
}

// Brings a 128-bit result back to the 64 bits Currency holds, throwing instead of cutting off the
// high bits.
Currency fromWide(__int128 raw) {
    if (raw > INT64_MAX || raw < INT64_MIN)
        throw ERangeError("Kwota poza zakresem");
    return Currency::fromRaw(static_cast<int64_t>(raw));
}

// 100 % in ten-thousandths of a per cent.
constexpr __int128 kFull = 100 * Currency::Scale;

// Amounts are bound as decimal text, which is why the statements cast them to numeric. No amount
// becomes a null of text type, so the cast gives a numeric NULL.
QVariant money(std::optional<Currency> c) {
    return c ? QVariant(c->toString()) : QVariant(QMetaType(QMetaType::QString));
}

} // namespace

// Takes one to three digits with an optional fraction after a point or comma, so "23" and "5,5"
// are rates. Other text, such as "zw", gives the default Currency. As no sign is accepted, the
// divisor in NettoZBrutto stays above zero.
Currency StawkaVAT(const QString& vat) {
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,3}([.,][0-9]+)?$"));
    const QString t = vat.trimmed();
    if (!re.match(t).hasMatch())
        return Currency();
    return Currency::parse(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
}

Currency BruttoZNetto(Currency netto, const QString& vat) {
    // Net 9.99 at 23 %: 99900 * 1230000 / 100000000 = 1228.77, rounded to 1229 grosze, and the
    // last factor 100 makes that raw 122900, or 12.29.
    const __int128 p = StawkaVAT(vat).raw();
    // gross = net x (100 + p) / 100, rounded once to the grosz (100 ten-thousandths).
    return fromWide(divRoundAway(__int128(netto.raw()) * (kFull + p), kFull * 100) * 100);
}

// The reverse of BruttoZNetto, dividing by (100 + p) / 100. Gross 10.00 at 23 %: 100000 * 1000000
// / 123000000 = 813.008, so 813 grosze, or 8.13. Each direction rounds by itself, so going there
// and back may differ by a grosz.
Currency NettoZBrutto(Currency brutto, const QString& vat) {
    const __int128 p = StawkaVAT(vat).raw();
    return fromWide(divRoundAway(__int128(brutto.raw()) * kFull, (kFull + p) * 100) * 100);
}

// Accepts the Polish decimal comma as well as a point and ignores spaces around the number.
Currency LiczbaZTekstu(const QString& text) {
    return StrToFloatSafe(text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
}

// Clamps instead of refusing: "150" becomes 100 and "-120,5" becomes -100.
Currency ProcentZmiany(const QString& text) {
    return qBound(Currency::fromUnits(-100), LiczbaZTekstu(text), Currency::fromUnits(100));
}

QString ProcentTekst(Currency percent) {
    return percent.toFixed(1).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The margin in per cent, rounded to two decimals, taken either on the sale price or on the
// purchase price. Purchase 8.00 and sale 10.00 give 2 / 10 = 20 % with liczycWStu and 2 / 8 = 25 %
// without. A sale below the purchase price gives a negative margin.
Currency MarzaZCen(bool liczycWStu, Currency zakup, Currency netto) {
    const __int128 n = netto.raw(), p = zakup.raw();
    if (liczycWStu) {
        // A zero sale price cannot be divided by, so the default Currency is returned.
        if (n == 0)
            return Currency();
        return fromWide(divRoundAway((n - p) * kFull, n * 100) * 100);
    }
    // With no purchase price the division is impossible and the margin is set to 100 %.
    if (p == 0)
        return Currency::fromUnits(100);
    return fromWide(divRoundAway((n - p) * kFull, p * 100) * 100);
}

// The inverse of MarzaZCen. From a purchase price of 8.00, 20 % with liczycWStu gives 8 / 0.8 =
// 10.00, and 25 % without it gives 8 * 1.25 = 10.00.
Currency CenaZMarzy(bool liczycWStu, Currency marza, Currency zakup) {
    const __int128 m = marza.raw(), p = zakup.raw();
    // At 100 % the divisor would be zero and above that negative, so such margins go to the
    // formula below: 100 % on 8.00 gives 16.00.
    if (liczycWStu && m < kFull)
        return fromWide(divRoundAway(p * kFull, (kFull - m) * 100) * 100);
    return fromWide(divRoundAway(p * (kFull + m), kFull * 100) * 100);
}

// Asks for one code at a time so that the result keeps the caller's order; a code without a row in
// toolSysVars is left out.
QList<TypCennika> TypyCennika(DbConnection& c, const QStringList& order) {
    QList<TypCennika> out;
    for (const QString& kod : order) {
        const DbRows rows =
            c.exec(QStringLiteral("SELECT VAR_ValueT FROM toolSysVars WHERE VAR_Group = 'TC' AND VAR_Name = ?"), {kod});
        if (!rows.isEmpty())
            out.append({kod, rows.first().str(QStringLiteral("VAR_ValueT"))});
    }
    return out;
}

// The opposite look-up to TypyCennika: from the text kept in a price row to its code.
QString KodTypuCennika(DbConnection& c, const QString& tekst) {
    return c
        .scalar(QStringLiteral("SELECT VAR_Name::text FROM toolSysVars WHERE VAR_Group = 'TC' AND VAR_ValueT = ?"),
                {tekst})
        .toString();
}

// Doubles as a check and a look-up: no value means the card file `wk` has no such index, otherwise
// the item's name and VAT come back.
std::optional<IndeksInfo> SprawdzIndeksCennika(DbConnection& c, int wk, const QString& indeks) {
    const DbRows r = c.exec(QStringLiteral("SELECT Indeks, Nazwa, VAT FROM tblKartOp WHERE WK = ? AND Indeks = ?"),
                            {wk, indeks.trimmed()});
    if (r.isEmpty())
        return std::nullopt;
    return IndeksInfo{r.first().str(QStringLiteral("Nazwa")), r.first().str(QStringLiteral("VAT"))};
}

// An empty `waluta` means the home currency, which is then passed in both places.
DbRows PobierzCeny(DbConnection& c, bool wszystkieMagazyny, int nrMag, int wk, const QString& indeks,
                   std::optional<Currency> cenaNetto, const QString& walutaKrajowa, const QString& waluta) {
    return c.exec(QStringLiteral("SELECT * FROM SP_PobierzCeny(?, ?, ?, ?, CAST(? AS numeric), ?, ?)"),
                  {wszystkieMagazyny ? 1 : 0, nrMag, wk, indeks, money(cenaNetto), walutaKrajowa,
                   waluta.isEmpty() ? walutaKrajowa : waluta});
}

DbRows DostawyIndeksuCennika(DbConnection& c, std::optional<int> nrMag, int wk, const QString& indeks, bool lifo) {
    // A sort direction cannot be bound as a parameter, so it is put into the text from these two
    // constants. LIFO lists the newest delivery first.
    const QString dir = lifo ? QStringLiteral("DESC") : QStringLiteral("ASC");
    return c.exec(
        QStringLiteral("SELECT Data_Wystawienia, Nr_Mag, BO + PR AS Stan, CenaZakupu FROM tblKartStanB "
                       "WHERE (CAST(? AS integer) IS NULL OR Nr_Mag = CAST(? AS integer)) AND WK = ? "
                       "AND Indeks = ? AND BO + PR <> 0 ORDER BY Data_Wystawienia %1, Aktualizacja %1, Nr_Mag")
            .arg(dir),
        {nrMag ? QVariant(*nrMag) : QVariant(QMetaType(QMetaType::Int)),
         nrMag ? QVariant(*nrMag) : QVariant(QMetaType(QMetaType::Int)), wk, indeks});
}

DbRows DostawyIndeksu(DbConnection& c, int nrMag, int wk, const QString& indeks, bool tylkoStan) {
    return c.exec(QStringLiteral("SELECT * FROM wi_DostawyIndeksu(?, ?, ?, ?)"),
                  {nrMag, wk, indeks, tylkoStan ? 1 : 0});
}

// No value means the procedure returned no row; a margin that is null within a row becomes the
// default Currency instead.
std::optional<MarzeAsortymentu> PobierzMarzeAsortymentu(DbConnection& c, int wk, const QString& indeks) {
    const DbRows r = c.exec(QStringLiteral("SELECT * FROM sp_MarzeAsortymentu(?, ?, 0, 0, 0)"), {wk, indeks});
    if (r.isEmpty())
        return std::nullopt;
    return MarzeAsortymentu{r.first().money(QStringLiteral("MarzaHurt")).value_or(Currency()),
                            r.first().money(QStringLiteral("MarzaDetal")).value_or(Currency())};
}

// Builds "type / name". The type's text is turned back into its code, and the code decides which
// table the name is read from. A name not found becomes an empty text, since joining a null would
// wipe out the whole result.
QString InfoTypuCennika(DbConnection& c, const QString& uid) {
    return c
        .scalar(QStringLiteral(
                    "SELECT CN.Typ || ' / ' || coalesce(CASE (SELECT VAR_Name::text FROM toolSysVars "
                    "WHERE VAR_Group = 'TC' AND VAR_ValueT = CN.Typ) "
                    "WHEN 'KL' THEN (SELECT Nazwa_Firmy::text FROM tblKlienci WHERE IDOdbiorcy = CN.IDOdbiorcy) "
                    "WHEN 'PR' THEN (SELECT Nazwa::text FROM tslPromocje WHERE ID = CN.Promocja) "
                    "WHEN 'SR' THEN (SELECT Nazwa::text FROM tslSegmenty WHERE SymbolRynku = CN.SymbolRynku) "
                    "WHEN 'OD' THEN (SELECT Nazwa::text FROM tslMagazyn WHERE Nr_Mag = CN.Nr_Mag) END, '') AS Info "
                    "FROM tblCennik CN WHERE UID = ?"),
                {uid})
        .toString();
}

// Leaves the calculation to the database, where Fn_LiczycWStu decides the method from the
// warehouse number. The margin goes before the purchase price here, while MarzaDlaCen takes the
// purchase price first; both are Currency, so the compiler will not notice a swap.
Currency CenaSprzedazyDlaMarzy(DbConnection& c, int nrMag, Currency marza, Currency zakup) {
    return Currency::fromVariant(
               c.scalar(QStringLiteral("SELECT Fn_CenaSprzedazyDlaMarzy(Fn_LiczycWStu(?), CAST(? AS numeric), "
                                       "CAST(? AS numeric))"),
                        {nrMag, marza.toString(), zakup.toString()}))
        .value_or(Currency());
}

Currency MarzaDlaCen(DbConnection& c, int nrMag, Currency zakup, Currency sprzedaz) {
    return Currency::fromVariant(c.scalar(QStringLiteral("SELECT Fn_MarzaDlaCen(Fn_LiczycWStu(?), CAST(? AS numeric), "
                                                         "CAST(? AS numeric))"),
                                          {nrMag, zakup.toString(), sprzedaz.toString()}))
        .value_or(Currency());
}

// Here the caller gives the margin method, unlike the two functions above, which derive it from a
// warehouse.
Currency SredniProcentMarzy(DbConnection& c, bool liczycWStu, int wk, const QString& indeks,
                            std::optional<Currency> cena) {
    return Currency::fromVariant(c.scalar(QStringLiteral("SELECT Fn_SredniProcentMarzy(?, ?, ?, CAST(? AS numeric))"),
                                          {liczycWStu ? 1 : 0, wk, indeks, money(cena)}))
        .value_or(Currency());
}

// Stores both prices as given and derives neither from the other, so the caller must pass a
// matching pair.
void AktualizujCeneIndeksu(DbConnection& c, const QString& uid, Currency netto, Currency brutto) {
    c.exec(QStringLiteral("UPDATE tblCennik SET CenaZbytuNetto = CAST(? AS numeric), "
                          "CenaZbytuBrutto = CAST(? AS numeric) WHERE UID = ?"),
           {netto.toString(), brutto.toString(), uid});
}

// Needs the card file number and then the index; within a type the price with the latest start
// date comes first.
QString CennikIndeksuSql() {
    return QStringLiteral("SELECT * FROM tblCennik WHERE WK = ? AND Indeks = ? ORDER BY Typ, WazneOd DESC");
}

// Yields the columns of tblCennik without rows.
QString CennikPustySql() {
    return QStringLiteral("SELECT * FROM tblCennik WHERE false");
}

QString WalutyListaSql() {
    return QStringLiteral("SELECT IDWaluty, Nazwa FROM tslWaluta ORDER BY 1");
}

QString MagazynyPoNazwieSql() {
    return QStringLiteral("SELECT Nr_Mag, Nazwa FROM tslMagazyn ORDER BY Nazwa");
}

QString SegmentyListaSql() {
    return QStringLiteral("SELECT SymbolRynku, Nazwa FROM tslSegmenty ORDER BY 1");
}

// Needs one parameter, the warehouse number.
QString PromocjeAktywneSql() {
    return QStringLiteral("SELECT ID, Nazwa FROM tslPromocje WHERE NrMag = ? AND Aktywna ORDER BY Priorytet");
}

// Tells, for a price type's code, which column of the price row identifies its target, how to list
// the possible targets, and which column of that list holds the value. The two columns share a
// name except for PR, where the list's ID goes with Promocja. PR is also the one whose query takes
// a parameter. A code outside these four has no list.
std::optional<ListaTypuCeny> ListaDlaTypuCeny(const QString& kod, int nrMag) {
    if (kod == QLatin1String("KL"))
        return ListaTypuCeny{QStringLiteral("IDOdbiorcy"),
                             QStringLiteral("SELECT IDOdbiorcy, Nazwa_Firmy AS Nazwa FROM tblKlienci"),
                             {},
                             QStringLiteral("IDOdbiorcy")};
    if (kod == QLatin1String("OD"))
        return ListaTypuCeny{QStringLiteral("Nr_Mag"),
                             QStringLiteral("SELECT Nr_Mag, Nazwa FROM tslMagazyn"),
                             {},
                             QStringLiteral("Nr_Mag")};
    if (kod == QLatin1String("SR"))
        return ListaTypuCeny{QStringLiteral("SymbolRynku"),
                             QStringLiteral("SELECT SymbolRynku, Nazwa FROM tslSegmenty"),
                             {},
                             QStringLiteral("SymbolRynku")};
    if (kod == QLatin1String("PR"))
        return ListaTypuCeny{QStringLiteral("Promocja"),
                             QStringLiteral("SELECT ID, Nazwa, Priorytet, DataPoczatku, DataKonca, Uwagi FROM "
                                            "tslPromocje WHERE NrMag = ? AND Aktywna ORDER BY Priorytet"),
                             {nrMag},
                             QStringLiteral("ID")};
    return std::nullopt;
}

namespace {

// The price row's list name: the type's code, then the client, warehouse, segment or promotion it is for.
const char* const kKodTypuCennika =
    "coalesce((SELECT VAR_Name::text FROM toolSysVars WHERE VAR_Group = 'TC' AND VAR_ValueT = cn.Typ), '') ";
// Continues an expression for the code, so it has to follow one directly. Code KL with client 125
// gives "KL 125". The first target that is not null is used; with none, the space before it
// disappears too, because joining a null gives null.
const char* const kNazwaCennika =
    "|| coalesce(' ' || coalesce(cn.IDOdbiorcy::text, cn.Nr_Mag::text, cn.SymbolRynku, cn.Promocja::text), '') "
    "AS Cennik, ";
// The editor's filter (card file, one item, a pattern over index and name) and order.
const char* const kFiltrCennika = "WHERE ko.WK = CAST(? AS integer) "
                                  "AND (CAST(? AS text) IS NULL OR ko.Indeks = CAST(? AS text)::citext) "
                                  "AND (CAST(? AS text) IS NULL OR ko.Indeks ILIKE CAST(? AS text) "
                                  "OR ko.Nazwa ILIKE CAST(? AS text)) "
                                  "ORDER BY ko.Indeks, cn.Typ, cn.WazneOd DESC";

// Fills the six question marks of kFiltrCennika in order: card file once, index twice, pattern
// three times. A null index or pattern switches its condition off, but a null card file matches no
// row, as a comparison with NULL is not true.
QVariantList FiltrCennikaParams(const FiltrCennika& f) {
    const QVariant noInt(QMetaType(QMetaType::Int));
    const QVariant noText(QMetaType(QMetaType::QString));
    const QVariant ind = f.indeks ? QVariant(*f.indeks) : noText;
    const QVariant wz = f.wzorzec ? QVariant(*f.wzorzec) : noText;
    return {f.wk ? QVariant(*f.wk) : noInt, ind, ind, wz, wz, wz};
}

} // namespace

// The left join keeps items that have no price yet: their price columns are null and the list name
// is empty. The two question marks in the column list come before those of the filter.
QString TabelaCennikaSql() {
    // Item columns come first; the price row's columns keep their table, so edits are written to tblCennik.
    return QStringLiteral("SELECT ") + QLatin1String(kKodTypuCennika) + QLatin1String(kNazwaCennika) +
           QStringLiteral(
               "ko.WK AS KartaWK, ko.Indeks AS KartaIndeks, ko.Nazwa, ko.Opis, ko.JM AS Jm, ko.VAT AS Vat, "
               "ko.AsortymentNazwa AS Asortyment, Fn_IndeksIlosc(CAST(? AS integer), ko.WK, ko.Indeks) AS Stan, "
               "cn.UID, cn.Typ, cn.WK, cn.Indeks, cn.IDOdbiorcy, cn.Nr_Mag, cn.SymbolRynku, cn.Promocja, "
               "cn.WazneOd, cn.WazneDo, cn.CenaZbytuNetto, cn.CenaZbytuBrutto, cn.Waluta, "
               "(Fn_LiczycWStu(CAST(? AS integer)) = 1) AS LiczycWStu, cn.IDBazy, cn.Aktualizacja, cn.Uzytkownik "
               "FROM tblKartOp ko LEFT JOIN tblCennik cn ON cn.WK = ko.WK AND cn.Indeks = ko.Indeks ") +
           QLatin1String(kFiltrCennika);
}

// The warehouse number goes in twice, for the stock quantity and for the margin method, ahead of
// the filter's values.
QVariantList TabelaCennikaParams(const FiltrCennika& f) {
    return QVariantList{f.nrMag, f.nrMag} + FiltrCennikaParams(f);
}

// Unlike TabelaCennikaSql this uses an inner join, so items without a price are absent. Grouping
// with min() leaves one code per type text; a text listed twice in toolSysVars would otherwise
// double its price lines.
QString PozycjeZmianyCenSql() {
    // The types' codes are joined once, not looked up for every line: over a whole card file the look-ups cost
    // fifteen times the rest of the statement.
    return QStringLiteral("SELECT coalesce(tc.Kod, '') ") + QLatin1String(kNazwaCennika) +
           QStringLiteral("ko.Indeks AS KartaIndeks, ko.Nazwa, cn.CenaZbytuNetto, cn.CenaZbytuBrutto, cn.UID "
                          "FROM tblKartOp ko JOIN tblCennik cn ON cn.WK = ko.WK AND cn.Indeks = ko.Indeks "
                          "LEFT JOIN (SELECT VAR_ValueT::text AS Typ, min(VAR_Name::text) AS Kod FROM toolSysVars "
                          "WHERE VAR_Group = 'TC' GROUP BY VAR_ValueT::text) tc ON tc.Typ = cn.Typ::text ") +
           QLatin1String(kFiltrCennika);
}

// The column list has no question marks here, so the filter's values are the whole list.
QVariantList PozycjeZmianyCenParams(const FiltrCennika& f) {
    return FiltrCennikaParams(f);
}

QStringList IndeksyKartyCennika(DbConnection& c, int wk, bool bezCeny) {
    QStringList out;
    // Comparing EXISTS with the flag serves both cases: `bezCeny` true keeps the items for which
    // no price exists, false those that have one.
    for (const DbRow& r : c.exec(QStringLiteral("SELECT ko.Indeks FROM tblKartOp ko WHERE ko.WK = ? AND "
                                                "EXISTS (SELECT 1 FROM tblCennik cn WHERE cn.WK = ko.WK "
                                                "AND cn.Indeks = ko.Indeks) <> ? ORDER BY ko.Indeks"),
                                 {wk, bezCeny}))
        out << r.str(QStringLiteral("Indeks"));
    return out;
}

// Passes the identifiers in one call as a PostgreSQL array literal, for example {"a","b"}; an
// empty list gives {}. An empty `typCennika` is sent as NULL.
int ZmianaCenyIndeksowCennika(DbConnection& c, const QStringList& uids, Currency procent, Currency procentWgTypu,
                              const QString& typCennika) {
    return c
        .scalar(QStringLiteral("SELECT sp_ZmianaCenyIndeksowCennika(CAST(? AS text[]), CAST(? AS numeric), "
                               "CAST(? AS numeric), ?)"),
                {QStringLiteral("{") +
                     [&] {
                         QStringList q;
                         // The copy is needed because replace() changes the string. Backslashes
                         // are doubled before quotes are escaped; the other way round, the
                         // backslashes added for the quotes would be doubled too and the quotes
                         // would end the element early.
                         for (QString u : uids)
                             q << QLatin1Char('"') +
                                      u.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                          .replace(QLatin1Char('"'), QStringLiteral("\\\"")) +
                                      QLatin1Char('"');
                         return q.join(QLatin1Char(','));
                     }() +
                     QLatin1Char('}'),
                 procent.toString(), procentWgTypu.toString(),
                 typCennika.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(typCennika)})
        .toInt();
}

// The index is trimmed here and in the functions below that take one, so spaces typed around it do
// not spoil the match.
QString ZmianaCenyIndeksInfo(DbConnection& c, int nrMag, int kodDok, int wk, const QString& indeks) {
    return c.scalar(QStringLiteral("SELECT Fn_ZmianaCenyIndeksInfo(?, ?, ?, ?)"), {nrMag, kodDok, wk, indeks.trimmed()})
        .toString();
}

// The new price travels as text and is cast to numeric, and `pominTest` as 1 or 0; the procedure's
// answer is handed back as text.
QString ZmianaCenyEW(DbConnection& c, int nrMag, int kodDok, int wk, const QString& indeks, const QDateTime& data,
                     Currency nowaCena, bool pominTest) {
    return c
        .scalar(QStringLiteral("SELECT sp_ZmianaCenyEW(?, ?, ?, ?, CAST(? AS timestamp), CAST(? AS numeric), ?)"),
                {nrMag, kodDok, wk, indeks.trimmed(), data, nowaCena.toString(), pominTest ? 1 : 0})
        .toString();
}

bool ZmianaCenyEW_Usuwanie(DbConnection& c, int nrMag, int kodDok, int wk, const QString& indeks) {
    return c
        .scalar(QStringLiteral("SELECT sp_ZmianaCenyEW_Usuwanie(?, ?, ?, ?)"), {nrMag, kodDok, wk, indeks.trimmed()})
        .toBool();
}

// Returns a copy of the first row, or no value when the procedure finds no change.
std::optional<DbRow> OstatniaZmianaCenyEW(DbConnection& c, int nrMag, int wk, const QString& indeks) {
    const DbRows r =
        c.exec(QStringLiteral("SELECT * FROM sp_OstatniaZmianaCenyEW(?, ?, ?, 0, 0)"), {nrMag, wk, indeks.trimmed()});
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

// Purchase prices from the stock card, newest first; Aktualizacja settles the order of entries
// with the same issue date.
DbRows HistoriaCenIndeksu(DbConnection& c, int nrMag, int wk, const QString& indeks) {
    return c.exec(QStringLiteral("SELECT UID_MainTab, Data_wystawienia AS Data, CenaZakupu AS Cena FROM tblKartStanB "
                                 "WHERE Nr_Mag = ? AND WK = ? AND Indeks = ? "
                                 "ORDER BY Data_wystawienia DESC, Aktualizacja DESC"),
                  {nrMag, wk, indeks.trimmed()});
}

QList<int> MagazynyZmianyCenyEW(DbConnection& c, int biezacy, bool wszystkie) {
    // The current warehouse comes first whatever its issue method and is not repeated: with 3
    // current and 1, 3, 5 found, the result is 3, 1, 5.
    QList<int> out{biezacy};
    if (!wszystkie)
        return out;
    for (const DbRow& r :
         c.exec(QStringLiteral("SELECT Nr_Mag FROM tslMagazyn WHERE MetodaRozchodu = 4 ORDER BY Nr_Mag")))
        if (!out.contains(int(r.integer(QStringLiteral("Nr_Mag")))))
            out << int(r.integer(QStringLiteral("Nr_Mag")));
    return out;
}

} // namespace kalvero
