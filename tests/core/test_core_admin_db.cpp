/*
 * Checks, against a live PostgreSQL database, what separate logins may see and change in the notes
 * and change-log tables, and how a login replaces its own password. Each database test creates
 * roles, opens further sessions under them, and compares what such a session gets with what the
 * fixture's own connection or another login sees. The server is the one deciding, so most queries
 * carry no user filter of their own. One plain test needs no database and covers only the wording
 * of the note reminder.
 */
#include "SessionFixture.h"
#include "U_ChangePassword.h"
#include "U_Notes.h"
#include "U_TraceChanges.h"

#include <gtest/gtest.h>

using namespace kalvero;
using namespace kalvero::test;

namespace {

// Adds logins beside the fixture's own connection: db() prepares and inspects data, while sessions
// from loginAs act with the rights of the role they were opened for.
class AdminDbTest : public SessionDbTest {
protected:
    // The caller owns the session, and it lasts as long as the returned pointer. If open throws,
    // the unique_ptr frees the connection and the exception goes on to the caller, which canLogin
    // relies on.
    std::unique_ptr<DbConnection> loginAs(const QString& role, const QString& password) {
        auto c = std::make_unique<DbConnection>();
        c->open(loginParams(role, password));
        return c;
    }
    bool canLogin(const QString& role, const QString& password) {
        try {
            // The returned session is a temporary, destroyed at the end of this statement, so a
            // probe leaves no login behind.
            loginAs(role, password);
            return true;
        } catch (const EDatabaseError&) {
            return false;
        }
    }
};

// --- Notes: what one login writes privately never reaches another -----------------------------------------

TEST_F(AdminDbTest, PrivateNotesStayWithTheirWriterAndAddressee) {
    const QString anna = createLogin(QStringLiteral("anna"), QStringLiteral("haslo1"));
    const QString bolek = createLogin(QStringLiteral("bolek"), QStringLiteral("haslo2"));
    const QString celina = createLogin(QStringLiteral("celina"), QStringLiteral("haslo3"));
    auto a = loginAs(anna, QStringLiteral("haslo1"));
    // The insert names no writer, so Uzytkownik has to be filled in on the server side; the check
    // further down that it equals anna depends on that.
    auto add = [&](const QString& title, const QString& kind, const QVariant& to) {
        a->exec(QStringLiteral("INSERT INTO toolNotes (Priorytet, Poufnosc, Tytul, PokazDla) VALUES (1, ?, ?, ?)"),
                {kind, title, to});
    };
    // No addressee is passed as a null variant of string type, which is different from an empty
    // name.
    add(QStringLiteral("Tylko moja"), QStringLiteral("PRYWATNA"), QVariant(QMetaType(QMetaType::QString)));
    add(QStringLiteral("Dla Bolka"), QStringLiteral("PRYWATNA"), bolek);
    add(QStringLiteral("Dla wszystkich"), QStringLiteral("PUBLICZNA"), QVariant(QMetaType(QMetaType::QString)));

    // The query has no WHERE, so any difference between the three lists comes from the server.
    // ORDER BY keeps the lists comparable.
    auto titlesOf = [](DbConnection& c) {
        QStringList t;
        for (const DbRow& r : c.exec(QStringLiteral("SELECT Tytul FROM toolNotes ORDER BY Tytul")))
            t << r.str(QStringLiteral("Tytul"));
        return t;
    };
    auto b = loginAs(bolek, QStringLiteral("haslo2"));
    auto c = loginAs(celina, QStringLiteral("haslo3"));
    EXPECT_EQ(titlesOf(*a), QStringList({"Dla Bolka", "Dla wszystkich", "Tylko moja"}));
    EXPECT_EQ(titlesOf(*b), QStringList({"Dla Bolka", "Dla wszystkich"}));
    EXPECT_EQ(titlesOf(*c), QStringList({"Dla wszystkich"}));
    // Even a statement that asks for the private note by its writer does not get it.
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT COUNT(*) FROM toolNotes WHERE Uzytkownik = ?::citext"), {anna}).toInt(),
              1);

    // Bolek sees two notes but only the one addressed to him counts as unread; the public one adds
    // nothing, which is also why Celina gets 0.
    EXPECT_EQ(NotesUnreadCount(*b, bolek), 1);
    EXPECT_EQ(NotesUnreadCount(*c, celina), 0);
    // The addressee may only mark the note read; the writer's data stay.
    EXPECT_THROW(b->exec(QStringLiteral("UPDATE toolNotes SET Tytul = 'Zmieniona' WHERE Tytul = 'Dla Bolka'")),
                 EDatabaseError);
    EXPECT_EQ(b->execAffected(QStringLiteral("UPDATE toolNotes SET Przeczytane = 1 WHERE Tytul = 'Dla Bolka'")), 1);
    EXPECT_EQ(NotesUnreadCount(*b, bolek), 0);
    // A count the server refuses is an error, never "no notes".
    b->close();
    EXPECT_THROW(NotesUnreadCount(*b, bolek), EDatabaseError);
    b = loginAs(bolek, QStringLiteral("haslo2"));
    EXPECT_EQ(a->scalar(QStringLiteral("SELECT Uzytkownik::text FROM toolNotes WHERE Tytul = 'Dla Bolka'")).toString(),
              anna);
    // Someone else's public note cannot be changed or deleted; a note cannot be written in another's name.
    EXPECT_EQ(c->execAffected(QStringLiteral("DELETE FROM toolNotes")), 0);
    // The insert is accepted although it gives Anna as the writer. The two checks below show the
    // name was replaced: Anna does not see the private note, and its row carries Celina's login.
    c->exec(QStringLiteral("INSERT INTO toolNotes (Priorytet, Poufnosc, Tytul, Uzytkownik) VALUES (1, 'PRYWATNA', "
                           "'Podszyta', ?)"),
            {anna});
    EXPECT_EQ(a->scalar(QStringLiteral("SELECT COUNT(*) FROM toolNotes WHERE Tytul = 'Podszyta'")).toInt(), 0);
    EXPECT_EQ(c->scalar(QStringLiteral("SELECT Uzytkownik::text FROM toolNotes WHERE Tytul = 'Podszyta'")).toString(),
              celina);
}

// Polish plurals have three forms here: 1 takes the singular, 2 to 4 the second form, and 0, 5 and
// 12 the third. 12 is listed because it ends in 2 yet does not follow 2.
TEST(NotesWords, ReminderWordFollowsTheCount) {
    const struct {
        int count;
        const char* word;
    } cases[] = {{1, "nieprzeczytaną notkę"},  {2, "nieprzeczytane notki"},   {3, "nieprzeczytane notki"},
                 {4, "nieprzeczytane notki"},  {5, "nieprzeczytanych notek"}, {12, "nieprzeczytanych notek"},
                 {0, "nieprzeczytanych notek"}};
    for (const auto& c : cases)
        EXPECT_EQ(NotesWordForm(c.count), QString::fromUtf8(c.word)) << c.count;
    // The prefix, the number and the word each stand on their own line, separated by CR LF.
    EXPECT_EQ(NotesReminderText(QStringLiteral("Masz"), 3), QStringLiteral("Masz\r\n3\r\nnieprzeczytane notki"));
}

// --- Traced changes: the change and its log row together or not at all ----------------------------------------

class TraceTest : public AdminDbTest {
protected:
    // The base SetUp must run first, since db() is used right after it. The CHECK gives the tests
    // a change the server will refuse, and the single row starts at 1, so status() still returning
    // 1 means nothing was changed.
    void SetUp() override {
        AdminDbTest::SetUp();
        db().exec(QStringLiteral("CREATE TABLE tr_dok (id int PRIMARY KEY, zatwierdzony int NOT NULL CHECK "
                                 "(zatwierdzony IN (0, 1)))"));
        db().exec(QStringLiteral("INSERT INTO tr_dok VALUES (1, 1)"));
    }
    int status() { return db().scalar(QStringLiteral("SELECT zatwierdzony FROM tr_dok WHERE id = 1")).toInt(); }
    int logRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM toolTraceChanges")).toInt(); }
};

TEST_F(TraceTest, ChangeAndLogRowAreWrittenTogether) {
    // The table name is only text for the log; the statement itself works on tr_dok. The values
    // {0, 1} fill the placeholders in order, setting zatwierdzony to 0 where id is 1. The quotes
    // and Polish letters in the reason must reach the log unaltered.
    TracedChange ch{QStringLiteral("tblDokTrans"),
                    QStringLiteral("Błąd klienta: 'zła' ilość"),
                    QStringLiteral("Zmiana statusu ZATWIERDZONY z: 1"),
                    QStringLiteral("UPDATE tr_dok SET zatwierdzony = ? WHERE id = ?"),
                    {0, 1}};
    ExecuteTracedChange(db(), ch);
    EXPECT_EQ(status(), 0);
    const DbRows rows = db().exec(QStringLiteral("SELECT NazwaTabeli, Login::text AS Login, Przyczyna, Komunikat "
                                                 "FROM toolTraceChanges"));
    // ASSERT stops the test here, because rows[0] below would be out of range on an empty result.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].str(QStringLiteral("NazwaTabeli")), QStringLiteral("tblDokTrans"));
    EXPECT_EQ(rows[0].str(QStringLiteral("Login")), params().user);
    EXPECT_EQ(rows[0].str(QStringLiteral("Przyczyna")), ch.reason);
    EXPECT_EQ(rows[0].str(QStringLiteral("Komunikat")), ch.description);
}

TEST_F(TraceTest, FailureOfEitherStepWritesNothingAndIsReported) {
    const struct {
        const char* what;
        QString table;
        QString sql;
    } cases[] = {
        {"the change fails", QStringLiteral("tblDokTrans"), QStringLiteral("UPDATE tr_dok SET zatwierdzony = 7")},
        // The change succeeds, the log row is refused: the change must not stay without its row.
        {"the log row fails", QString(200, QLatin1Char('x')), QStringLiteral("UPDATE tr_dok SET zatwierdzony = 0")},
    };
    // Both cases run on the same table, so the second one also depends on the first leaving status
    // 1 and an empty log. The first breaks the CHECK with 7; the second makes a valid update, then
    // fails on a 200-character table name.
    for (const auto& c : cases) {
        TracedChange ch{c.table, QStringLiteral("powód"), QStringLiteral("opis"), c.sql, {}};
        EXPECT_THROW(ExecuteTracedChange(db(), ch), EDatabaseError) << c.what;
        EXPECT_EQ(status(), 1) << c.what;
        EXPECT_EQ(logRows(), 0) << c.what;
        // status() and logRows() read through the same connection that made the change, so they
        // would see its uncommitted work too. This check shows that the transaction was really
        // ended.
        EXPECT_FALSE(db().inTransaction()) << c.what;
    }
}

TEST_F(TraceTest, TheLogNamesTheRealLoginAndCannotBeRewritten) {
    const QString ola = createLogin(QStringLiteral("ola"), QStringLiteral("x1"));
    db().exec(QStringLiteral("GRANT SELECT, UPDATE ON tr_dok TO kalvero_uzytkownicy"));
    auto c = loginAs(ola, QStringLiteral("x1"));
    // The row claims to come from 'szef'. The insert succeeds, but the stored login is that of the
    // session.
    c->exec(QStringLiteral("INSERT INTO toolTraceChanges (NazwaTabeli, Login, Przyczyna) VALUES ('t', 'szef', 'p')"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Login::text FROM toolTraceChanges")).toString(), ola);
    // Here a forbidden statement raises an error, unlike the DELETE on another's notes, which runs
    // and affects 0 rows.
    EXPECT_THROW(c->exec(QStringLiteral("DELETE FROM toolTraceChanges")), EDatabaseError);
    EXPECT_THROW(c->exec(QStringLiteral("UPDATE toolTraceChanges SET Przyczyna = 'inna'")), EDatabaseError);
}

// --- Password change ------------------------------------------------------------------------------------------

TEST_F(AdminDbTest, WrongOldPasswordIsRefusedAndTheOldOneStillWorks) {
    const QString role = createLogin(QStringLiteral("hasla"), QStringLiteral("Stare-1"));
    auto c = loginAs(role, QStringLiteral("Stare-1"));
    // A try block is used instead of EXPECT_THROW because the message shown to the user is checked
    // as well.
    try {
        ChangeOwnPassword(*c, QStringLiteral("zle"), QStringLiteral("Nowe-2"));
        FAIL() << "a wrong old password was accepted";
    } catch (const EPasswordChange& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Stare hasło jest nieprawidłowe."));
    }
    EXPECT_TRUE(canLogin(role, QStringLiteral("Stare-1")));
    EXPECT_FALSE(canLogin(role, QStringLiteral("Nowe-2")));
    // An empty new password is refused even when the old one is right, and the old one must go on
    // working.
    EXPECT_THROW(ChangeOwnPassword(*c, QStringLiteral("Stare-1"), QString()), EPasswordChange);
    EXPECT_TRUE(canLogin(role, QStringLiteral("Stare-1")));
}

TEST_F(AdminDbTest, NewPasswordIsKeptAsTypedAndStoredAsScramVerifier) {
    const QString role = createLogin(QStringLiteral("hasla"), QStringLiteral("Stare-1"));
    auto c = loginAs(role, QStringLiteral("Stare-1"));
    // The outer spaces would reveal trimming, and the quotes would break a statement built without
    // escaping. The login with the trimmed form must therefore fail.
    const QString fresh = QStringLiteral(" Nowe 'hasło' ");
    ChangeOwnPassword(*c, QStringLiteral("Stare-1"), fresh);
    EXPECT_TRUE(canLogin(role, fresh));
    EXPECT_FALSE(canLogin(role, fresh.trimmed()));
    EXPECT_FALSE(canLogin(role, QStringLiteral("Stare-1")));
    // pg_authid is by default readable only by superusers, so the query goes through db() and not
    // through the user's session. The prefix is how PostgreSQL marks a SCRAM verifier, as opposed
    // to an MD5 hash.
    const QString stored =
        db().scalar(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = ?"), {role}).toString();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("SCRAM-SHA-256$"))) << stored.toStdString();
    // The session's later reconnects ("USE") use the new password.
    EXPECT_NO_THROW(c->useDatabase(dbName()));
}

} // namespace
