/*
 * Writes the masters, documents and lines that stock tests start from, and reads back what was
 * booked for them. SetUp fills the masters once per test; doc and line add rows under UIDs drawn
 * from one shared counter, and receipt combines the two. A receiving line's UID is then the key by
 * which stan and bo find its delivery. Quantities and prices travel as text both ways, so tests
 * compare exact strings.
 */
#include "StockFixture.h"

namespace kalvero::test {

void StockTest::SetUp() {
    SessionDbTest::SetUp();
    // The cross join gives each of the four warehouses the same five codes, 20 rows in all. Rodzaj
    // is 1 for codes that receive and 2 for those that issue.
    db().execScript(QStringLiteral(R"(
        INSERT INTO tslKartMag (WK, Nazwa, TypKartoteki) VALUES (1, 'Towary', 1), (2, 'Usługi', 2);
        INSERT INTO tslJednostkaMiary (JM, Nazwa, Precyzja) VALUES ('szt', 'sztuka', 0);
        INSERT INTO tslVAT (VAT) VALUES ('23');
        INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu)
            SELECT n, 'Magazyn ' || n, 'Łódź', n FROM generate_series(1, 4) n;
        INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok)
            SELECT n, k.kod, k.sym, k.nazwa, k.rodzaj, k.fn FROM generate_series(1, 4) n,
                (VALUES (101, 'PZ', 'Zakup', 1, 1), (112, 'BO', 'Bilans otwarcia', 1, 12),
                        (114, 'PW', 'Przychód', 1, 14), (201, 'WZ', 'Sprzedaż', 2, 2),
                        (213, 'RW', 'Rozchód', 2, 13)) AS k(kod, sym, nazwa, rodzaj, fn);
        INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) VALUES
            (1, 'A', 'Towar A', 1, 'Towary', 'szt', '23'),
            (1, 'B', 'Towar B', 1, 'Towary', 'szt', '23'),
            (2, 'USL', 'Usługa', 1, 'Usługi', 'szt', '23');
    )"));
}

QString StockTest::doc(int mag, int kod, const QString& date, DbConnection* c) {
    // The process id keeps test programs running side by side apart, and the counter runs on
    // across headers and lines: a first header ending in -1 is followed by a line ending in -2.
    const QString uid = QStringLiteral("{DOK-%1-%2}").arg(::getpid()).arg(++m_seq);
    (c ? *c : db())
        .exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                             "IDOdbiorcy, Waluta) VALUES (?, ?, ?, 0, ?, 1, 'ZŁ')"),
              {uid, mag, kod, date});
    return uid;
}

QString StockTest::line(const QString& docUid, const QString& indeks, const QString& ilosc, const QString& cena,
                        int wsk, const QString& dostawa, const QString& cenaZakupu, DbConnection* c) {
    const QString uid = QStringLiteral("{POZ-%1-%2}").arg(::getpid()).arg(++m_seq);
    // An item is found by WK and Indeks together. Only USL maps to card file 2, so another service
    // item seeded there would need its own case here.
    const int wk = indeks == QLatin1String("USL") ? 2 : 1;
    (c ? *c : db())
        .exec(QStringLiteral(
                  "INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, "
                  "WskaznikZmiany, WybranaDostawaUID, CenaZakupu) "
                  "VALUES (?, ?, ?, ?, ?::numeric, ?::numeric, ?::numeric, '23', ?, ?, ?::numeric)"),
              {uid, docUid, wk, indeks, ilosc, cena, cena, wsk, dostawa.isEmpty() ? uid : dostawa,
               cenaZakupu.isEmpty() ? QVariant() : QVariant(cenaZakupu)});
    return uid;
}

QString StockTest::receipt(int mag, const QString& date, const QString& ilosc, const QString& cena,
                           const QString& indeks) {
    // No delivery is passed, so the line points to itself and its UID is also the UID_MainTab that
    // stan and bo search for.
    return line(doc(mag, 101, date), indeks, ilosc, cena);
}

QString StockTest::stan(const QString& dostawa) {
    const QVariant v = db().scalar(
        QStringLiteral("SELECT trim_scale(BO + PR)::text FROM tblKartStanB WHERE UID_MainTab = ?"), {dostawa});
    return v.isNull() ? QStringLiteral("-") : v.toString();
}

// A missing delivery gives an empty string here, not the dash that stan returns.
QString StockTest::bo(const QString& dostawa) {
    return db()
        .scalar(QStringLiteral("SELECT trim_scale(BO)::text FROM tblKartStanB WHERE UID_MainTab = ?"), {dostawa})
        .toString();
}

QString StockTest::stanIndeksu(int mag, const QString& indeks) {
    // A sum over no rows is NULL, so coalesce makes an item without deliveries read "0".
    return db()
        .scalar(QStringLiteral("SELECT coalesce(trim_scale(sum(BO + PR)), 0)::text FROM tblKartStanB "
                               "WHERE Nr_Mag = ? AND Indeks = ?"),
                {mag, indeks})
        .toString();
}

int StockTest::deliveries() {
    return db().scalar(QStringLiteral("SELECT count(*) FROM tblKartStanB")).toInt();
}

QStringList StockTest::alloc(const QString& lineUid) {
    QStringList out;
    for (const DbRow& r : db().exec(QStringLiteral("SELECT UID_Dostawy, trim_scale(Ilosc)::text AS q, "
                                                   "trim_scale(CenaZakupu)::text AS c FROM tblDokTransSzczDostawy "
                                                   "WHERE UID_Linii = ? ORDER BY ID"),
                                    {lineUid}))
        out << QStringLiteral("%1:%2@%3")
                   .arg(r.str(QStringLiteral("UID_Dostawy")), r.str(QStringLiteral("q")), r.str(QStringLiteral("c")));
    return out;
}

QString StockTest::refused(const std::function<void()>& f, const QString& sqlState) {
    try {
        f();
    } catch (const EDatabaseError& e) {
        // A wrong state is reported but the message is still returned; an exception of another
        // type passes through to the test runner.
        EXPECT_EQ(e.sqlState(), sqlState) << e.message().toStdString();
        return e.message();
    }
    ADD_FAILURE() << "expected a refusal with SQL state " << sqlState.toStdString();
    return {};
}

// PostgreSQL applies this to checks already queued as well, so lines written earlier in the
// transaction are booked by this statement and a refusal surfaces here, not at commit. The setting
// ends with the transaction.
void StockTest::immediate(DbConnection* c) {
    (c ? *c : db()).exec(QStringLiteral("SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE"));
}

QStringList StockTest::stanNaDzien(int mag, const QString& date) {
    QStringList out;
    for (const DbRow& r :
         db().exec(QStringLiteral("SELECT Nr_Mag || '/' || Indeks || ':' || trim_scale(Ilosc) || '@' || "
                                  "trim_scale(Wartosc) AS s FROM Fn_StanMagazynuNaDzien(?, ?::date) "
                                  "ORDER BY Nr_Mag, Indeks"),
                   {mag, date}))
        out << r.str(QStringLiteral("s"));
    return out;
}

QStringList StockTest::named(QStringList list, const QStringList& uids) {
    // The colon belongs to the pattern, so R1 does not also hit R10: with the UIDs a and b,
    // "R2:5@3" becomes "b:5@3".
    for (QString& s : list)
        for (int i = 0; i < uids.size(); ++i)
            s.replace(QStringLiteral("R%1:").arg(i + 1), uids[i] + QLatin1Char(':'));
    return list;
}

std::unique_ptr<DbConnection> StockTest::login(QString* name, int prawa) {
    const QString role = createLogin(QStringLiteral("mag"), QStringLiteral("Haslo-1"));
    if (name)
        *name = role;
    // DISTINCT leaves one row per name even when toolPrawaTabel lists it several times; the '*'
    // entry is left out.
    db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) "
                             "SELECT DISTINCT 1, ?, Name, ?::smallint FROM toolPrawaTabel WHERE Name <> '*'"),
              {role, prawa});
    db().exec(QStringLiteral("INSERT INTO toolSysMagUz (IDMod, Login, Nr_mag) SELECT 1, ?, Nr_Mag FROM tslMagazyn"),
              {role});
    auto c = std::make_unique<DbConnection>();
    c->open(loginParams(role, QStringLiteral("Haslo-1")));
    return c;
}

} // namespace kalvero::test
