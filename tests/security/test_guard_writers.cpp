// Who may write: a login's rights hold however its statement reaches a table (directly, or through a trigger or
// function of its own), for every table, every group of the database-wide settings and every sequence; an issued
// sales document keeps its header whoever writes.
#include "SalesFixture.h"

using namespace kalvero;
using kalvero::test::SalesTest;

namespace {

class WritersTest : public SalesTest {
protected:
    // Gives connection `c` a temporary table whose rows are statements its own trigger runs.
    static void arm(DbConnection& c) {
        c.execScript(QStringLiteral(R"(
            CREATE TEMP TABLE atak (sql text);
            CREATE FUNCTION pg_temp.atak() RETURNS trigger LANGUAGE plpgsql
            AS $$ BEGIN EXECUTE NEW.sql; RETURN NEW; END; $$;
            CREATE TRIGGER atak AFTER INSERT ON pg_temp.atak FOR EACH ROW EXECUTE FUNCTION pg_temp.atak();
        )"));
    }
    static void throughTrigger(DbConnection& c, const QString& sql) {
        c.exec(QStringLiteral("INSERT INTO pg_temp.atak (sql) VALUES (?)"), {sql});
    }
    QString text(const QString& sql, const QVariantList& args = {}) { return db().scalar(sql, args).toString(); }
};

} // namespace

// Every table a login may write, tried by a read-only login and by one without rights, directly and through a
// trigger on the login's own temporary table: every write is refused, even one touching no row.
TEST_F(WritersTest, NoTableIsWrittenWithoutRightsHoweverTheStatementArrives) {
    const DbRows tables = db().exec(QStringLiteral(R"(
        SELECT c.relname::text AS t
          FROM pg_class c JOIN pg_namespace ns ON ns.oid = c.relnamespace
         WHERE ns.nspname = 'public' AND c.relkind IN ('r', 'p')
           AND (has_table_privilege(Fn_RolaZapisu(), c.oid, 'INSERT')
                OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'UPDATE')
                OR has_table_privilege(Fn_RolaZapisu(), c.oid, 'DELETE'))
           AND NOT EXISTS (SELECT 1 FROM toolPrawaTabel p WHERE p.Tabela = c.relname::citext AND p.Name = '*')
         ORDER BY 1)"));
    ASSERT_GT(tables.size(), 100);
    for (int prawa : {2, 0}) {
        auto c = login(nullptr, prawa);
        arm(*c);
        for (const DbRow& r : tables) {
            const QString t = r.str(QStringLiteral("t"));
            SCOPED_TRACE(QStringLiteral("%1, rights %2").arg(t).arg(prawa).toStdString());
            const QString sql = QStringLiteral("DELETE FROM %1 WHERE false").arg(t);
            refused([&] { c->exec(sql); }, QStringLiteral("42501"));
            refused([&] { throughTrigger(*c, sql); }, QStringLiteral("42501"));
        }
    }
}

// The attack as found: a read-only login's trigger renames an item, deletes a price-list row and saves a receipt of
// 1,000 units; nothing of it lands, and a full login's own trigger still writes what its rights allow.
TEST_F(WritersTest, ALoginsOwnTriggerWritesWithTheLoginsRights) {
    db().exec(QStringLiteral("INSERT INTO tblCennik (UID, Typ, WK, Indeks, WazneOd, CenaZbytuNetto, CenaZbytuBrutto, "
                             "Waluta) VALUES ('{C1}', 'Centralny', 1, 'A', '2026-01-01', 100, 123, 'ZŁ')"));
    const QString stock = stanIndeksu(1);
    auto c = login(nullptr, 2);
    arm(*c);
    const char* attacks[] = {
        "UPDATE tblKartOp SET Nazwa = 'x' WHERE Indeks = 'A'",
        "DELETE FROM tblCennik WHERE UID = '{C1}'",
        "DO $x$ DECLARE d text; BEGIN "
        "INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta) "
        "VALUES (1, 114, 0, current_date, 1, 'ZŁ') "
        "RETURNING UID INTO d; "
        "INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, IloscNetto, Cena, WskaznikZmiany) "
        "VALUES (d, 1, 'A', 1000, 1000, 1, 1); END $x$",
    };
    for (const char* sql : attacks) {
        SCOPED_TRACE(sql);
        refused([&] { throughTrigger(*c, QString::fromLatin1(sql)); }, QStringLiteral("42501"));
    }
    EXPECT_NE(text(QStringLiteral("SELECT Nazwa FROM tblKartOp WHERE Indeks = 'A'")), QStringLiteral("x"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblCennik")).toInt(), 1);
    EXPECT_EQ(stanIndeksu(1), stock);

    auto f = login(nullptr, 1);
    arm(*f);
    throughTrigger(*f, QStringLiteral("UPDATE tblCennik SET CenaZbytuNetto = 90 WHERE UID = '{C1}'"));
    EXPECT_EQ(text(QStringLiteral("SELECT trim_scale(CenaZbytuNetto)::text FROM tblCennik")), QStringLiteral("90"));
}

// Once its lines are approved, fiscalised or its receipt is sent to the printer, a sales document's kind, number,
// client, payer, dates and payment terms, and its stock document's code and number, stay, whoever writes; other
// fields still change, and taking the approval back frees the header.
TEST_F(WritersTest, AnIssuedSalesDocumentKeepsItsHeader) {
    const QString wz = issue(5, day(1, 10));
    const QString poz = saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"),
                                 QStringLiteral("12.30"), QStringLiteral("23"));
    const QString fa = invoiceOf(wz, day(1, 10));
    auto c = login();
    const struct {
        const char* what;
        const char* sql;
    } attempts[] = {
        {"kind", "UPDATE tblDokSprzedazy SET Typ = 'PA' WHERE UID = ?"},
        {"number", "UPDATE tblDokSprzedazy SET NrDokumentu = NrDokumentu + 7 WHERE UID = ?"},
        {"number's prefix", "UPDATE tblDokSprzedazy SET Prefix = 'X/' WHERE UID = ?"},
        {"client", "UPDATE tblDokSprzedazy SET IDOdbiorcy = 6 WHERE UID = ?"},
        {"payer", "UPDATE tblDokSprzedazy SET DlaPlatnika = NOT DlaPlatnika WHERE UID = ?"},
        {"issue date", "UPDATE tblDokSprzedazy SET DataWystawienia = DataWystawienia + interval '1 day' WHERE UID = ?"},
        {"sale date", "UPDATE tblDokSprzedazy SET DataSprzedazy = DataSprzedazy - interval '1 day' WHERE UID = ?"},
        {"payment date", "UPDATE tblDokSprzedazy SET TerminZaplaty = TerminZaplaty + interval '30 days' WHERE UID = ?"},
        {"payment method", "UPDATE tblDokSprzedazy SET SposobZaplaty = 'gotówka' WHERE UID = ?"},
        {"stock code", "UPDATE tblDokTrans SET KodDok = 213 WHERE UID_DokSprzedazy = ?"},
        {"stock number", "UPDATE tblDokTrans SET Nr_dokum = Nr_dokum + 7 WHERE UID_DokSprzedazy = ?"},
    };
    const struct {
        const char* state;
        const char* set;
        const char* clear;
    } states[] = {
        {"approved", "UPDATE tblDokTransSzcz SET Zatwierdzone = true WHERE UID = ?",
         "UPDATE tblDokTransSzcz SET Zatwierdzone = false WHERE UID = ?"},
        {"fiscalised", "UPDATE tblDokTransSzcz SET DrukarkaFiskalna = true WHERE UID = ?",
         "UPDATE tblDokTransSzcz SET DrukarkaFiskalna = false WHERE UID = ?"},
        {"sent to the printer",
         "INSERT INTO tblParagonWyslany (UID_DokSprzedazy) SELECT UID_DokSprzedazy FROM "
         "tblDokTrans WHERE UID = (SELECT UID_MainTab FROM tblDokTransSzcz WHERE UID = ?)",
         "DELETE FROM tblParagonWyslany WHERE UID_DokSprzedazy = (SELECT h.UID_DokSprzedazy FROM tblDokTrans h "
         "JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID WHERE s.UID = ?)"},
    };
    const QString header = QStringLiteral("SELECT d.Typ || d.NrDokumentu || d.IDOdbiorcy || d.DataWystawienia || "
                                          "d.SposobZaplaty || h.KodDok || h.Nr_dokum FROM tblDokSprzedazy d "
                                          "JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID WHERE d.UID = ?");
    const QString before = text(header, {fa});
    for (const auto& s : states) {
        db().exec(QString::fromUtf8(s.set), {poz});
        for (const auto& a : attempts) {
            SCOPED_TRACE(QStringLiteral("%1: %2").arg(QLatin1String(s.state), QLatin1String(a.what)).toStdString());
            refused([&] { c->exec(QString::fromUtf8(a.sql), {fa}); }, QStringLiteral("KV331"));
            refused([&] { db().exec(QString::fromUtf8(a.sql), {fa}); }, QStringLiteral("KV331"));
        }
        c->exec(QStringLiteral("UPDATE tblDokSprzedazy SET Opis = ? WHERE UID = ?"),
                {QString::fromLatin1(s.state), fa});
        db().exec(QString::fromUtf8(s.clear), {poz});
    }
    EXPECT_EQ(text(header, {fa}), before);
    // Not issued, the invoiced stock document moves to another code only by an administrator's hand.
    refused([&] { c->exec(QString::fromUtf8(attempts[9].sql), {fa}); }, QStringLiteral("42501"));
    c->exec(QString::fromUtf8(attempts[7].sql), {fa});
    db().exec(QString::fromUtf8(attempts[9].sql), {fa});
}

// Every group of the database-wide settings: a read-only login and one without rights change none; a login changes
// a group of a window only with full rights to that window, and never the administrators' groups; writing a row
// again unchanged (the settings window saves everything at once) passes.
TEST_F(WritersTest, SettingsAreChangedByTheirWindowsOrAdministrators) {
    const DbRows groups = db().exec(QStringLiteral("SELECT DISTINCT VAR_Group::text AS g FROM toolSysVars ORDER BY 1"));
    ASSERT_GE(groups.size(), 34);
    const QString change = QStringLiteral("UPDATE toolSysVars SET VAR_ValueT = VAR_ValueT || 'x' WHERE VAR_Group = ?");
    for (int prawa : {2, 0}) {
        auto c = login(nullptr, prawa);
        for (const DbRow& r : groups) {
            SCOPED_TRACE(QStringLiteral("%1, rights %2").arg(r.str(QStringLiteral("g"))).arg(prawa).toStdString());
            refused([&] { c->exec(change, {r.str(QStringLiteral("g"))}); }, QStringLiteral("42501"));
            c->exec(QStringLiteral("UPDATE toolSysVars SET VAR_ValueT = VAR_ValueT WHERE VAR_Group = ?"),
                    {r.str(QStringLiteral("g"))});
        }
        refused([&] { c->exec(QStringLiteral("INSERT INTO toolSysVars (VAR_Group, VAR_Name) VALUES ('Nowa', 'x')")); },
                QStringLiteral("42501"));
    }

    // A login with full rights to one window only.
    QString name;
    auto o = login(&name, 0);
    const struct {
        const char* group;
        const char* window;
    } owned[] = {
        {"Zlecenia", "miSL_NryZlecen"},  {"Nota", "miTB_PrzegladNot"}, {"LmtWKlnt", "miTB_Klienci"},
        {"WalDoPob", "miSL_KursyWalut"}, {"DokMag", "miTB_DokList"},   {"Kasa", "miTB_Wplaty"},
        {"SzFa", "miTB_SzybkaFaktura"},  {"KartOp", "miTB_KartOp"},
    };
    const char* administrators[] = {"ZamState", "SpLiczFa", "SpLiczPa", "ActEMail", "TypUpOdb", "RD", "ZrodNal"};
    for (const auto& w : owned) {
        SCOPED_TRACE(w.group);
        db().exec(QStringLiteral("DELETE FROM toolSysMenuUz WHERE Login = ?"), {name});
        db().exec(QStringLiteral("INSERT INTO toolSysMenuUz (IDMod, Login, Name, Typ) VALUES (1, ?, ?, 1)"),
                  {name, QString::fromLatin1(w.window)});
        o->exec(change, {QString::fromLatin1(w.group)});
        for (const auto& x : owned)
            if (&x != &w)
                refused([&] { o->exec(change, {QString::fromLatin1(x.group)}); }, QStringLiteral("42501"));
        for (const char* g : administrators)
            refused([&] { o->exec(change, {QString::fromLatin1(g)}); }, QStringLiteral("42501"));
    }
    // The administrator changes any.
    db().exec(QStringLiteral("UPDATE toolSysVars SET VAR_ValueT = VAR_ValueT || 'y'"));
}

// A login draws numbers only from the sequences of tables it may write, and only while its rights let it: a
// read-only login and one without rights draw from none but those of its own notes and trace, and a full login's
// new rows still get their numbers.
TEST_F(WritersTest, SequencesGiveNumbersOnlyToTheirWriters) {
    const DbRows seqs = db().exec(QStringLiteral(R"(
        SELECT s.oid::regclass::text AS s
          FROM pg_class s JOIN pg_namespace n ON n.oid = s.relnamespace
         WHERE s.relkind = 'S' AND n.nspname = 'public'
           AND NOT EXISTS (SELECT 1 FROM pg_depend d JOIN pg_class t ON t.oid = d.refobjid
                                    JOIN toolPrawaTabel p ON p.Tabela = t.relname::citext AND p.Name = '*'
                            WHERE d.classid = 'pg_class'::regclass AND d.objid = s.oid
                              AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i'))
         ORDER BY 1)"));
    ASSERT_GT(seqs.size(), 30);
    for (int prawa : {2, 0}) {
        auto c = login(nullptr, prawa);
        for (const DbRow& r : seqs) {
            SCOPED_TRACE(QStringLiteral("%1, rights %2").arg(r.str(QStringLiteral("s"))).arg(prawa).toStdString());
            refused([&] { c->exec(QStringLiteral("SELECT nextval(?::regclass)"), {r.str(QStringLiteral("s"))}); },
                    QStringLiteral("42501"));
        }
        c->exec(QStringLiteral("INSERT INTO toolNotes (Tytul) VALUES ('x')"));
    }
    auto f = login();
    f->exec(QStringLiteral("INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy) VALUES (0, 'Nowy')"));
    EXPECT_GT(db().scalar(QStringLiteral("SELECT IDOdbiorcy FROM tblKlienci WHERE Nazwa_Firmy = 'Nowy'")).toInt(), 0);
}

// A session that parses strings the old way (backslash as escape) runs the routines the same: no routine body holds
// a backslash in a plain string literal, and a sale line, whose trigger asks for permits by assortment path, saves.
TEST_F(WritersTest, RoutinesDoNotDependOnTheSessionsStringSyntax) {
    const DbRows bodies = db().exec(QStringLiteral(R"(
        SELECT p.oid::regprocedure::text AS f
          FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
         WHERE n.nspname = 'public' AND p.prolang IN (SELECT oid FROM pg_language WHERE lanname IN ('sql', 'plpgsql'))
           AND regexp_replace(p.prosrc, '--[^\n]*', '', 'g') ~ $r$(^|[^Ee'])'[^']*\\$r$
         ORDER BY 1)"));
    QStringList names;
    for (const DbRow& r : bodies)
        names << r.str(QStringLiteral("f"));
    EXPECT_TRUE(names.isEmpty()) << names.join(QStringLiteral(", ")).toStdString();

    auto c = login();
    c->exec(QStringLiteral("SET standard_conforming_strings = off"));
    const QString wz = issue(5, day(1, 10), c.get());
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"), 1, QStringLiteral("0"), {}, c.get());
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Fn_DataZTekstu('05-03-2026')::date::text")).toString(),
              QStringLiteral("2026-03-05"));
}

// Counting the kept states again holds up no save of a document whose state is right: a payment is saved while the
// count's transaction is still open, and the document whose state was wrong is mended.
TEST_F(WritersTest, CountingStatesAgainHoldsUpNoSaveOfADocumentKeptRight) {
    const QString wz = issue(5, day(1, 10));
    saleLine(wz, QStringLiteral("V23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const QString fa = invoiceOf(wz, day(1, 10));
    const QString wz2 = issue(6, day(1, 11));
    saleLine(wz2, QStringLiteral("V23"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("12.30"),
             QStringLiteral("23"));
    const QString fa2 = invoiceOf(wz2, day(1, 11));
    // As after history loaded with the triggers off.
    db().exec(QStringLiteral("UPDATE tblDokSprzedazyStan SET Pozycji = 9, Zaplacono = 3 WHERE UID = ?"), {fa2});
    db().exec(QStringLiteral("UPDATE tblDokTransStan SET Pozycji = 7 WHERE UID = ?"), {wz2});

    auto counter = openSecond();
    DbTransaction tx(*counter);
    counter->exec(QStringLiteral("SELECT sp_OdswiezStanDokSprz()"));
    auto c = login();
    c->exec(QStringLiteral("SET lock_timeout = '5s'"));
    const QString head = c->scalar(QStringLiteral("INSERT INTO tblWplaty (Typ, NrMag, Data, NR) "
                                                  "VALUES ('W', 1, ?, 'WB/3') RETURNING UID"),
                                   {day(1, 20)})
                             .toString();
    c->exec(QStringLiteral("INSERT INTO tblWplatySzcz (UID_MainTab, UID_DokSprzedazy, Zaplacono) VALUES (?, ?, 5)"),
            {head, fa});
    tx.commit();
    const QString kept = QStringLiteral("SELECT Pozycji || '/' || trim_scale(Zaplacono) FROM tblDokSprzedazyStan "
                                        "WHERE UID = ?");
    EXPECT_EQ(text(kept, {fa}), QStringLiteral("1/5"));
    EXPECT_EQ(text(kept, {fa2}), QStringLiteral("1/0"));
    EXPECT_EQ(text(QStringLiteral("SELECT Pozycji FROM tblDokTransStan WHERE UID = ?"), {wz2}), QStringLiteral("1"));
    // Logins cannot start it.
    refused([&] { c->exec(QStringLiteral("SELECT sp_OdswiezStanDokSprz()")); }, QStringLiteral("42501"));
}
