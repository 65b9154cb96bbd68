/*
 * Supplies the SQL for browsing an item's stock and for correcting its quantities by colour,
 * expiry date and location. Some functions only build a statement with its bound values, for the
 * caller to run; the others execute at once on the given connection. Values are bound by position,
 * so the order in each list must follow the question marks. Item indexes are trimmed before
 * binding, whereas colours and locations are compared exactly as passed.
 */
#include "U_StanyMagDb.h"

namespace kalvero::StanyMagDb {

// In SQL a null TypKartoteki fails the <> test as well, so such a card is left out.
TBoundSql Karty() {
    return {QStringLiteral("SELECT WK, Nazwa FROM tslKartMag WHERE TypKartoteki <> 2 ORDER BY WK"), {}};
}

std::optional<QString> IndeksSerii(DbConnection& c, const QString& nrSeryjny) {
    // A serial number may occur under several items; grouping, sorting and LIMIT 1 then give the
    // first index in sort order, the same on each call.
    const DbRows rows = c.exec(QStringLiteral("SELECT DTSZ.Indeks FROM tblDokTransSzcz DTSZ INNER JOIN tblKartSeria KS "
                                              "ON DTSZ.UID_KartSeria::citext = KS.UID WHERE KS.NrSeryjnyWlasny = ? "
                                              "GROUP BY DTSZ.Indeks ORDER BY DTSZ.Indeks LIMIT 1"),
                               {nrSeryjny.trimmed()});
    if (rows.isEmpty() || rows.first().str(QStringLiteral("Indeks")).trimmed().isEmpty())
        return std::nullopt;
    return rows.first().str(QStringLiteral("Indeks")).trimmed();
}

TBoundSql Stany(const TFiltrStanow& f) {
    // The third value is a yes/no: szukajWg of 1 sends false, any other number true.
    return {QStringLiteral("SELECT * FROM sp_PobierzStany(?, ?, ?, ?, ?, ?, ?)"),
            {f.nrMag, f.wk, f.szukajWg != 1, f.tekst.trimmed(), f.podobne, f.limit, f.stany}};
}

TBoundSql Szczegoly(TWidokStanow widok, int nrMag, int wk, const QString& indeks, bool szczegolyDostaw,
                    const QString& okres, int miesiac, int rok) {
    const QString ix = indeks.trimmed();
    switch (widok) {
    case TWidokStanow::WgDostaw:
        return {QStringLiteral("SELECT * FROM wi_DostawyIndeksu(?, ?, ?, ?, 1)"),
                {nrMag, wk, ix, szczegolyDostaw ? 1 : 0}};
    case TWidokStanow::WgDokumentow:
        return {QStringLiteral("SELECT * FROM wi_DokumentyIndeksu(?, ?, ?)"), {nrMag, wk, ix}};
    case TWidokStanow::WOkresie:
        // A usable month and year take precedence over okres: month 3 of 2024 runs
        // wi_RuchIndeksuDok, while month 0 falls through to wi_RuchIndeksu, which takes okres as
        // its first argument.
        if (miesiac >= 1 && miesiac <= 12 && rok > 0)
            return {QStringLiteral("SELECT * FROM wi_RuchIndeksuDok(?, ?, ?, ?, ?)"), {nrMag, wk, ix, miesiac, rok}};
        return {QStringLiteral("SELECT * FROM wi_RuchIndeksu(?, ?, ?, ?)"), {okres, nrMag, wk, ix}};
    // nrMag is not bound here, since this view spans the warehouses.
    case TWidokStanow::WMagazynach:
        return {QStringLiteral("SELECT * FROM wi_StanIndeksuWMagazynach(?, ?)"), {wk, ix}};
    case TWidokStanow::WgDokWOkresie:
        return {QStringLiteral("SELECT * FROM wi_DokumentyIndeksu_OkrSpr(?, ?, ?, ?)"), {okres, nrMag, wk, ix}};
    case TWidokStanow::Kolory:
        return {QStringLiteral("SELECT * FROM sp_HistoriaKolorowWgIndeksow(?, ?, ?)"), {nrMag, wk, ix}};
    case TWidokStanow::Terminy:
        return {QStringLiteral("SELECT * FROM sp_HistoriaTerminowWgIndeksow(?, ?, ?)"), {nrMag, wk, ix}};
    case TWidokStanow::Serie:
        return {QStringLiteral("SELECT * FROM sp_HistoriaKartSeria(?, ?, ?)"), {nrMag, wk, ix}};
    case TWidokStanow::Lokacje:
        return {QStringLiteral("SELECT * FROM wi_LokacjeIndeksu(?, ?, ?)"), {nrMag, wk, ix}};
    }
    return {};
}

QVariant CenaSprzedazy(DbConnection& c, int wk, const QString& indeks) {
    // The moment comes from the database session's clock, cut to whole seconds, not from the
    // workstation.
    return c.scalar(QStringLiteral("SELECT Fn_CenaSprzedazyZCennika(?, ?, localtimestamp(0), 'Centralny')"),
                    {wk, indeks.trimmed()});
}

int UstawStanKoloru(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& kolor,
                    const QString& ilosc) {
    // The new quantity replaces the old one. It travels as text and is cast to numeric, which
    // avoids floating-point rounding but needs a decimal point: "2,5" makes the statement fail.
    // WKP = 'K' keeps the update off the expiry-date rows in the same table.
    return c.execAffected(QStringLiteral("UPDATE tblKartPom SET Ilosc = ?::numeric WHERE WKP = 'K' AND Nr_Mag = ? AND "
                                         "WK = ? AND Indeks = ? AND Symbol = ?"),
                          {ilosc, nrMag, wk, indeks.trimmed(), kolor});
}

int UstawStanTerminu(DbConnection& c, int nrMag, int wk, const QString& indeks, const QDate& termin,
                     const QString& ilosc) {
    // A null termin updates nothing, because = with NULL is never true in SQL.
    return c.execAffected(QStringLiteral("UPDATE tblKartPom SET Ilosc = ?::numeric WHERE WKP = 'T' AND Nr_Mag = ? AND "
                                         "WK = ? AND Indeks = ? AND TerminWaznosci = ?"),
                          {ilosc, nrMag, wk, indeks.trimmed(), termin});
}

int UstawStanLokacji(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& lokacja, int id,
                     const QString& ilosc) {
    // The row must match the id and also the item and location, so an id belonging to another item
    // changes nothing.
    return c.execAffected(QStringLiteral("UPDATE tblLokacje_Stany SET Ilosc = ?::numeric WHERE Nr_Mag = ? AND WK = ? "
                                         "AND Indeks = ? AND Lokacja = ? AND ID = ?"),
                          {ilosc, nrMag, wk, indeks.trimmed(), lokacja, id});
}

void DodajKolor(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& kolor, const QString& login) {
    // The row starts at quantity 0 and carries the 'K' that UstawStanKoloru filters on; that
    // function only updates, so a colour needs its row first.
    c.exec(QStringLiteral("INSERT INTO tblKartPom (Nr_Mag, WK, Indeks, Data_wystawienia, WKP, Symbol, Ilosc, "
                          "Uzytkownik) VALUES (?, ?, ?, current_date, 'K', ?, 0, ?)"),
           {nrMag, wk, indeks.trimmed(), kolor, login});
}

DbRows Karty(DbConnection& c) {
    const TBoundSql q = Karty();
    return c.exec(q.sql, q.params);
}

DbRows Stany(DbConnection& c, const TFiltrStanow& f) {
    const TBoundSql q = Stany(f);
    return c.exec(q.sql, q.params);
}

} // namespace kalvero::StanyMagDb
