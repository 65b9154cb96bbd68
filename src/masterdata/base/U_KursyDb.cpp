/*
 * Stores exchange rates and reads them back through statements with bound parameters.
 * ZapiszTabeleKursow filters a downloaded table and hands each chosen currency to DodajKursWaluty
 * inside one transaction, while the other functions are single queries that turn NULL into an
 * empty result or a default.
 */
#include "U_KursyDb.h"

namespace kalvero {

int DodajKursWaluty(DbConnection& c, const TZorv_Waluta& w, const QString& nrTabeli, const QDate& dzien,
                    const QString& login) {
    // The rate travels as decimal text and is cast to numeric by the database, so it is not
    // rounded through a floating-point value.
    return c
        .scalar(QStringLiteral("SELECT sp_DodajKursWaluty(?, ?, ?, CAST(? AS date), CAST(? AS numeric), ?, ?)"),
                {w.Symbol, w.Nazwa, nrTabeli, dzien, w.Kurs.toString(), login, w.Przelicznik})
        .toInt();
}

bool MozeZapisacKursy(DbConnection& c) {
    return c.scalar(QStringLiteral("SELECT Fn_PrawoZapisu('tslKursyWalut')")).toBool();
}

int ZapiszTabeleKursow(DbConnection& c, const TZorv_TabelaKursow& tabela, const QStringList& wybrane,
                       const QString& login, const std::function<void(const QString& kod)>& poKazdej) {
    int n = 0;
    DbTransaction tx(c);
    for (const TZorv_Waluta& w : tabela.Waluty) {
        // Codes are matched ignoring case; with nothing chosen the transaction commits empty and
        // the result is 0.
        if (w.Symbol.isEmpty() || !wybrane.contains(w.Symbol, Qt::CaseInsensitive))
            continue;
        if (poKazdej)
            poKazdej(w.Symbol);
        DodajKursWaluty(c, w, tabela.NrTabeli, tabela.Data, login);
        ++n;
    }
    // Reached only when every chosen rate went through; leaving earlier stores none of them.
    tx.commit();
    return n;
}

QList<TKursWaluty> KursyWaluty(DbConnection& c, const QString& waluta) {
    QList<TKursWaluty> out;
    // NULLS LAST is needed because a descending sort would otherwise put rates without a table
    // number first. ID settles the remaining ties.
    const DbRows rows = c.exec(QStringLiteral("SELECT ID, IDWaluty, Dzien, Kurs, Przelicznik, NrTabeli, Rok "
                                              "FROM tslKursyWalut WHERE IDWaluty = ? "
                                              "ORDER BY Dzien DESC, NrTabeli DESC NULLS LAST, ID DESC"),
                               {waluta.trimmed().toUpper()});
    for (const DbRow& r : rows) {
        TKursWaluty k;
        k.ID = int(r.integer(QStringLiteral("ID")));
        k.IDWaluty = r.str(QStringLiteral("IDWaluty"));
        k.Dzien = r.date(QStringLiteral("Dzien"));
        k.Kurs = r.money(QStringLiteral("Kurs")).value_or(Currency());
        k.Przelicznik = int(r.integer(QStringLiteral("Przelicznik")));
        k.NrTabeli = r.str(QStringLiteral("NrTabeli"));
        k.Rok = int(r.integer(QStringLiteral("Rok")));
        out.append(k);
    }
    return out;
}

std::optional<int> KursDlaDokumentu(DbConnection& c, const QString& waluta, const QDate& dzienDokumentu) {
    const QVariant v =
        c.scalar(QStringLiteral("SELECT Fn_KursDlaDokumentu(?, CAST(? AS date))"), {waluta, dzienDokumentu});
    // NULL must be caught before toInt, which would turn it into the ID 0.
    if (v.isNull())
        return std::nullopt;
    return v.toInt();
}

QString KursJednostkowyZBazy(DbConnection& c, int idKursu) {
    // The cast to text keeps the digits as the database computed them.
    const QVariant v = c.scalar(QStringLiteral("SELECT Fn_KursJednostkowy(?)::text"), {idKursu});
    return v.isNull() ? QString() : v.toString();
}

} // namespace kalvero
