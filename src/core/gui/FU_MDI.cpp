/*
 * Runs the main window around the work windows: status bar, desktop painting, timers and the end
 * of the session. The constructor builds the bars, sets up the timers and hot keys and leaves the
 * window disabled. Clicks on status bar labels arrive through eventFilter, since labels have no
 * click signal. Painting starts in the desktop widget, which hands its painter to F_MDI for the
 * layers. Windows to be closed wait in a list that a timer empties one per tick, and closing the
 * program asks first, then shuts down timers, datasets and connection in that order.
 */
#include "FU_MDI.h"

#include "FU_Config.h"
#include "FU_DebugWin.h"
#include "FU_Dialog.h"
#include "FU_MDI_p.h"
#include "FU_SPLASH.h"
#include "U_CommandIcons.h"
#include "U_ConnectionWatch.h"
#include "U_FocusChg.h"
#include "U_FrameServices.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_SessionDb.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_ToolNotes.h"
#include "U_WinManager.h"
#include "U_WindowMnemonics.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace kalvero {

using mdi::msg;
using mdi::stateIcon;

TF_MDI* F_MDI = nullptr;

namespace {

// The desktop behind the work windows: the main window paints it (colour, calendars, cash, notices).
class TMdiDesktop : public QMdiArea {
public:
    explicit TMdiDesktop(QWidget* parent) : QMdiArea(parent) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        // The constructor does not set F_MDI, so the desktop can be painted while it is still
        // null; Qt's own background is drawn then.
        if (!F_MDI) {
            QMdiArea::paintEvent(e);
            return;
        }
        QPainter p(viewport());
        F_MDI->BackPaintPaint(p, viewport()->size());
    }
};

} // namespace

TF_MDI::TF_MDI(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("F_MDI"));
    setWindowTitle(QStringLiteral("Kalvero Magazynowy"));
    G().DataPracy = Clock::today();
    m_mdi = new TMdiDesktop(this);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(m_mdi);
    // The work window's own Alt+letter before the menu's.
    qApp->installEventFilter(new TWindowMnemonics(m_mdi, this));
    SplashIncProgress();
    SetMainFrame(this);
    FocusChg = new TFocusChg;
    if (!SysVars)
        SysVars = new TZorv_SysVars;
    // A key starting with "MSG" is looked up as a message; any other text is shown as it stands.
    SysVars->onStatus = [](const QString& key) {
        SetStatusText(key.startsWith(QLatin1String("MSG")) ? GetMsg(key) : key);
    };
    SysVars->onPeriodLoaded = [this] { ShowOkresSpraw(); };
    SysVars->onCashDesks = [this](const DbRows& rows) { FillListaKas(rows); };
    buildMenu();
    buildCommandBar();
    buildSelectorBar();
    buildStatusBar();

    ConnectionWatch(); // notices a connection the server dropped
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QStringLiteral("CloseTimer"));
    m_closeTimer->setInterval(200);
    connect(m_closeTimer, &QTimer::timeout, this, &TF_MDI::CloseTimerTick);
    // Started at once, unlike the note and calendar timers, which are only set up below.
    m_closeTimer->start();
    m_noteCheckTimer = new QTimer(this);
    m_noteCheckTimer->setObjectName(QStringLiteral("NoteCheckTimer"));
    m_noteAlarmTimer = new QTimer(this);
    m_noteAlarmTimer->setObjectName(QStringLiteral("NoteAlarmTimer"));
    connect(m_noteCheckTimer, &QTimer::timeout, this, [] { ToolNotes().Check(); });
    connect(m_noteAlarmTimer, &QTimer::timeout, this, [] { ToolNotes().Remind(); });
    m_calendarTimer = new QTimer(this);
    m_calendarTimer->setObjectName(QStringLiteral("CalendarRefreshTimer"));
    m_calendarTimer->setInterval(2000);
    connect(m_calendarTimer, &QTimer::timeout, this, &TF_MDI::CalendarRefreshTick);
    // Starting sizes only; layoutCalendars replaces them from the desktop's size whenever the
    // calendars are painted.
    for (auto& c : Calendars) {
        c.CellWidth = 42;
        c.CellHeight = 24;
        c.FontSize = 11;
    }
    SetCalendarsDate(Clock::today());

    static const char* names[] = {"MyHotKey_0", "MyHotKey_1", "MyHotKey_2", "MyHotKey_3", "MyHotKey_4", "MyHotKey_5"};
    for (int i = 0; i < 6; ++i) {
        m_hotKeys[i] = new QShortcut(this);
        m_hotKeys[i]->setObjectName(QString::fromLatin1(names[i]));
        // The application context lets a hot key work whichever of the program's windows has the
        // focus.
        m_hotKeys[i]->setContext(Qt::ApplicationShortcut);
        connect(m_hotKeys[i], &QShortcut::activated, this, [this, i] { onHotKey(i); });
    }
    ApplyHotKeySettings();
    // The keys stay off until the application is reported active; the handler below then follows
    // each switch to and from other programs.
    GlobalHotKeysActive(false);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            GlobalHotKeysActive(true);
        else if (s == Qt::ApplicationInactive)
            GlobalHotKeysActive(false);
    });
    Translate(this);
    resize(1180, 760);
    setEnabled(false);
}

// The global pointers are cleared only if they still point here, so a frame registered later keeps
// its place. FocusChg is set to null because joinWindowCycle and leaveWindowCycle test it.
TF_MDI::~TF_MDI() {
    SysExceptions().WriteInfo2Log(QStringLiteral("Program STOP."));
    if (MainFrame() == this)
        SetMainFrame(nullptr);
    delete FocusChg;
    FocusChg = nullptr;
    if (F_MDI == this)
        F_MDI = nullptr;
}

DbConnection& TF_MDI::conn() {
    return MyDB->AdoConn1();
}

void TF_MDI::buildStatusBar() {
    QStatusBar* sb = statusBar();
    sb->setObjectName(QStringLiteral("StatusPan"));
    // Makes one label in the bar, left to right in the order of the calls; a minWidth of 0 leaves
    // the label its natural width.
    auto panel = [&](const char* name, const QString& hint, int minWidth = 0) {
        auto* l = new QLabel(sb);
        l->setObjectName(QString::fromLatin1(name));
        l->setToolTip(hint);
        if (minWidth)
            l->setMinimumWidth(minWidth);
        sb->addWidget(l);
        return l;
    };
    QLabel* userIcon = panel("StatusPan1", QStringLiteral("Użytkownik"));
    userIcon->setPixmap(style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(16, 16));
    m_user = panel("StatusPan2", QStringLiteral("Użytkownik"), 80);
    m_dbStateImage = panel("StatusPan3", DBStateText(0));
    m_info = panel("StatusPan4", QStringLiteral("Kliknij tu, aby uzyskać różne informacje"));
    m_info->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    m_info->setCursor(Qt::PointingHandCursor);
    m_info->installEventFilter(this);
    QLabel* okresIcon = panel("imgOkresSpraw", QStringLiteral("Bieżący rok obrotowy"));
    okresIcon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(16, 16));
    m_okres = panel("statOkresSpraw", QString(), 50);
    QLabel* kasaIcon = panel("imgKasa", QStringLiteral("Bieżąca kasa"));
    kasaIcon->setPixmap(style()->standardIcon(QStyle::SP_DriveFDIcon).pixmap(16, 16));
    m_kasa = panel("statKasa", QString(), 60);
    m_kasa->setCursor(Qt::PointingHandCursor);
    m_kasa->installEventFilter(this);
    m_stanKasy = panel("panStanKasy", QStringLiteral("Stan kasy (kliknij, aby odświeżyć)"), 120);
    m_stanKasy->setCursor(Qt::PointingHandCursor);
    m_stanKasy->installEventFilter(this);
    m_statusText = new QLabel(sb);
    m_statusText->setObjectName(QStringLiteral("StatusPan5"));
    // The stretch of 1 gives the status text the room the other panels leave.
    sb->addWidget(m_statusText, 1);
    m_listaKas = new QMenu(this);
    m_listaKas->setObjectName(QStringLiteral("pmenuListaKas"));
    setDBState(0);
}

void TF_MDI::showEvent(QShowEvent* event) {
    WersjaProgramu = ProgramVersion();
    setWindowTitle(MainWindowCaption(WersjaProgramu));
    UpdateToolButtons();
    // The window can be shown more than once; the count keeps the selectors from being added
    // again.
    if (FocusChg->GetCount() == 0) {
        FocusChg->Add(m_selDB);
        FocusChg->Add(m_selMag);
    }
    setDBState(0);
    if (statusText().isEmpty())
        setStatusText(QStringLiteral("OK"));
    QMainWindow::showEvent(event);
}

void TF_MDI::setStatusText(const QString& text) {
    m_statusText->setText(text);
    m_statusText->setToolTip(text);
    // repaint() draws at once, where update() would wait for the event loop, so the text also
    // appears during a long synchronous step.
    m_statusText->repaint();
}

QString TF_MDI::statusText() const {
    return m_statusText->text();
}

void TF_MDI::setDBState(int state) {
    // While the connection is lost no step may show it as good.
    if (ConnectionLost())
        state = DBStateLost;
    // The state is stored after the replacement above, so dbState() reports the loss too. Colours:
    // 0 green, 10 amber, lost red, any other state blue.
    m_dbState = state;
    const QColor c = state == 0             ? QColor(0x2e, 0x9d, 0x4a)
                     : state == 10          ? QColor(0xe0, 0xa1, 0x1b)
                     : state == DBStateLost ? QColor(0xc0, 0x2f, 0x2f)
                                            : QColor(0x2f, 0x6f, 0xc0);
    m_dbStateImage->setPixmap(stateIcon(c).pixmap(14, 14));
    m_dbStateImage->setToolTip(DBStateText(state));
    m_dbStateImage->repaint();
}

void TF_MDI::setUserPanel(const QString& login) {
    m_user->setText(QStringLiteral(" %1 ").arg(login));
}

// Presses on the three labels end here, even when they lead to no action. The focus event of the
// warehouse selector is passed on, so the selector still handles it.
bool TF_MDI::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_info && event->type() == QEvent::MouseButtonPress) {
        ShowGreeting(false);
        return true;
    }
    if (watched == m_kasa && event->type() == QEvent::MouseButtonPress) {
        if (G().UzywajKase && UprawnionyDoKasy())
            m_listaKas->popup(m_kasa->mapToGlobal(QPoint(0, 0)));
        return true;
    }
    if (watched == m_stanKasy && event->type() == QEvent::MouseButtonPress) {
        // A press reads the figures again; without a database there is nothing to read.
        if (!G().CurrentDB.isEmpty())
            RefreshStanKasy();
        return true;
    }
    if (watched == m_selMag && event->type() == QEvent::FocusIn) {
        static bool running = false;
        // ShowMags may move the focus and bring this event back, hence the running flag. Focus
        // returning from a closed popup is left out, or closing the list would start the reading
        // again.
        if (!running && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            running = true;
            ShowMags();
            running = false;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TF_MDI::joinWindowCycle(QWidget* form) {
    if (FocusChg)
        FocusChg->Add(form);
}

void TF_MDI::leaveWindowCycle(QWidget* form) {
    if (FocusChg)
        FocusChg->Remove(form);
}

// Hot keys and the note check rest while the settings are open. Afterwards the check starts again
// only if a database is chosen; the alarm timer is not touched.
void TF_MDI::settingsWindowShown(bool shown) {
    GlobalHotKeysActive(!shown);
    ConfigOpen = shown;
    if (shown)
        m_noteCheckTimer->stop();
    else if (!G().CurrentDB.isEmpty())
        m_noteCheckTimer->start();
}

void TF_MDI::toggleNotes() {
    // Ignores a call that arrives while the notes window is still being opened or closed.
    if (m_noteToggleRunning)
        return;
    m_noteToggleRunning = true;
    if (QWidget* notes = FindOpenForm(QStringLiteral("TF_tool_Notes")))
        CloseMyForm(notes, false);
    else
        ShowMyForm(QStringLiteral("TF_tool_Notes"), false);
    m_noteToggleRunning = false;
}

void TF_MDI::fillWindowMenu() {
    RefreshWindowMenu();
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    // Item texts are compared from their fifth character and case-sensitively, so the title is put
    // in upper case: "xxxxFAKTURY" matches a window titled "Faktury". Without an active window
    // nothing is checked.
    const QString caption = active && active->widget() ? active->widget()->windowTitle().toUpper() : QString();
    for (QAction* a : m_menuOkna->actions())
        a->setChecked(!caption.isEmpty() && a->text().mid(4) == caption);
}

void TF_MDI::ApplyConfig() {
    ApplyHotKeySettings();
    const SessionGlobals& g = G();
    // Minutes to milliseconds: 5 gives 300000. The minimum of one minute matters, as a Qt timer
    // with interval 0 fires on every pass of the event loop. Intervals are set here, but no timer
    // is started.
    m_noteCheckTimer->setInterval(qMax(1, g.NoteTime) * 60000);
    m_noteAlarmTimer->setInterval(qMax(1, g.NoteAlarm) * 60000);
    RepaintBackground();
}

void TF_MDI::SetNotePicture(int picture) {
    if (!m_btnNote)
        return;
    m_btnNote->setIcon(picture == 1 ? style()->standardIcon(QStyle::SP_MessageBoxWarning)
                                    : CommandIcon(QStringLiteral("btnNOTE")));
    m_btnNote->setProperty("picture", picture);
    m_btnNote->repaint();
}

// --- Desktop ----------------------------------------------------------------------------------------------

void TF_MDI::RepaintBackground() {
    m_mdi->viewport()->update();
}

void TF_MDI::SetCalendarsDate(const QDate& date) {
    // The namespace is needed: the bare name would find this method, not the free function.
    // CalendarDay keeps today rather than the date passed in, because the tick compares it with
    // the clock.
    kalvero::SetCalendarsDate(Calendars, date, Clock::today());
    CalendarDay = Clock::today().toJulianDay();
}

void TF_MDI::CalendarRefreshTick() {
    if (Clock::today().toJulianDay() == CalendarDay)
        return;
    SetCalendarsDate(Clock::today());
    RepaintBackground();
}

void TF_MDI::layoutCalendars(const QSize& area, int& w) {
    w = area.width();
    const int h = area.height();
    for (auto& c : Calendars) {
        // The sizes follow the desktop and are cut to whole numbers: 1200 x 800 gives cells of 43
        // x 25 and font size 11. The minimums hold for a very small window.
        c.CellWidth = qMax(8, int(w / 27.428572));
        c.CellHeight = qMax(8, int(h / 30.791666));
        c.FontSize = qMax(4, int(h / 67.181816));
    }
}

QRect TF_MDI::CalendarRect(int k, const QSize& area) {
    int w = 0;
    // Must run before Width() and Height() are read, so that the rectangle fits this area and not
    // the one painted last.
    layoutCalendars(area, w);
    const int W = Calendars[0].Width();
    const int H = Calendars[0].Height();
    // Three columns set against the right edge, two rows. With w = 1000 and W = 200 the columns
    // start at 368, 576 and 784, which leaves 16 pixels on the right.
    const int x = w - 3 * W - 32 + (k % 3) * (W + 8);
    const int y = k < 3 ? 8 : 8 + H + 16;
    return QRect(x, y, W, H);
}

void TF_MDI::PaintCalendars(QPainter& p, const QSize& area) {
    for (int k = 0; k < 6; ++k) {
        const QRect r = CalendarRect(k, area);
        Calendars[k].Paint(r.x(), r.y(), p);
    }
}

void TF_MDI::PaintStatusLines(QPainter& p, const QSize& area) {
    const QFont f = mdi::desktopFont(8);
    p.setFont(f);
    p.setPen(QColor(182, 209, 244));
    const QFontMetrics fm(f);
    // A letter with a mark and one with a descender give the height of a full text line.
    const int h = fm.boundingRect(QStringLiteral("Ąy")).height();
    int y = area.height() - h - 16;
    // Lines go from the bottom up in the order of their keys; an empty one leaves no gap. drawText
    // takes the baseline, hence the added ascent.
    for (const QString& v : StatusLines) {
        if (v.isEmpty())
            continue;
        p.drawText(8, y + fm.ascent(), v);
        y -= h;
    }
}

void TF_MDI::BackPaintPaint(QPainter& p, const QSize& area) {
    const int c = G().BkgColor;
    // Red is in the low byte: 0xFF8000 gives red 0, green 128, blue 255. Each later layer is
    // painted over the earlier ones.
    p.fillRect(QRect(QPoint(0, 0), area), QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff));
    p.setRenderHint(QPainter::TextAntialiasing);
    if (G().ShowCalendarOnDesktop)
        PaintCalendars(p, area);
    for (TFrameServices* s : FrameServices())
        s->paintDesktop(p, area);
    PaintStanKasy(p, area);
    PaintStatusLines(p, area);
}

// --- Close queue and program close ------------------------------------------------------------------------

void TF_MDI::QueueClose(QWidget* form) {
    while (CloseTimerBusy)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Held as a QPointer: a window deleted before its turn becomes a null entry, which the tick
    // removes.
    OknaDoZamkniecia.append(form);
}

void TF_MDI::CloseTimerTick() {
    // Closing a window can run an event loop of its own, in which this timer fires again; the flag
    // turns such a tick away.
    if (CloseTimerBusy)
        return;
    CloseTimerBusy = true;
    try {
        OknaDoZamkniecia.removeAll(nullptr);
        if (!OknaDoZamkniecia.isEmpty()) {
            // The connection works synchronously: it is idle whenever the timer runs.
            QPointer<QWidget> w = OknaDoZamkniecia.takeLast();
            // The window queued last is taken first. One that is already hidden or deleted just
            // leaves the list.
            if (w && w->isVisible()) {
                Zamykanie = true;
                // The queue goes on with the next window on the next tick.
                RunOptional(QStringLiteral("TF_MDI.CloseTimer ") + w->objectName(), [&w] { CloseMyForm(w, false); });
                Zamykanie = false;
            }
        }
    } catch (...) {
        // Qt does not support exceptions leaving a slot, and the busy flag must still be reset
        // below, or no further window would be closed.
        LogCaughtError(QStringLiteral("TF_MDI.CloseTimer"), std::current_exception());
    }
    CloseTimerBusy = false;
}

bool TF_MDI::ConfirmClose() {
    GlobalHotKeysActive(false);
    HotKeysLocked = true;
    bool result = false;
    // "No" is the default answer, and anything but "yes" leaves timers, data and connection as
    // they were.
    if (AskYesNo(QStringLiteral("\r\n") + msg("MSGDLG_1"), mrNo) == mrYes) {
        setStatusText(msg("MSGTXT_2"));
        // The timers stop first so that no tick looks for data during the shutdown; the services
        // close their datasets while the connection is still open.
        m_noteCheckTimer->stop();
        m_noteAlarmTimer->stop();
        m_calendarTimer->stop();
        for (TFrameServices* s : FrameServices())
            s->closeDataSets();
        conn().close();
        result = true;
    }
    HotKeysLocked = false;
    GlobalHotKeysActive(true);
    return result;
}

void TF_MDI::closeEvent(QCloseEvent* event) {
    // Once confirmed, a further close event passes without a second question or shutdown. A
    // refusal ignores the event, which keeps the window open.
    if (m_exitConfirmed || ConfirmClose()) {
        m_exitConfirmed = true;
        event->accept();
        QCoreApplication::exit(0);
    } else {
        event->ignore();
    }
}

} // namespace kalvero
