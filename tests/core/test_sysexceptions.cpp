/*
 * Drives the program's exception handler and checks what an error leaves in the dialog, the log
 * file and the trace buffer. ErrorLogFixture replaces the dialog, the log file and the clock, all
 * of them global, for as long as it lives: a test creates it, passes an error to HandleException,
 * then reads shown and log(). The first tests use hand-made errors from item and errorOf, the last
 * ones provoke real errors on the ServerErrors connection. Database errors are matched to
 * DbErrorTable by SQL state, wording and context, and those with no match keep the server's text.
 */
#include "FU_Dialog.h"
#include "TestDb.h"
#include "U_AnsiText.h"
#include "U_Common.h"
#include "U_Currency.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_SysExceptions.h"
#include "U_Trace.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>
#include <variant>

using namespace kalvero;

namespace {

// The last dialog the handler asked for. The -1 values mean that none was shown since the last
// reset.
struct Shown {
    int kind = -1;
    QString text;
    int buttons = -1;
    int count = 0;
};

// Routes the handler's log into a fresh file and records what the dialog would show.
class ErrorLogFixture {
public:
    // The order matters in one place: the global log name is saved before it is overwritten, since
    // the destructor restores it from m_savedLog. EXPECT is used because a fatal ASSERT returns
    // from its function, which a constructor does not allow.
    ErrorLogFixture() {
        EXPECT_TRUE(m_dir.isValid());
        m_savedLog = SysExceptions().LogFileName;
        SysExceptions().LogFileName = m_dir.filePath(QStringLiteral("log.txt"));
        // The hook answers in place of the user, as if the dialog had been cancelled, so the test
        // does not wait for a click. It captures this, so it must not stay installed longer than
        // the fixture lives.
        SetDialogAnswerHook([this](int kind, const QString& text, int buttons) {
            shown.kind = kind;
            shown.text = text;
            shown.buttons = buttons;
            ++shown.count;
            return mrCancel;
        });
        // A fixed time makes the start of each record predictable: 04-03-2025.09:08:07.
        Clock::setFixedNow(QDateTime(QDate(2025, 3, 4), QTime(9, 8, 7)));
    }
    // Undoes the global changes before the members are destroyed, so the log name no longer points
    // into m_dir when that folder is deleted.
    ~ErrorLogFixture() {
        SetDialogAnswerHook(nullptr);
        SysExceptions().LogFileName = m_savedLog;
        Clock::setFixedNow(QDateTime());
    }
    // Reads the file again on each call, so it sees records written since the last one. With no
    // file it returns an empty string, so a check that some text is absent also passes when
    // nothing was written at all. Decoding from the ANSI code page lets Polish letters be
    // compared.
    QString log() const {
        QFile f(SysExceptions().LogFileName);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return DecodeAnsi(f.readAll());
    }
    Shown shown;

private:
    QTemporaryDir m_dir;
    QString m_savedLog;
};

// Shows that the fixed text for EConvertError goes by the exact type: an object of this subclass
// keeps its own message, and the log names the subclass.
class EConvertSubclass : public EConvertError {
public:
    using EConvertError::EConvertError;
};

// Stores the error under its static type E. An error passed through a base reference would be
// sliced, and the handler would then see and log the base class.
template <typename E> std::exception_ptr errorOf(E e) {
    return std::make_exception_ptr(std::move(e));
}

// Builds a server error from its SQL state and texts. The two numeric codes are derived from the
// state, so a case cannot hold codes that contradict it. Descriptions are read as UTF-8, while the
// state is plain ASCII.
DbErrorItem item(const char* state, const char* description, const char* context = "") {
    DbErrorItem e;
    e.sqlState = QString::fromLatin1(state);
    e.description = QString::fromUtf8(description);
    e.context = QString::fromUtf8(context);
    e.number = HResultForSqlState(e.sqlState);
    e.nativeError = PackSqlState(e.sqlState);
    return e;
}

// Tests on a live database, where the server itself produces the state, the wording and the
// context.
class ServerErrors : public test::DbTest {
protected:
    // Runs a statement that must fail and hands its error to the application's handler.
    void failAndHandle(const QString& sql) {
        // ADD_FAILURE records the failure without throwing, so a statement that succeeds never
        // reaches the handler. std::current_exception has to be called inside the catch block, as
        // it returns null once the exception has been handled.
        try {
            db().exec(sql);
            ADD_FAILURE() << "the statement did not fail: " << sql.toStdString();
        } catch (...) {
            HandleException(nullptr, std::current_exception());
        }
    }
};

} // namespace

// The state alone does not settle the entry. 42601 leads to 9, 10 or 11 depending on the wording,
// 55P03 leads to 8, or to 23 for a lock timeout with a relation in its context, and an empty state
// with a lost connection leads to 21. The cases cover each number from 1 to 24, so a new table
// entry needs a case here and a new size below.
TEST(SysExceptions, EveryTableEntryIsReachedByItsServerFailure) {
    const struct {
        const char* state;
        const char* description;
        const char* context;
        int entry;
    } cases[] = {
        {"23505", "duplicate key value violates unique constraint \"t_pkey\"", "", 1},
        {"23P01", "conflicting key value violates exclusion constraint", "", 2},
        {"23502", "null value in column \"nazwa\" violates not-null constraint", "", 3},
        {"23514", "new row violates check constraint \"c\"", "", 4},
        {"23503", "insert or update violates foreign key constraint", "", 5},
        {"57014", "canceling statement due to statement timeout", "", 6},
        {"25P02", "current transaction is aborted", "", 7},
        {"55P03", "could not obtain lock on row", "", 8},
        {"55P03", "canceling statement due to lock timeout", "while locking tuple (0,1) in relation \"tbldoktrans\"",
         23},
        {"42501", "permission denied for table tbldoktrans", "", 24},
        {"40P01", "deadlock detected", "", 8},
        {"42601", "syntax error at end of input", "", 9},
        {"42601", "syntax error at or near \"FORM\"", "", 10},
        {"42601", "INSERT has more expressions than target columns", "", 11},
        {"42703", "column \"x\" of relation \"t\" does not exist", "", 11},
        {"22007", "invalid input syntax for type date: \"32-13-2024\"", "", 12},
        {"428C9", "cannot insert a non-DEFAULT value into column \"id\"", "", 13},
        {"40001", "could not serialize access due to concurrent update", "", 14},
        {"42804", "wrong type", "PL/pgSQL function f() line 3 at RAISE", 15},
        {"22003", "numeric field overflow", "", 16},
        {"22001", "value too long for type character varying(3)", "", 22},
        {"0Z002", "RAISE without parameters cannot be used outside an exception handler", "", 17},
        {"22P02", "invalid input syntax for type integer: \"abc\"", "", 18},
        {"42883", "function sp_x(integer) does not exist", "", 19},
        {"08P01", "bind message supplies 1 parameters, but prepared statement requires 2", "", 19},
        {"21000", "more than one row returned by a subquery used as an expression", "", 20},
        {"08006", "server closed the connection unexpectedly", "", 21},
        {"57P01", "terminating connection due to administrator command", "", 21},
        {"", "no connection to the server", "", 21},
    };
    for (const auto& c : cases) {
        // Starts with the opposite of the expected answer, so a call that leaves it untouched
        // fails the test.
        bool found = false;
        QString text;
        TSysExceptions::TranslateADOError(item(c.state, c.description, c.context), found, text);
        EXPECT_TRUE(found) << c.state << " " << c.description;
        // Entries are numbered from 1 and stored from 0, so entry 23 is at index 22. The check of
        // number below ties each entry to its position, which other tests rely on when they index
        // the table.
        EXPECT_EQ(text, DbErrorTable().at(c.entry - 1).text) << c.state << " " << c.description;
        EXPECT_EQ(DbErrorTable().at(c.entry - 1).number, c.entry);
    }
    EXPECT_EQ(DbErrorTable().size(), 24);

    // The program's own refusals and anything unknown keep the server's text, with "<NL>" as line breaks.
    for (const char* state : {"P0001", "42804", "XX000"}) {
        // 42804 appears here without a context and is not translated, whereas with the PL/pgSQL
        // context above it gives entry 15.
        bool found = true;
        QString text;
        TSysExceptions::TranslateADOError(item(state, "Brak towaru<NL>na stanie"), found, text);
        EXPECT_FALSE(found) << state;
        EXPECT_EQ(text, QStringLiteral("Brak towaru\nna stanie"));
    }
}

// Local errors go from C++ type to Polish text, and the log keeps the class name. Types with a
// fixed text lose their own message on screen, while std::runtime_error shows its message trimmed.
// A blank message, or a thrown value that is no std::exception such as the int 42, falls back to
// the text for an unknown error.
TEST(SysExceptions, RunTimeErrorsGetTheirPolishTextsAndALocalRecord) {
    ErrorLogFixture fx;
    // The parents are declared before their children. Locals are destroyed in reverse order, so
    // each child leaves its parent first; otherwise the parent would delete an object that lives
    // on the stack.
    QWidget form;
    form.setObjectName(QStringLiteral("F_Test"));
    QWidget panel(&form);
    panel.setObjectName(QStringLiteral("panGora"));
    QLineEdit edit(&panel);
    edit.setObjectName(QStringLiteral("edIlosc"));

    const struct {
        std::exception_ptr error;
        const char* shownText;
        const char* className;
    } cases[] = {
        {errorOf(EConvertError("'abc' nie jest prawidłową liczbą")), "Nieprawidłowa wartość", "EConvertError"},
        {errorOf(EConvertSubclass("Własny opis błędu")), "Własny opis błędu",
         "(anonymous namespace)::EConvertSubclass"},
        {errorOf(ERangeError("zakres")), "Przekroczono dopuszczalny zakres", "ERangeError"},
        {errorOf(std::out_of_range("vector::at")), "Przekroczono dopuszczalny zakres", "std::out_of_range"},
        {errorOf(std::bad_alloc()), "Brak pamięci dla operacji", "std::bad_alloc"},
        {errorOf(std::overflow_error("x")), "Przepełnienie zakresu zmiennej w obliczeniach", "std::overflow_error"},
        {errorOf(std::underflow_error("x")), "Wartość zbyt mała", "std::underflow_error"},
        {errorOf(std::domain_error("x")), "Błąd obliczeń", "std::domain_error"},
        {errorOf(std::bad_variant_access()), "Błąd zmiennej typu VARIANT", "std::bad_variant_access"},
        {errorOf(std::runtime_error("  Coś poszło nie tak  ")), "Coś poszło nie tak", "std::runtime_error"},
        {errorOf(std::runtime_error("   ")), "Nieznany błąd", "std::runtime_error"},
        {std::make_exception_ptr(42), "Nieznany błąd", "(nieznany)"},
    };
    for (const auto& c : cases) {
        // Without this reset, a case that shows no dialog would be judged by the answer left from
        // the previous one.
        fx.shown = Shown();
        HandleException(&edit, c.error);
        EXPECT_EQ(fx.shown.kind, dkBladLokalny) << c.shownText;
        EXPECT_EQ(fx.shown.text, QString::fromUtf8(c.shownText));
        EXPECT_EQ(fx.shown.buttons, dbZamknij);
        EXPECT_TRUE(fx.log().contains(QStringLiteral(".Except:") + QString::fromUtf8(c.className))) << c.className;
    }
    // One fixture serves all the cases, so this log holds every record so far, in order, with the
    // EConvertError one first.
    const QString log = fx.log();
    const QString pad(28, QLatin1Char(' '));
    EXPECT_TRUE(log.startsWith(QStringLiteral("\r\n04-03-2025.")));
    // The source is the path from the sender outwards, by object names, with a backslash after
    // each: edIlosc, panGora, F_Test. The lines after the first are indented by 28 blanks.
    EXPECT_TRUE(log.contains(QStringLiteral(".LOCAL.Source:edIlosc\\panGora\\F_Test\\\r\n") + pad +
                             QStringLiteral(".Except:EConvertError\r\n") + pad +
                             QStringLiteral(".Msg:'abc' nie jest prawidłową liczbą")))
        << log.toStdString();
    // Exactly one record for each case. The check inside the loop cannot prove that, because
    // std::runtime_error occurs twice and its second search would also find the first record.
    EXPECT_EQ(log.count(QStringLiteral(".LOCAL.")), int(std::size(cases)));

    // With no sender there is no path to walk, and the source is written as NIL.
    HandleException(nullptr, errorOf(std::runtime_error("bez nadawcy")));
    EXPECT_TRUE(fx.log().contains(QStringLiteral(".LOCAL.Source:NIL\r\n")));
}

TEST(SysExceptions, DatabaseErrorWithoutServerErrorsIsALocalMessageWithoutLocalRecord) {
    ErrorLogFixture fx;
    // An error with an empty list has nothing to translate, so the user gets a general text in the
    // local kind of dialog.
    HandleException(nullptr, errorOf(EDatabaseError({})));
    EXPECT_EQ(fx.shown.kind, dkBladLokalny);
    EXPECT_EQ(fx.shown.text, QStringLiteral("Błąd bazy danych"));
    EXPECT_FALSE(fx.log().contains(QStringLiteral(".LOCAL.")));
}

TEST(SysExceptions, SeveralServerErrorsAreTranslatedAndLoggedOneRecordEach) {
    ErrorLogFixture fx;
    DbErrorItem first = item("23505", "duplicate key value violates unique constraint \"t_pkey\"");
    first.source = QStringLiteral("PostgreSQL");
    DbErrorItem second = item("25P02", "current transaction is aborted");
    // The index becomes the three-digit number in the record, .000 for the first error and .001
    // for this one.
    second.index = 1;
    second.source = QStringLiteral("sp_Test");
    HandleException(nullptr, errorOf(EDatabaseError({first, second})));
    EXPECT_EQ(fx.shown.kind, dkBladSerwera);
    // The user reads the program's texts; the server's wording is kept in the log.
    EXPECT_EQ(fx.shown.text, QStringLiteral("Podana wartość klucza już istnieje. Nie można wstawić drugiej pozycji z "
                                            "takim samym kluczem\nInstrukcja została zatrzymana"));
    const QString log = fx.log();
    // Times are "HH:mm:ss" whatever the machine's locale: no zone, no locale's form.
    const QString prefix = QStringLiteral("04-03-2025.09:08:07.SERVER");
    // Continuation lines start under the end of the error number: the prefix has 26 characters (10
    // for the date, a dot, 8 for the time, 7 for .SERVER) and .000 adds 4, which makes 30.
    const QString pad(30, QLatin1Char(' '));
    // The date and time are written once for the whole group, so the second error starts with 26
    // blanks in place of the prefix. The native code is printed as eight upper-case hexadecimal
    // digits, padded with zeros. The text ends inside the second error, whose source is checked
    // separately below.
    const QString expected =
        QStringLiteral("\r\n\r\n") + prefix +
        QStringLiteral(".000.80040E2F.%1\r\n").arg(PackSqlState("23505"), 8, 16, QLatin1Char('0')).toUpper() + pad +
        QStringLiteral(".Msg:duplicate key value violates unique constraint \"t_pkey\"\r\n") + pad +
        QStringLiteral(".Source:PostgreSQL\r\n") + pad + QStringLiteral(".SQLstate:23505\r\n") +
        QString(prefix.size(), QLatin1Char(' ')) + QStringLiteral(".001.80040E14.");
    EXPECT_TRUE(log.startsWith(expected)) << log.toStdString() << "\n---\n" << expected.toStdString();
    EXPECT_TRUE(log.contains(pad + QStringLiteral(".Source:sp_Test")));
    EXPECT_FALSE(log.contains(QStringLiteral(".LOCAL.")));
}

TEST(SysExceptions, InfoRecordsAndTheLogFolder) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    SetProgramDir(tmp.path());
    // Asking for the name also creates the Raporty folder, which the check below relies on.
    const QString path = TSysExceptions::GetLogFile();
    EXPECT_EQ(path,
              QDir(tmp.path()).filePath(QStringLiteral("Raporty/Kalvero_LOG_%1.TXT").arg(QSysInfo::machineHostName())));
    EXPECT_TRUE(QFileInfo(QDir(tmp.path()).filePath(QStringLiteral("Raporty"))).isDir()) << "made at once";

    TSysExceptions handler;
    ClearTraceBuffer();
    handler.WriteInfo2Log(QStringLiteral("Program START. Version:0.1.0. User:ęwa"));
    handler.WriteInfo2Log(QStringLiteral("Program STOP."));
    QStringList lines;
    ASSERT_TRUE(ReadAnsiLines(handler.LogFileName, lines));
    // Two records give three lines because each record begins with a line break instead of ending
    // with one, so the first line is empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].isEmpty());
    // Only the end of the line is compared, since the clock is not fixed in this test. The letter
    // ę also checks that the text survives writing and reading in the ANSI code page.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(".INFO.Program START. Version:0.1.0. User:ęwa")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(".INFO.Program STOP.")));
    EXPECT_TRUE(TraceBuffer().contains(QStringLiteral("TSysExceptions.WriteInfo2Log: done")));

    // A program folder that cannot be written sends the log to the user's data folder.
    QFile blocker(tmp.filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SetProgramDir(tmp.filePath(QStringLiteral("plik/program")));
    EXPECT_TRUE(TSysExceptions::GetLogFile().startsWith(QDir(UserDataDir()).filePath(QStringLiteral("Raporty/"))));
    // The program folder is global and the temporary one is deleted when the test ends, so it must
    // not stay set for later tests.
    SetProgramDir(QString());
}

TEST(SysExceptions, ALogThatCannotBeWrittenIsReportedOnceAndKeptInTheTrace) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TSysExceptions handler;
    handler.LogFileName = tmp.path(); // a folder cannot be appended to, not even by root
    // The buffer is shared by the whole process. Messages left by earlier tests would spoil the
    // count of 1 below.
    ClearTraceBuffer();
    handler.WriteInfo2Log(QStringLiteral("pierwszy"));
    // The second write fails as well but must not repeat the complaint. Its text still has to
    // reach the trace, or the record would be lost.
    handler.LogLocalError(QStringLiteral("NIL"), QStringLiteral("X"), QStringLiteral("drugi"));
    const QString trace = TraceBuffer().join(QLatin1Char('\n'));
    EXPECT_EQ(trace.count(QStringLiteral("nie można zapisać dziennika")), 1);
    EXPECT_TRUE(trace.contains(QStringLiteral(".INFO.pierwszy")));
    EXPECT_TRUE(trace.contains(QStringLiteral(".Msg:drugi")));
}

TEST_F(ServerErrors, RealServerErrorsShowTheirTableEntryAndAreLogged) {
    db().exec(QStringLiteral("CREATE TABLE t_kraj (kod text PRIMARY KEY)"));
    // Each constraint here serves a case below: the key, NOT NULL, the reference, the CHECK, and
    // the length of kod.
    db().exec(QStringLiteral("CREATE TABLE t_klient (id int PRIMARY KEY, nazwa text NOT NULL, kraj text REFERENCES "
                             "t_kraj, rabat numeric(5,2) CHECK (rabat >= 0), kod varchar(3))"));
    db().exec(QStringLiteral("INSERT INTO t_kraj VALUES ('PL')"));
    db().exec(QStringLiteral("INSERT INTO t_klient VALUES (1, 'Jan', 'PL', 0)"));
    // Statements that fail store nothing, so id 2 can be used again and the cases do not depend on
    // each other. The DELETE fails because Jan's row refers to PL. 1000 does not fit numeric(5,2),
    // whose largest value is 999.99, ABCD has four characters for a varchar(3), and the UNION ALL
    // subquery returns two rows, PL and X, where one value is needed.
    const struct {
        const char* sql;
        int entry;
        const char* state;
    } cases[] = {
        {"INSERT INTO t_klient VALUES (1, 'Drugi', 'PL', 0)", 1, "23505"},
        {"INSERT INTO t_klient VALUES (2, NULL, 'PL', 0)", 3, "23502"},
        {"INSERT INTO t_klient VALUES (2, 'Ewa', 'PL', -1)", 4, "23514"},
        {"INSERT INTO t_klient VALUES (2, 'Ewa', 'DE', 0)", 5, "23503"},
        {"DELETE FROM t_kraj", 5, "23503"},
        {"SELECT 'abc'::int", 18, "22P02"},
        {"SELECT 1000::numeric(5,2)", 16, "22003"},
        {"INSERT INTO t_klient VALUES (2, 'Ewa', 'PL', 0, 'ABCD')", 22, "22001"},
        {"SELECT (SELECT kod FROM t_kraj UNION ALL SELECT 'X')", 20, "21000"},
    };
    for (const auto& c : cases) {
        // A new fixture for each case starts with an empty log, so the count of .SERVER. records
        // below belongs to this statement alone.
        ErrorLogFixture fx;
        failAndHandle(QString::fromUtf8(c.sql));
        EXPECT_EQ(fx.shown.kind, dkBladSerwera) << c.sql;
        // The program's own text, never the server's wording (that goes to the log).
        EXPECT_TRUE(fx.shown.text.startsWith(DbErrorTable().at(c.entry - 1).text))
            << c.sql << ": " << fx.shown.text.toStdString();
        // Guards against the server's wording being added in brackets on a line of its own after
        // the program's text.
        EXPECT_FALSE(fx.shown.text.contains(QStringLiteral("\n("))) << c.sql << ": " << fx.shown.text.toStdString();
        EXPECT_TRUE(fx.log().contains(QStringLiteral(".SQLstate:") + QString::fromLatin1(c.state))) << c.sql;
        EXPECT_EQ(fx.log().count(QStringLiteral(".SERVER.")), 1) << c.sql;
        EXPECT_FALSE(fx.log().contains(QStringLiteral(".LOCAL."))) << c.sql;
    }
}

TEST_F(ServerErrors, ARefusalOfTheDatabaseIsShownInItsOwnWords) {
    // P0001 is the state PostgreSQL gives to a plain RAISE EXCEPTION. The table does not translate
    // it, so MESSAGE reaches the user unchanged. DETAIL is set to check that it goes to the log
    // only.
    db().execScript(QStringLiteral(
        "CREATE FUNCTION sp_odmowa() RETURNS void LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION USING ERRCODE = "
        "'P0001', MESSAGE = 'Brak towaru na stanie', DETAIL = 'Indeks ABC, magazyn 1'; END $$"));
    ErrorLogFixture fx;
    try {
        // Called by name through callProc, and the log is expected to give that name as the source
        // of the error.
        db().callProc(QStringLiteral("sp_odmowa"));
        ADD_FAILURE() << "no refusal";
    } catch (...) {
        HandleException(nullptr, std::current_exception());
    }
    EXPECT_EQ(fx.shown.kind, dkBladSerwera);
    // Its detail names what it refused by keys, for whoever reads the log; the user reads the message.
    EXPECT_EQ(fx.shown.text, QStringLiteral("Brak towaru na stanie"));
    EXPECT_TRUE(fx.log().contains(QStringLiteral("Indeks ABC, magazyn 1"))) << fx.log().toStdString();
    EXPECT_TRUE(fx.log().contains(QStringLiteral(".Source:sp_odmowa"))) << fx.log().toStdString();
    EXPECT_TRUE(fx.log().contains(QStringLiteral(".SQLstate:P0001")));
}

TEST_F(ServerErrors, AStatementStoppedByTheTimeOutShowsEntrySix) {
    db().setStatementTimeout(1);
    ErrorLogFixture fx;
    failAndHandle(QStringLiteral("SELECT pg_sleep(3)"));
    // Lifts the limit, because it would otherwise apply to whatever runs next on this connection.
    db().setStatementTimeout(0);
    EXPECT_EQ(fx.shown.kind, dkBladSerwera);
    EXPECT_TRUE(fx.shown.text.startsWith(QStringLiteral("Instrukcja została zatrzymana")))
        << fx.shown.text.toStdString();
    EXPECT_FALSE(fx.shown.text.contains(QStringLiteral("canceling statement"))) << fx.shown.text.toStdString();
}

// What a statement or window that shows a database error itself tells the user: the table's text for the server's
// failures (never the server's English), a routine's own refusal in its words even under a state the table knows.
TEST_F(ServerErrors, AnErrorShownByItsWindowIsWordedAsTheHandlerWordsIt) {
    db().execScript(QStringLiteral(
        "CREATE TABLE t_kod (kod text PRIMARY KEY); INSERT INTO t_kod VALUES ('A');"
        "CREATE FUNCTION sp_daty() RETURNS void LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION USING ERRCODE = "
        "'22008', MESSAGE = 'Data zestawienia poza zakresem dat programu'; END $$;"
        "CREATE FUNCTION rp_dlugie() RETURNS void LANGUAGE sql AS $$ SELECT pg_sleep(3) $$"));
    // The timeout is set for each case, and 0 means no limit. Only the sleeping function needs
    // one; the other two fail on their own.
    const struct {
        const char* sql;
        int timeOut;
        const char* shown;
    } cases[] = {
        {"SELECT rp_dlugie()", 1, "Instrukcja została zatrzymana"},
        {"INSERT INTO t_kod VALUES ('A')", 0,
         "Podana wartość klucza już istnieje. Nie można wstawić drugiej pozycji z takim samym kluczem"},
        {"SELECT sp_daty()", 0, "Data zestawienia poza zakresem dat programu"},
    };
    for (const auto& c : cases) {
        db().setStatementTimeout(c.timeOut);
        try {
            db().exec(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "the statement did not fail: " << c.sql;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(DbErrorText(e), QString::fromUtf8(c.shown)) << c.sql;
            // Caught by a base type, it reads the same.
            EXPECT_EQ(ErrorText(static_cast<const std::exception&>(e)), QString::fromUtf8(c.shown)) << c.sql;
        }
        // Placed after the try block so that it runs whether the statement failed as expected or
        // went through.
        db().setStatementTimeout(0);
    }
}

// A value that its column, narrowed by another user since the window read it, can no longer hold is refused by the
// server, which names no column: the user reads the program's words and the field, as for any other refusal.
TEST_F(ServerErrors, AValueTooLongOrLargeForItsColumnIsToldNamingTheField) {
    db().exec(QStringLiteral("CREATE TABLE t_miary (id int PRIMARY KEY, nazwa varchar(10), cena numeric(7,2))"));
    auto other = openSecond();
    // Each typed value fits the column as first created but not as narrowed. Łopatka has 7
    // characters, within varchar(10) but over varchar(5); 1000 is within numeric(7,2) but over the
    // 999.99 of numeric(5,2).
    const struct {
        const char* column;
        const char* narrower;
        const char* typed;
        int entry;
    } cases[] = {
        {"nazwa", "varchar(5)", "Łopatka", 22},
        {"cena", "numeric(5,2)", "1000", 16},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        TDataSet ds(&db());
        ds.setTableName(QStringLiteral("t_miary"));
        // The data set is opened before the other connection alters the table, so it still knows
        // the old width and lets the value through. Opened afterwards, it would read the new
        // width. The ALTER needs an exclusive lock and would wait if this connection kept a
        // transaction open on the table.
        ds.open();
        other->exec(QStringLiteral("ALTER TABLE t_miary ALTER COLUMN %1 TYPE %2")
                        .arg(QString::fromLatin1(c.column), QString::fromLatin1(c.narrower)));
        ds.append();
        ds.fieldByName(QStringLiteral("id")).setValue(++id);
        ds.fieldByName(QString::fromLatin1(c.column)).setValue(QString::fromUtf8(c.typed));
        // post only has to accept the row into the data set. The refusal is expected from
        // updateBatch, so that is the only call inside the try block, and an exception thrown here
        // would end the test.
        ds.post();
        ErrorLogFixture fx;
        try {
            ds.updateBatch();
            ADD_FAILURE() << "stored";
        } catch (...) {
            HandleException(nullptr, std::current_exception());
        }
        // Both sides are converted to std::string so that a failed comparison prints readable
        // text. For the second case the expected text is entry 16 followed by a line reading Pole:
        // cena.
        EXPECT_EQ(fx.shown.text.toStdString(),
                  (DbErrorTable().at(c.entry - 1).text + QStringLiteral("\nPole: ") + QString::fromLatin1(c.column))
                      .toStdString());
        // Nothing may be stored by the refused batch. The query also shows that the connection
        // still works after the error, and the empty table lets the next case narrow its column
        // without existing rows getting in the way.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM t_miary")).toInt(), 0);
    }
}
