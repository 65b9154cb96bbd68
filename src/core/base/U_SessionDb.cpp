/*
 * Reads the data a session works with from the database: its login's standing, warehouse settings,
 * accounting periods, dictionaries, cash amounts and the program menu. Most functions are
 * independent queries on the connection the caller passes in, and they hand back plain values or
 * rows. Warehouse settings are written into the caller's SessionGlobals, while the date checks
 * work on values already read and need no connection. Only saving the menu opens a transaction of
 * its own.
 */
#include "U_SessionDb.h"

#include "U_DateText.h"
#include "U_MyConfig.h"

namespace kalvero {

// Leaves out templates, the postgres database and any database that refuses connections or that
// the current user may not connect to, so the list offers only names worth trying.
QStringList ListDatabases(DbConnection& c) {
    QStringList out;
    const DbRows rows = c.exec(QStringLiteral(
        "SELECT datname FROM pg_database WHERE NOT datistemplate AND datallowconn AND datname <> 'postgres' "
        "AND has_database_privilege(datname, 'CONNECT') ORDER BY datname"));
    for (const DbRow& r : rows)
        out << r.str(QStringLiteral("datname"));
    return out;
}

// Asks about session_user, the login that opened the session, so a later SET ROLE does not change
// the answer. COALESCE turns a missing role row into false.
bool CheckSysAdminLogin(DbConnection& c) {
    return c
        .scalar(QStringLiteral("SELECT COALESCE((SELECT rolsuper FROM pg_roles WHERE rolname = session_user), "
                               "false)"))
        .toBool();
}

DbRows ListMagsRows(DbConnection& c, const QString& login, bool isSysAdmin, int idMod) {
    return c.callProc(QStringLiteral("sp_ListMags"), {login, isSysAdmin ? 1 : 0, idMod});
}

DbRows MenuRights(DbConnection& c, int idMod, const QString& login) {
    return c.callProc(QStringLiteral("wi_MenuUz"), {idMod, login});
}

// Puts the settings in the state they have with no warehouse chosen. LoadWarehouseParams does not
// touch CurrentMag or JednFK, so code that switches warehouses has to set those two itself.
void ResetWarehouseGlobals(SessionGlobals& g) {
    g.CurrentMag = -1;
    g.MetodaRozchodu = -1;
    g.LiczycWStu = false;
    g.UzywajKase = false;
    g.JednFK = -1;
    g.ZSLP = false;
    g.PozwolNaFa = true;
    g.RejestracjaPalet = false;
    g.ZakladacCennik = false;
    g.ProwadzicPartie = false;
    g.PartiaStan = false;
    g.RozchodWgPartii = false;
    g.KontrolaZlecen = true;
}

bool LoadWarehouseParams(DbConnection& c, int nrMag, SessionGlobals& g) {
    const DbRows rows = c.exec(QStringLiteral("SELECT * FROM tslMagazyn WHERE Nr_mag = ?"), {nrMag});
    // Checked before anything is assigned, so an unknown warehouse leaves g exactly as it was.
    if (rows.isEmpty())
        return false;
    const DbRow& r = rows.first();
    // A column that is absent from the row or holds null gives the default, so SELECT * works on a
    // table without some of these columns.
    auto flag = [&](const char* col, bool def) {
        const QString name = QString::fromLatin1(col);
        return r.has(name) && !r.isNull(name) ? r.boolean(name) : def;
    };
    g.MetodaRozchodu = int(r.integer(QStringLiteral("MetodaRozchodu")));
    g.LiczycWStu = flag("LiczycWStu", false);
    g.UzywajKase = flag("UzywajKase", false);
    g.ZSLP = flag("ZSLP", false);
    g.PozwolNaFa = flag("PozwolNaFa", true);
    g.ZakladacCennik = flag("ZakladacCennik", false);
    g.RejestracjaPalet = flag("bRejestracjaPalet", false);
    g.ProwadzicPartie = flag("ProwadzicPartie", false);
    g.PartiaStan = flag("PartiaStan", false);
    // Derived, not stored, so it must follow the two values it needs. Batches kept with
    // MetodaRozchodu 3 give true; batches kept with method 1, or method 3 without batches, give
    // false.
    g.RozchodWgPartii = g.ProwadzicPartie && g.MetodaRozchodu == 3;
    g.KontrolaZlecen = flag("KontrolaZlecen", false);
    if (r.has(QStringLiteral("WirtDlaMag")) && !r.isNull(QStringLiteral("WirtDlaMag")))
        g.WirtDlaMag = int(r.integer(QStringLiteral("WirtDlaMag")));
    return true;
}

// The parts 1, 0 and 42 come out as "1.000.042". The text is empty when no row is marked as
// current.
QString GetDBVersion(DbConnection& c) {
    const DbRows rows = c.exec(QStringLiteral(
        "SELECT NrGlowny, NrPodrzedny_1, NrPodrzedny_2 FROM toolSysVersion WHERE DEL = 0 ORDER BY ID DESC LIMIT 1"));
    if (rows.isEmpty())
        return QString();
    const DbRow& r = rows.first();
    return QStringLiteral("%1.%2.%3")
        .arg(r.integer(QStringLiteral("NrGlowny")))
        .arg(r.integer(QStringLiteral("NrPodrzedny_1")), 3, 10, QLatin1Char('0'))
        .arg(r.integer(QStringLiteral("NrPodrzedny_2")), 3, 10, QLatin1Char('0'));
}

// Uses clock_timestamp because now() stands still at the start of a transaction and would lag in a
// long one. An invalid result means the server gave no time.
QDateTime ServerNow(DbConnection& c) {
    // As seconds since the epoch, so neither side's time zone can shift the comparison.
    const QVariant v = c.scalar(QStringLiteral("SELECT floor(extract(epoch FROM clock_timestamp()))::bigint"));
    if (!v.isValid() || v.isNull())
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(v.toLongLong());
}

// An invalid time on either side counts as disagreement, so a failed ServerNow cannot pass for a
// match. The difference counts in both directions and the limit is included: with a tolerance of
// 60, clocks 60 seconds apart agree and 61 do not.
bool ClocksAgree(const QDateTime& local, const QDateTime& server, int toleranceSeconds) {
    if (!local.isValid() || !server.isValid())
        return false;
    return qAbs(local.secsTo(server)) <= toleranceSeconds;
}

bool PobierzDaneFormatuIndeksu(DbConnection& c, TFormatIndeksLista& format) {
    // Starts from a fresh format, so nothing from an earlier call survives, even when the
    // procedure returns no rows.
    format = TFormatIndeksLista();
    const DbRows rows = c.callProc(QStringLiteral("sp_PobierzDaneFormatuIndeksu"));
    if (rows.isEmpty())
        return false;
    for (const DbRow& r : rows) {
        const int id = int(r.integer(QStringLiteral("ID")));
        // The id is used directly as the index into Pola, whose fields are numbered 1 to 18; rows
        // outside that range are skipped.
        if (id < 1 || id > 18)
            continue;
        TFormatIndeksPole& p = format.Pola[id];
        p.NazwaPola = r.str(QStringLiteral("NazwaPola"));
        p.AutoNumPrecyzja = int(r.integer(QStringLiteral("AutoNumPrecyzja")));
        // A field may come in several rows, one for each allowed value, which are collected in the
        // order returned. A single non-blank value in any field clears BezListWartosci for the
        // whole format.
        if (!r.str(QStringLiteral("Wartosc")).trimmed().isEmpty()) {
            p.Wartosci.append({r.str(QStringLiteral("Wartosc")), r.str(QStringLiteral("NazwaWartosci"))});
            format.BezListWartosci = false;
        }
    }
    return true;
}

// A positive AutoNumPrecyzja at field i covers that many fields starting with i itself. With 4 at
// field 3, fields 3 to 6 are automatic and field 7 is not, since 7 < 3 + 4 fails. Stopping at
// fieldNo keeps a run that starts later from matching.
bool IsAutoNumField(const TFormatIndeksLista& format, int fieldNo) {
    for (int i = 1; i <= 18 && i <= fieldNo; ++i) {
        const int span = format.Pola[i].AutoNumPrecyzja;
        if (span > 0 && fieldNo < i + span)
            return true;
    }
    return false;
}

// The administrator passes before uzywajKase is looked at, so the switch limits only other users.
// For them the login is compared without regard to case, through citext.
bool UprawnionyDoKasy(DbConnection& c, int idModKasa, const QString& login, bool isSysAdmin, bool uzywajKase) {
    if (isSysAdmin)
        return true;
    if (!uzywajKase)
        return false;
    return c
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM toolSysKasa WHERE idMod = ? AND login = ?::citext)"),
                {idModKasa, login})
        .toBool();
}

// The default covers both an unknown unit and a known one with no precision entered.
int PrecyzjaJednostkiMiary(DbConnection& c, const QString& jm, int def) {
    const DbRows rows = c.exec(QStringLiteral("SELECT Precyzja FROM tslJednostkaMiary WHERE JM = ?"), {jm});
    if (rows.isEmpty() || rows.first().isNull(QStringLiteral("Precyzja")))
        return def;
    return int(rows.first().integer(QStringLiteral("Precyzja")));
}

namespace {
// The first day of the period a document may be dated: the day after the lock date, else the period's first day (a
// week earlier when asked).
QDate FirstOpenDay(bool weekBefore, const QDate& dataOd, const std::optional<QDate>& dataBlokady) {
    // A lock date replaces the period's start and the extra week alike: locked to 31 March, the
    // first open day is 1 April whatever weekBefore says. Without a lock, a period from 1 April
    // opens on 25 March when the week is asked for.
    if (dataBlokady && dataBlokady->isValid())
        return dataBlokady->addDays(1);
    return weekBefore ? dataOd.addDays(-7) : dataOd;
}
} // namespace

bool CheckDateInPeriod(bool weekBefore, const QDate& date, const QDate& dataOd, const QDate& dataDo,
                       const std::optional<QDate>& dataBlokady) {
    // A lock closes the days up to it; the days after the period's end belong to the next period all the same.
    return FirstOpenDay(weekBefore, dataOd, dataBlokady) <= date && date <= dataDo;
}

// Gives the reason a date is refused, or an empty text when there is none. It relies on
// CheckDateInPeriod and FirstOpenDay, so the range shown to the user is the one actually tested.
QString PeriodRefusal(bool weekBefore, const QDate& date, const QDate& dataOd, const QDate& dataDo,
                      const std::optional<QDate>& dataBlokady) {
    // An invalid date gives no refusal, so a caller that requires a date has to test for it
    // separately.
    if (!date.isValid() || CheckDateInPeriod(weekBefore, date, dataOd, dataDo, dataBlokady))
        return {};
    const QDate od = FirstOpenDay(weekBefore, dataOd, dataBlokady);
    // The lock is tested first to name the more exact reason. With a lock to 31 March and a period
    // ending 30 April, 15 March is reported as locked, and 2 May as outside 1 April to 30 April.
    if (dataBlokady && dataBlokady->isValid() && date <= *dataBlokady)
        return QStringLiteral("data %1 jest w okresie zablokowanym (do %2)")
            .arg(DateText(date), DateText(*dataBlokady));
    return QStringLiteral("data %1 jest spoza okresu sprawozdawczego (%2 - %3)")
        .arg(DateText(date), DateText(od), DateText(dataDo));
}

QStringList ListOkresySprawSymbols(DbConnection& c) {
    QStringList out;
    for (const DbRow& r : c.exec(QStringLiteral("SELECT Symbol::text AS Symbol FROM tblOkresySpraw ORDER BY DataOd")))
        out << r.str(QStringLiteral("Symbol"));
    return out;
}

// Separates an unknown symbol, which gives nullopt, from a period without a lock, which gives its
// dates with DataBlokady unset. FirstOpenDay then falls back on DataOd.
std::optional<OkresSprawDaty> ReadOkresSprawDaty(DbConnection& c, const QString& symbol) {
    const DbRows rows = c.exec(
        QStringLiteral("SELECT DataOd, DataDo, DataBlokady FROM tblOkresySpraw WHERE Symbol = ?::citext"), {symbol});
    if (rows.isEmpty())
        return std::nullopt;
    const DbRow& r = rows.first();
    OkresSprawDaty d;
    d.DataOd = r.date(QStringLiteral("DataOd"));
    d.DataDo = r.date(QStringLiteral("DataDo"));
    if (!r.isNull(QStringLiteral("DataBlokady")))
        d.DataBlokady = r.date(QStringLiteral("DataBlokady"));
    return d;
}

QString BiezacyOkresSpraw(DbConnection& c) {
    return c.scalar(QStringLiteral("SELECT Fn_BiezacyOkresSpraw()")).toString();
}

namespace {
// Shared by the dictionary lists below. The query must return the column named by codeField and
// one called Nazwa; the code is taken through value without a fixed type, as the lists use
// different kinds of keys.
QList<CodeName> codeNames(DbConnection& c, const QString& sql, const QVariantList& params, const QString& codeField) {
    QList<CodeName> out;
    for (const DbRow& r : c.exec(sql, params))
        out << CodeName{r.value(codeField), r.str(QStringLiteral("Nazwa"))};
    return out;
}
} // namespace

QList<CodeName> ListJednostkiKalk(DbConnection& c) {
    return codeNames(c, QStringLiteral("SELECT JK, Nazwa FROM fksJednKalk ORDER BY JK"), {}, QStringLiteral("JK"));
}

QList<CodeName> ListKasaTypy(DbConnection& c, int strona) {
    return codeNames(c,
                     QStringLiteral("SELECT UID::text AS UID, Nazwa FROM tslKasaTyp WHERE Strona = ? ORDER BY Nazwa"),
                     {strona}, QStringLiteral("UID"));
}

QList<CodeName> ListCentraSprzedazy(DbConnection& c) {
    return codeNames(c, QStringLiteral("SELECT ID, Nazwa FROM tslCentraSprzedazy ORDER BY Nazwa"), {},
                     QStringLiteral("ID"));
}

// Returns the query with its parameters for the caller to run. The kind is bound, not pasted into
// the text, so the two parts must stay together. An empty kind lists the templates of all kinds.
TBoundSql ListaWzorcow(const QString& typ) {
    if (typ.isEmpty())
        return {QStringLiteral("SELECT * FROM tblWzorce ORDER BY Typ, Nazwa"), {}};
    return {QStringLiteral("SELECT * FROM tblWzorce WHERE Typ = ?::citext ORDER BY Typ, Nazwa"), {typ}};
}

QStringList TemplateKinds(DbConnection& c) {
    QStringList out;
    // Sorting by position is needed because DISTINCT lets PostgreSQL order only by what the select
    // list holds.
    for (const DbRow& r : c.exec(QStringLiteral("SELECT DISTINCT Typ::text AS Typ FROM tblWzorce ORDER BY 1")))
        out << r.str(QStringLiteral("Typ"));
    return out;
}

QStringList EMailActions(DbConnection& c) {
    QStringList out;
    for (const DbRow& r : c.exec(QStringLiteral(
             "SELECT VAR_ValueT AS Action FROM toolSysVars WHERE VAR_Group = 'ActEMail' ORDER BY VAR_ValueT")))
        out << r.str(QStringLiteral("Action"));
    return out;
}

QString KartaMag::opis() const {
    // Number 7 named "Towary" reads "07. Towary". The name is filled in last, so a percent marker
    // inside it stays plain text.
    return QStringLiteral("%1. %2").arg(wk, 2, 10, QLatin1Char('0')).arg(nazwa);
}

// The query text stands apart from KartMagRows so that whoever needs the SQL itself gets the same
// columns and order.
QString KartMagSql(bool poNazwie) {
    return poNazwie ? QStringLiteral("SELECT WK, Nazwa FROM tslKartMag ORDER BY Nazwa")
                    : QStringLiteral("SELECT WK, Nazwa FROM tslKartMag ORDER BY WK");
}

DbRows KartMagRows(DbConnection& c, bool poNazwie) {
    return c.exec(KartMagSql(poNazwie));
}

DbRows MagazynyRows(DbConnection& c) {
    return c.exec(QStringLiteral("SELECT Nr_Mag, Nazwa FROM tslMagazyn ORDER BY Nr_Mag"));
}

QList<KartaMag> ListaKartMag(DbConnection& c, bool poNazwie) {
    QList<KartaMag> out;
    for (const DbRow& r : KartMagRows(c, poNazwie))
        out.append({int(r.integer(QStringLiteral("WK"))), r.str(QStringLiteral("Nazwa"))});
    return out;
}

// An unknown number gives an empty text, since the missing value converts to one.
QString NazwaKartMag(DbConnection& c, int wk) {
    return c.scalar(QStringLiteral("SELECT Nazwa FROM tslKartMag WHERE WK = ?"), {wk}).toString();
}

QString NazwaKasy(DbConnection& c, int nrKasy) {
    return c.scalar(QStringLiteral("SELECT Nazwa FROM tslKasa WHERE NrKasy = ?"), {nrKasy}).toString();
}

Currency StanKasy(DbConnection& c, int nrKasy) {
    const DbRows rows = c.exec(QStringLiteral("SELECT Fn_KasaStan(?) AS Stan"), {nrKasy});
    return rows.isEmpty() ? Currency() : rows.first().money(QStringLiteral("Stan")).value_or(Currency());
}

// Without a sales centre (zero or less) the takings are those of the login; with one, they are the
// centre's and the login plays no part.
Currency UtargDzienny(DbConnection& c, int nrMag, const QDate& day, const QString& login, int centrumSprzedazy) {
    const DbRows rows =
        centrumSprzedazy <= 0
            ? c.exec(QStringLiteral("SELECT SUM(WartoscBrutto) AS Stan FROM Fn_SumaUtarguDziennegoWgVAT(?, ?) "
                                    "WHERE Uzytkownik = ?::citext"),
                     {nrMag, day, login})
            : c.exec(QStringLiteral("SELECT SUM(WartoscBrutto) AS Stan FROM Fn_SumaUtarguDziennegoWgVAT(?, ?) "
                                    "WHERE ID_CentraSprz = ?"),
                     {nrMag, day, centrumSprzedazy});
    // SUM over no rows still returns one row, holding null, so a day without sales reaches
    // value_or and gives Currency().
    return rows.isEmpty() ? Currency() : rows.first().money(QStringLiteral("Stan")).value_or(Currency());
}

// Replaces a module's menu by mark and upsert: every entry is first switched off, then each item
// given is inserted or updated and switched on. One transaction covers it all, so other sessions
// do not see a half-marked menu and an error leaves the old one. Returns the number of items
// given.
int SaveProgramMenu(DbConnection& c, int idMod, const QList<ProgramMenuItem>& items) {
    DbTransaction tx(c);
    c.exec(QStringLiteral("UPDATE toolSysMenu SET wsk = 0 WHERE IDMod = ?"), {idMod});
    int lp = 0;
    for (const ProgramMenuItem& item : items) {
        // Numbers the items from 1 in list order; ReadProgramMenu sorts by this to give them back
        // in the same sequence.
        ++lp;
        c.exec(QStringLiteral("INSERT INTO toolSysMenu (IDMod, Name, Nazwa, Poziom, Lp, wsk) VALUES (?, ?, ?, ?, ?, 1) "
                              "ON CONFLICT (IDMod, Name) DO UPDATE SET Nazwa = EXCLUDED.Nazwa, "
                              "Poziom = EXCLUDED.Poziom, Lp = EXCLUDED.Lp, wsk = 1"),
               {idMod, item.name, item.caption, item.depth, lp});
    }
    // Has to follow the loop: only then does wsk = 0 mark just the entries the new list no longer
    // names.
    c.callProc(QStringLiteral("sp_MinusMenu"), {idMod});
    tx.commit();
    return lp;
}

// The order matters as much as the rows, because an item's place in the menu tree shows only from
// its depth and the items before it.
QList<ProgramMenuItem> ReadProgramMenu(DbConnection& c, int idMod) {
    QList<ProgramMenuItem> out;
    for (const DbRow& r :
         c.exec(QStringLiteral("SELECT Name::text AS Name, Nazwa, Poziom FROM toolSysMenu WHERE IDMod = ? ORDER BY Lp"),
                {idMod}))
        out << ProgramMenuItem{r.str(QStringLiteral("Name")), r.str(QStringLiteral("Nazwa")),
                               int(r.integer(QStringLiteral("Poziom")))};
    return out;
}

} // namespace kalvero
