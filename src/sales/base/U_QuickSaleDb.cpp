#include "U_QuickSaleDb.h"

#include "U_StockDb.h"

namespace kalvero::QuickSaleDb {

namespace {

QString decimalText(const QVariant& v) {
    if (v.isNull())
        return {};
    if (const auto c = Currency::fromVariant(v))
        return c->toString();
    return v.toString();
}

} // namespace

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

TZapytanieSzFa ListaDokumentow(int nrMag, int kodDok, const QString& typ, int idOdbiorcy, const QString& okres,
                               int ile) {
    return {QStringLiteral("SELECT * FROM sp_SzFa_ListaDokSprzedazy(?::integer, ?::integer, ?::text, ?::integer, "
                           "?::text, ?::integer)"),
            {nrMag, kodDok, typ, idOdbiorcy, okres, ile}};
}

TZapytanieSzFa DokTrans(const QString& uid) {
    return {QStringLiteral("SELECT DT.* FROM tblDokTrans DT WHERE UID = ?::citext"), {uid}};
}

TZapytanieSzFa DokSprzedazy(const QString& uid) {
    return {QStringLiteral("SELECT * FROM tblDokSprzedazy WHERE UID = ?::citext"), {uid}};
}

TZapytanieSzFa Pozycje(const QString& dokUid) {
    return {
        QStringLiteral(
            "SELECT DTSZ.*, CASE DTSZ.WskaznikZmiany WHEN 1 THEN 'W' WHEN -1 THEN 'B' END AS BW,\r\n"
            "\tFn_NazwaIndeksu(DTSZ.WK, DTSZ.Indeks) AS Nazwa,\r\n"
            "\t(SELECT k.JM FROM tblKartOp k WHERE k.WK = DTSZ.WK AND k.Indeks = DTSZ.Indeks) AS JM,\r\n"
            "\tFn_SzFa_Marza(DTSZ.WK, DTSZ.Indeks, DTSZ.Cena, DTSZ.UID_MainTab, DTSZ.WybranaDostawaUID) AS Marza\r\n"
            "FROM tblDokTransSzcz DTSZ\r\n"
            "WHERE\tUID_MainTab = ?::citext\r\n"
            "ORDER BY Aktualizacja DESC"),
        {dokUid}};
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

QList<TIndeksZnaleziony> ListaIndeksow(DbConnection& c, int nrMag, int wk, const QString& tekst, int tryb) {
    QList<TIndeksZnaleziony> out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT * FROM sp_PobierzIndeksy(?::integer, ?::integer, ?::text, "
                                                "?::integer, 2)"),
                                 {nrMag, wk, tekst.trimmed(), tryb})) {
        TIndeksZnaleziony z;
        z.x = r.str(QStringLiteral("X"));
        z.wk = int(r.integer(QStringLiteral("WK")));
        z.indeks = r.str(QStringLiteral("Indeks"));
        z.nazwa = r.str(QStringLiteral("Nazwa"));
        z.opis = r.str(QStringLiteral("Opis"));
        z.stan = decimalText(r.value(QStringLiteral("Stan")));
        z.stanAll = decimalText(r.value(QStringLiteral("StanAll")));
        z.jm = r.str(QStringLiteral("JM"));
        out.append(z);
    }
    return out;
}

std::optional<TDanePozycji> PobierzDanePozycji(DbConnection& c, int wk, const QString& indeks, const QString& dokUid,
                                               const QString& dostawa) {
    const DbRows rows = c.exec(QStringLiteral("SELECT * FROM sp_SzFa_PobierzDanePozycji(?::integer, ?::text, ?::text, "
                                              "?::text)"),
                               {wk, indeks.trimmed(), dokUid, dostawa});
    if (rows.isEmpty() || !rows.first().boolean(QStringLiteral("Istnieje")))
        return std::nullopt;
    const DbRow& r = rows.first();
    TDanePozycji d;
    d.cenaNetto = r.money(QStringLiteral("CenaNetto")).value_or(Currency());
    d.upust = decimalText(r.value(QStringLiteral("Upust")));
    d.vat = r.str(QStringLiteral("VAT"));
    d.nazwa = r.str(QStringLiteral("Nazwa"));
    d.jm = r.str(QStringLiteral("Jm"));
    d.precyzja = int(r.integer(QStringLiteral("Precyzja")));
    d.stan = decimalText(r.value(QStringLiteral("Stan")));
    return d;
}

QString Marza(DbConnection& c, int wk, const QString& indeks, Currency cena, const QString& dokUid,
              const QString& dostawa) {
    return decimalText(c.scalar(QStringLiteral("SELECT Fn_SzFa_Marza(?::integer, ?::text, ?::numeric, ?::text, "
                                               "?::text)"),
                                {wk, indeks, cena.toString(), dokUid, dostawa}));
}

std::optional<Currency> CenaWgMarzy(DbConnection& c, int nrMag, int wk, const QString& indeks, const QString& marza,
                                    const QString& dostawa) {
    // Priced against the same unit cost the window's margin is read from (the named delivery, else the one the
    // warehouse's issue method takes next), so a typed margin comes back unchanged.
    return Currency::fromVariant(
        c.scalar(QStringLiteral("SELECT Fn_CenaSprzedazyDlaMarzy(Fn_LiczycWStu(?::integer), ?::numeric, k) "
                                "FROM Fn_SzFa_KosztJednostki(?::integer, ?::integer, ?::text, ?::text) k "
                                "WHERE k IS NOT NULL"),
                 {nrMag, marza, nrMag, wk, indeks, dostawa}));
}

TZapytanieSzFa PobierzDostawy(int nrMag, int wk, const QString& indeks) {
    const TZapytanie q = StockDb::Dostawy(nrMag, wk, indeks);
    return {q.sql, q.params};
}

bool KartotekaIlosciowa(DbConnection& c, int wk) {
    return c
        .scalar(QStringLiteral("SELECT coalesce((SELECT TypKartoteki <> 2 FROM tslKartMag WHERE WK = ?), true)"), {wk})
        .toBool();
}

QStringList ListaCennika(DbConnection& c, int wk, const QString& indeks) {
    QStringList out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT CenaZbytuNetto, Typ, WazneOd FROM tblCennik "
                                                "WHERE WK = ? AND Indeks = ?::citext AND CenaZbytuNetto IS NOT NULL "
                                                "ORDER BY WazneOd DESC, Typ"),
                                 {wk, indeks}))
        out << QStringLiteral("%1: %2 od %3")
                   .arg(r.money(QStringLiteral("CenaZbytuNetto")).value_or(Currency()).toFixed(2),
                        r.str(QStringLiteral("Typ")),
                        r.date(QStringLiteral("WazneOd")).toString(QStringLiteral("dd-MM-yyyy")));
    return out;
}

DbRows Waluty(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT IDWaluty, Nazwa FROM tslWaluta ORDER BY IDWaluty"));
}

DbRows KursyWaluty(DbConnection& c, const QString& waluta) {
    return c.exec(
        QStringLiteral("SELECT ID, Dzien, NrTabeli, Kurs, Przelicznik, round(Kurs / Przelicznik, 4) AS KursJednostkowy "
                       "FROM tslKursyWalut WHERE IDWaluty = ? "
                       "ORDER BY Dzien DESC, NrTabeli DESC NULLS LAST, ID DESC"),
        {waluta});
}

QList<TIndeksKlienta> IndeksyKlienta(DbConnection& c, const QString& dokUid, int wk, const QString& indeks,
                                     const QString& ilosc, Currency cena) {
    QList<TIndeksKlienta> out;
    for (const DbRow& r :
         c.exec(QStringLiteral("SELECT * FROM sp_ListaIndeksyKlienta(?::text, ?::integer, ?::text, "
                               "?::numeric, ?::numeric)"),
                {dokUid, wk, indeks.trimmed(), ilosc.isEmpty() ? QStringLiteral("0") : ilosc, cena.toString()})) {
        TIndeksKlienta k;
        k.indeks = r.str(QStringLiteral("IndeksKlienta"));
        k.nazwa = r.str(QStringLiteral("Nazwa"));
        k.jm = r.str(QStringLiteral("JM"));
        k.przelicznik = decimalText(r.value(QStringLiteral("Przelicznik")));
        k.mianownik = decimalText(r.value(QStringLiteral("Mianownik")));
        out.append(k);
    }
    return out;
}

QString IloscKlienta(const QString& ilosc, const TIndeksKlienta& k) {
    const auto q = Currency::tryParse(ilosc);
    const auto p = Currency::tryParse(k.przelicznik);
    const auto m = Currency::tryParse(k.mianownik);
    // A code kept without its units (a multiplier of 0) converts nothing rather than dividing by zero.
    if (!q || !p || !m || p->isZero() || m->isZero())
        return ilosc;
    return (*q * *m / *p).toString();
}

QList<TOpakowanie> OpakowaniaIndeksu(DbConnection& c, int wk, const QString& indeks) {
    QList<TOpakowanie> out;
    for (const DbRow& r :
         c.exec(QStringLiteral("SELECT * FROM sp_ListaOpakowanIndeksu(?::integer, ?::text)"), {wk, indeks.trimmed()}))
        out.append({int(r.integer(QStringLiteral("ID"))), r.str(QStringLiteral("Nazwa")),
                    decimalText(r.value(QStringLiteral("Ilosc")))});
    return out;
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
        t.ilosc = decimalText(r.value(QStringLiteral("ilosc")));
        t.stan = decimalText(r.value(QStringLiteral("stan")));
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

QString UtworzDokument(DbConnection& c, const TNowaSprzedaz& s) {
    const DbRows rows =
        c.exec(QStringLiteral("SELECT * FROM sp_SprzedazUtworzDokument(?::text, ?::integer, ?::integer, ?::integer, "
                              "?::text, ?::text, ?::integer, ?::text, ?::text)"),
               {s.uid, s.nrMag, s.kodDok, s.idOdbiorcy, s.typ, s.sposobZaplaty, s.dni, s.opis, s.login});
    if (rows.isEmpty() || rows.first().integer(QStringLiteral("result")) != 1)
        return {};
    return rows.first().str(QStringLiteral("UID_DokTrans"));
}

} // namespace kalvero::QuickSaleDb
