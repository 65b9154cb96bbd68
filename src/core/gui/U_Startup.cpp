/*
 * Runs the program from its first steps to its exit code: language and sound set-up, splash
 * window, client library check, creation of the long-lived windows, login and the message loop.
 * Other libraries take part through registered factories and a hook, which must be set before
 * RunProgram reaches the creation step. Windows are kept in global pointers or in g_longLived, and
 * DestroyLongLivedObjects takes them down after the loop ends.
 */
#include "U_Startup.h"

#include "FU_About.h"
#include "FU_Config.h"
#include "FU_DebugWin.h"
#include "FU_Dialog.h"
#include "FU_DialogForm.h"
#include "FU_Help.h"
#include "FU_MDI.h"
#include "FU_Progress.h"
#include "FU_SPLASH.h"
#include "FU_ServerLogin.h"
#include "U_DbConnection.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_LoginCore.h"
#include "U_MyDB.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_Trace.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMap>
#include <QMessageBox>
#include <QTranslator>

#include <utility>
#include <vector>

namespace kalvero {

namespace {

// Tones are generated and played on the machine's sound output, or the desktop's beep where it has none. There are
// no recorded cues: their sound mode plays the tones.
class DesktopSoundSink : public SoundSink {
public:
    void tone(int frequencyHz, int durationMs) override {
        if (!PlayToneOnDevice(frequencyHz, durationMs))
            QApplication::beep();
    }
    void recorded(const QString&) override { QApplication::beep(); }
    void pause(int ms) override { Delay(ms); }
    bool hasRecordings() const override { return false; }
};

// The windows of other libraries made at start and kept for the whole run: the search window, then those the
// libraries registered.
std::vector<QWidget*> g_longLived;

} // namespace

namespace {
// A static inside the function is made at first use, so a registration from another file's static
// initialiser already finds it ready.
std::function<void()>& afterCreateHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void SetAfterCreateHook(std::function<void()> hook) {
    afterCreateHook() = std::move(hook);
}

namespace {
std::function<QWidget*()>& searchFactory() {
    static std::function<QWidget*()> factory;
    return factory;
}
} // namespace

void SetSearchWindowFactory(std::function<QWidget*()> factory) {
    searchFactory() = std::move(factory);
}

namespace {
// By the global's name, so a library registering its window again replaces it; made in the names' order.
QMap<QString, std::function<QWidget*()>>& longLivedFactories() {
    static QMap<QString, std::function<QWidget*()>> factories;
    return factories;
}
} // namespace

// The factory only runs inside CreateLongLivedObjects; one registered after that has no effect in
// this run.
void SetLongLivedWindowFactory(const QString& globalName, std::function<QWidget*()> factory) {
    longLivedFactories()[globalName] = std::move(factory);
}

QString GetDbClientVersion() {
    // The library is asked for its version only when the driver is available; an empty text tells
    // CheckADOVersion that either of them is missing.
    if (!DbConnection::driverAvailable())
        return QString();
    return DbConnection::clientLibraryVersion();
}

// Compares part by part as numbers, so "10.0" is newer than "9.6", which a text comparison would
// get wrong. Missing parts count as 0: "10" satisfies "10.0", and so do equal versions. A part
// that is not a number also counts as 0.
bool VersionAtLeast(const QString& found, const QString& required) {
    const QStringList f = found.split(QLatin1Char('.'));
    const QStringList r = required.split(QLatin1Char('.'));
    for (int i = 0; i < qMax(f.size(), r.size()); ++i) {
        const int a = i < f.size() ? f[i].toInt() : 0;
        const int b = i < r.size() ? r[i].toInt() : 0;
        if (a != b)
            return a > b;
    }
    return true;
}

// Both failures, no library and one too old, return false after showing their text; the delays
// leave each text on the splash window long enough to be read.
bool CheckADOVersion() {
    SplashSetText(QStringLiteral("Sprawdzanie wersji biblioteki PostgreSQL..."));
    Delay(100);
    const QString found = GetDbClientVersion();
    if (found.isEmpty()) {
        SplashSetText(QStringLiteral("Biblioteka PostgreSQL NIE ZAINSTALOWANA !!!"));
        Delay(2000);
        return false;
    }
    const QString required = QString::fromLatin1(RequiredClientVersion);
    if (!VersionAtLeast(found, required)) {
        SplashSetText(QStringLiteral("Biblioteka PostgreSQL zainstalowana ale wystąpił BŁĄD WERSJI !!!"));
        Delay(2000);
        SplashSetText(QStringLiteral("Bieżący numer wersji = %1, wymagany >= %2").arg(found, required));
        Delay(2000);
        return false;
    }
    SplashSetText(QStringLiteral("Biblioteka PostgreSQL zainstalowana. Wersja %1").arg(found));
    Delay(200);
    return true;
}

// Creates the objects in a fixed order and advances the splash bar between them. The main window
// and the data module come first, so the constructors and factories that follow can find F_MDI and
// MyDB set. MyDB is a child of the application, which is why DestroyLongLivedObjects does not
// delete it.
void CreateLongLivedObjects() {
    F_MDI = new TF_MDI;
    F_DebugWin = new TF_DebugWin;
    MyDB = new TMyDB(qApp);
    SplashIncProgress();
    DialogWindow(); // advances the splash bar itself
    F_ServerLogin = new TF_ServerLogin;
    F_About = new TF_About;
    SplashIncProgress();
    F_Progress = new TF_Progress;
    SplashIncProgress();
    F_Config = new TF_Config;
    SplashIncProgress();
    // The search window comes from the controls library, which the program joins in before start.
    g_longLived.push_back(searchFactory() ? searchFactory()() : nullptr);
    // The search window's entry is added even when it is null, so the first place in g_longLived
    // is always its own.
    SplashIncProgress();
    F_Help = new TF_Help;
    SplashIncProgress();
    F_Benchmark = new TF_Benchmark;
    for (const auto& factory : std::as_const(longLivedFactories()))
        if (factory)
            g_longLived.push_back(factory());
    F_StatusWindow = new TF_StatusWindow;
}

// Deletes the settings window first and the main window last. Each global is set to null right
// after its delete, so code run by a later destructor that tests the pointer does not reach a dead
// window.
void DestroyLongLivedObjects() {
    delete F_Config;
    F_Config = nullptr;
    // The search window's entry may be null; delete accepts that.
    for (QWidget* w : g_longLived)
        delete w;
    g_longLived.clear();
    delete F_StatusWindow;
    F_StatusWindow = nullptr;
    delete F_Benchmark;
    F_Benchmark = nullptr;
    delete F_Help;
    F_Help = nullptr;
    delete F_Progress;
    F_Progress = nullptr;
    delete F_About;
    F_About = nullptr;
    delete F_ServerLogin;
    F_ServerLogin = nullptr;
    delete F_DebugWin;
    F_DebugWin = nullptr;
    delete F_MDI;
    F_MDI = nullptr;
}

// The default locale is set before the translations are loaded, so dates and numbers are Polish
// even when null is returned. An installed translator belongs to the application.
QTranslator* InstallPolishQtTexts(QCoreApplication& app) {
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    QLocale::setDefault(polish);
    auto* t = new QTranslator(&app);
    if (!t->load(polish, QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        Trace(QStringLiteral("Brak tłumaczeń Qt na język polski (pakiet qt6-translations-l10n)"));
        delete t;
        return nullptr;
    }
    app.installTranslator(t);
    return t;
}

// Returns 1 when the client library check fails, otherwise the result of the message loop. The
// order of the steps matters: globals and language texts must be ready before the first window is
// made.
int RunProgram(QApplication& app) {
    // A password handed over in the environment leaves it before anything else runs.
    TakeSwitchPasswordFromEnvironment();
    SetCommandLine(app.arguments());
    InitGlobals();
    InstallPolishQtTexts(app);
    SetSoundSink(std::make_shared<DesktopSoundSink>());
    // The texts come before any window; "/c" collects the windows' captions into the language file instead.
    InitLanguages(HasSwitch(QStringLiteral("/c")));
    InstallAutoTranslate();
    SysExceptions(); // the log's folder is made at start

    F_SPLASH = new TF_SPLASH;
    F_SPLASH->show();
    // The message loop is not running yet, so the splash window is painted by force; without this
    // it could stay blank during the check.
    F_SPLASH->repaint();
    QApplication::processEvents();

    // At this point the splash window is the only one that exists, so it is all that has to be
    // deleted.
    if (!CheckADOVersion()) {
        SplashSetText(QStringLiteral("Zamykanie programu..."));
        Delay(4000);
        delete F_SPLASH;
        F_SPLASH = nullptr;
        return 1;
    }
    SplashSetText(QStringLiteral("Ładowanie..."));
    QApplication::setApplicationDisplayName(QString());
    CreateLongLivedObjects();
    if (afterCreateHook())
        afterCreateHook()();
    SplashIncProgress();
    F_MDI->show();
    F_MDI->repaint();
    SplashSetText(QStringLiteral("OK"));

    // The pointer is tested again because events handled during creation may already have closed
    // the splash window.
    if (F_SPLASH) {
        F_SPLASH->raise();
        F_SPLASH->armTimer();
    }
    // Handles events until F_SPLASH becomes null, so the login window does not appear while the
    // splash window exists. The loop waits for events instead of spinning.
    while (F_SPLASH)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    // This is only a notice; the start goes on after it.
    if (!MyDB->CloseBeforeRun())
        QMessageBox::information(nullptr, QStringLiteral("Kalvero Magazynowy"),
                                 QStringLiteral("Ustaw AdoCnn.CloseBeforeRun=True !!!"));
    F_ServerLogin->show();
    F_ServerLogin->raise();
    F_ServerLogin->activateWindow();
    const int rc = app.exec();
    // The windows have to go while the QApplication still exists, so they are deleted here and not
    // left to static clean-up. The language texts are released last, after the windows that use
    // them.
    DestroyLongLivedObjects();
    delete F_Dialog;
    DoneLanguages();
    return rc;
}

} // namespace kalvero
