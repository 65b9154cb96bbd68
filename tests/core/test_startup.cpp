#include "FU_MDI.h"
#include "FU_SPLASH.h"
#include "FU_ServerLogin.h"
#include "U_Startup.h"

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

using namespace kalvero;

TEST(Startup, ClientVersionCheck) {
    EXPECT_TRUE(VersionAtLeast(QStringLiteral("10.0"), QStringLiteral("10.0")));
    EXPECT_TRUE(VersionAtLeast(QStringLiteral("15.18"), QStringLiteral("10.0")));
    EXPECT_FALSE(VersionAtLeast(QStringLiteral("9.6"), QStringLiteral("10.0")));
    EXPECT_FALSE(GetDbClientVersion().isEmpty()) << "Qt's PostgreSQL driver must load";
}

// Qt's own texts (the calendar's months and days, standard buttons, edit menus) and the dates it shows are
// Polish; the program's fixed formats do not depend on it.
TEST(Startup, QtsOwnTextsAndShownDatesArePolish) {
    const QLocale before;
    QTranslator* t = InstallPolishQtTexts(*QCoreApplication::instance());
    ASSERT_NE(t, nullptr) << "the system's Qt translations (qt6-translations-l10n) are installed";
    const struct {
        const char* context;
        const char* source;
        const char* polish;
    } texts[] = {
        {"QPlatformTheme", "Cancel", "anuluj"},
        {"QWidgetTextControl", "&Copy", "kopiuj"},
        {"QLineEdit", "&Paste", "wklej"},
    };
    for (const auto& x : texts) {
        const QString shown = QCoreApplication::translate(x.context, x.source).remove(QLatin1Char('&'));
        EXPECT_TRUE(shown.contains(QString::fromUtf8(x.polish), Qt::CaseInsensitive)) << shown.toStdString();
    }
    EXPECT_EQ(QLocale().language(), QLocale::Polish);
    EXPECT_EQ(QLocale().standaloneMonthName(1), QStringLiteral("styczeń"));
    EXPECT_EQ(QLocale().dayName(1, QLocale::ShortFormat), QStringLiteral("pon."));
    EXPECT_EQ(QDate(2026, 3, 4).toString(QStringLiteral("dd-MM-yyyy")), QStringLiteral("04-03-2026"));
    QCoreApplication::removeTranslator(t);
    delete t;
    QLocale::setDefault(before);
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
