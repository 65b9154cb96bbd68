// Rights on every write path: a login changes a window's data only with full rights to that window, whether it
// writes the tables directly or calls the routines that write them; and every table and routine carries the check.
#include "SalesFixture.h"
#include "U_KursyDb.h"
#include "U_SysExceptions.h"

using namespace kalvero;
using kalvero::test::SalesTest;

namespace {

class RightsTest : public SalesTest {
protected:
    QStringList names(const QString& sql) {
        QStringList out;
        for (const DbRow& r : db().exec(sql))
            out << r.str(QStringLiteral("n"));
        return out;
    }
};

// Routines that write only temporary or session tables, or tables no login may write at all.
const char* const NoLoginWrites[] = {"sp_setsessionvar", "sp_sprzedazszukanietowarow", "sp_minusmenu",
                                     "sp_odswiezstandoksprz", "sp_wybranestany_wczytaj"};

} // namespace

// The catalogue: every table a login may write is mapped to the windows that write it and checks the writer's
// rights, and every routine a login may call that writes checks them first. A later table or routine without them
// fails here.
TEST_F(RightsTest, EveryWritableTableAndWritingRoutineChecksRights) {
    const QStringList unmapped = names(QStringLiteral(R"(
        SELECT c.relname::text AS n
          FROM pg_class c JOIN pg_namespace ns ON ns.oid = c.relnamespace
         WHERE ns.nspname = 'public' AND c.relkind IN ('r', 'p')
           AND (has_table_privilege(Fn_RolaZapisu(), c.oid, 'INSERT')
                OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'UPDATE')
                OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'DELETE'))
           AND (NOT EXISTS (SELECT 1 FROM toolPrawaTabel t WHERE t.Tabela = c.relname::citext)
                OR NOT EXISTS (SELECT 1 FROM pg_trigger g
                                WHERE g.tgrelid = c.oid AND g.tgname = 'tr_prawozapisu' AND g.tgenabled <> 'D'))
         ORDER BY 1)"));
    EXPECT_TRUE(unmapped.isEmpty()) << "tables without a rights check: "
                                    << unmapped.join(QLatin1Char(' ')).toStdString();
    EXPECT_GT(db().scalar(QStringLiteral("SELECT count(DISTINCT Tabela) FROM toolPrawaTabel")).toInt(), 100);

    QStringList exempt;
    for (const char* n : NoLoginWrites)
        exempt << QString::fromLatin1(n);
    const QStringList unchecked = names(QStringLiteral(R"(
        SELECT p.proname::text AS n
          FROM pg_proc p JOIN pg_namespace ns ON ns.oid = p.pronamespace
         WHERE ns.nspname = 'public' AND p.prokind = 'f' AND p.prorettype <> 'trigger'::regtype
           AND has_function_privilege('kalvero_uzytkownicy', p.oid, 'EXECUTE')
           AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                              AND d.deptype = 'e')
           AND p.prosrc ~* '(insert\s+into|update\s+\w+(\s+(as\s+)?\w+)?\s+set|delete\s+from|merge\s+into|truncate)'
           AND p.prosrc !~* '(sp_PrawoZapisu|sp_SprawdzPrawoZapisu)\s*\('
         ORDER BY 1)"));
    QStringList missing;
    for (const QString& n : unchecked)
        if (!exempt.contains(n))
            missing << n;
    EXPECT_TRUE(missing.isEmpty()) << "writing routines without a rights check: "
                                   << missing.join(QLatin1Char(' ')).toStdString();
}

// Every mapped table, written directly: a read-only login and a login without rights are refused, a login with full
// rights to one of the table's windows is let through, whatever the statement (even one touching no row).
TEST_F(RightsTest, ReadOnlyLoginsWriteNoTableAndFullOnesDo) {
    auto readOnly = login(nullptr, 2);
    auto none = login(nullptr, 0);
    QString fullName;
    auto full = login(&fullName, 0);
    const DbRows tables = db().exec(QStringLiteral("SELECT Tabela::text AS t, min(Name)::text AS n FROM toolPrawaTabel "
                                                   "GROUP BY Tabela HAVING bool_and(Name <> '*') ORDER BY 1"));
    ASSERT_GT(tables.size(), 90);
    for (const DbRow& r : tables) {
        const QString t = r.str(QStringLiteral("t"));
        SCOPED_TRACE(t.toStdString());
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE false").arg(t);
        refused([&] { readOnly->exec(sql); }, QStringLiteral("42501"));
        refused([&] { none->exec(sql); }, QStringLiteral("42501"));
        // Full rights to the one window only.
        db().exec(QStringLiteral("DELETE FROM toolSysMenuUz WHERE Login = ?"), {fullName});
        db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (1, ?, ?, 1)"),
                  {fullName, r.str(QStringLiteral("n"))});
        full->exec(sql);
    }
    // A login's own notes stay its own to write.
    readOnly->exec(QStringLiteral("DELETE FROM toolNotes WHERE false"));
}

// The write paths found open: a read-only login of the price list, the items, the exchange rates and the standard
// price changes changes nothing through any of them; a full user does.
TEST_F(RightsTest, ReadOnlyLoginChangesNothingThroughRoutines) {
    db().execScript(QStringLiteral(R"(
        INSERT INTO tblCennik (UID, Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto, Waluta)
        VALUES ('{C1}', 'Centralny', 1, 'A', '2026-01-01', 100, 123, 'ZŁ');
        INSERT INTO tslWaluta (IDWaluty, Nazwa) VALUES ('EUR', 'euro') ON CONFLICT DO NOTHING;
    )"));
    auto c = login(nullptr, 2);
    const struct {
        const char* what;
        const char* sql;
    } attacks[] = {
        {"price cut by a routine", "SELECT sp_ZmianaCenyIndeksuCennika('{C1}', -50, 0, 'CY')"},
        {"price list row written", "INSERT INTO tblCennik (Typ, WK, Indeks, WazneOd, CenaZbytuNetto) "
                                   "VALUES ('Centralny', 1, 'A', '2026-02-01', 1)"},
        {"price row changed", "UPDATE tblCennik SET CenaZbytuNetto = 1"},
        {"item changed", "UPDATE tblKartOp SET Nazwa = 'x' WHERE Indeks = 'A'"},
        {"exchange rate by a routine", "SELECT sp_DodajKursWaluty('EUR', 'euro', '1/A/NBP/2026', '2026-01-02', 9.99, "
                                       "'x')"},
        {"exchange rate written", "INSERT INTO tslKursyWalut (IDWaluty, Dzien, Kurs) VALUES ('EUR', '2026-01-02', 9)"},
        {"standard price change", "SELECT sp_ZmianaCenyEW(1, 216, 1, 'A', '2026-03-01', 3, 1)"},
        {"standard price change deleted", "SELECT sp_ZmianaCenyEW_Usuwanie(1, 216, 1, 'A')"},
        {"recipe copied", "SELECT sp_Receptura_Copy(1, 'A', 'B')"},
        {"stock line added by a routine", "SELECT sp_DokMag_DodajPozycje('{NIE-MA}', 1, 'A', 1, 1)"},
    };
    for (const auto& a : attacks) {
        SCOPED_TRACE(a.what);
        try {
            c->exec(QString::fromUtf8(a.sql));
            ADD_FAILURE() << "not refused";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("42501"));
            // In the program's words, whether a routine or the server's privileges refused it.
            bool found = false;
            QString shown;
            TSysExceptions::TranslateADOError(e.errors().first(), found, shown);
            EXPECT_TRUE(shown.contains(QStringLiteral("tylko do odczytu"))) << shown.toStdString();
        }
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(CenaZbytuNetto)::text FROM tblCennik WHERE UID = '{C1}'"))
                  .toString(),
              QStringLiteral("100"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslKursyWalut")).toInt(), 0);
    // So the program does not even fetch rates for it.
    EXPECT_FALSE(MozeZapisacKursy(*c));

    // The full user of the price list cuts the price.
    auto f = login(nullptr, 1);
    EXPECT_TRUE(MozeZapisacKursy(*f));
    f->exec(QStringLiteral("SELECT sp_ZmianaCenyIndeksuCennika('{C1}', -50, 0, 'CY')"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT trim_scale(CenaZbytuNetto)::text FROM tblCennik WHERE UID = '{C1}'"))
                  .toString(),
              QStringLiteral("50"));
}

// Every routine that checks rights refuses a login without them before it does anything, whatever it is given.
TEST_F(RightsTest, EveryCheckingRoutineRefusesALoginWithoutRights) {
    auto c = login(nullptr, 0);
    const DbRows routines = db().exec(QStringLiteral(R"(
        SELECT p.proname::text AS n,
               format('SELECT %s(%s)', p.oid::regproc,
                      (SELECT string_agg(format('NULL::%s', format_type(t.t, NULL)), ', ' ORDER BY t.o)
                         FROM unnest(p.proargtypes::oid[]) WITH ORDINALITY AS t(t, o))) AS sql
          FROM pg_proc p JOIN pg_namespace ns ON ns.oid = p.pronamespace
         WHERE ns.nspname = 'public' AND p.prokind = 'f' AND NOT p.proisstrict
           AND p.prorettype <> 'trigger'::regtype
           AND has_function_privilege('kalvero_uzytkownicy', p.oid, 'EXECUTE')
           AND p.prosrc ~* '(sp_PrawoZapisu|sp_SprawdzPrawoZapisu)\s*\('
           AND p.proname NOT IN ('sp_prawozapisu', 'sp_sprawdzprawozapisu')
         ORDER BY 1)"));
    ASSERT_GT(routines.size(), 50);
    // These write only when something is missing, so that a read-only login may open their windows.
    const QStringList whenMissing = {QStringLiteral("sp_utworzlistebitow"),
                                     QStringLiteral("sp_updateformatindeksuzslp")};
    QStringList open;
    for (const DbRow& r : routines) {
        if (whenMissing.contains(r.str(QStringLiteral("n"))))
            continue;
        try {
            c->exec(r.str(QStringLiteral("sql")));
            open << r.str(QStringLiteral("n"));
        } catch (const EDatabaseError& e) {
            if (e.sqlState() != QLatin1String("42501"))
                open << r.str(QStringLiteral("n")) + QLatin1Char(' ') + e.sqlState();
        }
    }
    EXPECT_TRUE(open.isEmpty()) << "not refused first: " << open.join(QStringLiteral(", ")).toStdString();
}
