// The whole program's start and its memory with a large list, as a user meets them: the time from the program's
// process start to its login window, and the process's peak memory once 100,000 items are listed in the item window.
//
// Each round starts the program in a process of its own (this benchmark's executable started again, which runs what
// main() runs: the maintenance commands' check in an application of its own, then the program's application and
// StartProgram, on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise, with settings and data folders of
// its own). A timer inside the program's own loops notes two moments, counted from the process's start (the kernel's
// start time of the process, so loading the libraries counts too):
// - ready: the main window is shown and the splash's timer runs: the program has done its start-up work;
// - the login window is on screen: ready plus the splash's own wait of 2 s (the program shows its splash that long
//   on purpose; a key press cuts it short, the rounds do not press one).
// Then it logs in through the login window as a user would (the test cluster as the local server, its
// administrator), chooses the scratch database and its warehouse, opens the item window from the window registry,
// has it fetch every item and scrolls to the last one, and reads the process's peak resident memory (VmHWM, from
// the process's start) and its resident memory at the login window.
// Goals (medians of the rounds): ready within 1.5 s; the login window within 3.5 s; the peak memory with 100,000 items
// listed under 150 MB. Exits 1 on a miss, 2 when anything failed.
// KALVERO_BENCH_SABOTAGE=1 plants two regressions in the started program, to see the goals catch them: 1.5 s of work
// before the start-up and a second copy of the listed items' rows (read again whole) kept in memory.
//
// Recorded 17 Dec 2026, release build, offscreen, the test cluster's server pinned to processor 6 and the benchmark
// (and the programs it starts) to 7 (taskset), load 1-4 on 8 cores, five rounds: ready 430-483 ms (median 445), the
// login window 2,347-2,548 ms (median 2,424), 55-56 MB resident there; 100,000 items listed in 0.9-1.2 s, peak
// memory 125 MB in every round: exit 0. Two reviews before, by hand: 2.45 s to the login window and 110 MB with the
// items listed. With KALVERO_BENCH_SABOTAGE=1, one round: ready 1,943 ms, the login window 3,945 ms, peak 244 MB:
// exit 1. Building the 100,000 items takes about 100 s before the rounds (each item's card goes through the
// engine's triggers); a round takes about 4 s.
//
// Usage: build-release/bench_startup [rounds]  (default 5; built beside the program, whose folder it runs from). Needs
// the test cluster: kalvero_testdb start.
#include "BenchData.h"
#include "BenchMeasure.h"
#include "BenchScratchDb.h"
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "FU_SPLASH.h"
#include "FU_ServerLogin.h"
#include "FU_tbl_KartOp.h"
#include "TestDb.h"
#include "U_Application.h"
#include "U_CommandLine.h"
#include "U_DataSet.h"
#include "U_MyDB.h"
#include "U_Program.h"
#include "U_WinManager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

constexpr double kReadyGoalMs = 1500;
constexpr double kLoginGoalMs = 3500;
constexpr long kPeakGoalMb = 150;
constexpr int kItems = 100000;

// Milliseconds since this process started, from the kernel's start time of the process (clock ticks since boot).
double SinceProcessStart() {
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The fields after the command's name, which is in parentheses and may hold blanks; the start time is field 22.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    const double startMs = fields.value(19).toDouble() * 1000.0 / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6 - startMs;
}

template <class T> T* Child(QWidget* w, const char* name) {
    T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!c)
        throw std::runtime_error(std::string("no widget ") + name);
    return c;
}

// ---------------------------------------------------------------------------------------------- the started program

// What the started program reports, a line "ready login rss peak items listing" its parent reads.
int StartedProgram(int argc, char** argv) {
    const bool sabotage = qEnvironmentVariableIntValue("KALVERO_BENCH_SABOTAGE") == 1;
    const QString database = qEnvironmentVariable("KALVERO_BENCH_DATABASE");
    {
        // As main() does: the maintenance commands are looked for first, in an application of their own.
        QCoreApplication core(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("Hestrin"));
        QCoreApplication::setApplicationName(QStringLiteral("Kalvero Magazynowy"));
        QTextStream in(stdin), out(stdout), err(stderr);
        if (auto rc = RunMaintenanceCommand(QCoreApplication::arguments(), in, out, err))
            return *rc;
    }
    if (sabotage)
        QThread::msleep(1500);
    TKalveroApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Hestrin"));
    QApplication::setApplicationName(QStringLiteral("Kalvero Magazynowy"));
    SetDialogAnswerHook([](int, const QString& text, int buttons) {
        std::fprintf(stderr, "message: %s\n", text.trimmed().toUtf8().constData());
        return int((buttons & dbTak) ? mrYes : mrCancel);
    });

    double ready = -1, login = -1;
    long rssAtLogin = -1, peak = -1;
    int listed = -1;
    double listing = -1;
    QString failure;
    DbRows kept; // the sabotage's second copy of the list
    bool busy = false;
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (busy)
            return;
        if (ready < 0 && F_MDI && F_MDI->isVisible() && F_SPLASH && F_SPLASH->Timer()->isActive())
            ready = SinceProcessStart();
        if (login >= 0 || F_SPLASH || !F_ServerLogin || !F_ServerLogin->isVisible())
            return;
        login = SinceProcessStart();
        rssAtLogin = bench::RssMb();
        busy = true;
        try {
            // The user's way in: the local server, a login and its password, the database, the warehouse.
            const ConnectParams admin = test::TestServer::adminParams(database);
            F_ServerLogin->setLocalBaseDir(test::TestServer::clusterDir());
            Child<QComboBox>(F_ServerLogin, "edServer")->setEditText(QStringLiteral("(local)"));
            Child<QLineEdit>(F_ServerLogin, "edUSER")->setText(admin.user.toUpper());
            Child<QLineEdit>(F_ServerLogin, "edPWD")->setText(admin.password);
            Child<QPushButton>(F_ServerLogin, "btnCONNECT")->click();
            if (F_ServerLogin->isVisible())
                throw std::runtime_error("the login was refused");
            QComboBox* base = F_MDI->SelCurrDB();
            const int b = base->findData(database);
            if (b < 0)
                throw std::runtime_error("the database is not listed");
            base->setCurrentIndex(b);
            emit base->activated(b);
            QComboBox* mag = F_MDI->SelCurrMAG();
            for (int i = 0; i < mag->count(); ++i)
                if (mag->model()->index(i, 0).data().toInt() == 1) {
                    mag->setCurrentIndex(i);
                    emit mag->activated(i);
                }
            auto* items = qobject_cast<TF_tbl_KartOp*>(ShowMyForm(QStringLiteral("TF_tbl_KartOp")));
            if (!items)
                throw std::runtime_error("the item window did not open");
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            items->GetAllRecords();
            TDataSet* ds = items->KartOpDataSet();
            ds->last();
            QTableView* grid = items->Grid();
            grid->scrollToBottom();
            QCoreApplication::processEvents();
            listed = ds->recordCount();
            listing = double(t.elapsed());
            if (sabotage)
                kept = MyDB->AdoConn1().exec(QStringLiteral("SELECT Indeks, Nazwa, Opis, KodKreskowy FROM tblKartOp"));
            peak = bench::PhasePeakRssMb(); // nothing reset it: the peak since the start
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        // A plain quit would ask the main window to confirm closing.
        QCoreApplication::exit(0);
    });
    probe.start();
    const int rc = StartProgram(app);
    if (!failure.isEmpty() || rc != 0) {
        std::fprintf(stderr, "the started program: %s (exit %d)\n", failure.toUtf8().constData(), rc);
        return 2;
    }
    std::printf("%.0f %.0f %ld %ld %d %.0f\n", ready, login, rssAtLogin, peak, listed, listing);
    return 0;
}

// ---------------------------------------------------------------------------------------------- the rounds

QString Items(int n) {
    return QStringLiteral(
               "INSERT INTO tblKartOp (WK, Indeks, Nazwa, Opis, Asortyment, AsortymentNazwa, JM, VAT, KodKreskowy, "
               "Aktualizacja) SELECT 1, 'IND' || lpad(g::text, 8, '0'), 'towar numer ' || g, 'opis ' || g, 1, "
               "'Okucia', 'szt', '23', lpad(g::text, 13, '0'), TIMESTAMP '2026-01-01' + g * INTERVAL '1 second' "
               "FROM generate_series(1, %1) g;\n"
               "INSERT INTO tblOkresySpraw (Symbol, DataOd, DataDo, Domyslny) VALUES ('2026', DATE '2026-01-01', "
               "DATE '2026-12-31', true);\nANALYZE;")
        .arg(n);
}

struct Round {
    double ready = 0, login = 0;
    long rss = 0, peak = 0;
    int listed = 0;
    double listing = 0;
};

bool StartOnce(const QString& database, Round& r) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KALVERO_BENCH_STARTED"), QStringLiteral("1"));
    env.insert(QStringLiteral("KALVERO_BENCH_DATABASE"), database);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QCoreApplication::applicationFilePath(), {});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s\nthe started program: %s, exit %d\n", p.readAllStandardError().constData(),
                     p.errorString().toUtf8().constData(), p.exitCode());
        p.kill();
        p.waitForFinished();
        return false;
    }
    // What the program's messages said, if anything (the platform's own notes left out).
    for (const QByteArray& line : p.readAllStandardError().split('\n'))
        if (line.startsWith("message: "))
            std::fprintf(stderr, "%s\n", line.constData());
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (f.size() != 6)
        return false;
    r = {f[0].toDouble(), f[1].toDouble(), f[2].toLong(), f[3].toLong(), f[4].toInt(), f[5].toDouble()};
    return r.ready >= 0 && r.login >= 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIntValue("KALVERO_BENCH_STARTED") == 1)
        return StartedProgram(argc, argv);
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_startup"), "100,000 items",
        [](DbConnection& c) { c.execScript(bench::SlownikiOkien() + Items(kItems)); },
        [rounds](DbConnection& c) {
            const QString database = c.databaseName();
            std::vector<double> ready, login, rss, peak;
            // A first start reads the program's libraries from the disk: it is shown, not counted.
            for (int i = 0; i <= rounds; ++i) {
                Round r;
                if (!StartOnce(database, r))
                    return 2;
                std::printf("%s %d: ready %.0f ms, login window %.0f ms (memory %ld MB); %d items listed in %.0f ms: "
                            "peak memory %ld MB\n",
                            i ? "round" : "first start, not counted:", i, r.ready, r.login, r.rss, r.listed, r.listing,
                            r.peak);
                if (r.listed != kItems)
                    return 2;
                if (i == 0)
                    continue;
                ready.push_back(r.ready);
                login.push_back(r.login);
                rss.push_back(double(r.rss));
                peak.push_back(double(r.peak));
            }
            const bool ok =
                median(ready) <= kReadyGoalMs && median(login) <= kLoginGoalMs && median(peak) < double(kPeakGoalMb);
            std::printf("start-up: ready %.0f ms (goal %.0f), login window %.0f ms (goal %.0f), memory %.0f MB there; "
                        "100,000 items listed: peak memory %.0f MB (goal under %ld)\n",
                        median(ready), kReadyGoalMs, median(login), kLoginGoalMs, median(rss), median(peak),
                        kPeakGoalMb);
            return ok ? 0 : 1;
        });
}
