/*
 * Builds and runs the SQL of production orders, of the stock documents issued against them, of
 * recipes and of cost calculations. The functions that return a TBoundSql only pair a statement
 * with its parameters, for a caller to run; those that take a DbConnection run theirs at once and
 * return rows, a single value or nullopt. No state is kept here between calls, so what carries
 * over lives in the database or in the connection's session, such as the temporary table of the
 * materials list. Markers are positional, so a value tested twice in a statement is bound twice,
 * and the parameter list must keep the order of the question marks. Writing lines to an issue is
 * the one job that opens transactions here; the other calls run in whatever transaction the caller
 * has.
 */
#include "U_ProdukcjaDb.h"
#include "U_DateArg.h"
#include "U_SysExceptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kalvero::ProdukcjaDb {

namespace {

const QString kZero = QStringLiteral("00000000-0000-0000-0000-000000000000");

// Text of blanks only counts as no uid and is replaced by kZero, so the statement still gets text
// in the form of a UUID. Any other text is passed on as given, with its outer blanks.
QString uidOrZero(const QString& uid) {
    return uid.trimmed().isEmpty() ? kZero : uid;
}

// A database NULL becomes "0" and any other value keeps its text form, so amounts are not passed
// through a double on the way to the caller.
QString decimalText(const QVariant& v) {
    return v.isNull() ? QStringLiteral("0") : v.toString();
}

} // namespace

// Each filter is bound twice, once to test for -1 and once to compare: (5, -1, false) binds 5, 5,
// -1, -1, false and lists client 5 in all warehouses. An order with Arch NULL counts as current,
// and the LEFT JOIN keeps orders whose client has no row in tblKlienci.
TBoundSql ListaZlecen(int idOdbiorcy, int nrMag, bool arch) {
    return {QStringLiteral("SELECT ZL.*, KL.Nazwa_Firmy FROM tslNryZlecen ZL "
                           "LEFT JOIN tblKlienci KL ON KL.IDOdbiorcy = ZL.IDOdbiorcy "
                           "WHERE (? = -1 OR ZL.IDOdbiorcy = ?) AND (? = -1 OR ZL.NrMag = ?) "
                           "AND coalesce(ZL.Arch, false) = ? ORDER BY ZL.DataRozpoczecia DESC, ZL.NrZlecenia"),
            {idOdbiorcy, idOdbiorcy, nrMag, nrMag, arch}};
}

// The unit is read by a subselect, so an item missing from tblKartOp leaves JM NULL and the line
// still shows. The subselect needs WK and Indeks to name at most one row there; two would make the
// whole statement fail.
TBoundSql PozycjeZlecenia(const QString& zlecenieUID) {
    return {QStringLiteral("SELECT ZS.*, Fn_NazwaIndeksu(ZS.WK, ZS.Indeks) AS Nazwa, "
                           "(SELECT KO.JM FROM tblKartOp KO WHERE KO.WK = ZS.WK AND KO.Indeks = ZS.Indeks) AS JM, "
                           "Fn_IndeksNaWymiar(ZS.WK, ZS.Indeks, ZS.Ilosc) AS WartoscPodzialu "
                           "FROM tslNryZlecenSzcz ZS WHERE ZS.UID_MainTab = ? ORDER BY ZS.Aktualizacja ASC"),
            {uidOrZero(zlecenieUID)}};
}

TBoundSql PrzestojeZlecenia(const QString& zlecenieUID) {
    return {QStringLiteral("SELECT * FROM tslNryZlecenPrzestoje WHERE UID_MainTab = ? ORDER BY DataOd DESC"),
            {uidOrZero(zlecenieUID)}};
}

TBoundSql DokumentyPozycji(const QString& zlecenieUID, int wk, const QString& indeks) {
    return {QStringLiteral("SELECT * FROM tslNryZlecenDok WHERE UID_MainTab = ? AND WK = ? AND Indeks = ? "
                           "ORDER BY DataDodania DESC"),
            {uidOrZero(zlecenieUID), wk, indeks}};
}

// The mask is trimmed both for the test and for the call, so a mask of blanks takes the second
// branch. There the number found is returned as it stands, without counting it up. "Nr 1" also
// stands in when Fn_GenNrZam gives NULL.
QString NowyNrZlecenia(DbConnection& c, const QString& maska, int nrMag, const QDate& dzis) {
    QVariant v;
    if (!maska.trimmed().isEmpty())
        v = c.scalar(QStringLiteral("SELECT Fn_GenNrZam(?, ?, ?)"), {maska.trimmed(), nrMag, DateArg(dzis)});
    else
        v = c.scalar(QStringLiteral("SELECT NrZlecenia FROM tslNryZlecen ORDER BY Aktualizacja DESC LIMIT 1"));
    return v.isNull() ? QStringLiteral("Nr 1") : v.toString();
}

// The comparison is made as citext, so letter case is ignored and "zl/a1" finds "ZL/A1". Tabs are
// turned into blanks before btrim, because btrim by itself strips blanks only. No order is
// excluded, so an order already saved under this number finds itself.
bool NrZleceniaZajety(DbConnection& c, const QString& nr) {
    // Numbers are kept as the database keeps them (blanks and tabs at either end gone, a tab inside a blank), so
    // " ZL/A1 " is the order "ZL/A1".
    return !c.exec(QStringLiteral(
                       "SELECT 1 FROM tslNryZlecen WHERE NrZlecenia = btrim(translate(?, E'\\t', ' '))::citext"),
                   {nr})
                .isEmpty();
}

// Rows are read instead of a scalar so that a client who does not exist (no row, nullopt) stays
// apart from one whose row is there.
std::optional<QString> NazwaKlienta(DbConnection& c, int idOdbiorcy) {
    const DbRows r =
        c.exec(QStringLiteral("SELECT ' ' || Nazwa_Firmy AS val FROM tblKlienci WHERE IDOdbiorcy = ?"), {idOdbiorcy});
    if (r.isEmpty())
        return std::nullopt;
    return r.first().str(QStringLiteral("val"));
}

QString WalutaKlienta(DbConnection& c, int idOdbiorcy) {
    return c.scalar(QStringLiteral("SELECT DomyslnaWaluta FROM tblKlienci WHERE IDOdbiorcy = ?"), {idOdbiorcy})
        .toString()
        .trimmed();
}

// Joining text with NULL gives NULL in SQL, so without coalesce a missing Imie would lose the
// surname as well. The blank then left at the end is removed by the trim.
QString NazwiskoPracownika(DbConnection& c, const QString& uid) {
    return c
        .scalar(QStringLiteral("SELECT Nazwisko || ' ' || coalesce(Imie, '') FROM tblPracownicy WHERE UID = ?"),
                {uidOrZero(uid)})
        .toString()
        .trimmed();
}

// The index is trimmed before the lookup, so blanks typed around it do not hide the item; nullopt
// means that this WK has no such index.
std::optional<TIndeks> Indeks(DbConnection& c, int wk, const QString& indeks) {
    const DbRows r =
        c.exec(QStringLiteral("SELECT Nazwa, JM FROM tblKartOp WHERE WK = ? AND Indeks = ?"), {wk, indeks.trimmed()});
    if (r.isEmpty())
        return std::nullopt;
    return TIndeks{r.first().str(QStringLiteral("Nazwa")), r.first().str(QStringLiteral("JM"))};
}

// Finds the text anywhere in the chosen column, ignoring case. Only "Nazwa", in any letter case,
// selects the name; every other value of `pole` falls back to Indeks, so the caller's text never
// becomes part of the SQL.
DbRows SzukajIndeksu(DbConnection& c, int wk, const QString& pole, const QString& tekst) {
    // The column is one of two fixed names; the text is a bound pattern with its wildcards escaped.
    const QString kolumna = pole.compare(QLatin1String("Nazwa"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Nazwa")
                                                                                           : QStringLiteral("Indeks");
    // The backslash has to be doubled first; done last, it would also double the backslashes just
    // put before "%" and "_". For example "50%" becomes "50\%" and is bound as "%50\%%", where
    // only the outer signs are wildcards.
    QString wzor = tekst;
    wzor.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return c.exec(
        QStringLiteral("SELECT * FROM tblKartOp WHERE WK = ? AND %1::text ILIKE ? ORDER BY Indeks").arg(kolumna),
        {wk, QLatin1Char('%') + wzor + QLatin1Char('%')});
}

// No row and a NULL CenaAktualna both give nullopt, so a caller can tell an unknown price from a
// price of zero.
std::optional<QString> CenaSprzedazyZlec(DbConnection& c, int nrMag, int wk, const QString& indeks,
                                         const QString& zlecenieUID) {
    const DbRows r =
        c.callProc(QStringLiteral("sp_CenaSprzedazyZlec"), {nrMag, wk, indeks.trimmed(), uidOrZero(zlecenieUID)});
    if (r.isEmpty() || r.first().isNull(QStringLiteral("CenaAktualna")))
        return std::nullopt;
    return r.first().str(QStringLiteral("CenaAktualna"));
}

// Recipes with DataSkreslenia set are left out. A recipe without a number sorts as 0, and UID
// settles equal numbers, so the order is the same at each call.
DbRows RecepturyIndeksu(DbConnection& c, int wk, const QString& indeks) {
    return c.exec(
        QStringLiteral("SELECT Nr, Nazwa, DataZalozenia, UID FROM tblReceptury "
                       "WHERE WK = ? AND Indeks = ? AND DataSkreslenia IS NULL ORDER BY coalesce(Nr, 0), UID"),
        {wk, indeks.trimmed()});
}

// Takes a quantity as typed, with a decimal comma or point, and lets the database reckon with it
// as numeric. Text that is no number is turned away before the query, where the cast to numeric
// would otherwise raise an error.
std::optional<QString> IloscJednostkowa(DbConnection& c, int wk, const QString& indeks, const QString& ilosc) {
    // The replacement works on a copy because it changes the string in place. "2,5" becomes "2.5",
    // while "1.234,5" becomes "1.234.5", which is no number and ends in nullopt, so thousands
    // separators are not accepted.
    const QString liczba = QString(ilosc).replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
    bool ok = false;
    liczba.toDouble(&ok); // only a check that the text is a number; the value travels as text
    if (!ok)
        return std::nullopt;
    const QVariant v =
        c.scalar(QStringLiteral("SELECT Fn_IndeksNaWymiar(?, ?, ?::numeric)"), {wk, indeks.trimmed(), liczba});
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

int TowaryBezReceptury(DbConnection& c, const QString& zlecenieUID) {
    return c
        .scalar(QStringLiteral("SELECT count(*) FROM tslNryZlecenSzcz WHERE UID_MainTab = ? AND UID_Receptura IS NULL"),
                {uidOrZero(zlecenieUID)})
        .toInt();
}

DbRows MagazynyUzytkownika(DbConnection& c, const QString& login, bool admin, int idMod) {
    return c.callProc(QStringLiteral("sp_ListMags"), {login, admin ? 1 : 0, idMod});
}

// Sums quantities times WskaznikZmiany, so the results carry a sign: 5 pieces with an indicator of
// -1 add -5. P and R are split by kd.Rodzaj, but S is chosen by kd.FnDok and a linked sales
// document, so one line may count in S and in P or R too; the three must not be added up.
TBoundSql PodsumowanieSql(const QString& nrZlecenia, bool wNaglowku, std::optional<int> wk, const QString& indeks) {
    QString sql = QStringLiteral(
        "SELECT coalesce(sum(CASE WHEN kd.Rodzaj = 1 THEN dtsz.WskaznikZmiany * dtsz.IloscBrutto ELSE 0 END), 0) AS P, "
        "coalesce(sum(CASE WHEN kd.Rodzaj = 2 THEN dtsz.WskaznikZmiany * dtsz.IloscBrutto ELSE 0 END), 0) AS R, "
        "coalesce(sum(CASE WHEN kd.FnDok = 2 AND dt.UID_DokSprzedazy IS NOT NULL "
        "THEN dtsz.WskaznikZmiany * dtsz.IloscBrutto ELSE 0 END), 0) AS S "
        "FROM tblDokTransSzcz dtsz JOIN tblDokTrans dt ON dt.UID = dtsz.UID_MainTab "
        "JOIN tslKodyDok kd ON dt.Nr_Mag = kd.Nr_Mag AND dt.KodDok = kd.KodDok ");
    // The order number is kept on the header and on the lines, and `wNaglowku` picks which of them
    // is compared. The marker added here must stay the first one, since nrZlecenia opens the
    // parameter list.
    sql += wNaglowku ? QStringLiteral("WHERE dt.NrZlecenia = ?") : QStringLiteral("WHERE dtsz.NrZlecenia = ?");
    QVariantList params{nrZlecenia};
    // The item filter and its two parameters are added together, to keep markers and values in
    // step. Without wk the index is ignored, even when one was given.
    if (wk) {
        sql += QStringLiteral(" AND dtsz.WK = ? AND dtsz.Indeks = ?");
        params << *wk << indeks;
    }
    return {sql, params};
}

// An aggregate without GROUP BY gives one row even when no line matches, so an order without
// documents yields zeros and not nullopt.
std::optional<TPodsumowanie> Podsumowanie(DbConnection& c, const QString& nrZlecenia, bool wNaglowku,
                                          std::optional<int> wk, const QString& indeks) {
    const TBoundSql q = PodsumowanieSql(nrZlecenia, wNaglowku, wk, indeks);
    const DbRows r = c.exec(q.sql, q.params);
    if (r.isEmpty())
        return std::nullopt;
    const DbRow& x = r.first();
    return TPodsumowanie{decimalText(x.value(QStringLiteral("P"))), decimalText(x.value(QStringLiteral("R"))),
                         decimalText(x.value(QStringLiteral("S")))};
}

// Counts the attachments that share a file name, leaving out the one whose uid is `procz`. The
// name is compared exactly as given.
int InnePlikiOTejNazwie(DbConnection& c, const QString& fileName, const QString& procz) {
    return c
        .scalar(QStringLiteral("SELECT count(*) FROM tslNryZlecenDok WHERE FileName = ? AND UID <> ?"),
                {fileName, uidOrZero(procz)})
        .toInt();
}

// With `tylkoAutoNum` false the last condition holds for every row; with true only codes marked
// AutoNum pass, and a NULL there counts as not marked.
DbRows KodyDok(DbConnection& c, int nrMag, int rodzaj, bool tylkoAutoNum) {
    return c.exec(QStringLiteral("SELECT KodDok, Symbol, Nazwa FROM tslKodyDok WHERE Nr_Mag = ? AND Rodzaj = ? "
                                 "AND (NOT ? OR coalesce(AutoNum, false)) ORDER BY KodDok"),
                  {nrMag, rodzaj, tylkoAutoNum});
}

DbRows Magazyny(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT Nr_Mag, Nazwa FROM tslMagazyn ORDER BY Nazwa"));
}

// For a whole order only its uid is passed on and `wk` and `indeks` are ignored; otherwise the two
// narrow the call to one product.
DbRows PozycjeDlaZlecenia(DbConnection& c, const QString& zlecenieUID, int wk, const QString& indeks,
                          bool calezlecenie) {
    if (calezlecenie)
        return c.callProc(QStringLiteral("sp_ListaPozycjiDlaReceptury_CaleZlec"), {uidOrZero(zlecenieUID)});
    return c.callProc(QStringLiteral("sp_ListaPozycjiDlaReceptury"), {uidOrZero(zlecenieUID), wk, indeks});
}

DbRows SurowceDlaWyrobow(DbConnection& c, int nrMag, int kodDok, const QDate& od, const QDate& doDnia) {
    return c.callProc(QStringLiteral("sp_ListaSurowcowDlaWyrobow"), {nrMag, kodDok, DateArg(od), DateArg(doDnia)});
}

QString OpisIndeksu(DbConnection& c, int wk, const QString& indeks) {
    return c.scalar(QStringLiteral("SELECT Opis FROM tblKartOp WHERE WK = ? AND Indeks = ?"), {wk, indeks}).toString();
}

// The caller supplies the uid, and it is what finds the new row again after the insert. The result
// is -1 when no number can be read back, so callers should test for that before using it.
int ZalozNaglowekRozchodu(DbConnection& c, const TNaglowekRozchodu& n) {
    // The three values go into one arg call, which fills the places in a single pass; chained
    // calls would also replace a "%2" that happened to stand inside an order number or an index.
    // The description is put in brackets only when there is one.
    const QString opis = QStringLiteral("Zlecenie: %1, dotyczy: %2 %3")
                             .arg(n.nrZlecenia, n.indeks,
                                  n.opisIndeksu.isEmpty() ? QString() : QStringLiteral("(%1)").arg(n.opisIndeksu));
    // Nr_Dokum goes in as a literal 0, so the columns number one more than the markers; keep that
    // in mind when adding one. The description is cut to 255 characters, and a missing idOdbWew is
    // written as NULL.
    c.exec(QStringLiteral("INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_Dokum, Data_Wystawienia, IDOdbiorcy, UID, "
                          "Waluta, Opis, IDOdbWew) VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?)"),
           {n.nrMag, n.kodDok, n.data, n.idOdbiorcy, n.uid, n.waluta, opis.left(255),
            n.idOdbWew ? QVariant(*n.idOdbWew) : QVariant()});
    // The number is read back from the row because the insert itself only wrote 0; the value given
    // by the database is known only after it.
    const QVariant nr = c.scalar(QStringLiteral("SELECT Nr_Dokum FROM tblDokTrans WHERE UID = ?"), {n.uid});
    return nr.isNull() ? -1 : nr.toInt();
}

namespace {

// The lines go to the database as a list with the quantities as typed texts: one that is no quantity is refused
// there, naming the line in the program's words, never by the driver's conversion of a number.
void dodajLinie(DbConnection& c, const QString& dokUID, const QList<TPozycjaRozchodu>& linie, const QString& nrZlecenia,
                bool ponad) {
    // A line of kind 1, index "AB" and typed quantity "2,5" travels as
    // {"Ilosc":"2,5","Indeks":"AB","WK":1}: the kind as a number, the quantity untouched. Rozchod
    // is left out altogether when empty, so the database sees no such key instead of an empty
    // text.
    QJsonArray a;
    for (const TPozycjaRozchodu& l : linie) {
        QJsonObject o{
            {QStringLiteral("WK"), l.wk}, {QStringLiteral("Indeks"), l.indeks}, {QStringLiteral("Ilosc"), l.ilosc}};
        if (!l.rozchod.isEmpty())
            o.insert(QStringLiteral("Rozchod"), l.rozchod);
        a.append(o);
    }
    // The function is called for its effect; count(*) runs it to the end and brings back one row
    // however many it returns. All lines go in one statement, so an error on any of them undoes
    // the whole list.
    c.exec(QStringLiteral("SELECT count(*) FROM sp_DodajTowaryZlecenia(?, ?::jsonb, ?, ?)"),
           {dokUID, QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)), nrZlecenia, ponad});
}

} // namespace

// Sends a list of one line. A refusal reaches the caller as an exception, unlike in
// DodajTowaryZlecenia, which collects refusals and reports them by line.
void DodajTowarZlecenia(DbConnection& c, const QString& dokUID, int wk, const QString& indeks, const QString& ilosc,
                        const QString& nrZlecenia, bool ponad) {
    dodajLinie(c, dokUID, {TPozycjaRozchodu(wk, indeks, ilosc)}, nrZlecenia, ponad);
}

// Tries the quick way first, all lines at once, and falls back to single lines only after a
// database error. If the second of three lines is refused, the first attempt leaves nothing
// behind, the second writes lines one and three, and `poLinii` gets an empty text for 0 and 2 and
// the reason for 1.
void DodajTowaryZlecenia(DbConnection& c, const QString& dokUID, const QList<TPozycjaRozchodu>& linie,
                         const QString& nrZlecenia, const std::function<void(int, const QString&)>& poLinii,
                         bool ponad) {
    // Kept as long as `linie` from the start, so that bledy[i] belongs to linie[i]; an entry still
    // empty at the end means that the line was written.
    QStringList bledy;
    for (int i = 0; i < linie.size(); ++i)
        bledy << QString();
    bool razem = true;
    try {
        // All lines in one insert, booked together at the commit as one save of the document.
        DbTransaction tx(c);
        dodajLinie(c, dokUID, linie, nrZlecenia, ponad);
        // The commit must stay inside the try: booking takes place there, so a shortage of stock
        // may show up only now and not at the insert.
        tx.commit();
    } catch (const EDatabaseError&) {
        // Not shown: the line-by-line attempt below names each refused line.
        LogCaughtError(QStringLiteral("ProdukcjaDb.DodajTowaryZlecenia"), std::current_exception());
        razem = false;
    }
    if (!razem) {
        // Refused as a whole: once more line by line, each booked as it is written behind its own savepoint, so
        // that only the refused lines are left out.
        DbTransaction tx(c);
        // Makes the booking check run at each insert instead of at the commit. Otherwise a refusal
        // would come after the loop, when it could no longer be tied to a line or undone by its
        // savepoint. The setting lasts for this transaction only.
        c.exec(QStringLiteral("SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE"));
        for (int i = 0; i < linie.size(); ++i) {
            // PostgreSQL rejects further statements in a transaction after an error until it is
            // rolled back, at least to a savepoint. Each line therefore gets a fresh one; the name
            // can be used again because the newest savepoint of that name is the one addressed.
            c.exec(QStringLiteral("SAVEPOINT pozycja"));
            try {
                dodajLinie(c, dokUID, {linie[i]}, nrZlecenia, ponad);
                c.exec(QStringLiteral("RELEASE SAVEPOINT pozycja"));
            } catch (const EDatabaseError& e) {
                c.exec(QStringLiteral("ROLLBACK TO SAVEPOINT pozycja"));
                // A refusal without any text is stored as "?", since an empty entry would tell the
                // caller that the line was written.
                const QString why = DbErrorText(e);
                bledy[i] = why.isEmpty() ? QStringLiteral("?") : why;
            }
        }
        tx.commit();
    }
    // Reported only after the work is committed, so the callback runs outside the transaction and
    // what it hears is final. An empty function is allowed and then the refusals are not passed
    // on.
    if (poLinii)
        for (int i = 0; i < linie.size(); ++i)
            poLinii(i, bledy[i]);
}

void AutoCreateDokZlec(DbConnection& c, int nrMag, const QString& zamUID, const QString& zlecUID, const QString& nr,
                       const QString& nrKontraktu, const QDate& dataRozp, const QDate& dataZak, const QDate& dataReal,
                       const QString& nazwa) {
    // A date that is not set is sent as an empty QVariant, so each of the three dates may be
    // missing independently of the others.
    auto date = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    c.callProc(QStringLiteral("sp_AutoCreateDokZlec"),
               {nrMag, zamUID, zlecUID, nr, nrKontraktu, date(dataRozp), date(dataZak), date(dataReal), nazwa});
}

// The table stays in the session after the return, holding the rows of the latest call on this
// connection. Other connections have their own, so the list must be read again through the same
// one.
DbRows ListaPozDoZamZRec(DbConnection& c, const QString& zamUID, int nrMag) {
    // A temporary table outlives the call that made it, so without the drop a second call on this
    // connection would fail at CREATE. The pg_temp prefix keeps a permanent table of the same name
    // from being dropped.
    c.exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.tmpZamZRec"));
    c.exec(QStringLiteral("CREATE TEMP TABLE tmpZamZRec (Zam boolean DEFAULT true, Poziom varchar(255), WK smallint, "
                          "Indeks varchar(18), WKmat smallint, IndeksMat varchar(18), IloscJM numeric(15, 3), "
                          "IloscKG numeric(15, 3), NaIlosc numeric(15, 3), TypJM smallint, Rec varchar(40), "
                          "Nazwa varchar(50), JM varchar(4), CenaZakupu numeric(19, 4), IDDostawcy integer, "
                          "Stan numeric(15, 3))"));
    // Columns are matched by position, not by name, so the table above must follow the order of
    // the function's result. Quantities are rounded to three decimals on the way in: 1.2345 is
    // stored as 1.235.
    c.exec(QStringLiteral("INSERT INTO pg_temp.tmpZamZRec SELECT * FROM sp_ListaPozDoZamZRec(?, ?)"), {zamUID, nrMag});
    return c.exec(QStringLiteral("SELECT * FROM pg_temp.tmpZamZRec"));
}

TBoundSql SzablonyReceptur() {
    return {QStringLiteral("SELECT * FROM tslSzablonReceptury ORDER BY Nazwa"), {}};
}

TBoundSql SzablonReceptury(const QString& uid) {
    return {QStringLiteral("SELECT RS.*, Fn_NazwaIndeksu(RS.WK, RS.Indeks) AS NazwaIndeksu, "
                           "(SELECT KO.JM FROM tblKartOp KO WHERE KO.WK = RS.WK AND KO.Indeks = RS.Indeks) AS JM "
                           "FROM tslSzablonReceptury_Szcz RS WHERE RS.UID_MainTab = ? ORDER BY RS.WK, RS.Indeks"),
            {uidOrZero(uid)}};
}

// Translates character by character, so an escape just written is never looked at again. "AB*_?"
// becomes "AB%\__": any run of characters, a real underscore, then any one character. No wildcard
// is added at the ends, so the mask "AB" fits only the whole text.
QString WzorzecLike(const QString& maska) {
    QString w;
    for (QChar ch : maska.trimmed()) {
        if (ch == QLatin1Char('*'))
            w += QLatin1Char('%');
        else if (ch == QLatin1Char('?'))
            w += QLatin1Char('_');
        else if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\'))
            w += QLatin1Char('\\') + QString(ch);
        else
            w += ch;
    }
    return w;
}

// The statement text is the same for every filter; only the eight parameters change, given in four
// pairs of test and comparison. The conditions are joined by AND, so filters set together narrow
// each other. An unset wk is bound as NULL, and the casts to integer give that NULL a type.
TBoundSql KalkulacjeWykaz(const TFiltrKalkulacji& f) {
    const QVariant wk = f.wk ? QVariant(*f.wk) : QVariant();
    const QString ind = f.maskaIndeksu.trimmed().isEmpty() ? QString() : WzorzecLike(f.maskaIndeksu);
    const QString naz = f.maskaNazwy.trimmed().isEmpty() ? QString() : WzorzecLike(f.maskaNazwy);
    return {
        QStringLiteral("SELECT c.*, (CASE WHEN c.Zatw THEN 'Z' ELSE '' END)::varchar(1) AS Zatw1, "
                       "(CASE WHEN coalesce(c.TypKalkulacji, 0) = 1 THEN 'KG' ELSE 'JM' END)::varchar(2) AS TypKalk "
                       "FROM tblKalkC c WHERE (?::integer IS NULL OR c.WK = ?::integer) "
                       "AND (? = '' OR c.Indeks = ?::citext) "
                       "AND (? = '' OR c.Indeks::text ILIKE ?) AND (? = '' OR c.Nazwa ILIKE ?) ORDER BY c.Nr DESC"),
        {wk, wk, f.indeks, f.indeks, ind, ind, naz, naz}};
}

// The parameters are bound as typ, nr, the reverse of the arguments, because the statement tests
// Typ first. Both are integers, so a swap would raise no error and just read the wrong lines.
TBoundSql KalkulacjaSzcz(int nr, int typ) {
    return {QStringLiteral("SELECT * FROM tblKalkCszcz WHERE Typ = ? AND Nr = ? ORDER BY Lp"), {typ, nr}};
}

int NrKalkulacji(DbConnection& c, const QString& uid) {
    const QVariant v = c.scalar(QStringLiteral("SELECT Nr FROM tblKalkC WHERE UID = ?"), {uid});
    return v.isNull() ? -1 : v.toInt();
}

void KalkC_przTKW(DbConnection& c, int nr, bool tylkoNowy) {
    c.callProc(QStringLiteral("sp_KalkC_przTKW"), {nr, tylkoNowy ? 1 : 0});
}

// When the procedure returns no row the six texts stay empty, whereas a NULL inside a row turns
// into "0"; a caller can thus tell a missing result from a zero sum.
TSumyKalkulacji KalkC_Sumy(DbConnection& c, int nr) {
    const DbRows r = c.callProc(QStringLiteral("sp_KalkC_Sumy"), {nr});
    TSumyKalkulacji s;
    if (r.isEmpty())
        return s;
    const DbRow& x = r.first();
    s.tkw = decimalText(x.value(QStringLiteral("k_tkw")));
    s.fk = decimalText(x.value(QStringLiteral("k_fk")));
    s.s1 = decimalText(x.value(QStringLiteral("s1")));
    s.s5 = decimalText(x.value(QStringLiteral("s5")));
    s.s7 = decimalText(x.value(QStringLiteral("s7")));
    s.s9 = decimalText(x.value(QStringLiteral("s9")));
    return s;
}

TBoundSql AlgorytmyFK() {
    return {QStringLiteral("SELECT * FROM tblKalkC_aFK ORDER BY Nazwa"), {}};
}

TBoundSql AlgorytmyFKLinie(int nr) {
    return {QStringLiteral("SELECT *, CASE WHEN Typ = 5 THEN 'bezp.zmienne' WHEN Typ = 7 THEN 'bezp.stałe' "
                           "WHEN Typ = 9 THEN 'pozostałe' ELSE ' ' END AS Typ1 FROM tblKalkC_aFK1 WHERE Nr = ? "
                           "ORDER BY Typ, Lp"),
            {nr}};
}

// The beginning of the index is compared with left and lower rather than LIKE, so "%" and "_" in
// the prefix are plain characters. The prefix "ab" finds "AB12", whose first two characters match
// it once case is ignored. The prefix is bound three times: for the test, the length and the
// comparison.
DbRows Receptury(DbConnection& c, std::optional<int> wk, const QString& indeksPrefix) {
    const QString prefix = indeksPrefix.trimmed();
    return c.exec(QStringLiteral("SELECT UID, Nazwa, WK, Indeks, TypJM FROM tblReceptury "
                                 "WHERE (?::integer IS NULL OR WK = ?::integer) "
                                 "AND (? = '' OR lower(left(Indeks::text, length(?))) = lower(?)) "
                                 "ORDER BY WK, Indeks, Nazwa"),
                  {wk ? QVariant(*wk) : QVariant(), wk ? QVariant(*wk) : QVariant(), prefix, prefix, prefix});
}

// Compares beginnings in the same way as Receptury. Several items may fit, and the sort by index
// decides which one is returned; nullopt means that none does.
std::optional<DbRow> IndeksOdPrefiksu(DbConnection& c, int wk, const QString& prefiks) {
    const QString p = prefiks.trimmed();
    const DbRows r = c.exec(QStringLiteral("SELECT Indeks, Nazwa, JM, JM_sp_przelicznik, JM_ilosc FROM tblKartOp "
                                           "WHERE WK = ? AND lower(left(Indeks::text, length(?))) = lower(?) "
                                           "ORDER BY WK, Indeks LIMIT 1"),
                            {wk, p, p});
    if (r.isEmpty())
        return std::nullopt;
    return r.first();
}

// An invalid date and a blank period are sent as NULL, leaving their treatment to the procedure. A
// result without rows comes back as a default DbRow, not as an error.
DbRow ProdukcjaKalkulacji(DbConnection& c, int wk, const QString& indeks, const QDate& dataK, const QString& okrP) {
    const DbRows r =
        c.callProc(QStringLiteral("sp_KalkC_prod"), {wk, indeks, dataK.isValid() ? QVariant(dataK) : QVariant(),
                                                     okrP.trimmed().isEmpty() ? QVariant() : QVariant(okrP.trimmed())});
    return r.isEmpty() ? DbRow() : r.first();
}

// The condition "WHERE false" returns the columns of a table and no rows, so these definitions
// give the datasets their structure without reading data.
QList<DataSetDef> ZbioryZlecen() {
    const uint32_t main = 1u << DataSetTag::MainData;
    return {DataSetDef(QStringLiteral("q_NryZlecenSzcz"), QString(),
                       QStringLiteral("SELECT * FROM tslNryZlecenSzcz WHERE false"), main),
            DataSetDef(QStringLiteral("q_NryZlecenPrzest"), QString(),
                       QStringLiteral("SELECT * FROM tslNryZlecenPrzestoje WHERE false"), main),
            DataSetDef(QStringLiteral("q_NryZlecenDokumenty"), QString(),
                       QStringLiteral("SELECT * FROM tslNryZlecenDok WHERE false"), main)};
}

QList<DataSetDef> ZbioryKalkulacji() {
    const uint32_t main = 1u << DataSetTag::MainData;
    QList<DataSetDef> defs{
        DataSetDef(QStringLiteral("qAlg"), QString(), QStringLiteral("SELECT * FROM tblKalkC_aFK WHERE false"), main),
        DataSetDef(QStringLiteral("qAlg1"), QString(),
                   QStringLiteral("SELECT *, ''::text AS Typ1 FROM tblKalkC_aFK1 WHERE false"), main),
        DataSetDef(QStringLiteral("q_SzablonReceptury"), QString(),
                   QStringLiteral("SELECT * FROM tslSzablonReceptury WHERE false"), main),
        DataSetDef(QStringLiteral("q_SzablonRecepturySzcz"), QString(),
                   QStringLiteral("SELECT * FROM tslSzablonReceptury_Szcz WHERE false"), main),
        DataSetDef(QStringLiteral("qWykaz"), QString(), QStringLiteral("SELECT * FROM tblKalkC WHERE false"), main)};
    // Creates q_KalkCszcz1, q_KalkCszcz5, q_KalkCszcz7 and q_KalkCszcz9, alike but for the name.
    // The numbers are values of Typ, as KalkulacjaSzcz takes them, so a new type of line needs an
    // entry here too.
    for (int typ : {1, 5, 7, 9})
        defs << DataSetDef(QStringLiteral("q_KalkCszcz%1").arg(typ), QString(),
                           QStringLiteral("SELECT * FROM tblKalkCszcz WHERE false"), main);
    return defs;
}

DbRows ListaAlgorytmowFK(DbConnection& c) {
    const TBoundSql q = AlgorytmyFK();
    return c.exec(q.sql, q.params);
}

DbRows TypyPrzestojow(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT Symbol, Opis FROM tslTypPrzestoju ORDER BY Symbol"));
}

DbRows OkresySpraw(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT Symbol, DataOd, DataDo FROM tblOkresySpraw ORDER BY DataDo DESC"));
}

DbRows ZleceniaProd(DbConnection& c, const QString& uid) {
    return c.callProc(QStringLiteral("rp_ZleceniaProd"), {uidOrZero(uid)});
}

DbRows ZleceniaProd_Szcz(DbConnection& c, const QString& uid) {
    return c.callProc(QStringLiteral("rp_ZleceniaProd_Szcz"), {uidOrZero(uid)});
}

DbRows ZleceniaProd_Rec(DbConnection& c, const QString& uid) {
    return c.callProc(QStringLiteral("rp_ZleceniaProd_Rec"), {uidOrZero(uid)});
}

DbRows WlasnaFirma(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT * FROM tblKlienci WHERE IDOdbiorcy = 1"));
}

// The inner join means that a recipe whose item is missing from tblKartOp gives no row at all.
// Both tables have a column Nazwa, hence the two separate aliases.
DbRows RecepturaNaglowek(DbConnection& c, const QString& uid) {
    return c.exec(QStringLiteral("SELECT RE.Nr, RE.WK, RE.Indeks, RE.DataZalozenia, RE.NaIlosc, RE.TypJM, KO.JM, "
                                 "KO.Nazwa AS NazwaWyrobu, RE.Nazwa AS NazwaReceptury FROM tblReceptury RE "
                                 "JOIN tblKartOp KO ON KO.WK = RE.WK AND KO.Indeks = RE.Indeks WHERE RE.UID = ?"),
                  {uidOrZero(uid)});
}

// KZ adds only the lines with Typ below 7: costs of 100 in type 1, 20 in type 5 and 30 in type 7
// give 120. Without such lines it is 0. TypK has its own name because c.* also brings the raw
// TypKalkulacji, which may be NULL.
DbRows KalkulacjaNaglowek(DbConnection& c, int nr) {
    return c.exec(
        QStringLiteral("SELECT coalesce(c.TypKalkulacji, 0) AS TypK, c.*, "
                       "(SELECT coalesce(sum(s.Koszt), 0) FROM tblKalkCszcz s WHERE s.Nr = c.Nr AND s.Typ < 7) "
                       "AS KZ FROM tblKalkC c WHERE c.Nr = ?"),
        {nr});
}

// Every Typ other than 1, 5 and 7 falls under the last heading. Sorting by Typ first keeps the
// lines of one type together, so a heading is not broken up by lines of another among those three.
DbRows KalkulacjaLinie(DbConnection& c, int nr) {
    return c.exec(QStringLiteral("SELECT CASE WHEN Typ = 1 THEN 'Wykaz składników' "
                                 "WHEN Typ = 5 THEN 'Koszty bezpośrednie zmienne' "
                                 "WHEN Typ = 7 THEN 'Koszty wydziałowe stałe' ELSE ' Pozostałe koszty' END AS NTyp, * "
                                 "FROM tblKalkCszcz WHERE Nr = ? ORDER BY Typ, Lp"),
                  {nr});
}

} // namespace kalvero::ProdukcjaDb
