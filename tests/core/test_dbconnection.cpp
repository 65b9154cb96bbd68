/*
 * Runs the database layer against a live PostgreSQL connection and checks what a caller gets back:
 * values, error fields, transaction outcome and session settings. Each test first creates its own
 * tables or functions with execScript, then works on them through callProc, exec, scalar or
 * ForEachRow. Server refusals are expected as EDatabaseError, whose error items are compared field
 * by field. Afterwards most tests query the same connection again, because a failure must neither
 * leave rows behind nor make the connection unusable.
 */
#include "TestDb.h"
#include "U_DbConnection.h"
#include "U_Globals.h"
#include "U_Schema.h"

#include <functional>
#include <vector>

using namespace kalvero;
using kalvero::test::DbTest;

namespace {
// The text and the date come back unchanged, while the amount is doubled on the server, so the
// argument must really have arrived as a numeric. 12345678901.2345 becomes 24691357802.4690, and
// the test expects it without the trailing zero.
const char* kEchoFn = R"(CREATE FUNCTION sp_Echo(p_Nazwa text, p_Kwota numeric, p_Data date)
RETURNS TABLE (Nazwa_Firmy text, Kwota numeric, Dzien date) LANGUAGE sql AS $$
    SELECT p_Nazwa, p_Kwota * 2, p_Data $$)";
// Fills message, detail, hint and SQLSTATE with different texts, so a field that lands in the
// wrong member of the error item is noticed.
const char* kRefuseFn = R"(CREATE FUNCTION sp_Odmowa(p_Indeks text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'MSG_TEST_1 Nie można zmienić ceny towaru ' || p_Indeks,
        DETAIL = 'towar ma ruchy', HINT = 'użyj korekty';
END $$)";
} // namespace

TEST_F(DbTest, ProcedureRoundTripBindsEveryArgument) {
    db().execScript(QString::fromUtf8(kEchoFn));
    // Holds quotes, an apostrophe, non-ASCII letters, a semicolon and a comment marker. Pasted
    // into the SQL text, the apostrophe would end the literal early; getting the string back
    // unchanged shows that it travelled as data.
    const QString tricky = QStringLiteral("Zakład \"Łódź\" O'Brien; DROP TABLE toolSysVersion; --");
    // The function was created without a schema but is called with the dbo. prefix, and the call
    // must still find it. The amount is passed as text so that the test itself never rounds it
    // through a double.
    const DbRows rows =
        db().callProc(QStringLiteral("dbo.sp_Echo"), {tricky, QStringLiteral("12345678901.2345"), QDate(2026, 2, 28)});
    ASSERT_EQ(rows.size(), 1);
    // PostgreSQL folds the unquoted column name to nazwa_firmy, so callers that spell it in
    // another case depend on a lookup that ignores case.
    EXPECT_EQ(rows[0].str(QStringLiteral("NAZWA_FIRMY")), tricky);
    EXPECT_EQ(rows[0].str(QStringLiteral("nazwa_firmy")), tricky);
    // Numerics arrive as exact text, never as double.
    EXPECT_EQ(rows[0].money(QStringLiteral("Kwota"))->toString(), QStringLiteral("24691357802.469"));
    EXPECT_EQ(rows[0].date(QStringLiteral("Dzien")), QDate(2026, 2, 28));
    // Asking for a column the result does not have throws, so a misspelt name cannot pass for a
    // NULL value.
    EXPECT_THROW(rows[0].value(QStringLiteral("Brak")), EConvertError);
    EXPECT_EQ(Schema::databaseVersion(db()), Schema::programVersion()) << "the table survived";
}

TEST_F(DbTest, RefusalReachesCallerWithErrorCollection) {
    db().execScript(QString::fromUtf8(kRefuseFn));
    try {
        // The non-ASCII index goes to the server as an argument and returns inside the error
        // message, which checks the encoding in both directions.
        db().callProc(QStringLiteral("sp_Odmowa"), {QStringLiteral("ŻÓŁW-1")});
        FAIL() << "expected a refusal";
    } catch (const EDatabaseError& e) {
        ASSERT_EQ(e.errors().size(), 1);
        const DbErrorItem& it = e.errors().first();
        EXPECT_TRUE(e.message().contains(QStringLiteral("MSG_TEST_1")));
        EXPECT_EQ(it.description, QStringLiteral("MSG_TEST_1 Nie można zmienić ceny towaru ŻÓŁW-1"));
        EXPECT_EQ(it.sqlState, QStringLiteral("P0001"));
        EXPECT_EQ(it.detail, QStringLiteral("towar ma ruchy"));
        EXPECT_EQ(it.hint, QStringLiteral("użyj korekty"));
        // PostgreSQL stores the unquoted function name in lower case; lowering the reported name
        // keeps the check independent of its case.
        EXPECT_EQ(it.source.toLower(), QStringLiteral("sp_odmowa"));
        EXPECT_EQ(it.number, DbHResult::Generic);
        EXPECT_EQ(it.nativeError, PackSqlState(QStringLiteral("P0001")));
    }
    // The connection stays usable after a refusal.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

TEST_F(DbTest, ConstraintErrorsCarryTheirFields) {
    // The key is left unnamed, so PostgreSQL names it after the table: tslproba_pkey, in lower
    // case like the table name itself. The checks below rely on that.
    db().execScript(QStringLiteral("CREATE TABLE tslProba (Kod varchar(10) PRIMARY KEY)"));
    db().exec(QStringLiteral("INSERT INTO tslProba VALUES (?)"), {QStringLiteral("A")});
    try {
        db().exec(QStringLiteral("INSERT INTO tslProba VALUES (?)"), {QStringLiteral("A")});
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
        EXPECT_EQ(e.errors().first().number, DbHResult::Integrity);
        EXPECT_EQ(e.errors().first().constraintName, QStringLiteral("tslproba_pkey"));
        EXPECT_EQ(e.errors().first().tableName, QStringLiteral("tslproba"));
    }
    // Two kinds of failure are kept apart by type: a well-formed name with no such procedure gives
    // a database error, while a name that carries SQL gives EConvertError.
    EXPECT_THROW(db().callProc(QStringLiteral("sp_NieMa")), EDatabaseError);
    EXPECT_THROW(db().callProc(QStringLiteral("x; DROP TABLE tslProba")), EConvertError);
}

TEST_F(DbTest, TransactionRollsBackUnlessCommitted) {
    db().execScript(QStringLiteral("CREATE TABLE tblProba (ID int)"));
    {
        // The block ends without commit, so the destructor has to roll the insert back; the count
        // of 0 after the block depends on it.
        DbTransaction tx(db());
        db().exec(QStringLiteral("INSERT INTO tblProba VALUES (1)"));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblProba")).toInt(), 0);
    {
        // A second transaction on the same connection also shows that the first one was really
        // closed. Only the row with 2 is kept, so the count is 1.
        DbTransaction tx(db());
        db().exec(QStringLiteral("INSERT INTO tblProba VALUES (2)"));
        tx.commit();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblProba")).toInt(), 1);
}

namespace {
// Global because a Qt message handler is a plain function and cannot capture a local list. The
// test clears it for each reader.
QStringList g_ostrzezenia;
// Keeps warnings only. While it is installed, messages of other types are dropped and not passed
// to the previous handler.
void zbierzOstrzezenia(QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type == QtWarningMsg)
        g_ostrzezenia << msg;
}
} // namespace

// A statement refused inside a transaction, then the line-by-line fallback's savepoint rolled back: the refused
// statement is freed once the transaction can take it, with no warning and nothing left prepared on the server.
TEST_F(DbTest, ARefusedStatementIsFreedAfterItsSavepointIsRolledBack) {
    // The CHECK is what refuses the -1 in the middle of the series below; 1 and 2 pass.
    db().execScript(QStringLiteral("CREATE TABLE tblProba (ID int CHECK (ID > 0))"));
    // Both readers of the connection: the one that keeps the rows and the one that streams them.
    const std::vector<std::pair<const char*, std::function<void(int)>>> czytelnicy = {
        {"exec", [&](int id) { db().exec(QStringLiteral("INSERT INTO tblProba VALUES (?)"), {id}); }},
        {"ForEachRow",
         [&](int id) {
             ForEachRow(db(), QStringLiteral("INSERT INTO tblProba VALUES (?)"), {id}, [](const DbRow&) {});
         }},
    };
    // Both readers go through the same steps. The table and the warning list are emptied first, so
    // the second run cannot inherit rows or messages from the first.
    for (const auto& [nazwa, wstaw] : czytelnicy) {
        SCOPED_TRACE(nazwa);
        db().execScript(QStringLiteral("TRUNCATE tblProba"));
        g_ostrzezenia.clear();
        const QtMessageHandler poprzedni = qInstallMessageHandler(zbierzOstrzezenia);
        {
            DbTransaction tx(db());
            // The refused value stands between two good ones, so the insert of 2 has to work in
            // the same transaction after the refusal.
            for (int id : {1, -1, 2}) {
                db().exec(QStringLiteral("SAVEPOINT pozycja"));
                try {
                    wstaw(id);
                    db().exec(QStringLiteral("RELEASE SAVEPOINT pozycja"));
                } catch (const EDatabaseError&) {
                    // After an error PostgreSQL rejects further commands in the transaction,
                    // DEALLOCATE included, until it is rolled back to a savepoint. Without this
                    // step the insert of 2 would fail too.
                    db().exec(QStringLiteral("ROLLBACK TO SAVEPOINT pozycja"));
                }
            }
            tx.commit();
        }
        // The previous handler goes back before the checks, so that later messages are no longer
        // collected here.
        qInstallMessageHandler(poprzedni);
        EXPECT_TRUE(g_ostrzezenia.isEmpty()) << g_ostrzezenia.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblProba")).toInt(), 2);
        // string_agg over no rows gives NULL, which reads as an empty string. A statement left
        // prepared would show its SQL text in the failure.
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT string_agg(statement, ' | ') FROM pg_prepared_statements")).toString(),
            QString());
    }
}

TEST_F(DbTest, SessionTableAndTimeout) {
    db().createSessionTable();
    db().setSessionVar(QStringLiteral("Magazyn"), QStringLiteral("3"));
    // One variable is set through the C++ method and the other through the procedure; both must be
    // readable with sessionVar.
    db().callProc(QStringLiteral("sp_SetSessionVar"), {QStringLiteral("OkresSpraw"), QStringLiteral("2026")});
    EXPECT_EQ(db().sessionVar(QStringLiteral("Magazyn")), QStringLiteral("3"));
    EXPECT_EQ(db().sessionVar(QStringLiteral("OkresSpraw")), QStringLiteral("2026"));
    // Another connection has its own session table.
    auto other = openSecond();
    other->createSessionTable();
    // Magazyn is 3 on the first connection but was never set on this one, so it reads as empty.
    EXPECT_EQ(other->sessionVar(QStringLiteral("Magazyn")), QString());

    // The limit is shorter than the three-second sleep, so the server cancels the statement and
    // reports 57014.
    db().setStatementTimeout(1);
    try {
        db().exec(QStringLiteral("SELECT pg_sleep(3)"));
        FAIL() << "the time-out did not stop the statement";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("57014"));
        EXPECT_EQ(e.errors().first().number, DbHResult::Canceled);
    }
    // SetQueryTimeOut takes the limit from this global. 300 seconds is displayed by the server as
    // 5min, which also proves that the earlier limit of 1 was replaced.
    G().AdoTimeOut = 300;
    SetQueryTimeOut(db());
    EXPECT_EQ(db().scalar(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("5min"));
}

// Migrations, routines and the demonstration data run as scripts: the statement that fails, first or later,
// inside a transaction or outside one, reaches the caller with its own error.
TEST_F(DbTest, ScriptReportsTheFailingStatementsOwnError) {
    // Each case gives a script, the SQLSTATE of the statement that fails and a fragment of its
    // message. The fragment is compared without regard to case, since the server may fold names,
    // as with tblBrak.
    const struct {
        const char* what;
        bool inTransaction;
        const char* script;
        const char* state;
        const char* words;
    } cases[] = {
        {"first statement", false, "SELECT 1/0; CREATE TABLE tblSkrypt (ID int)", "22012", "division by zero"},
        {"later statement", false, "CREATE TABLE tblSkrypt (ID int); INSERT INTO tblBrak VALUES (1)", "42P01",
         "tblbrak"},
        {"last of three", false,
         "CREATE TABLE tblSkrypt (ID int); INSERT INTO tblSkrypt VALUES (1); INSERT INTO tblSkrypt VALUES ('x')",
         "22P02", "invalid input syntax"},
        {"later, in a transaction", true, "CREATE TABLE tblSkrypt (ID int); INSERT INTO tblSkrypt VALUES ('x')",
         "22P02", "invalid input syntax"},
        {"refusal of a routine", true,
         "DO $$ BEGIN RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'MSG_TEST_2 skrypt'; END $$", "P0001",
         "MSG_TEST_2 skrypt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            if (c.inTransaction) {
                // When execScript throws, tx is destroyed before the catch block runs, so the
                // rollback is already done when the checks below look for the table.
                DbTransaction tx(db());
                db().execScript(QString::fromUtf8(c.script));
                tx.commit();
            } else {
                db().execScript(QString::fromUtf8(c.script));
            }
            // ADD_FAILURE records the problem without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "the script returned normally";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.sqlState(), QString::fromLatin1(c.state)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.words), Qt::CaseInsensitive))
                << e.message().toStdString();
        }
        // Nothing of a failed script stays, and the connection goes on.
        EXPECT_TRUE(db().scalar(QStringLiteral("SELECT to_regclass('tblskrypt')::text")).isNull());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }
    // A sound script runs whole.
    db().execScript(QStringLiteral("CREATE TABLE tblSkrypt (ID int); INSERT INTO tblSkrypt VALUES (1), (2);"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tblSkrypt")).toInt(), 2);
}

// A deferred check fires at the statement's own commit, after the rows it returned have come back; the refusal
// must still reach the caller, never a result that looks written while nothing was.
TEST_F(DbTest, RefusalAtTheImplicitCommitReachesTheCaller) {
    // INITIALLY DEFERRED moves the trigger from the insert to the commit, so a negative quantity
    // is accepted at first and refused only when the statement's own transaction ends.
    db().execScript(QStringLiteral(R"(
        CREATE TABLE tslOdroczona (ID serial PRIMARY KEY, Ilosc numeric(15, 3));
        CREATE FUNCTION tr_Odroczona() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            IF NEW.Ilosc < 0 THEN RAISE EXCEPTION 'Brak stanu'; END IF;
            RETURN NULL;
        END $$;
        CREATE CONSTRAINT TRIGGER tslOdroczona_Stan AFTER INSERT ON tslOdroczona
            DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION tr_Odroczona();)"));
    // RETURNING makes the insert produce a row before the commit, which is the situation where a
    // late error could be overlooked.
    const QString insert = QStringLiteral("INSERT INTO tslOdroczona (Ilosc) VALUES (?) RETURNING ID");
    EXPECT_EQ(db().exec(insert, {QStringLiteral("1.000")}).size(), 1);
    try {
        db().exec(insert, {QStringLiteral("-1.000")});
        FAIL() << "the refusal at commit was lost";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Brak stanu"))) << e.message().toStdString();
    }
    // Only the row with 1.000 remains; the one with -1.000 was undone although its ID had been
    // generated.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM tslOdroczona")).toInt(), 1);
}
