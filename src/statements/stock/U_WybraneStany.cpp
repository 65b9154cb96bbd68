/*
 * Fills and re-ticks the connection's stock list through two stored procedures that both hand the
 * list back as rows, and reads the number and name pairs for the window's filters. An absent
 * filter travels as a typed null, so the number of arguments stays fixed.
 */
#include "U_WybraneStany.h"

#include "U_Globals.h"

namespace kalvero::statements {

namespace {
// The null keeps the int type, so the binding still knows what kind of value is absent.
QVariant optionalInt(const std::optional<int>& v) {
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}
} // namespace

DbRows WczytajStany(DbConnection& c, const TWybraneStanyFiltr& f) {
    // A name of blanks counts as no filter.
    const QString nazwa = f.nazwa.trimmed();
    return c.callProc(QStringLiteral("sp_WybraneStany_Wczytaj"),
                      {Clock::today(), optionalInt(f.nrMag), optionalInt(f.wk), optionalInt(f.asortyment),
                       nazwa.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(nazwa)});
}

DbRows ZaznaczStany(DbConnection& c, std::optional<int> odID, std::optional<int> doID, int tryb) {
    return c.callProc(QStringLiteral("sp_WybraneStany_Zaznacz"), {optionalInt(odID), optionalInt(doID), tryb});
}

} // namespace kalvero::statements

namespace kalvero::statements {

namespace {
// The query must name its columns n and t; the pairs keep its order.
std::vector<std::pair<int, QString>> pairs(DbConnection& c, const QString& sql) {
    std::vector<std::pair<int, QString>> out;
    for (const DbRow& r : c.exec(sql))
        out.emplace_back(int(r.integer(QStringLiteral("n"))), r.str(QStringLiteral("t")).trimmed());
    return out;
}
} // namespace

std::vector<std::pair<int, QString>> ListaMagazynow(DbConnection& c) {
    return pairs(c, QStringLiteral("SELECT Nr_Mag AS n, coalesce(Nazwa, '') AS t FROM tslMagazyn ORDER BY Nr_Mag"));
}

std::vector<std::pair<int, QString>> ListaKartotek(DbConnection& c) {
    return pairs(c, QStringLiteral("SELECT WK AS n, coalesce(Nazwa, '') AS t FROM tslKartMag ORDER BY WK"));
}

} // namespace kalvero::statements
