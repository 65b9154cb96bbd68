#pragma once

// QtTest's QTRY_ macros report a failure to QtTest's own log and return, which a GoogleTest run never sees: a wait
// that timed out would pass. Every test program gets these instead (through the test folders' precompiled header):
// they wait the same way and then fail the GoogleTest test like ASSERT_ does.
#include <QTest>
#include <gtest/gtest.h>

#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_COMPARE

#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                                        \
    do {                                                                                                               \
        (void)QTest::qWaitFor([&]() { return bool(expr); }, timeout);                                                  \
        ASSERT_TRUE(expr) << "waited " << (timeout) << " ms for " #expr;                                               \
    } while (false)
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)

#define QTRY_COMPARE_WITH_TIMEOUT(actual, expected, timeout)                                                           \
    do {                                                                                                               \
        (void)QTest::qWaitFor([&]() { return (actual) == (expected); }, timeout);                                      \
        ASSERT_TRUE((actual) == (expected)) << "waited " << (timeout) << " ms for " #actual " == " #expected;          \
    } while (false)
#define QTRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, 5000)
