// The engine's own functions at a psql prompt: a login runs none it is not meant to call, attaches none to a table of
// its own, and a trigger function of the engine does nothing on any table but its own.
#include "SalesFixture.h"
#include "U_Schema.h"

using namespace kalvero;
using kalvero::test::SalesTest;

namespace {

// The functions running with the engine's rights that the program calls for a login; each checks the login's rights
// to its window first. The program calls a few more, which a call that names nothing refuses to every login (the
// engine's lock for a login's work and its claim on an edited row name no work or table then, and the duplicates'
// deletion asks a right the test logins lack), so the same pass holds them as the engine's own.
const char* const CalledByTheProgram[] = {
    "fn_formatindeksunextidgrupy",
    "fn_nowyidodbiorcy",
    "fn_nowynumerdokumentusprzedazy",
    "sp_dodajnote",
    "sp_listadoktrans",
    "sp_listadoktransupdate",
    "tr_transmisjafk_koniec",
    "tr_transmisjafk_koniec_wyc",
    "sp_zajmijlinieimportu",
    "sp_zajmijplikkolektora",
    "sp_zajmijparagon",
    // called by the order issue and own-order receipt routines, which run with the login's rights
    "sp_zamowieniezrealizowane",
};

class EngineFunctionsTest : public SalesTest {
protected:
    struct Function {
        QString name;  // as the catalogue spells it
        QString call;  // a direct call with NULL arguments
        QString table; // trigger functions: a table it is attached to
        bool trigger = false;
        bool definer = false;
    };

    // Every function of the schema that returns a trigger or runs with its owner's rights.
    std::vector<Function> catalogue() {
        std::vector<Function> out;
        const DbRows rows = db().exec(QStringLiteral(R"(
            SELECT p.proname::text AS n, p.prorettype = 'trigger'::regtype AS trg, p.prosecdef AS sd,
                   format('SELECT public.%s(%s)', quote_ident(p.proname),
                          coalesce((SELECT string_agg(format('NULL::%s', format_type(t.t, NULL)), ', ' ORDER BY t.o)
                                      FROM unnest(p.proargtypes::oid[]) WITH ORDINALITY AS t(t, o)), '')) AS call,
                   coalesce((SELECT min(g.tgrelid::regclass::text) FROM pg_trigger g
                              WHERE g.tgfoid = p.oid AND NOT g.tgisinternal), 'tbldoktrans') AS tab
              FROM pg_proc p JOIN pg_namespace ns ON ns.oid = p.pronamespace
             WHERE ns.nspname = 'public' AND p.prokind = 'f'
               AND (p.prosecdef OR p.prorettype = 'trigger'::regtype)
               AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                                  AND d.deptype = 'e')
             ORDER BY 1)"));
        for (const DbRow& r : rows)
            out.push_back({r.str(QStringLiteral("n")), r.str(QStringLiteral("call")), r.str(QStringLiteral("tab")),
                           r.boolean(QStringLiteral("trg")), r.boolean(QStringLiteral("sd"))});
        return out;
    }

    static bool calledByTheProgram(const QString& name) {
        for (const char* n : CalledByTheProgram)
            if (name == QLatin1String(n))
                return true;
        return false;
    }

    // The state an attempt fails with, or "ok".
    static QString attempt(DbConnection& c, const QString& sql) {
        try {
            c.exec(sql);
            return QStringLiteral("ok");
        } catch (const EDatabaseError& e) {
            return e.sqlState();
        }
    }
};

} // namespace

// The catalogue, as every kind of login: an ordinary one with every window, a read-only one, and one with the
// countries' dictionary only. Attaching any trigger function to a temporary table named like its real one is refused,
// and so is calling any of them or any function running with the engine's rights; the few the program calls refuse a
// login without the right to their window and let the one that has it through to their own checks. A function added
// later is held the same way.
TEST_F(EngineFunctionsTest, NoLoginRunsOrAttachesTheEnginesFunctions) {
    const std::vector<Function> functions = catalogue();
    ASSERT_GT(functions.size(), 60u);
    struct Kind {
        const char* what;
        std::unique_ptr<DbConnection> c;
        bool full;
    };
    std::vector<Kind> kinds;
    kinds.push_back({"ordinary", login(nullptr, 1), true});
    kinds.push_back({"read-only", login(nullptr, 2), false});
    QString oneRight;
    kinds.push_back({"one right", login(&oneRight, 0), false});
    db().exec(QStringLiteral("DELETE FROM toolSysMenuUz WHERE Login = ?"), {oneRight});
    db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (1, ?, 'miSL_Kraje', 1)"),
              {oneRight});

    QStringList open;
    for (Kind& k : kinds) {
        for (const Function& f : functions) {
            const QString who = QString::fromLatin1(k.what) + QLatin1Char(' ') + f.name + QLatin1Char(' ');
            if (f.trigger) {
                const QString table = f.table.section(QLatin1Char('.'), -1);
                k.c->exec(QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(table));
                k.c->exec(QStringLiteral("CREATE TEMP TABLE %1 (x integer)").arg(table));
                const QString attach = attempt(*k.c, QStringLiteral("CREATE TRIGGER kv_obcy AFTER INSERT ON pg_temp.%1 "
                                                                    "FOR EACH ROW EXECUTE FUNCTION public.%2()")
                                                         .arg(table, f.name));
                if (attach != QLatin1String("42501"))
                    open << who + QStringLiteral("attached: ") + attach;
            }
            const QString call = attempt(*k.c, f.call);
            const bool meant = k.full && calledByTheProgram(f.name);
            if (meant ? call == QLatin1String("42501") : call != QLatin1String("42501"))
                open << who + QStringLiteral("called: ") + call;
        }
    }
    EXPECT_TRUE(open.isEmpty()) << open.join(QLatin1Char('\n')).toStdString();

    // Each function the program calls is one the catalogue holds, and runs as the engine's role, as every function
    // with its owner's rights does.
    QStringList names;
    for (const Function& f : functions)
        names << f.name;
    for (const char* n : CalledByTheProgram)
        EXPECT_TRUE(names.contains(QLatin1String(n))) << n;
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT string_agg(p.proname, ' ') FROM pg_proc p "
                                         "JOIN pg_namespace ns ON ns.oid = p.pronamespace "
                                         "WHERE ns.nspname = 'public' AND p.prosecdef "
                                         "AND p.proowner <> 'kalvero_silnik'::regrole"))
                  .toString(),
              QString());

    // A trigger function and an engine function added later are held by the same pass that holds these.
    db().execScript(QStringLiteral(R"(
        CREATE FUNCTION kv_pozniejszy() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NULL; END; $$;
        CREATE FUNCTION kv_pozniejsza() RETURNS integer LANGUAGE sql SECURITY DEFINER AS 'SELECT 1';
    )"));
    db().execScript(Schema::routines().last().second);
    for (const char* f : {"kv_pozniejszy()", "kv_pozniejsza()"})
        EXPECT_FALSE(db().scalar(QStringLiteral("SELECT has_function_privilege('kalvero_uzytkownicy', ?, 'EXECUTE')"),
                                 {QString::fromLatin1(f)})
                         .toBool())
            << f;
}

// Even where a role may attach them (an administrator at a prompt), the engine's trigger functions work on their own
// tables only: fed a row of a temporary table named like theirs, each refuses before it reads or writes anything,
// and the engine's records stay as they were.
TEST_F(EngineFunctionsTest, AnEngineTriggerWorksOnItsOwnTableOnly) {
    const QString wz = issue(5, day(1, 10));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    invoiceOf(wz, day(1, 10));
    const QString state = QStringLiteral(
        "SELECT concat_ws('|', "
        "(SELECT string_agg(UID_MainTab || Nr_Mag || WK || Indeks || BO || PR, ';' ORDER BY ID) FROM tblKartStanB), "
        "(SELECT string_agg(OstatniNr::text, ';' ORDER BY Nr_Mag, KodDok, Rok) FROM toolNumeracjaDok), "
        "(SELECT string_agg(OstatniNr::text, ';' ORDER BY NrMag, Typ, Okres) FROM toolNumeracjaDokSprz), "
        "(SELECT string_agg(UID || Pozycji || Zaplacono, ';' ORDER BY UID) FROM tblDokSprzedazyStan), "
        "(SELECT string_agg(UID || coalesce(UID_DokSprzedazy, '-'), ';' ORDER BY UID) FROM tblDokTrans))");
    const QString before = db().scalar(state).toString();
    ASSERT_FALSE(before.isEmpty());

    int tried = 0;
    QStringList open;
    for (const Function& f : catalogue()) {
        if (!f.trigger || !f.definer)
            continue;
        ++tried;
        const QString table = f.table.section(QLatin1Char('.'), -1);
        db().exec(QStringLiteral("BEGIN"));
        db().exec(
            QStringLiteral("CREATE TEMP TABLE %1 ON COMMIT DROP AS SELECT * FROM public.%1 WITH NO DATA").arg(table));
        db().exec(QStringLiteral("CREATE TRIGGER kv_obcy BEFORE INSERT ON pg_temp.%1 FOR EACH ROW "
                                 "EXECUTE FUNCTION public.%2()")
                      .arg(table, f.name));
        try {
            db().exec(QStringLiteral("INSERT INTO pg_temp.%1 DEFAULT VALUES").arg(table));
            open << f.name + QStringLiteral(": ran");
        } catch (const EDatabaseError& e) {
            if (e.sqlState() != QLatin1String("42501") || !e.message().contains(QStringLiteral("nie działa na tabeli")))
                open << f.name + QStringLiteral(": ") + e.sqlState() + QLatin1Char(' ') + e.message();
        }
        db().exec(QStringLiteral("ROLLBACK"));
    }
    EXPECT_GE(tried, 20);
    EXPECT_TRUE(open.isEmpty()) << open.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(db().scalar(state).toString(), before);
}
