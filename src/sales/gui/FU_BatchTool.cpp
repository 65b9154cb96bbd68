/*
 * Frame for a window that lists documents, lets the user tick them and runs one operation per
 * ticked row. Opening the second tab calls LoadList, which confirms the date fields and fills the
 * list from Rows; Wykonaj then calls BeforeRun once and RunRow for each ticked item. m_running
 * blocks a second run and the row commands meanwhile, and UpdateButtons must follow a change of
 * page, list or that flag. SetMenu adds commands for single rows: the chosen one stays marked and
 * runs again on later row clicks.
 */
#include "FU_BatchTool.h"

#include "U_ColumnsWhole.h"
#include "U_DateField.h"
#include "U_DbConnection.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvero {

TF_BatchTool::TF_BatchTool(const QString& objectName, const QString& caption, const QStringList& headers,
                           QWidget* parent)
    : TDataWindow(objectName, caption, parent) {
    auto* v = new QVBoxLayout(this);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("pgMain"));
    m_params = new QWidget;
    m_params->setObjectName(QStringLiteral("tsParametry"));
    m_pages->addTab(m_params, QStringLiteral("&1. Parametry"));
    m_list = new QTreeWidget;
    m_list->setObjectName(QStringLiteral("listView"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHeaderLabels(headers);
    m_list->setToolTip(
        QStringLiteral("Prawy klawisz myszy udostępnia dodatkowe funkcje, między innymi wywołanie okna faktury"));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    const int widths[] = {150, 80, 110, 170, 110};
    // Both limits are needed: there may be fewer headers than widths, and columns past the fifth
    // have no width here and keep their default.
    for (int i = 0; i < headers.size() && i < 5; ++i)
        m_list->setColumnWidth(i, widths[i]);
    m_pages->addTab(m_list, QStringLiteral("&2. Lista dokumentów"));
    ShowColumnsWhole(this, m_list);
    v->addWidget(m_pages, 1);

    auto* bottom = new QHBoxLayout;
    m_btnSelectAll = new QPushButton(QStringLiteral("&Wybierz wszystko"));
    m_btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    m_btnInvert = new QPushButton(QStringLiteral("Odwróć"));
    m_btnInvert->setObjectName(QStringLiteral("btnInvert"));
    m_panPrg = new QLabel(QStringLiteral("Postęp"));
    m_panPrg->setObjectName(QStringLiteral("panPrg"));
    m_panPrg->setMinimumWidth(90);
    m_prgBar = new QProgressBar;
    m_prgBar->setObjectName(QStringLiteral("prgBar"));
    m_prgBar->setTextVisible(false);
    m_prgBar->setValue(0);
    m_btnSave = new QPushButton(QStringLiteral("Wykonaj"));
    m_btnSave->setObjectName(QStringLiteral("btnSave"));
    auto* cancel = new QPushButton(QStringLiteral("&Zamknij"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(m_btnSelectAll);
    bottom->addWidget(m_btnInvert);
    bottom->addWidget(m_panPrg);
    bottom->addWidget(m_prgBar, 1);
    bottom->addWidget(m_btnSave);
    bottom->addWidget(cancel);
    v->addLayout(bottom);
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("mnuFaktury"));

    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged. Each switch to the list tab rebuilds the list, so earlier ticks and results
    // are lost.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            Guarded([this] { LoadList(); });
        else
            UpdateButtons();
    });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { Wykonaj(); });
    connect(m_btnSelectAll, &QPushButton::clicked, this, [this] { ZaznaczWszystko(); });
    connect(m_btnInvert, &QPushButton::clicked, this, [this] { Odwroc(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWindow(); });
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (!m_commands.isEmpty())
            m_menu->popup(m_list->viewport()->mapToGlobal(p));
    });
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { act(item); });
    UpdateButtons();
    RememberSize(620, 400);
}

void TF_BatchTool::SetMenu(const QList<MenuCommand>& commands) {
    m_commands = commands;
    // The exclusive group keeps at most one command checked, in step with the single index in
    // m_marked.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < commands.size(); ++i) {
        QAction* a = m_menu->addAction(commands[i].text);
        a->setCheckable(true);
        group->addAction(a);
        m_actions << a;
        // The captured position is what WybierzPolecenie uses to index both m_commands and
        // m_actions, so the two lists must keep the same order.
        connect(a, &QAction::triggered, this, [this, i] { WybierzPolecenie(i); });
    }
    UpdateButtons();
}

void TF_BatchTool::WybierzPolecenie(int index) {
    if (index < 0 || index >= m_commands.size())
        return;
    m_marked = index;
    // setChecked does not emit triggered, so this cannot call itself again; it shows the mark also
    // when the call comes from code and not from the menu.
    m_actions[index]->setChecked(true);
    act(m_list->currentItem());
}

void TF_BatchTool::act(QTreeWidgetItem* item) {
    // Does nothing without a row, without a chosen command or during a run, so callers may pass a
    // null current item.
    if (!item || m_marked < 0 || m_running)
        return;
    const MenuCommand& cmd = m_commands[m_marked];
    // Each command names the column that holds the id it needs; a blank cell means there is
    // nothing to act on.
    const QString uid = item->text(cmd.column).trimmed();
    if (!uid.isEmpty())
        Guarded([&] { cmd.action(uid); });
}

void TF_BatchTool::LoadList() {
    // Cleared before the dates are checked, so a refused date leaves an empty list and not rows
    // that belong to earlier parameters.
    m_list->clear();
    if (!DatesRead()) {
        UpdateButtons();
        return;
    }
    const QList<Row> rows = Rows();
    for (const Row& r : rows) {
        auto* item = new QTreeWidgetItem(m_list, r.cells);
        item->setCheckState(0, Qt::Checked);
    }
    // With a current row set, a menu command chosen straight away has something to act on, since
    // WybierzPolecenie passes the current item to act.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    UpdateButtons();
}

void TF_BatchTool::UpdateButtons() {
    const bool rows = m_pages->currentIndex() == 1 && m_list->topLevelItemCount() > 0 && !m_running;
    m_btnSelectAll->setEnabled(rows);
    m_btnInvert->setEnabled(rows);
    // CanRun is asked only when rows is true. The call at the end of the constructor therefore
    // never reaches it, as the first tab is current then.
    m_btnSave->setEnabled(rows && CanRun());
    for (QAction* a : m_actions)
        a->setEnabled(m_list->topLevelItemCount() > 0);
}

void TF_BatchTool::ZaznaczWszystko() {
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void TF_BatchTool::Odwroc() {
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = m_list->topLevelItem(i);
        it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

bool TF_BatchTool::DatesRead() {
    // Finds the date fields at any depth of the parameter page and stops at the first one that
    // refuses; a page without date fields passes.
    for (TDateField* f : m_params->findChildren<TDateField*>())
        if (!f->confirm())
            return false;
    return true;
}

void TF_BatchTool::Wykonaj() {
    if (m_running)
        return;
    // Both checks come before any change of state, so a refused date or a failed BeforeRun leaves
    // the window as it was.
    if (!DatesRead() || !Guarded([this] { BeforeRun(); }))
        return;
    // The ticked rows are gathered first, which fixes the count for the progress and the set of
    // rows to run. These are pointers into the list, so LoadList, which deletes the items, must
    // not run before the loop ends.
    QList<QTreeWidgetItem*> ticked;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked << m_list->topLevelItem(i);
    const int n = int(ticked.size());
    m_running = true;
    UpdateButtons();
    m_panPrg->setText(QStringLiteral("Postęp: %1/%2").arg(0).arg(n));
    // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is at least 1.
    m_prgBar->setRange(0, qMax(n, 1));
    m_prgBar->setValue(0);
    int k = 0;
    for (QTreeWidgetItem* item : ticked) {
        ++k;
        // The counter is raised before the row runs, so with three rows the label reads 1/3 while
        // the first is being worked on.
        m_panPrg->setText(QStringLiteral("Postęp: %1/%2").arg(k).arg(n));
        m_prgBar->setValue(k);
        // Lets the label and bar repaint between rows. User input is held back here, so a click on
        // a tab cannot rebuild the list in the middle of the loop.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Each row is its own transaction in the database: a refusal leaves nothing of that row and the run goes
        // on with the next one; the row shows the failure and its reason.
        try {
            RunRow(item);
        } catch (const EDatabaseError& e) {
            // Handlers are tried in order, so the database one stands ahead of the general one to
            // take the reason from DbErrorText.
            LogCaughtError(QStringLiteral("%1: %2").arg(objectName(), item->text(0)), std::current_exception());
            item->setText(ColResult, FailureText());
            item->setForeground(ColResult, QColor(176, 0, 0));
            item->setToolTip(ColResult, DbErrorText(e));
        } catch (const std::exception& e) {
            LogCaughtError(QStringLiteral("%1: %2").arg(objectName(), item->text(0)), std::current_exception());
            item->setText(ColResult, FailureText());
            item->setForeground(ColResult, QColor(176, 0, 0));
            item->setToolTip(ColResult, ErrorText(e));
        }
    }
    m_panPrg->setText(n == 0 ? QStringLiteral("Postęp: 0/0") : QStringLiteral("Postęp"));
    // Cleared before UpdateButtons, which reads the flag and would otherwise leave the buttons
    // disabled.
    m_running = false;
    UpdateButtons();
}

} // namespace kalvero
