#include "FU_MDI.h"
#include "FU_SPLASH.h"
#include "FU_ServerLogin.h"
#include "U_Startup.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kalvero;

TEST(Startup, ClientVersionCheck) {
    EXPECT_TRUE(VersionAtLeast(QStringLiteral("10.0"), QStringLiteral("10.0")));
    EXPECT_TRUE(VersionAtLeast(QStringLiteral("15.18"), QStringLiteral("10.0")));
    EXPECT_FALSE(VersionAtLeast(QStringLiteral("9.6"), QStringLiteral("10.0")));
    EXPECT_FALSE(GetDbClientVersion().isEmpty()) << "Qt's PostgreSQL driver must load";
}

TEST(Startup, SplashThenDisabledMainWindowThenLogin) {
    QStringList seen;
    bool loginShownWhileSplash = false;
    bool mainVisibleDisabled = false;
    // Watch the sequence from inside its own loops, and end the program once the login window is up.
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (F_SPLASH) {
            const QString s = F_SPLASH->status();
            if (seen.isEmpty() || seen.last() != s)
                seen << s;
            if (F_ServerLogin && F_ServerLogin->isVisible())
                loginShownWhileSplash = true;
            if (F_MDI && F_MDI->isVisible() && F_SPLASH->Timer()->isActive())
                QTest::keyClick(F_SPLASH, Qt::Key_Space); // a key makes the splash go at once
        } else if (F_ServerLogin && F_ServerLogin->isVisible()) {
            mainVisibleDisabled = F_MDI && F_MDI->isVisible() && !F_MDI->isEnabled();
            QCoreApplication::exit(0); // a plain quit would ask the main window to confirm closing
        }
    });
    probe.start();
    const int rc = RunProgram(*qApp);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(seen.contains(QStringLiteral("Sprawdzanie wersji biblioteki PostgreSQL...")));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const QString& s) {
        return s.startsWith(QStringLiteral("Biblioteka PostgreSQL zainstalowana. Wersja "));
    }));
    EXPECT_EQ(seen.last(), QStringLiteral("OK"));
    EXPECT_FALSE(loginShownWhileSplash);
    EXPECT_TRUE(mainVisibleDisabled);
}
