#include "U_QuickSaleDb.h"

#include "U_MyDB.h"
#include "U_StockLinesDb.h"

namespace kalvero::QuickSaleDb {

DbRows KodyDok(DbConnection& c, int nrMag, bool wycofane) {
    return c.exec(QStringLiteral("SELECT KodDok, Symbol, Nazwa, NazwaRaportu, WymaganyWK, TypDokSprz FROM tslKodyDok "
                                 "WHERE Nr_Mag = ? AND Rodzaj = 2 AND SzybkaFaktura AND coalesce(Wycofany, false) = ? "
                                 "ORDER BY KodDok ASC"),
                  {nrMag, wycofane});
}

DbRows TypyDokSprz(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT VAR_Name AS Var_Name, VAR_ValueT AS Var_ValueT FROM toolSysVars "
                                 "WHERE VAR_Group = 'DokSp' ORDER BY VAR_ValueI, VAR_Name"));
}

DbRows SzukajKlienta(DbConnection& c, const QString& tekst) {
    // The text is a value: LIKE wildcards typed in it match themselves.
    QString wzor = tekst.trimmed();
    wzor.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    wzor = QLatin1Char('%') + wzor + QLatin1Char('%');
    return c.exec(QStringLiteral("SELECT IDOdbiorcy, Nazwa_Firmy, NIP, Ulica, Miasto FROM tblKlienci "
                                 "WHERE (Nazwa_Firmy ILIKE ? OR Miasto ILIKE ? OR Ulica ILIKE ? OR NIP_BEZ ILIKE ?) "
                                 "AND Aktualny = 1 ORDER BY Nazwa_Firmy ASC LIMIT 500"),
                  {wzor, wzor, wzor, wzor});
}

TBoundSql ListaDokumentow(int nrMag, int kodDok, const QString& typ, int idOdbiorcy, const QString& okres, int ile) {
    return {QStringLiteral("SELECT * FROM sp_SzFa_ListaDokSprzedazy(?::integer, ?::integer, ?::text, ?::integer, "
                           "?::text, ?::integer)"),
            {nrMag, kodDok, typ, idOdbiorcy, okres, ile}};
}

TBoundSql DokTrans(const QString& uid) {
    return {QStringLiteral("SELECT DT.* FROM tblDokTrans DT WHERE UID = ?::citext"), {uid}};
}

TBoundSql DokSprzedazy(const QString& uid) {
    return {QStringLiteral("SELECT * FROM tblDokSprzedazy WHERE UID = ?::citext"), {uid}};
}

void ZapiszDokumentDlaFaktury(DbConnection& c, const QString& faUid, int nrMag, const QString& typ, int idOdbiorcy,
                              const QString& dokTransUid) {
    const QString klient = QString::number(idOdbiorcy);
    // The list is a working list that lives only until the header is saved: when the call is a transaction of its
    // own, its commit does not wait for the disk (after a crash the list would be gone with the unsaved header).
    c.exec(c.inTransaction()
               ? QStringLiteral("SELECT (SELECT count(*) FROM sp_ListaDokTrans(?::text, ?::integer, ?::text, ?::text, "
                                "?::text, '', '', '', ?::text, 0, 0))")
               : QStringLiteral("SELECT set_config('synchronous_commit', 'off', true), (SELECT count(*) FROM "
                                "sp_ListaDokTrans(?::text, ?::integer, ?::text, ?::text, ?::text, '', '', '', ?::text, "
                                "0, 0))"),
           {faUid, nrMag, typ, klient, klient, dokTransUid});
}

DbRows BankiWlasne(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT ID, Nazwa, Domyslny FROM tslBankiWlasne WHERE NrMag = ? ORDER BY ID"),
                  {nrMag});
}

DbRows KursyWaluty(DbConnection& c, const QString& waluta) {
    return c.exec(
        QStringLiteral("SELECT ID, Dzien, NrTabeli, Kurs, Przelicznik, round(Kurs / Przelicznik, 4) AS KursJednostkowy "
                       "FROM tslKursyWalut WHERE IDWaluty = ? "
                       "ORDER BY Dzien DESC, NrTabeli DESC NULLS LAST, ID DESC"),
        {waluta});
}

DbRows Zlecenia(DbConnection& c, int idOdbiorcy) {
    return c.exec(QStringLiteral("SELECT NrZlecenia, NrKontraktu FROM tslNryZlecen WHERE IDOdbiorcy = ? "
                                 "ORDER BY NrZlecenia"),
                  {idOdbiorcy});
}

QStringList RodzajeTransportu(DbConnection& c) {
    QStringList out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT Nazwa FROM tslRodzajeTransportu ORDER BY Nazwa")))
        out << r.str(QStringLiteral("Nazwa"));
    return out;
}

void UtworzListeTowarow(DbConnection& c) {
    c.exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.Temp_SprzedazSzukanieTowarow"));
    c.exec(QStringLiteral(
        "CREATE TEMP TABLE Temp_SprzedazSzukanieTowarow ("
        "ilosc numeric(15, 3) CHECK (ilosc > '-Infinity' AND ilosc < 'Infinity'), nazwa varchar(50), "
        "asortyment varchar(30), kodkreskowy varchar(13), "
        "stan numeric(15, 3) CHECK (stan > '-Infinity' AND stan < 'Infinity'), wk smallint, indeks varchar(18), "
        "cena numeric(19, 4) CHECK (cena > '-Infinity' AND cena < 'Infinity'), vat varchar(4), usluga boolean)"));
}

void SzukajTowarow(DbConnection& c, int nrMag, const QString& tekst) {
    c.exec(QStringLiteral("DELETE FROM pg_temp.Temp_SprzedazSzukanieTowarow WHERE ilosc = 0"));
    c.exec(QStringLiteral("SELECT sp_SprzedazSzukanieTowarow(?::integer, ?::text)"), {nrMag, tekst.trimmed()});
}

QList<TTowarListy> ListaTowarow(DbConnection& c, bool tylkoWybrane, const QString& pole, bool malejaco) {
    QList<TTowarListy> out;
    // The column name is only ever one of these fixed words, never the caller's text.
    static const QStringList kolumny = {QStringLiteral("ilosc"),      QStringLiteral("cena"),
                                        QStringLiteral("nazwa"),      QStringLiteral("stan"),
                                        QStringLiteral("asortyment"), QStringLiteral("usluga")};
    const int k = kolumny.indexOf(pole.toLower());
    const QString sql = QStringLiteral("SELECT * FROM pg_temp.Temp_SprzedazSzukanieTowarow WHERE ilosc %1 0 "
                                       "ORDER BY %2 %3, indeks")
                            .arg(tylkoWybrane ? QStringLiteral(">") : QStringLiteral("="), kolumny.at(k < 0 ? 3 : k),
                                 malejaco ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    for (const DbRow& r : c.exec(sql)) {
        TTowarListy t;
        t.wk = int(r.integer(QStringLiteral("wk")));
        t.indeks = r.str(QStringLiteral("indeks"));
        t.nazwa = r.str(QStringLiteral("nazwa"));
        t.asortyment = r.str(QStringLiteral("asortyment"));
        t.kodKreskowy = r.str(QStringLiteral("kodkreskowy"));
        t.vat = r.str(QStringLiteral("vat"));
        t.ilosc = LiczbaJakoTekst(r.value(QStringLiteral("ilosc")));
        t.stan = LiczbaJakoTekst(r.value(QStringLiteral("stan")));
        t.cena = r.money(QStringLiteral("cena"));
        t.usluga = r.boolean(QStringLiteral("usluga"));
        out.append(t);
    }
    return out;
}

void ZapiszWybor(DbConnection& c, int wk, const QString& indeks, const QString& ilosc, std::optional<Currency> cena) {
    c.exec(QStringLiteral("UPDATE pg_temp.Temp_SprzedazSzukanieTowarow SET ilosc = ?::numeric, cena = ?::numeric "
                          "WHERE wk = ? AND indeks = ?"),
           {ilosc, cena ? QVariant(cena->toString()) : QVariant(), wk, indeks});
}

TPodsumowanieWybranych PodsumowanieWybranych(DbConnection& c) {
    TPodsumowanieWybranych p;
    const DbRows rows = c.exec(QStringLiteral(
        "SELECT count(*) AS Wybrane, "
        "coalesce(sum(Fn_CenaPrzeliczonaPar(coalesce(cena, 0), NULL, 0, coalesce(ilosc, 0), vat)), 0) AS WarNetto, "
        "coalesce(sum(Fn_CenaPrzeliczonaPar(coalesce(cena, 0), NULL, 0, coalesce(ilosc, 0), NULL)), 0) AS WarBrutto "
        "FROM pg_temp.Temp_SprzedazSzukanieTowarow WHERE ilosc > 0"));
    if (rows.isEmpty())
        return p;
    p.wybrane = int(rows.first().integer(QStringLiteral("Wybrane")));
    p.netto = rows.first().money(QStringLiteral("WarNetto")).value_or(Currency());
    p.brutto = rows.first().money(QStringLiteral("WarBrutto")).value_or(Currency());
    return p;
}

void WyczyscListeTowarow(DbConnection& c) {
    c.exec(QStringLiteral("TRUNCATE TABLE pg_temp.Temp_SprzedazSzukanieTowarow"));
}

DbRows KodyDokSprzedazy(DbConnection& c, int nrMag) {
    return c.exec(QStringLiteral("SELECT KodDok, Nazwa FROM tslKodyDok WHERE Nr_Mag = ? AND Rodzaj = 2 "
                                 "AND FnDok IN (2, 13) AND SzybkaFaktura ORDER BY KodDok"),
                  {nrMag});
}

QStringList SposobyZaplaty(DbConnection& c) {
    QStringList out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT Nazwa FROM tslSposobyZaplat ORDER BY Nazwa")))
        out << r.str(QStringLiteral("Nazwa"));
    return out;
}

std::optional<TWarunkiKlienta> WarunkiKlienta(DbConnection& c, int idOdbiorcy) {
    const DbRows rows = c.exec(
        QStringLiteral("SELECT SposobZaplaty, IloscDniDoZaplaty FROM tblKlienci WHERE IDOdbiorcy = ?"), {idOdbiorcy});
    if (rows.isEmpty())
        return std::nullopt;
    return TWarunkiKlienta{rows.first().str(QStringLiteral("SposobZaplaty")),
                           int(rows.first().integer(QStringLiteral("IloscDniDoZaplaty")))};
}

QString UtworzDokument(DbConnection& c, const TNowaSprzedaz& s, bool* zapisanaWczesniej) {
    const DbRows rows =
        c.exec(QStringLiteral("SELECT * FROM sp_SprzedazUtworzDokument(?::text, ?::integer, ?::integer, ?::integer, "
                              "?::text, ?::text, ?::integer, ?::text, ?::text)"),
               {s.uid, s.nrMag, s.kodDok, s.idOdbiorcy, s.typ, s.sposobZaplaty, s.dni, s.opis, s.login});
    const int wynik = rows.isEmpty() ? 0 : int(rows.first().integer(QStringLiteral("result")));
    if (zapisanaWczesniej)
        *zapisanaWczesniej = wynik == 2;
    if (wynik != 1 && wynik != 2)
        return {};
    return rows.first().str(QStringLiteral("UID_DokTrans"));
}

QList<DataSetDef> ZbioryDanych() {
    const uint32_t main = 1u << DataSetTag::MainData;
    return {DataSetDef(QStringLiteral("q_SzFa_Lista"), QString(),
                       QStringLiteral("SELECT * FROM sp_SzFa_ListaDokSprzedazy(-1, -1, '', -1, '', 0)"), main),
            DataSetDef(QStringLiteral("q_SzFa_DokTrans"), QString(),
                       QStringLiteral("SELECT * FROM tblDokTrans WHERE false"), main),
            DataSetDef(QStringLiteral("q_SzFa_DokTransSzcz"), QString(),
                       QStringLiteral("SELECT * FROM tblDokTransSzcz WHERE false"), main, QString(),
                       LockType::Pessimistic),
            DataSetDef(QStringLiteral("q_SzFa_DokSprzedazy"), QString(),
                       QStringLiteral("SELECT * FROM tblDokSprzedazy WHERE false"), main)};
}

} // namespace kalvero::QuickSaleDb
