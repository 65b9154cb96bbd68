/*
 * Answers the small look-ups behind the statements' headers and memo lines, and runs their report
 * routines. Single values go through first, which turns the first column of the first row into
 * trimmed text; look-ups of several columns read the row by column name instead. An optional
 * result is empty when no row matches, while a null column in a row that exists still counts as
 * found. Keys given by the caller are bound as parameters, not joined into the SQL text.
 */
#include "U_StatementsDb.h"

namespace kalvero::statements {

namespace {
// The optional tells a missing row from an empty value: a null first column comes back as an empty
// string, not as an empty optional. The wanted value must be selected first, and the key should
// pick one row, since later rows are ignored.
std::optional<QString> first(DbConnection& c, const QString& sql, const QVariantList& args) {
    const DbRows rows = c.exec(sql, args);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().record().value(0).toString().trimmed();
}
} // namespace

std::optional<QString> OwnFirmName(DbConnection& c) {
    return first(c, QStringLiteral("SELECT Nazwa_Firmy FROM tblKlienci WHERE IDOdbiorcy = 1"), {});
}

std::optional<TWarehouseRow> Warehouse(DbConnection& c, int nrMag) {
    const DbRows rows = c.exec(QStringLiteral("SELECT Nr_Mag, Nazwa, NazwaFirmy, Ulica, Kod_Pocztowy, Miasto, NIP "
                                              "FROM tslMagazyn WHERE Nr_Mag = ?"),
                               {nrMag});
    if (rows.isEmpty())
        return std::nullopt;
    const DbRow& r = rows.first();
    TWarehouseRow w;
    w.nrMag = int(r.integer(QStringLiteral("Nr_Mag")));
    w.nazwa = r.str(QStringLiteral("Nazwa")).trimmed();
    w.nazwaFirmy = r.str(QStringLiteral("NazwaFirmy")).trimmed();
    w.ulica = r.str(QStringLiteral("Ulica")).trimmed();
    w.kodPocztowy = r.str(QStringLiteral("Kod_Pocztowy")).trimmed();
    w.miasto = r.str(QStringLiteral("Miasto")).trimmed();
    w.nip = r.str(QStringLiteral("NIP")).trimmed();
    return w;
}

std::optional<QString> CardFileName(DbConnection& c, int wk) {
    return first(c, QStringLiteral("SELECT Nazwa FROM tslKartMag WHERE WK = ?"), {wk});
}

std::optional<QString> ClientStatusText(DbConnection& c, const QString& symbol) {
    return first(c, QStringLiteral("SELECT coalesce(Opis, '') FROM tslStatusKlienta WHERE Symbol = ?"), {symbol});
}

std::optional<QString> MarketSegmentName(DbConnection& c, const QString& symbol) {
    return first(c, QStringLiteral("SELECT coalesce(Nazwa, '') FROM tslSegmenty WHERE SymbolRynku = ?"), {symbol});
}

std::optional<QString> ClientName(DbConnection& c, int id) {
    return first(c, QStringLiteral("SELECT Nazwa_Firmy FROM tblKlienci WHERE IDOdbiorcy = ?"), {id});
}

std::optional<QString> RepresentativeName(DbConnection& c, const QString& id) {
    // Both name parts are coalesced because a null on either side of || would make the whole name
    // null. The trim in first then removes the space left over when one part is missing. The id is
    // upper-cased in the query, so one typed in lower case finds a stored upper-case id.
    return first(c,
                 QStringLiteral("SELECT coalesce(Imie, '') || ' ' || coalesce(Nazwisko, '') FROM tslAkwizytorzy "
                                "WHERE IDAkwizytora = upper(?)"),
                 {id});
}

std::optional<QString> RouteName(DbConnection& c, int nr) {
    return first(c, QStringLiteral("SELECT coalesce(Nazwa, '') FROM tslTrasy WHERE Nr = ?"), {nr});
}

std::optional<QString> AssortmentPathName(DbConnection& c, int id) {
    return first(c, QStringLiteral("SELECT AsortNamePath || Nazwa FROM tslAsortyment WHERE Asortyment = ?"), {id});
}

std::vector<std::pair<int, QString>> ItemGroups(DbConnection& c) {
    std::vector<std::pair<int, QString>> out;
    // The bit number is returned beside its description because the position in the vector need
    // not equal the bit.
    for (const DbRow& r : c.exec(QStringLiteral("SELECT NrBitu, coalesce(Opis, '') AS Opis FROM tslGrupy "
                                                "WHERE Tabela = 'tblKartOp' ORDER BY NrBitu")))
        out.emplace_back(int(r.integer(QStringLiteral("NrBitu"))), r.str(QStringLiteral("Opis")).trimmed());
    return out;
}

std::optional<std::pair<QString, QString>> OwnFirmNameAndAddress(DbConnection& c) {
    // Each address part is coalesced so that one null part cannot blank the whole address.
    const DbRows rows = c.exec(QStringLiteral("SELECT Nazwa_Firmy, coalesce(Kod_Pocztowy, '') || ' ' || "
                                              "coalesce(Miasto, '') || ', ' || coalesce(Ulica, '') AS Adres "
                                              "FROM tblKlienci WHERE IDOdbiorcy = 1"));
    if (rows.isEmpty())
        return std::nullopt;
    return std::pair{rows.first().str(QStringLiteral("Nazwa_Firmy")).trimmed(),
                     rows.first().str(QStringLiteral("Adres")).trimmed()};
}

std::optional<std::pair<QString, QString>> ClientNameAndTown(DbConnection& c, int id) {
    const DbRows rows = c.exec(
        QStringLiteral("SELECT Nazwa_Firmy, coalesce(Miasto, '') AS Miasto FROM tblKlienci WHERE IDOdbiorcy = ?"),
        {id});
    if (rows.isEmpty())
        return std::nullopt;
    return std::pair{rows.first().str(QStringLiteral("Nazwa_Firmy")).trimmed(),
                     rows.first().str(QStringLiteral("Miasto")).trimmed()};
}

report::TReportTable RunRoutine(DbConnection& c, const QString& name, const QVariantList& args) {
    // Must come before the call, which runs on the same connection.
    SetStoredProcTimeOut(c);
    return report::TReportTable::FromRows(c.callProc(name, args));
}

} // namespace kalvero::statements
