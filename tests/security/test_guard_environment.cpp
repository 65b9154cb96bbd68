// The password handed to the program in its environment does not stay there: neither in the variables nor in the
// block the kernel shows as /proc/<pid>/environ.
#include "U_LoginCore.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace kalvero;

namespace {
const QByteArray Secret = "Sekret-z-otoczenia-71";
} // namespace

// Run only as the child of the test below, which starts this binary with the password in its environment.
TEST(PasswordEnvironment, DISABLED_ChildForgetsItsPassword) {
    ASSERT_EQ(qgetenv("KALVERO_PASSWORD"), Secret);
    TakeSwitchPasswordFromEnvironment();
    QFile environ(QStringLiteral("/proc/self/environ"));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    EXPECT_FALSE(environ.readAll().contains(Secret));
    EXPECT_FALSE(qEnvironmentVariableIsSet("KALVERO_PASSWORD"));
    EXPECT_EQ(SwitchPassword().toUtf8(), Secret);
}

TEST(PasswordEnvironment, TheProgramForgetsThePasswordItWasGiven) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KALVERO_PASSWORD"), QString::fromUtf8(Secret));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PasswordEnvironment.DISABLED_ChildForgetsItsPassword"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray out = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}
