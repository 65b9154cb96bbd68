/*
 * Checks, without a database, how server error text is split into fields and how SQLSTATE codes
 * are classified and packed into numbers.
 */
#include "U_DbError.h"

#include <gtest/gtest.h>

using namespace kalvero;

TEST(DbError, ParsesVerboseServerText) {
    // The first text is the driver's and the second the server's verbose report. The fields must
    // come from the second, with the severity and code cut off the description and the LOCATION
    // line kept out of the hint.
    const QSqlError e(QStringLiteral("QPSQL: Unable to create query"),
                      QStringLiteral("ERROR:  P0001: MSG_TEST_1 Zmiana ceny zabroniona\n"
                                     "DETAIL:  towar 'ABC'\nHINT:  sprawdź\n"
                                     "CONTEXT:  PL/pgSQL function sp_test(text) line 3 at RAISE\n"
                                     "LOCATION:  exec_stmt_raise, pl_exec.c:3889\n(P0001)"),
                      QSqlError::StatementError, QStringLiteral("P0001"));
    const DbErrorItem item = ParseServerError(e);
    EXPECT_EQ(item.sqlState, QStringLiteral("P0001"));
    EXPECT_EQ(item.description, QStringLiteral("MSG_TEST_1 Zmiana ceny zabroniona"));
    EXPECT_EQ(item.detail, QStringLiteral("towar 'ABC'"));
    EXPECT_EQ(item.hint, QStringLiteral("sprawdź"));
    // Taken from the CONTEXT line, without the argument list: sp_test(text) gives sp_test.
    EXPECT_EQ(item.source, QStringLiteral("sp_test"));
    EXPECT_EQ(item.number, DbHResult::Generic);
    EXPECT_EQ(item.nativeError, PackSqlState(QStringLiteral("P0001")));
}

TEST(DbError, ClassifiesStates) {
    EXPECT_EQ(HResultForSqlState(QStringLiteral("23505")), DbHResult::Integrity);
    EXPECT_EQ(HResultForSqlState(QStringLiteral("28P01")), DbHResult::Connection);
    EXPECT_EQ(HResultForSqlState(QStringLiteral("57014")), DbHResult::Canceled);
    EXPECT_EQ(HResultForSqlState(QStringLiteral("42601")), DbHResult::Generic);
    // PostgreSQL's own packing: six bits a character.
    EXPECT_EQ(PackSqlState(QStringLiteral("00000")), 0u);
    // The two codes differ only in their last character, so this fails if the packing loses it.
    EXPECT_NE(PackSqlState(QStringLiteral("23505")), PackSqlState(QStringLiteral("23502")));
}
