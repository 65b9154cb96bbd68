/*
 * Gathers the database access for master data in two kinds of functions. Those whose names end in
 * Sql only return query text, and the caller runs it and binds a value to each ? in the order of
 * the text. The others run their statement at once on the connection passed in and turn the result
 * into plain values, lists or rows. Values travel as bound parameters; the one piece put into the
 * text itself is the table name in TabelaGlownaSql. No state is kept here and no transaction is
 * opened, so grouping several writes is up to the caller.
 */
#include "U_MasterDataDb.h"

#include "U_Common.h"
#include "U_DataSet.h"

namespace kalvero {

int PrawoDoMenu(DbConnection& c, const QString& menuItem) {
    // A null result becomes 0 through toInt, so the caller cannot tell it from a returned 0.
    return c.scalar(QStringLiteral("SELECT Fn_PrawoDoMenu(?)"), {menuItem}).toInt();
}

QString TypyDokSprzedazySql() {
    return QStringLiteral("SELECT VAR_Name, VAR_ValueT FROM toolSysVars WHERE VAR_Group = 'DokSp' ORDER BY VAR_ValueI");
}

QString GminyWidoczneSql() {
    // Indents the name by two spaces per level, so a flat list can look like a tree: Poziom 2
    // gives four spaces, and a null level counts as 0.
    return QStringLiteral("SELECT Symbol, repeat(' ', 2 * COALESCE(Poziom, 0)) || Nazwa AS NazwaP "
                          "FROM tslGminy WHERE Widoczny ORDER BY Symbol");
}

// A table name cannot be a bound parameter, so it is pasted into the text; pass only names fixed
// in the program, never text typed by a user. With `tylkoOstatni` the row changed last is
// returned, otherwise the whole table, oldest change first.
QString TabelaGlownaSql(const QString& tabela, bool tylkoOstatni) {
    return tylkoOstatni ? QStringLiteral("SELECT * FROM %1 ORDER BY Aktualizacja DESC LIMIT 1").arg(tabela)
                        : QStringLiteral("SELECT * FROM %1 ORDER BY Aktualizacja ASC").arg(tabela);
}

// Bind three values in this order: the first argument of Fn_IndeksIlosc, then UID_MainTab, then
// Typ. The JM subquery must find at most one row, so it relies on WK and Indeks together being
// unique in tblKartOp. Rec is 'R' when the component has a recipe of its own. There is no ORDER
// BY, so the order of the rows is not guaranteed.
QString LinieRecepturySql() {
    return QStringLiteral(
        "SELECT RS.*, Fn_NazwaIndeksu(RS.WK, RS.Indeks) AS NazwaIndeksu, Fn_IndeksIlosc(?, RS.WK, RS.Indeks) AS Stan, "
        "(SELECT JM FROM tblKartOp KO WHERE KO.WK = RS.WK AND KO.Indeks = RS.Indeks) AS JM, "
        "CASE WHEN EXISTS (SELECT 1 FROM tblReceptury RE WHERE RE.WK = RS.WK AND RE.Indeks = RS.Indeks) "
        "THEN 'R' ELSE '' END AS Rec FROM tblRecepturySzcz RS WHERE RS.UID_MainTab = ? AND RS.Typ = ?");
}

QString RecepturyIndeksuSql() {
    return QStringLiteral("SELECT * FROM tblReceptury WHERE WK = ? AND Indeks = ? ORDER BY Nr, Nazwa");
}

QString ZamiennikiIndeksuSql() {
    return QStringLiteral("SELECT Z.*, Fn_NazwaIndeksu(Z.WK, Z.Indeks) AS NazwaIndeksu FROM tblZamienniki Z "
                          "WHERE Z.keyWK = ? AND Z.keyIndeks = ? ORDER BY Z.Indeks");
}

QString NazwyObceIndeksuSql() {
    return QStringLiteral("SELECT * FROM tslNazwyIndeksow WHERE uidKartOp = ? ORDER BY IDJezyka");
}

QString KrajeListaSql() {
    return QStringLiteral("SELECT IDKraju, Nazwa FROM tslKraje ORDER BY Nazwa");
}

QString JednostkiRecepturySql() {
    // A fixed list that reads no table. The column names come from the first SELECT, and ORDER BY
    // 1 sorts by TypJM.
    return QStringLiteral("SELECT 0 AS TypJM, 'JM wyrobu' AS Nazwa UNION ALL SELECT 1, 'kg wyrobu' ORDER BY 1");
}

QString PrognozySql() {
    // Nazwa in the ORDER BY is the computed name, so the rows of one index stand together by date.
    return QStringLiteral("SELECT P.*, Fn_NazwaIndeksu(P.WK, P.Indeks) AS Nazwa FROM tblPM_Prognoza P "
                          "WHERE P.WK = ? ORDER BY Nazwa, P.Data");
}

QString SerieLiniiSql() {
    return QStringLiteral("SELECT * FROM tblKartSeria WHERE UID_DokTransSzcz = ? ORDER BY Aktualizacja");
}

// The same filter text must be bound three times; NULL turns the filter off. The casts give the
// parameters a type, which PostgreSQL could not work out from IS NULL alone. A % or _ in the
// filter acts as a wildcard. Stan is NULL, not 0, for a colour without matching rows in
// tblKartPom.
QString KoloryZeStanemSql() {
    return QStringLiteral(
        "SELECT K.*, (SELECT SUM(Ilosc) FROM tblKartPom P WHERE P.WKP = 'K' AND P.Symbol = K.NrKoloru) AS Stan "
        "FROM tslKolory K WHERE (CAST(? AS text) IS NULL OR K.NrKoloru ILIKE '%' || CAST(? AS text) || '%' "
        "OR K.Nazwa ILIKE '%' || CAST(? AS text) || '%') ORDER BY K.NrKoloru");
}

QString PoleFormatuIndeksuSql() {
    return QStringLiteral("SELECT * FROM tblFormatIndeksu WHERE ID = ?");
}

// The flag changes both the table and the meaning of the parameter: a Grupa value when true, an
// IDPole number when false.
QString WartosciFormatuIndeksuSql(bool grupy) {
    return grupy ? QStringLiteral("SELECT * FROM tblFormatIndeksuZSLPLista WHERE Grupa = ?")
                 : QStringLiteral("SELECT * FROM tblFormatIndeksuLista WHERE IDPole = ?");
}

// The same columns as PoleFormatuIndeksuSql, but with the key written in, so the query can be
// opened without binding anything.
QString PoleFormatuIndeksuDeklaracjaSql() {
    return QStringLiteral("SELECT * FROM tblFormatIndeksu WHERE ID = 1");
}

// The counterpart of WartosciFormatuIndeksuSql without parameters; a column added to one source
// table shows in both, as each selects *.
QString WartosciFormatuIndeksuDeklaracjaSql(bool grupy) {
    return grupy ? QStringLiteral("SELECT * FROM tblFormatIndeksuZSLPLista WHERE Grupa = ''")
                 : QStringLiteral("SELECT * FROM tblFormatIndeksuLista WHERE IDPole = 1");
}

QString KodyRozchoduMagazynuSql() {
    return QStringLiteral("SELECT KodDok, Symbol || ' ' || Nazwa AS Nazwa FROM tslKodyDok "
                          "WHERE Rodzaj = 2 AND Nr_Mag = ? ORDER BY KodDok");
}

QString MagazynyPoNumerzeSql() {
    return QStringLiteral("SELECT Nr_Mag, Nazwa FROM tslMagazyn ORDER BY Nr_Mag");
}

QString TypyPlanuProdukcjiSql() {
    return QStringLiteral("SELECT * FROM fn_listaTypPlanProd() ORDER BY ID");
}

QString TypyDokHDISql() {
    return QStringLiteral("SELECT * FROM Fn_TypyDokHDI()");
}

QString KodyGTUSql() {
    return QStringLiteral("SELECT Symbol, Symbol || ' ' || Nazwa AS Nazwa FROM Fn_JPKV7_GTU()");
}

QString NormyListaSql() {
    // Joining text with NULL gives NULL, so without COALESCE a norm that has no name would lose
    // its symbol from the list as well.
    return QStringLiteral(
        "SELECT IDNormy, Symbol || ' ' || COALESCE(Nazwa, '') AS Nazwa FROM tslNormy ORDER BY Symbol");
}

// WHERE false returns no rows but still describes the columns, so the names come from the live
// table, in its own order, and need no list kept in the code.
QStringList KolumnyDokumentu(DbConnection& c, bool pozycje) {
    TDataSet q(&c);
    q.setSQL(pozycje ? QStringLiteral("SELECT * FROM tblDokTransSzcz WHERE false")
                     : QStringLiteral("SELECT * FROM tblDokTrans WHERE false"));
    q.open();
    QStringList out;
    for (int i = 0; i < q.fieldCount(); ++i)
        out << q.field(i).FieldName;
    return out;
}

std::optional<int> AutoNumeracjaIndeksow(DbConnection& c) {
    const QVariant v = c.scalar(
        QStringLiteral("SELECT VAR_ValueI FROM toolSysVars WHERE VAR_Group = 'KartOp' AND VAR_Name = 'AutoNumIndeks'"));
    // An absent or null setting gives nullopt, which keeps it apart from a stored 0.
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

// Starts from the index changed last, over all WK values, not from the highest one. The result is
// only a proposal: it is not compared with the table here, which IndeksIstnieje can do. An empty
// table gives an empty string.
QString GetLastIndeks(DbConnection& c) {
    const QVariant v = c.scalar(QStringLiteral("SELECT Indeks FROM tblKartOp ORDER BY Aktualizacja DESC LIMIT 1"));
    return v.isNull() ? QString() : IncTrailingNumber(v.toString());
}

bool IndeksIstnieje(DbConnection& c, int wk, const QString& indeks) {
    // The query selects the constant 1, so a null result can only mean that no row matched.
    return !c.scalar(QStringLiteral("SELECT 1 FROM tblKartOp WHERE WK = ? AND Indeks = ?"), {wk, indeks}).isNull();
}

bool NazwaZInnymVat(DbConnection& c, const QString& nazwa, const QString& vat) {
    // Rows whose VAT is NULL do not count as different, because <> with NULL is not true in SQL.
    // Both arguments are trimmed, the stored values are not.
    return !c.scalar(QStringLiteral("SELECT 1 FROM tblKartOp WHERE Nazwa = ? AND VAT <> ? LIMIT 1"),
                     {nazwa.trimmed(), vat.trimmed()})
                .isNull();
}

bool KWiUWymagane(DbConnection& c, const QString& vat) {
    // A blank rate answers false without a query; a rate not found in tslVAT also gives false,
    // through the null result.
    return !vat.trimmed().isEmpty() &&
           c.scalar(QStringLiteral("SELECT WymaganeKWiU FROM tslVAT WHERE VAT = ?"), {vat.trimmed()}).toBool();
}

QString AsortFullName(DbConnection& c, int asortyment) {
    return c
        .scalar(QStringLiteral("SELECT AsortNamePath || Nazwa FROM tslAsortyment WHERE Asortyment = ?"), {asortyment})
        .toString();
}

qint64 LiczbaIndeksow(DbConnection& c) {
    return c.scalar(QStringLiteral("SELECT count(*) FROM tblKartOp")).toLongLong();
}

qint64 FormatIndeksuNextIDGrupy(DbConnection& c, int wk, const QString& kodDotad, int pozycja) {
    return c
        .scalar(QStringLiteral("SELECT fn_FormatIndeksuNextIDGrupy(?, ?, ?) AS GroupID"),
                {wk, kodDotad.trimmed(), pozycja})
        .toLongLong();
}

void KartOpObjClear(DbConnection& c, const QString& uid) {
    // The function is called through SELECT for its effect; its result is not read. The other
    // setters below work the same way.
    c.exec(QStringLiteral("SELECT sp_tblKartOpObj_Clear(?)"), {uid});
}

void UstawNazwePolaFormatuIndeksu(DbConnection& c, int pozycja, const QString& nazwa, int szerokosc,
                                  const QString& login) {
    c.exec(QStringLiteral("SELECT sp_UstawNazwePolaFormatuIndeksu(?, ?, ?, ?)"), {pozycja, nazwa, szerokosc, login});
}

void UpdateFormatIndeksuZSLP(DbConnection& c, const QString& login) {
    c.exec(QStringLiteral("SELECT sp_UpdateFormatIndeksuZSLP(?)"), {login});
}

QStringList FormatIndeksuZSLPGrupy(DbConnection& c) {
    QStringList out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT Value FROM sp_FormatIndeksuZSLPGrupy()")))
        out << r.record().value(0).toString();
    return out;
}

QString NazwaGrupyFormatuIndeksuZSLP(DbConnection& c, const QString& grupa) {
    // An unknown group and a group without a name both give an empty string.
    return c.scalar(QStringLiteral("SELECT Nazwa FROM tblFormatIndeksuZSLP WHERE Grupa = ?"), {grupa}).toString();
}

void UstawNazweGrupyFormatuIndeksuZSLP(DbConnection& c, const QString& grupa, const QString& nazwa,
                                       const QString& login) {
    c.exec(QStringLiteral("SELECT sp_UstawNazweGrupyFormatuIndeksuZSLP(?, ?, ?)"), {grupa, nazwa, login});
}

QString PodgladMaski(DbConnection& c, const QString& maska, std::optional<int> nrMag, const QDate& data) {
    return c
        .scalar(QStringLiteral("SELECT Fn_PodgladMaski(?, CAST(? AS integer), CAST(? AS date))"),
                {maska, nrMag ? QVariant(*nrMag) : QVariant(QMetaType(QMetaType::Int)), data})
        .toString();
}

int KopiujKodyDok(DbConnection& c, int zMagazynu, int doMagazynu) {
    return c.scalar(QStringLiteral("SELECT sp_KopiujKodyDok(?, ?)"), {zMagazynu, doMagazynu}).toInt();
}

std::optional<DbRow> KodDoKopiiDefinicji(DbConnection& c, int kodDok, int biezacyMagazyn) {
    // True sorts above false under DESC, so the row of the current Nr_Mag comes first, and failing
    // that the lowest number. With rows for 1, 3 and 5, a current 3 picks 3, while a current 4
    // picks 1.
    const DbRows rows = c.exec(QStringLiteral("SELECT * FROM tslKodyDok WHERE KodDok = ? "
                                              "ORDER BY (Nr_Mag = ?) DESC, Nr_Mag LIMIT 1"),
                               {kodDok, biezacyMagazyn});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QString NazwaKlienta(DbConnection& c, int idOdbiorcy) {
    return c.scalar(QStringLiteral("SELECT Nazwa_Firmy FROM tblKlienci WHERE IDOdbiorcy = ?"), {idOdbiorcy}).toString();
}

DbRows KodyDokRodzaju(DbConnection& c, int nrMag, int rodzaj, std::optional<int> fnDok) {
    // Without `fnDok` the condition is left out altogether, so rows with a NULL FnDok are returned
    // as well.
    if (fnDok)
        return c.exec(
            QStringLiteral("SELECT KodDok, Nazwa FROM tslKodyDok WHERE Nr_Mag = ? AND Rodzaj = ? AND FnDok = ? "
                           "ORDER BY KodDok"),
            {nrMag, rodzaj, *fnDok});
    return c.exec(
        QStringLiteral("SELECT KodDok, Nazwa FROM tslKodyDok WHERE Nr_Mag = ? AND Rodzaj = ? ORDER BY KodDok"),
        {nrMag, rodzaj});
}

// Three answers: current, not current, and nullopt for a rate that is not in the table or has no
// flag. The text is compared as passed, without the trimming done in KWiUWymagane.
std::optional<bool> StawkaVATAktualna(DbConnection& c, const QString& vat) {
    const QVariant v = c.scalar(QStringLiteral("SELECT Aktualny FROM tslVAT WHERE VAT = ?"), {vat});
    if (v.isNull())
        return std::nullopt;
    return v.toBool();
}

QStringList IndeksyKartoteki(DbConnection& c, int wk) {
    QStringList out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT Indeks FROM tblKartOp WHERE WK = ? ORDER BY Indeks"), {wk}))
        out << r.str(QStringLiteral("Indeks"));
    return out;
}

DbRows WierszIndeksu(DbConnection& c, int wk, const QString& indeks) {
    return c.exec(QStringLiteral("SELECT * FROM tblKartOp WHERE WK = ? AND Indeks = ?"), {wk, indeks});
}

DbRows NazwyFunkcjiDokZUstawien(DbConnection& c) {
    return c.exec(
        QStringLiteral("SELECT VAR_Name, VAR_ValueT FROM toolSysVars WHERE VAR_Group = 'FD' AND VAR_ValueT <> ''"));
}

DbRows FunkcjeDok(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT Kod, Nazwa FROM tslFunkcjeDok"));
}

DbRows TypyCykliczne(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT ID, sName FROM fn_listaTypCykliczny()"));
}

DbRows InneMagazyny(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT Nr_mag, Nazwa FROM tslMagazyn WHERE Nr_mag <> ? ORDER BY Nr_mag"), {nrMag});
}

DbRows ListaKolorow(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT NrKoloru, Nazwa FROM tslKolory ORDER BY NrKoloru"));
}

void UtworzListeBitow(DbConnection& c, const QString& tabela) {
    // Here the table name is an ordinary bound value handed to the function, not part of the SQL
    // text as in TabelaGlownaSql; PobierzGrupy likewise compares it with a column.
    c.exec(QStringLiteral("SELECT sp_UtworzListeBitow(?)"), {tabela});
}

DbRows PobierzGrupy(DbConnection& c, const QString& tabela) {
    return c.exec(QStringLiteral("SELECT NrBitu, Opis, Waga FROM tslGrupy WHERE Tabela = ? ORDER BY NrBitu"), {tabela});
}

// Returns a flat list in order of Asortyment. The place in the tree is given only by the two path
// fields, and the order does not promise that a parent comes before its children, so code building
// a tree must not count on it.
QVector<TNodeData> WczytajAsortyment(DbConnection& c) {
    const DbRows rows = c.exec(QStringLiteral("SELECT Asortyment, Nazwa, AsortRecPath, AsortNamePath, PokazDlaWWW "
                                              "FROM tslAsortyment ORDER BY Asortyment"));
    QVector<TNodeData> out;
    out.reserve(rows.size());
    for (const DbRow& r : rows) {
        TNodeData d;
        d.Asortyment = int(r.integer(QStringLiteral("Asortyment")));
        d.Nazwa = r.str(QStringLiteral("Nazwa"));
        d.AsortRecPath = r.str(QStringLiteral("AsortRecPath"));
        d.AsortNamePath = r.str(QStringLiteral("AsortNamePath"));
        d.PokazDlaWWW = r.boolean(QStringLiteral("PokazDlaWWW"));
        out.append(d);
    }
    return out;
}

} // namespace kalvero
