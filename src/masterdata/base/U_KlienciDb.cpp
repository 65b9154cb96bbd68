/*
 * Holds the database access of the client windows: checks on typed text, look-ups of clients and
 * items, calls of server routines, and the statements and definitions of the client datasets.
 * Values travel as bound parameters; the one column name chosen at run time comes from a fixed
 * pair. The functions in KlienciSql each return a statement with a single placeholder for the
 * owner's key. KlienciDataSetDefs turns those statements into datasets that open empty, and
 * DeclareKlienciDataSets registers them and adds the missing ones to MyDB.
 */
#include "U_KlienciDb.h"

#include "U_Globals.h"
#include "U_SessionDb.h"

#include <QRegularExpression>

namespace kalvero {

// Nine digits at most keep the value below the int limit of 2147483647, so toInt cannot overflow.
// Signs, inner blanks and empty text give nullopt; "0012" gives 12.
std::optional<int> ParseNumerKlienta(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toInt();
}

QString NipBezKresek(const QString& nip) {
    QString t = nip.trimmed();
    t.remove(QLatin1Char('-'));
    // Removing a dash at either end can expose a blank, as in "- 123", hence the second trim.
    // Blanks between digits stay.
    return t.trimmed();
}

QUrl AdresWWW(const QString& www) {
    const QString t = www.trimmed();
    if (t.isEmpty() || t.contains(QRegularExpression(QStringLiteral("\\s"))))
        return {};
    QUrl u(t.contains(QStringLiteral("://")) ? t : QStringLiteral("http://") + t, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    // Only http and https with a host and no user name or password pass. Text starting with
    // "mailto:" has no "://", so it gets the http prefix, its first part then reads as user
    // information, and it is refused here.
    if (!u.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || u.host().isEmpty() ||
        !u.userInfo().isEmpty())
        return {};
    return u;
}

QUrl AdresEMail(const QString& email) {
    // Exactly one @ with text on both sides is needed. Leaving out ? and & keeps the text from
    // adding header fields such as a subject to the mailto address.
    static const QRegularExpression plain(QStringLiteral("^[^\\s@:/?#<>\"'&]+@[^\\s@:/?#<>\"'&]+$"));
    const QString t = email.trimmed();
    if (!plain.match(t).hasMatch())
        return {};
    QUrl u(QStringLiteral("mailto:") + t, QUrl::StrictMode);
    return u.isValid() ? u : QUrl();
}

// Whatever the choice, the result is one of two column names; SzukajIndeksu relies on this when it
// puts the name into its statement.
QString PoleSzukaniaIndeksu(const QString& choice) {
    return choice.compare(QLatin1String("Nazwa"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Nazwa")
                                                                            : QStringLiteral("Indeks");
}

// nullopt stands both for text that is no client number and for a number without a client, so
// callers cannot tell the two apart.
std::optional<TInfoOdbiorcy> PobierzInfoDlaOdbiorcy(DbConnection& c, const QString& idText) {
    const std::optional<int> id = ParseNumerKlienta(idText);
    if (!id)
        return std::nullopt;
    const DbRows rows = c.exec(QStringLiteral("SELECT NIP, Nazwa_Firmy FROM tblKlienci WHERE IDOdbiorcy = ?"), {*id});
    if (rows.isEmpty())
        return std::nullopt;
    return TInfoOdbiorcy{rows.first().str(QStringLiteral("NIP")), rows.first().str(QStringLiteral("Nazwa_Firmy"))};
}

// Takes the town from an existing client with the same postal code. When clients differ, which
// town comes back is not fixed, as the statement has no order.
QString PobierzMiasto(DbConnection& c, const QString& kodPocztowy) {
    return c
        .scalar(QStringLiteral("SELECT Miasto FROM tblKlienci WHERE Kod_Pocztowy = ? AND Miasto IS NOT NULL LIMIT 1"),
                {kodPocztowy.trimmed()})
        .toString();
}

// A client with an empty name still gives a value; only a missing client gives nullopt.
std::optional<QString> SprawdzIDOdbiorcy(DbConnection& c, int idOdbiorcy) {
    const DbRows rows = c.exec(QStringLiteral("SELECT Nazwa_Firmy FROM tblKlienci WHERE IDOdbiorcy = ?"), {idOdbiorcy});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().str(QStringLiteral("Nazwa_Firmy"));
}

qint64 KlientObrotyFK(DbConnection& c, int idOdbiorcy, const QString& rokObr) {
    // No period in force is the empty symbol, not an unknown one.
    const QString okres = rokObr.isNull() ? QStringLiteral("") : rokObr;
    return c.scalar(QStringLiteral("SELECT Fn_KlientObrotyFK(?, ?)"), {idOdbiorcy, okres}).toLongLong();
}

void KlienciObjClear(DbConnection& c, const QString& uid) {
    c.exec(QStringLiteral("SELECT sp_tblKlienciObj_Clear(?)"), {uid});
}

qint64 LiczbaKlientow(DbConnection& c) {
    return c.scalar(QStringLiteral("SELECT count(*) FROM tblKlienci")).toLongLong();
}

QString NazwaPracownika(DbConnection& c, const QString& uid) {
    if (uid.trimmed().isEmpty())
        return {};
    // concat_ws leaves out a NULL part together with its separator, so a missing first name leaves
    // no trailing blank.
    return c
        .scalar(QStringLiteral("SELECT concat_ws(' ', Nazwisko, Imie) FROM tblPracownicy WHERE UID = ?"),
                {uid.trimmed()})
        .toString();
}

std::optional<int> PlatnikKlienta(DbConnection& c, int idOdbiorcy) {
    const QVariant v = c.scalar(QStringLiteral("SELECT IDPlatnika FROM tblKlienci WHERE IDOdbiorcy = ?"), {idOdbiorcy});
    // NULL covers two cases, an unknown client and a client without a payer.
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

// nullopt means that no note row exists, which differs from a note with empty text.
std::optional<QString> Notatka(DbConnection& c, int idOdbiorcy) {
    const DbRows rows = c.exec(QStringLiteral("SELECT Uwagi FROM fktKlienci_uwagi WHERE IDODbiorcy = ?"), {idOdbiorcy});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().str(QStringLiteral("Uwagi"));
}

void ZapiszNotatke(DbConnection& c, int idOdbiorcy, const QString& uwagi) {
    c.exec(QStringLiteral("SELECT sp_ZapiszNotatkeKlienta(?, ?)"), {idOdbiorcy, uwagi});
}

std::optional<TDaneIndeksu> PobierzDaneIndeksu(DbConnection& c, int wk, const QString& indeks) {
    const DbRows rows =
        c.exec(QStringLiteral("SELECT JM, Nazwa FROM tblKartOp WHERE WK = ? AND Indeks = ?"), {wk, indeks.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    return TDaneIndeksu{rows.first().str(QStringLiteral("JM")), rows.first().str(QStringLiteral("Nazwa"))};
}

DbRows SzukajIndeksu(DbConnection& c, int wk, const QString& pole, const QString& tekst) {
    // The column comes from a fixed pair; the text is a bound pattern with its wildcards taken literally.
    const QString column = PoleSzukaniaIndeksu(pole);
    QString pattern = tekst.trimmed();
    // The backslash must be doubled first; done last, it would also double the ones added for %
    // and _. "50%_a" becomes "50\%\_a" and matches just those characters.
    pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // Empty text leaves the pattern "%%", which matches every item that has a value in the column.
    // The limit then keeps the first 500 by index, so a long result is cut without notice.
    return c.exec(QStringLiteral("SELECT Indeks, Nazwa, JM FROM tblKartOp WHERE WK = ? AND %1::text ILIKE ? "
                                 "ORDER BY Indeks LIMIT 500")
                      .arg(column),
                  {wk, QStringLiteral("%") + pattern + QStringLiteral("%")});
}

QList<QPair<int, QString>> ListaWK(DbConnection& c) {
    QList<QPair<int, QString>> out;
    for (const KartaMag& k : ListaKartMag(c))
        out.append({k.wk, k.opis()});
    return out;
}

QString PobierzUpustKlienta(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks) {
    // The cast to text passes on the server's own writing of the value; NULL becomes an empty
    // string.
    return c.scalar(QStringLiteral("SELECT Fn_PobierzUpustKlienta(?, ?, ?)::text"), {idOdbiorcy, wk, indeks.trimmed()})
        .toString();
}

bool ZezwolenieWazne(DbConnection& c, int idOdbiorcy, int wk, const QString& indeks, const QDate& data) {
    // Only a result of 1 counts as valid; NULL converts to 0 and so means no.
    return c.scalar(QStringLiteral("SELECT Fn_ZezwolenieWazne(?, ?, ?, CAST(? AS date))"),
                    {idOdbiorcy, wk, indeks.trimmed(), data})
               .toInt() == 1;
}

DbRows ListaAutoryzacjaKredytu(DbConnection& c, int idOdbiorcy, const QDate& data) {
    return c.exec(QStringLiteral("SELECT * FROM sp_ListaAutoryzacjaKredytu(?, CAST(? AS date))"), {idOdbiorcy, data});
}

int CloneAlienIndexes(DbConnection& c, int zrodlo, int cel, int wk) {
    return c.scalar(QStringLiteral("SELECT sp_CloneAlienIndexes(?, ?, ?)"), {zrodlo, cel, wk}).toInt();
}

bool MaUpustyDeklarowane(DbConnection& c, int idOdbiorcy) {
    // The selected constant is never NULL, so a null scalar can only mean that no row was found.
    return !c.scalar(QStringLiteral("SELECT 1 FROM tblUpustyKlientaSzcz WHERE IDOdbiorcy = ? LIMIT 1"), {idOdbiorcy})
                .isNull();
}

namespace KlienciSql {

// Each statement here must keep its placeholder written exactly as "= ?", because zapytanie
// replaces that text to build the empty dataset. The unit comes from a subquery, so a row whose
// item is gone from the card still appears, with a NULL unit.
QString StaleIndeksy() {
    return QStringLiteral("SELECT KSI.*, Fn_NazwaIndeksu(KSI.WK, KSI.Indeks) AS Nazwa, "
                          "(SELECT JM FROM tblKartOp WHERE WK = KSI.WK AND Indeks = KSI.Indeks) AS JM "
                          "FROM tblKlienciStaleIndeksy KSI WHERE IDOdbiorcy = ?");
}

QString LimityWaznosci() {
    return QStringLiteral("SELECT LMT.*, (SELECT AsortNamePath || Nazwa FROM tslAsortyment "
                          "WHERE Asortyment = LMT.Asortyment) AS Asort, Fn_NazwaIndeksu(LMT.WK, LMT.Indeks) AS Nazwa "
                          "FROM tblLimityWaznosciTowaru LMT WHERE IDOdbiorcy = ?");
}

QString LimityKredytowe() {
    return QStringLiteral("SELECT * FROM tblKlienciLimityKredytowe WHERE IDOdbiorcy = ?");
}

QString IndeksyWydane() {
    return QStringLiteral("SELECT KSI.*, Fn_NazwaIndeksu(KSI.WK, KSI.Indeks) AS Nazwa, "
                          "(SELECT JM FROM tblKartOp WHERE WK = KSI.WK AND Indeks = KSI.Indeks) AS JM, "
                          "(KSI.UID_DokTransSzcz IS NOT NULL) AS Wz "
                          "FROM tblKlienciIndeksyWydane KSI WHERE IDODbiorcy = ? ORDER BY DataWydania DESC");
}

// A row without Asortyment is an item discount and takes its name from the item card; any other
// row shows the path and name of its node. Both branches are cast to text so that the CASE has one
// type.
QString UpustyKlienta() {
    // Node discounts first, then item discounts, each by name.
    return QStringLiteral("SELECT UK.UID, UK.IDOdbiorcy, UK.Asortyment, CASE WHEN UK.Asortyment IS NULL THEN "
                          "(SELECT Nazwa FROM tblKartOp WHERE WK = UK.WK AND Indeks = UK.Indeks)::text ELSE "
                          "(SELECT AsortNamePath || Nazwa FROM tslAsortyment WHERE Asortyment = UK.Asortyment)::text "
                          "END AS Nazwa, UK.WK, UK.Indeks, UK.UpustProcent, UK.Aktualizacja, "
                          "CASE WHEN UK.Asortyment IS NULL THEN 1 ELSE 0 END AS Typ "
                          "FROM tblUpustyKlienta UK WHERE IDOdbiorcy = ? ORDER BY Typ, Nazwa");
}

// concat treats a missing prefix or suffix as empty, while an authorisation without a document
// gets a NULL DokNr.
QString Autoryzacje() {
    return QStringLiteral(
        "SELECT A.*, (SELECT Nazwa_Firmy FROM tblKlienci WHERE IDOdbiorcy = A.IDOdbiorcy)::text AS Firma, "
        "(SELECT concat(D.Prefix, D.Nr_dokum, D.Suffix) FROM tblDokTrans D WHERE D.UID = A.UID_DokTrans) AS DokNr "
        "FROM tblAutoryzacjaKredytu A WHERE IDOdbiorcy = ? ORDER BY Aktualizacja DESC");
}

QString UpOsoby() {
    return QStringLiteral("SELECT * FROM tblUprawnioneOsoby WHERE IDOdbiorcy = ? ORDER BY Nazwisko, Imie");
}

// One table holds both kinds; TypPoj is true for the rows listed when `naczepy` is set.
QString UpPojazdy(bool naczepy) {
    return naczepy ? QStringLiteral("SELECT * FROM tblUprawnionePojazdy WHERE IDOdbiorcy = ? AND TypPoj ORDER BY NrRej")
                   : QStringLiteral(
                         "SELECT * FROM tblUprawnionePojazdy WHERE IDOdbiorcy = ? AND NOT TypPoj ORDER BY NrRej");
}

// The key here is MainID and not the client number, which is why its dataset is built with a
// quoted literal.
QString AkwizytorzySzcz() {
    return QStringLiteral("SELECT *, Fn_Trasa_Nazwa(Trasa) AS Nazwa FROM tslAkwizytorzySzcz WHERE MainID = ?");
}

} // namespace KlienciSql

namespace {
// A per-client query opened on no client; the windows re-open it with theirs.
DataSetDef zapytanie(const char* name, const QString& sql, const char* nicTo = "-1") {
    DataSetDef d;
    d.name = QString::fromLatin1(name);
    // "IDOdbiorcy = ?" becomes "IDOdbiorcy = -1", so the statement runs without parameters. The
    // copy is needed because replace changes the string in place.
    d.sql = QString(sql).replace(QStringLiteral("= ?"), QStringLiteral("= ") + QString::fromLatin1(nicTo));
    d.tag = SetBit(NoBits, DataSetTag::MainData);
    return d;
}
} // namespace

QList<DataSetDef> KlienciDataSetDefs() {
    QList<DataSetDef> defs{
        zapytanie("q_KlienciStaleIndeksy", KlienciSql::StaleIndeksy()),
        zapytanie("q_LimityWaznosciTowaru", KlienciSql::LimityWaznosci()),
        zapytanie("q_KlienciLimityKredytowe", KlienciSql::LimityKredytowe()),
        zapytanie("q_KlienciIndeksyWydane", KlienciSql::IndeksyWydane()),
        zapytanie("q_UpustyKlienta", KlienciSql::UpustyKlienta()),
        zapytanie("q_AutoryzacjaKredytu", KlienciSql::Autoryzacje()),
        zapytanie("q_UpOsoby", KlienciSql::UpOsoby()),
        zapytanie("q_UpPojazdy", KlienciSql::UpPojazdy(false)),
        zapytanie("q_UpNaczepy", KlienciSql::UpPojazdy(true)),
        zapytanie("q_AkwizytorzySzcz", KlienciSql::AkwizytorzySzcz(), "''"),
    };
    const uint32_t dict = SetBit(NoBits, DataSetTag::Dictionary);
    // These are whole tables with a sort order, so they need no placeholder and no key.
    defs << DataSetDef(QStringLiteral("tbl_UpustyKlientaSzcz"), QStringLiteral("tblUpustyKlientaSzcz"), QString(),
                       SetBit(NoBits, DataSetTag::MainData), QStringLiteral("IDUpustu ASC"))
         << DataSetDef(QStringLiteral("tsl_ZezwoleniaKlienta"), QStringLiteral("tslZezwoleniaKlienta"), QString(), dict,
                       QStringLiteral("DataWydania ASC"))
         << DataSetDef(QStringLiteral("tsl_Akwizytorzy"), QStringLiteral("tslAkwizytorzy"), QString(), dict,
                       QStringLiteral("IDAkwizytora"))
         << DataSetDef(QStringLiteral("tsl_Banki"), QStringLiteral("tslBanki"), QString(), dict,
                       QStringLiteral("Nazwa"));
    return defs;
}

// Registration comes before the test of MyDB, so the definitions are known even while there is no
// data module. Datasets the module already has are not declared again.
void DeclareKlienciDataSets() {
    const QList<DataSetDef> defs = KlienciDataSetDefs();
    RegisterDataSetDefs(defs);
    if (!MyDB)
        return;
    for (const DataSetDef& d : defs)
        if (!MyDB->DataSet(d.name))
            MyDB->Declare(d);
}

} // namespace kalvero
