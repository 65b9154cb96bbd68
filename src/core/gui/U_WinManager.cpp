#include "U_WinManager.h"

#include "FU_DebugWin.h"
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "U_FocusChg.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_SessionDb.h"
#include "U_SysVars.h"
#include "U_UserPrefs.h"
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
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QTextStream>
#include <QTimer>

namespace kalvero {

namespace {

QMap<QString, FormClassInfo>& registry() {
    static QMap<QString, FormClassInfo> r;
    return r;
}

QString g_lastClosed;

QString prefsSection(QWidget* form, const QString& section) {
    return section + QLatin1Char('\\') + form->objectName();
}

// What is positioned: the sub-window of a work window, or the window itself.
QWidget* frameOf(QWidget* form) {
    if (QMdiSubWindow* sub = SubWindowOf(form))
        return sub;
    return form;
}

// Routes a sub-window's own close button through CloseMyForm.
class SubWindowWatcher : public QObject {
public:
    explicit SubWindowWatcher(QWidget* form, QObject* parent) : QObject(parent), m_form(form) {}
    bool closing = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && !closing && m_form) {
            closing = true;
            CloseMyForm(m_form, true);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_form;
};

SubWindowWatcher* watcherOf(QMdiSubWindow* sub) {
    return sub ? sub->findChild<SubWindowWatcher*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QList<QMdiSubWindow*> subWindows() {
    if (!F_MDI)
        return {};
    return F_MDI->mdiArea()->subWindowList(QMdiArea::CreationOrder);
}

} // namespace

QString FormatText(const QString& format, const QVariantList& args) {
    return FormatMsg(format, args);
}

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

bool IsFormClassBuilt(const QString& className) {
    const FormClassInfo* info = FindFormClass(className);
    return info && info->factory && !info->placeholder;
}

const FormClassInfo* FindFormClass(const QString& className) {
    auto it = registry().constFind(className);
    return it == registry().constEnd() ? nullptr : &*it;
}

QStringList RegisteredFormClasses() {
    return registry().keys();
}

QMdiSubWindow* SubWindowOf(QWidget* form) {
    if (!form)
        return nullptr;
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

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

int GetFormAccessLevel(const QString& formClass) {
    if (G().IsSysAdmin)
        return AccessFull;
    const FormClassInfo* info = FindFormClass(formClass);
    if (!info)
        return AccessNone;
    if (info->noMenuRight)
        return AccessFull;
    QAction* item = F_MDI ? F_MDI->menuItem(info->menuItem) : nullptr;
    return item ? TF_MDI::itemRight(item) : AccessNone;
}

QWidget* ShowMyForm(const QString& formClass, bool restoreState) {
    if (!F_MDI || !CheckDatabaseSelected())
        return nullptr;
    const FormClassInfo* info = FindFormClass(formClass);
    if (!info || info->needsWarehouse) {
        if (!CheckWarehouseSelected())
            return nullptr;
    }
    const int level = GetFormAccessLevel(formClass);
    if (level == AccessNone || !info || !info->factory)
        return nullptr;
    if (QWidget* open = FindOpenForm(formClass)) {
        QMdiSubWindow* sub = SubWindowOf(open);
        if (sub->isMinimized())
            sub->showNormal();
        F_MDI->mdiArea()->setActiveSubWindow(sub);
        return open;
    }
    // A window that cannot be built raises before the selectors are locked.
    QWidget* form = info->factory();
    F_MDI->setSelectorsEnabled(false);
    form->setObjectName(info->globalName);
    form->setProperty("formClass", info->className);
    form->setProperty("AccessLevel", level);
    if (form->windowTitle().isEmpty())
        form->setWindowTitle(info->caption);
    form->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = F_MDI->mdiArea()->addSubWindow(form);
    sub->setObjectName(QStringLiteral("sub_") + info->globalName);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(form->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    sub->installEventFilter(new SubWindowWatcher(form, sub));
    SetStatusText(GetMsg(QStringLiteral("MSGTXT_23")) + QStringLiteral(" '") + form->windowTitle() + QLatin1Char('\''));
    if (F_MDI->FocusChg)
        F_MDI->FocusChg->Add(form);
    sub->resize(form->sizeHint().expandedTo(QSize(520, 360)));
    // A window without a remembered place opens down and right of the last one, so none hides another.
    const int step = 24 * ((subWindows().size() - 1) % 10);
    LoadFormPosition(form, QStringLiteral("WinPrefs"), 4 + step, 4 + step);
    Translate(form);
    sub->show();
    if (restoreState)
        LoadWindowState(form, QStringLiteral("WinPrefs"));
    else
        sub->showNormal();
    F_MDI->mdiArea()->setActiveSubWindow(sub);
    SetStatusText(QStringLiteral("OK"));
    RefreshWindowMenu();
    Trace(QStringLiteral("ShowMyForm: %1").arg(formClass));
    return form;
}

void CloseMyForm(QWidget* form, bool noClose) {
    if (!form || !F_MDI)
        return;
    QMdiSubWindow* sub = SubWindowOf(form);
    const QList<QMdiSubWindow*> subs = subWindows();
    if (subs.size() <= 1)
        F_MDI->setSelectorsEnabled(true);
    if (sub && !sub->isMinimized() && !sub->isMaximized())
        SaveFormPosition(form, QStringLiteral("WinPrefs"));
    SaveWindowState(form, QStringLiteral("WinPrefs"));
    if (F_MDI->FocusChg)
        F_MDI->FocusChg->Remove(form);
    const QString caption = form->windowTitle();
    SetStatusText(FormatText(GetMsg(QStringLiteral("MSGTXT_24")), {QLatin1Char('\'') + caption + QLatin1Char('\'')}));
    g_lastClosed = FormClassOf(form);
    if (!noClose && sub) {
        if (SubWindowWatcher* w = watcherOf(sub))
            w->closing = true;
        sub->close();
    }
    RefreshWindowMenu(caption);
    if (noClose) {
        // The window is on its way out: the selectors follow once it is gone.
        QTimer::singleShot(0, F_MDI, [] {
            if (F_MDI && F_MDI->mdiArea()->subWindowList().isEmpty())
                F_MDI->setSelectorsEnabled(true);
            RefreshWindowMenu();
        });
    }
}

QString LastClosedFormClass() {
    return g_lastClosed;
}

void SetStatusText(const QString& text) {
    if (F_MDI)
        F_MDI->setStatusText(text);
}

QString StatusText() {
    return F_MDI ? F_MDI->statusText() : QString();
}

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
    if (F_MDI)
        F_MDI->setDBState(state);
}

void ShowGreeting(bool welcome) {
    const QDateTime now = Clock::now();
    const QLocale pl(QLocale::Polish, QLocale::Poland);
    SetStatusText((welcome ? QStringLiteral("Witaj, dziś jest ") : QStringLiteral("Dziś jest ")) +
                  pl.toString(now.date(), QStringLiteral("d MMMM yyyy")) + QStringLiteral(" , ") +
                  QStringLiteral("godzina ") + now.toString(QStringLiteral("hh:mm")));
}

bool ShowWindowConflict(const QString& formClass) {
    QWidget* open = FindOpenForm(formClass);
    if (!open)
        return false;
    ShowDialog(dkUwaga,
               FormatText(QStringLiteral("Nie można otworzyć tego okna, ponieważ okno \r\n'%s'\r\n jest otwarte"),
                          {open->windowTitle()}),
               dbZamknij, nullptr, 6, QStringLiteral("8"), true);
    return true;
}

bool CheckDatabaseSelected() {
    const QString db = G().CurrentDB;
    if (!db.isEmpty() && db.toUpper() != QLatin1String("MASTER"))
        return true;
    ShowDialog(dkUwaga, QStringLiteral("\r\n") + GetMsg(QStringLiteral("MSGDLG_23")), dbZamknij, nullptr, 0,
               QStringLiteral("NO BEEP"), true);
    if (F_MDI)
        F_MDI->SelCurrDB()->setFocus();
    return false;
}

bool CheckWarehouseSelected() {
    if (G().CurrentMag != -1)
        return true;
    ShowDialog(dkUwaga, QStringLiteral("\r\n") + GetMsg(QStringLiteral("MSGDLG_24")), dbZamknij, nullptr, 0,
               QStringLiteral("NO BEEP"), true);
    return false;
}

bool CheckPrinterInstalled() {
    SetStatusText(GetMsg(QStringLiteral("MSGTXT_35")));
    const bool any = !QPrinterInfo::availablePrinterNames().isEmpty();
    if (!any)
        ShowDialog(dkInformacja, QStringLiteral("\r\n") + GetMsg(QStringLiteral("MSGDLG_30")), dbZamknij, nullptr, 0,
                   QStringLiteral("0"), true);
    SetStatusText(QStringLiteral("OK"));
    return any;
}

void RefreshWindowMenu(const QString& exceptCaption) {
    if (!F_MDI)
        return;
    QMenu* menu = F_MDI->windowMenu();
    menu->clear();
    int n = 1;
    QMdiSubWindow* active = F_MDI->mdiArea()->activeSubWindow();
    for (QMdiSubWindow* sub : subWindows()) {
        QWidget* w = sub->widget();
        if (!w || w->windowTitle() == exceptCaption)
            continue;
        QAction* a = menu->addAction(QStringLiteral("%1. %2").arg(n, 2).arg(w->windowTitle().toUpper()));
        a->setCheckable(true);
        a->setChecked(sub == active);
        QPointer<QMdiSubWindow> target(sub);
        QObject::connect(a, &QAction::triggered, menu, [target, menu, a] {
            for (QAction* other : menu->actions())
                other->setChecked(false);
            if (target && F_MDI)
                F_MDI->mdiArea()->setActiveSubWindow(target);
            a->setChecked(true);
        });
        ++n;
    }
}

void LoadFormPosition(QWidget* form, const QString& section, int defLeft, int defTop) {
    const QString sec = prefsSection(form, section);
    QWidget* f = frameOf(form);
    const int top = prefs::ReadInt(sec, QStringLiteral("Position.Top"), defTop);
    const int left = prefs::ReadInt(sec, QStringLiteral("Position.Left"), defLeft);
    f->move(left, top);
}

void SaveFormPosition(QWidget* form, const QString& section) {
    const QString sec = prefsSection(form, section);
    QWidget* f = frameOf(form);
    prefs::Write(sec, QStringLiteral("Position.Top"), QString::number(f->y()));
    prefs::Write(sec, QStringLiteral("Position.Left"), QString::number(f->x()));
}

void LoadFormSize(QWidget* form, const QString& section, int defWidth, int defHeight) {
    const QString sec = prefsSection(form, section);
    frameOf(form)->resize(prefs::ReadInt(sec, QStringLiteral("Width"), defWidth),
                          prefs::ReadInt(sec, QStringLiteral("Height"), defHeight));
}

void SaveFormSize(QWidget* form, const QString& section) {
    const QString sec = prefsSection(form, section);
    QWidget* f = frameOf(form);
    prefs::Write(sec, QStringLiteral("Width"), QString::number(f->width()));
    prefs::Write(sec, QStringLiteral("Height"), QString::number(f->height()));
}

void LoadWindowState(QWidget* form, const QString& section) {
    const QString s = prefs::Read(prefsSection(form, section), QStringLiteral("WindowState"));
    QWidget* f = frameOf(form);
    if (s == QLatin1String("MIN"))
        f->showMinimized();
    else if (s == QLatin1String("NORMAL"))
        f->showNormal();
    else if (s == QLatin1String("MAX"))
        f->showMaximized();
}

void SaveWindowState(QWidget* form, const QString& section) {
    QWidget* f = frameOf(form);
    const QString s = f->isMinimized()   ? QStringLiteral("MIN")
                      : f->isMaximized() ? QStringLiteral("MAX")
                                         : QStringLiteral("NORMAL");
    prefs::Write(prefsSection(form, section), QStringLiteral("WindowState"), s);
}

QVariant LoadFieldValue(const QString& section, const QString& name) {
    const QString v = prefs::Read(QStringLiteral("WinPrefs\\") + section, QStringLiteral("SavedValueOf_") + name);
    return v.isEmpty() ? QVariant() : QVariant(v);
}

void SaveFieldValue(const QString& section, const QString& name, const QString& text) {
    prefs::Write(QStringLiteral("WinPrefs\\") + section, QStringLiteral("SavedValueOf_") + name, text);
}

QString LoadKeyValue(const QString& section, const QString& key) {
    return prefs::Read(QStringLiteral("WinPrefs\\") + section, QStringLiteral("SavedValueOfKey_") + key);
}

void SaveKeyValue(const QString& section, const QString& key, const QString& value) {
    prefs::Write(QStringLiteral("WinPrefs\\") + section, QStringLiteral("SavedValueOfKey_") + key, value);
}

bool FocusNextAfterSearch(QWidget* form, QAbstractButton* button) {
    if (!form || !button || !button->hasFocus() || button->property("Tag").toInt() != 1)
        return false;
    QPointer<QAbstractButton> b(button);
    QTimer::singleShot(0, form, [b] {
        if (b && b->nextInFocusChain())
            b->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    });
    button->setProperty("Tag", 0);
    return true;
}

bool CheckDateInPeriod(bool weekBefore, const QDate& date) {
    if (!SysVars)
        return false;
    const TZorv_OkresSpraw& o = SysVars->OkresSpraw;
    std::optional<QDate> lock;
    if (!o.DataBlokady.isNull())
        lock = o.DataBlokady.toDate();
    return kalvero::CheckDateInPeriod(weekBefore, date, o.DataOd, o.DataDo, lock);
}

int PrecyzjaJednostkiMiary(const QString& jm, int def) {
    return kalvero::PrecyzjaJednostkiMiary(MyDB->AdoConn1(), jm, def);
}

bool UprawnionyDoKasy() {
    const SessionGlobals& g = G();
    return kalvero::UprawnionyDoKasy(MyDB->AdoConn1(), g.IDModKasa, g.CurrentUser, g.IsSysAdmin, g.UzywajKase);
}

QString CsvLine(const QStringList& values, QChar separator) {
    QStringList out;
    out.reserve(values.size());
    for (const QString& v : values) {
        if (v.contains(separator) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')) ||
            v.contains(QLatin1Char('\r'))) {
            QString q = v;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out << v;
        }
    }
    return out.join(separator);
}

void ExportGridToCSV(QTableView* grid, const QString& fileName, QWidget* owner,
                     std::function<QString(const QString&, const QString&)> chooseFile) {
    QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model || model->rowCount() == 0) {
        ShowDialog(dkInformacja, QStringLiteral("Nie ma żadnych rekordów do wyeksportowania!"), dbZamknij, nullptr, 0,
                   QStringLiteral("NO BEEP"), true);
        return;
    }
    const QString sepText = prefs::Read(QStringLiteral("Config"), QStringLiteral("Separator CSV"));
    const QChar sep = sepText.isEmpty() ? QLatin1Char(';') : sepText.at(0);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Eksporty");
    if (!QDir().mkpath(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString target;
    if (chooseFile) {
        target = chooseFile(folder, fileName);
    } else {
        target = QFileDialog::getSaveFileName(owner, QString(), folder + QLatin1Char('/') + fileName,
                                              QStringLiteral("Pliki tekstowe (*.csv *.txt)"));
        if (!target.isEmpty() && QFileInfo(target).suffix().isEmpty())
            target += QStringLiteral(".csv");
    }
    if (target.isEmpty())
        return;
    QList<int> columns;
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            columns << c;
    auto rowValues = [&](int row) {
        QStringList vals;
        for (int c : columns)
            vals << model->index(row, c).data(Qt::DisplayRole).toString();
        return vals;
    };
    QStringList lines;
    QStringList titles;
    for (int c : columns)
        titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << CsvLine(titles, sep);
    grid->setUpdatesEnabled(false);
    const QModelIndexList selected =
        grid->selectionModel() ? grid->selectionModel()->selectedRows() : QModelIndexList();
    const QModelIndex current = grid->currentIndex();
    if (selected.isEmpty()) {
        for (int r = 0; r < model->rowCount(); ++r)
            lines << CsvLine(rowValues(r), sep);
        grid->setCurrentIndex(current);
    } else {
        for (const QModelIndex& i : selected)
            lines << CsvLine(rowValues(i.row()), sep);
    }
    grid->setUpdatesEnabled(true);
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowDialog(dkBladLokalny, QStringLiteral("Nie można zapisać pliku %1").arg(target), dbZamknij, nullptr, 0,
                   QStringLiteral("0"), true);
        return;
    }
    f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    f.write("\r\n");
}

int FindGridColumn(const QString& fieldName, QTableView* grid) {
    if (!grid || !grid->model())
        return -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        const QVariant field = grid->model()->headerData(c, Qt::Horizontal, Qt::UserRole);
        const QString name = field.isValid() ? field.toString()
                                             : grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (name == fieldName)
            return c;
    }
    return -1;
}

void ShowDocInDokList(const QString& uid, bool isIssue, int kodDok) {
    QWidget* w = ShowMyForm(QStringLiteral("TF_DokList"), false);
    if (!w || !w->isVisible() || uid.isEmpty())
        return;
    // The stock-document window positions itself when it offers this entry point.
    if (IWorkWindow* ww = WorkWindow(w))
        ww->ShowDocument(uid, isIssue, kodDok);
}

} // namespace kalvero
