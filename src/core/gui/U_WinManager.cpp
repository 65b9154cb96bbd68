/*
 * Opens, finds, books and closes the work windows inside the main window's MDI area, one per form
 * class. Other code registers a class with its factory, caption and rights; ShowMyForm looks the
 * class up, checks database, warehouse and access level, builds the form and wraps it in a
 * sub-window. CloseMyForm undoes this, whether the program or the sub-window's own button starts
 * the closing. All access to the main window goes through MainFrame(), which may be null, so most
 * helpers test it first. The rest are checks and texts the work windows share.
 */
#include "U_WinManager.h"

#include "FU_DebugWin.h"
#include "FU_Dialog.h"
#include "FU_Placeholder.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MainFrame.h"
#include "U_MyDB.h"
#include "U_SessionDb.h"
#include "U_SysVars.h"
#include "U_UserPrefs.h"
#include "U_WinPrefs.h"
#include "U_WinRegistrations.h"
#include "U_WorkWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTextStream>
#include <QTimer>

namespace kalvero {

namespace {

// One entry per class name: registering a class again replaces its entry.
QMap<QString, FormClassInfo>& registry() {
    static QMap<QString, FormClassInfo> r;
    return r;
}

QString g_lastClosed;

// Routes a sub-window's own close button through CloseMyForm. The window decides first: a window that refuses
// to close (unsaved work) stays open and is not booked as closed.
class SubWindowWatcher : public QObject {
public:
    explicit SubWindowWatcher(QWidget* form, QObject* parent) : QObject(parent), m_form(form) {}
    // True while a close is under way, started by this filter or by CloseMyForm; Close events then
    // pass through without being booked a second time.
    bool closing = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // What the window shows grew (a panel shown, a longer caption): the window grows with it as far as the area
        // allows, rather than cutting it.
        if (event->type() == QEvent::LayoutRequest && m_form) {
            auto* sub = static_cast<QWidget*>(watched);
            // The sub-window handles the event first, so the hint below is measured on the new
            // layout. Returning true afterwards keeps Qt from delivering the same event again.
            watched->event(event);
            const QSize need = sub->minimumSizeHint();
            // Only the missing part is added: a window of 520x360 that needs 600x300 grows by
            // 80x0, because the negative height difference is cut to 0.
            if (need.width() > sub->width() || need.height() > sub->height())
                GrowInsideArea(m_form, (need - sub->size()).expandedTo(QSize(0, 0)));
            return true;
        }
        if (event->type() != QEvent::Close || closing || !m_form)
            return QObject::eventFilter(watched, event);
        // The event is delivered by hand to learn whether the window accepts it. A refused close
        // leaves the flag false, so the next attempt is handled in the same way.
        closing = true;
        watched->event(event);
        closing = false;
        // The window has agreed and is already closing, so CloseMyForm only does the bookkeeping.
        // The flag stays true from here on, and m_form is tested again because the form may have
        // been deleted by the event.
        if (event->isAccepted() && m_form) {
            closing = true;
            CloseMyForm(m_form, true);
        }
        return true;
    }

private:
    QPointer<QWidget> m_form;
};

// The main window's area narrowed (a panel docked beside it, the main window made smaller): its windows are kept
// inside it, as they were opened.
class AreaWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    // The filter sits on the area's viewport, so the area is the parent of the watched object. The
    // event is passed on, as the area still has to handle the resize itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            if (auto* area = qobject_cast<QMdiArea*>(watched->parent()))
                for (QMdiSubWindow* sub : area->subWindowList())
                    if (sub->widget())
                        KeepInsideArea(sub->widget());
        return QObject::eventFilter(watched, event);
    }
};

// The class has no meta-object of its own, so a cast by meta-object would take any child (the system menu).
SubWindowWatcher* watcherOf(QMdiSubWindow* sub) {
    if (sub)
        for (QObject* child : sub->children())
            if (auto* w = dynamic_cast<SubWindowWatcher*>(child))
                return w;
    return nullptr;
}

// In order of creation, which fixes the numbering in the window menu; empty without a main window.
QList<QMdiSubWindow*> subWindows() {
    TMainFrame* frame = MainFrame();
    if (!frame)
        return {};
    return frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
}

} // namespace

QString FormatText(const QString& format, const QVariantList& args) {
    return FormatMsg(format, args);
}

// Forces placeholder to false, whatever the caller's copy says, so IsFormClassBuilt can rely on
// it.
void RegisterFormClass(const FormClassInfo& info) {
    FormClassInfo real = info;
    real.placeholder = false;
    registry().insert(real.className, real);
}

void RegisterPlaceholderClass(const FormClassInfo& info) {
    FormClassInfo stand = info;
    stand.placeholder = true;
    registry().insert(stand.className, stand);
}

// A class known only by its placeholder has a factory too, so the flag has to be tested as well.
bool IsFormClassBuilt(const QString& className) {
    const FormClassInfo* info = FindFormClass(className);
    return info && info->factory && !info->placeholder;
}

// Hands out a pointer to the registry's own entry, not a copy; null for a class that is not
// registered.
const FormClassInfo* FindFormClass(const QString& className) {
    auto it = registry().constFind(className);
    return it == registry().constEnd() ? nullptr : &*it;
}

namespace {
QSet<QString>& withoutWarehouse() {
    static QSet<QString> classes;
    return classes;
}
} // namespace

// Works before and after registration: the name is remembered for classInfoFor, and an entry that
// already exists is changed at once.
void SetFormOpensWithoutWarehouse(const QString& cls) {
    withoutWarehouse().insert(cls);
    auto it = registry().find(cls);
    if (it != registry().end())
        it->needsWarehouse = false;
}

bool FormClassNeedsWarehouse(const QString& cls) {
    return !withoutWarehouse().contains(cls);
}

namespace {
// What is already registered for the class, with the parts every registration fixes the same way.
FormClassInfo classInfoFor(const QString& cls) {
    // Starts from the existing entry, so a later call keeps the fields it does not set, such as
    // the menu item from an earlier declaration.
    const FormClassInfo* existing = FindFormClass(cls);
    FormClassInfo info = existing ? *existing : FormClassInfo();
    info.className = cls;
    // Drops the leading letter: "TF_tool_Notes" gives "F_tool_Notes", which ShowMyForm uses as the
    // form's object name and so as the prefix of its language keys.
    info.globalName = cls.mid(1);
    info.needsWarehouse = FormClassNeedsWarehouse(cls);
    return info;
}
} // namespace

// Registers the real window of a class. Caption and factory replace earlier ones, but a menu item
// already declared wins over menuItemWhenNone, and noMenuRight stays true once any call has set
// it.
void InstallFormClass(const QString& cls, const QString& caption, std::function<QWidget*()> factory,
                      const QString& menuItemWhenNone, bool noMenuRight) {
    FormClassInfo info = classInfoFor(cls);
    info.caption = caption;
    if (info.menuItem.isEmpty())
        info.menuItem = menuItemWhenNone;
    info.noMenuRight = info.noMenuRight || noMenuRight;
    info.factory = std::move(factory);
    RegisterFormClass(info);
}

// Ties a class to its menu item. It may run before or after InstallFormClass: with a real factory
// in place only the menu item and a missing caption are filled in, otherwise a placeholder window
// stands in until the real one is installed.
void DeclareMenuFormClass(const QString& cls, const QString& menuItem, const QString& caption) {
    FormClassInfo info = classInfoFor(cls);
    if (info.caption.isEmpty())
        info.caption = caption;
    info.menuItem = menuItem;
    // A built window must not be replaced by the placeholder, so this leaves before the factory is
    // set.
    if (info.factory && !info.placeholder) {
        RegisterFormClass(info);
        return;
    }
    info.factory = [cls, caption] { return new TF_WorkPlaceholder(cls, caption); };
    RegisterPlaceholderClass(info);
}

QStringList RegisteredFormClasses() {
    return registry().keys();
}

// Looks only at the direct parent; a form that is not held by a sub-window gives null.
QMdiSubWindow* SubWindowOf(QWidget* form) {
    if (!form)
        return nullptr;
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

// Reads the property ShowMyForm sets, so a widget without it gives an empty text.
QString FormClassOf(const QWidget* form) {
    return form ? form->property("formClass").toString() : QString();
}

QWidget* FindOpenForm(const QString& formClass) {
    for (QMdiSubWindow* sub : subWindows())
        if (sub->widget() && FormClassOf(sub->widget()) == formClass)
            return sub->widget();
    return nullptr;
}

bool IsFormOpen(const QString& formClass) {
    return FindOpenForm(formClass) != nullptr;
}

// Decides in this order: a system administrator has full access even to an unregistered class, an
// unknown class has none, a class marked noMenuRight is open to everyone, and the rest follow the
// login's right to the menu item. Without a main window the last case gives no access.
int GetFormAccessLevel(const QString& formClass) {
    if (G().IsSysAdmin)
        return AccessFull;
    const FormClassInfo* info = FindFormClass(formClass);
    if (!info)
        return AccessNone;
    if (info->noMenuRight)
        return AccessFull;
    TMainFrame* frame = MainFrame();
    return frame ? frame->menuItemRight(info->menuItem) : AccessNone;
}

// Returns the open or newly made form, or null when a check refuses it. The sub-window holds the
// form and both are deleted on close, so callers must not delete it or keep the plain pointer
// beyond that.
QWidget* ShowMyForm(const QString& formClass, bool restoreState) {
    TMainFrame* frame = MainFrame();
    if (!frame || !CheckDatabaseSelected())
        return nullptr;
    const FormClassInfo* info = FindFormClass(formClass);
    // An unknown class is held to the warehouse check as well, and is then refused below.
    if (!info || info->needsWarehouse) {
        if (!CheckWarehouseSelected())
            return nullptr;
    }
    const int level = GetFormAccessLevel(formClass);
    if (level == AccessNone || !info || !info->factory)
        return nullptr;
    // Each class has one window at most. An open one is restored if minimized and brought forward;
    // restoreState has no effect on it.
    if (QWidget* open = FindOpenForm(formClass)) {
        QMdiSubWindow* sub = SubWindowOf(open);
        if (sub->isMinimized())
            sub->showNormal();
        frame->mdiArea()->setActiveSubWindow(sub);
        return open;
    }
    // A window that cannot be built raises before the selectors are locked.
    QWidget* form = info->factory();
    frame->setSelectorsEnabled(false);
    // The name and the properties are set before the form is wrapped and shown, because
    // translation, FindOpenForm and the form's own show code depend on them.
    form->setObjectName(info->globalName);
    form->setProperty("formClass", info->className);
    form->setProperty("AccessLevel", level);
    if (form->windowTitle().isEmpty())
        form->setWindowTitle(info->caption);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // The property marks the viewport as watched, so opening further windows does not add another
    // filter.
    if (QWidget* viewport = frame->mdiArea()->viewport(); !viewport->property("kalveroWatched").toBool()) {
        viewport->setProperty("kalveroWatched", true);
        viewport->installEventFilter(new AreaWatcher(viewport));
    }
    QMdiSubWindow* sub = frame->mdiArea()->addSubWindow(form);
    sub->setObjectName(QStringLiteral("sub_") + info->globalName);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(form->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The watcher is a child of the sub-window: it goes with it, and watcherOf finds it among the
    // children.
    sub->installEventFilter(new SubWindowWatcher(form, sub));
    SetStatusText(GetMsg(QStringLiteral("MSGTXT_23")) + QStringLiteral(" '") + form->windowTitle() + QLatin1Char('\''));
    frame->joinWindowCycle(form);
    // A window that sized itself to what it shows (a parameter window to its editors) opens at least so large,
    // whatever the layout's own hint; the area it stands in bounds it (LoadFormPosition keeps it inside).
    const QSize decoration = (sub->sizeHint() - form->sizeHint()).expandedTo(QSize(0, 0));
    QSize size = form->sizeHint();
    if (form->testAttribute(Qt::WA_Resized))
        size = size.expandedTo(form->size());
    // With a form of 400x300 and decoration of 10x30 the sum is 410x330, and the minimum raises it
    // to 520x360.
    sub->resize((size + decoration).expandedTo(QSize(520, 360)));
    // A window without a remembered place opens down and right of the last one, so none hides another.
    const int step = 24 * ((subWindows().size() - 1) % 10);
    LoadFormPosition(form, QStringLiteral("WinPrefs"), 4 + step, 4 + step);
    Translate(form);
    sub->show();
    // Without restoreState the window opens at normal size, whatever state was stored for it.
    if (restoreState)
        LoadWindowState(form, QStringLiteral("WinPrefs"));
    else
        sub->showNormal();
    frame->mdiArea()->setActiveSubWindow(sub);
    SetStatusText(QStringLiteral("OK"));
    RefreshWindowMenu();
    Trace(QStringLiteral("ShowMyForm: %1").arg(formClass));
    return form;
}

// Books a window as closed and, unless noClose is set, closes it first. The program calls it with
// noClose false; the watcher calls it with true once the window has accepted its Close event.
// Position and state are saved before closing, while the form still exists in full.
void CloseMyForm(QWidget* form, bool noClose) {
    TMainFrame* frame = MainFrame();
    if (!form || !frame)
        return;
    QMdiSubWindow* sub = SubWindowOf(form);
    // Taken before the close, so the window itself may still be in it: one entry or fewer means no
    // other window stays open.
    const QList<QMdiSubWindow*> subs = subWindows();
    // Only a normal window's place is saved; the size of a minimized or maximized one would
    // overwrite the remembered geometry.
    if (sub && !sub->isMinimized() && !sub->isMaximized())
        SaveFormPosition(form, QStringLiteral("WinPrefs"));
    SaveWindowState(form, QStringLiteral("WinPrefs"));
    // Copied now, as both are needed after the close.
    const QString caption = form->windowTitle();
    const QString formClass = FormClassOf(form);
    if (!noClose && sub) {
        // Setting the flag keeps the watcher from calling this function again for the same close.
        // After a refusal it has to be reset, or the window's own close button would no longer be
        // booked.
        SubWindowWatcher* w = watcherOf(sub);
        if (w)
            w->closing = true;
        // A window that keeps unsaved work open refuses; it stays booked as open.
        if (!sub->close()) {
            if (w)
                w->closing = false;
            return;
        }
    }
    if (subs.size() <= 1)
        frame->setSelectorsEnabled(true);
    frame->leaveWindowCycle(form);
    SetStatusText(FormatText(GetMsg(QStringLiteral("MSGTXT_24")), {QLatin1Char('\'') + caption + QLatin1Char('\'')}));
    g_lastClosed = formClass;
    // The closing window can still be in the area's list at this moment, so it is left out by its
    // caption.
    RefreshWindowMenu(caption);
    if (noClose) {
        // The window is on its way out: the selectors follow once it is gone.
        QTimer::singleShot(0, frame->mdiArea(), [] {
            if (TMainFrame* f = MainFrame(); f && f->mdiArea()->subWindowList().isEmpty())
                f->setSelectorsEnabled(true);
            RefreshWindowMenu();
        });
    }
}

QString LastClosedFormClass() {
    return g_lastClosed;
}

void SetStatusText(const QString& text) {
    if (TMainFrame* frame = MainFrame())
        frame->setStatusText(text);
}

QString StatusText() {
    TMainFrame* frame = MainFrame();
    return frame ? frame->statusText() : QString();
}

// The state is the index into the table, so the order of the texts must match the state numbers,
// with an entry for each state up to DBStateLost. Any other number gives an empty text.
QString DBStateText(int state) {
    static const char* texts[] = {"OK",
                                  "Aktualizacja pozycji...",
                                  "Anulowanie zmian...",
                                  "Usuwanie pozycji...",
                                  "Pobieranie danych z bufora...",
                                  "Pobieranie danych z serwera...",
                                  "Szukanie pierwszej pozycji...",
                                  "Szukanie ostatniej pozycji...",
                                  "Szukanie poprzedniej pozycji...",
                                  "Szukanie następnej pozycji...",
                                  "Wykonywanie zapytania SQL...",
                                  "Pobieranie danych ze słowników...",
                                  "Brak połączenia z serwerem bazy danych"};
    return state >= 0 && state <= DBStateLost ? QString::fromUtf8(texts[state]) : QString();
}

void SetDBState(int state) {
    if (TMainFrame* frame = MainFrame())
        frame->setDBState(state);
}

void ShowGreeting(bool welcome) {
    const QDateTime now = Clock::now();
    const QLocale pl(QLocale::Polish, QLocale::Poland);
    SetStatusText((welcome ? QStringLiteral("Witaj, dziś jest ") : QStringLiteral("Dziś jest ")) +
                  pl.toString(now.date(), QStringLiteral("d MMMM yyyy")) + QStringLiteral(" , ") +
                  QStringLiteral("godzina ") + now.toString(QStringLiteral("hh:mm")));
}

// Returns true when the other window is open and the user has been warned; the caller must then
// not open its own.
bool ShowWindowConflict(const QString& formClass) {
    QWidget* open = FindOpenForm(formClass);
    if (!open)
        return false;
    ShowWarning(FormatText(QStringLiteral("Nie można otworzyć tego okna, ponieważ okno \r\n'%s'\r\n jest otwarte"),
                           {open->windowTitle()}),
                QStringLiteral("8"));
    return true;
}

// On refusal it warns and moves the focus to the database selector. An empty name and "master" in
// any letter case count as no choice.
bool CheckDatabaseSelected() {
    const QString db = G().CurrentDB;
    if (!db.isEmpty() && db.toUpper() != QLatin1String("MASTER"))
        return true;
    ShowWarning(QStringLiteral("\r\n") + GetMsg(QStringLiteral("MSGDLG_23")));
    if (TMainFrame* frame = MainFrame())
        frame->focusDatabaseSelector();
    return false;
}

bool CheckWarehouseSelected() {
    // -1 stands for no warehouse chosen.
    if (G().CurrentMag != -1)
        return true;
    ShowWarning(QStringLiteral("\r\n") + GetMsg(QStringLiteral("MSGDLG_24")));
    return false;
}

bool CheckPrinterInstalled() {
    SetStatusText(GetMsg(QStringLiteral("MSGTXT_35")));
    // Without a printer the preview still shows and a printed document is written as a PDF by the program
    // itself: nothing is refused, the status line says where printing goes.
    const bool any = !QPrinterInfo::availablePrinterNames().isEmpty();
    SetStatusText(any ? QStringLiteral("OK")
                      : QStringLiteral("Brak drukarki w systemie - wydruki będą zapisywane jako dokumenty PDF"));
    return true;
}

// Rebuilds the whole menu from the open windows. The number rises only for windows that are
// listed, so leaving one out makes no gap.
void RefreshWindowMenu(const QString& exceptCaption) {
    TMainFrame* frame = MainFrame();
    if (!frame)
        return;
    QMenu* menu = frame->windowMenu();
    menu->clear();
    int n = 1;
    QMdiSubWindow* active = frame->mdiArea()->activeSubWindow();
    for (QMdiSubWindow* sub : subWindows()) {
        QWidget* w = sub->widget();
        if (!w || w->windowTitle() == exceptCaption)
            continue;
        // The number is padded to two places, so entries 1 to 9 line up with 10 and above.
        QAction* a = menu->addAction(QStringLiteral("%1. %2").arg(n, 2).arg(w->windowTitle().toUpper()));
        a->setCheckable(true);
        a->setChecked(sub == active);
        // The menu entry can outlive its window; the guarded pointer is then null and the click
        // activates nothing.
        QPointer<QMdiSubWindow> target(sub);
        // The actions form no exclusive group, so the others are unchecked by hand. Clicking the
        // entry that is already checked would switch it off, which is why it is checked again at
        // the end.
        QObject::connect(a, &QAction::triggered, menu, [target, menu, a] {
            for (QAction* other : menu->actions())
                other->setChecked(false);
            if (TMainFrame* f = MainFrame(); target && f)
                f->mdiArea()->setActiveSubWindow(target);
            a->setChecked(true);
        });
        ++n;
    }
}

// Moves the focus off a search button to the next usable control, once for each time the button's
// "Tag" is set to 1. Returns true when the move has been scheduled, not when it has happened.
bool FocusNextAfterSearch(QWidget* form, QAbstractButton* button) {
    // While the main window is being activated again the button is still only its window's focus widget.
    if (!form || !button || button->property("Tag").toInt() != 1 ||
        !(button->hasFocus() || button->window()->focusWidget() == button))
        return false;
    QPointer<QAbstractButton> b(button);
    // Waits for the event loop, so the move comes after the current event is finished. The timer
    // is dropped with the form, and the guarded pointer covers a button deleted earlier.
    QTimer::singleShot(0, form, [b] {
        // The next control the user could tab to: labels and the panels holding the controls take no focus.
        for (QWidget* w = b ? b->nextInFocusChain() : nullptr; w && w != b; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible()) {
                // The focus chain is a ring, so the loop ends when it is back at the button; if
                // nothing in between can take the focus, it stays where it is.
                w->setFocus(Qt::TabFocusReason);
                return;
            }
    });
    // Cleared at once, so a second call before the timer fires does not schedule another move.
    button->setProperty("Tag", 0);
    return true;
}

namespace {
// A null database value means that no lock date is set, which is not the same as an invalid date.
std::optional<QDate> LockDate(const TZorv_OkresSpraw& o) {
    if (o.DataBlokady.isNull())
        return std::nullopt;
    return o.DataBlokady.toDate();
}
} // namespace

// Supplies the session's period and lock date to the function of the same name that takes them as
// arguments. Without session variables no date is accepted.
bool CheckDateInPeriod(bool weekBefore, const QDate& date) {
    if (!SysVars)
        return false;
    const TZorv_OkresSpraw& o = SysVars->OkresSpraw;
    return kalvero::CheckDateInPeriod(weekBefore, date, o.DataOd, o.DataDo, LockDate(o));
}

// An empty text means there is no objection to the date. Without a session, or with a period that
// has no valid start, it does not object, whereas CheckDateInPeriod refuses when there is no
// session.
QString PeriodRefusal(bool weekBefore, const QDate& date) {
    // Without a session (a window shown alone) there is no period to hold a date to.
    if (!SysVars || !SysVars->OkresSpraw.DataOd.isValid())
        return {};
    const TZorv_OkresSpraw& o = SysVars->OkresSpraw;
    return kalvero::PeriodRefusal(weekBefore, date, o.DataOd, o.DataDo, LockDate(o));
}

// Needs MyDB to exist, as it passes on the module's connection.
int PrecyzjaJednostkiMiary(const QString& jm, int def) {
    return kalvero::PrecyzjaJednostkiMiary(MyDB->AdoConn1(), jm, def);
}

// Passes the session's cash module, user and rights to the check on the database; like the
// function above it needs MyDB.
bool UprawnionyDoKasy() {
    const SessionGlobals& g = G();
    return kalvero::UprawnionyDoKasy(MyDB->AdoConn1(), g.IDModKasa, g.CurrentUser, g.IsSysAdmin, g.UzywajKase);
}

namespace {
QString& stockDocumentWindow() {
    static QString cls;
    return cls;
}
} // namespace

// The class name is set from outside, so this file need not know the stock-document window.
void SetStockDocumentWindow(const QString& cls) {
    stockDocumentWindow() = cls;
}

// Does nothing until SetStockDocumentWindow has been called. The window opens at normal size; with
// an empty uid it is opened but not moved to a document. A refused window gives null and ends the
// call.
void ShowDocInDokList(const QString& uid, bool isIssue, int kodDok) {
    if (stockDocumentWindow().isEmpty())
        return;
    QWidget* w = ShowMyForm(stockDocumentWindow(), false);
    if (!w || !w->isVisible() || uid.isEmpty())
        return;
    // The stock-document window positions itself when it offers this entry point.
    if (IWorkWindow* ww = WorkWindow(w))
        ww->ShowDocument(uid, isIssue, kodDok);
}

} // namespace kalvero
