/*
 * Copies the running program's menu into the database and shows the stored copy as a tree.
 * RegisterProgramMenu flattens the menu into a list of names, captions and depths; ReadTree
 * rebuilds the nesting from the depths alone, so the order of the rows matters. Showing the window
 * only reads, while the update button saves the menu of the main frame and then reads it back.
 */
#include "FU_MenuPr.h"

#include "U_DbConnection.h"
#include "U_Globals.h"
#include "U_MainFrame.h"
#include "U_MyDB.h"
#include "U_SessionDb.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace kalvero {

int RegisterProgramMenu(DbConnection& conn, const QList<QAction*>& topItems, int idMod) {
    QList<ProgramMenuItem> items;
    // A std::function, because the lambda calls itself for submenus. Each parent is appended
    // before its children, the order ReadTree needs to rebuild the tree.
    std::function<void(QAction*, int)> walk = [&](QAction* a, int depth) {
        if (a->isSeparator())
            return;
        const QString name = a->objectName().remove(QLatin1Char('&'));
        // Returning here leaves out the whole submenu as well, not just the entry. An action
        // without an object name has no key to be stored under.
        if (name.isEmpty() || name.compare(QLatin1String("MENUOKNA"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("menuOkna"), Qt::CaseInsensitive) == 0)
            return;
        items << ProgramMenuItem{name, a->text().remove(QLatin1Char('&')), depth};
        if (QMenu* m = a->menu())
            for (QAction* child : m->actions())
                walk(child, depth + 1);
    };
    for (QAction* top : topItems)
        walk(top, 0);
    return SaveProgramMenu(conn, idMod, items);
}

TF_MenuPr::TF_MenuPr(QWidget* parent)
    : TDataWindow(QStringLiteral("F_MenuPr"), QStringLiteral("Menu programu zapisane w bazie"), parent) {
    auto* v = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvMenu"));
    m_tree->setHeaderHidden(true);
    v->addWidget(m_tree);
    auto* row = new QHBoxLayout;
    auto* upd = new QPushButton(QStringLiteral("Zaktualizuj"), this);
    upd->setObjectName(QStringLiteral("btnZaktualizuj"));
    auto* close = new QPushButton(QStringLiteral("Zamknij"), this);
    close->setObjectName(QStringLiteral("btnZamknij"));
    row->addWidget(upd);
    row->addStretch();
    row->addWidget(close);
    v->addLayout(row);
    connect(upd, &QPushButton::clicked, this, &TF_MenuPr::Update);
    connect(close, &QPushButton::clicked, this, &TF_MenuPr::CloseWindow);
    resize(420, 520);
}

void TF_MenuPr::ReadTree() {
    m_tree->clear();
    // The tree is already cleared, so without an open connection it stays empty instead of showing
    // old rows.
    if (!MyDB || !MyDB->AdoConn1().isOpen())
        return;
    try {
        QList<QTreeWidgetItem*> latest; // the latest item of each depth
        for (const ProgramMenuItem& stored : ReadProgramMenu(MyDB->AdoConn1(), G().IDMod)) {
            const int depth = stored.depth;
            auto* item = new QTreeWidgetItem({stored.caption});
            item->setData(0, Qt::UserRole, stored.name);
            // With depths 0, 1, 2, 1 for A, B, C, D: A starts the list, B goes under A, C under B;
            // D finds A at index 0, and the list is cut to A before D is appended, so later
            // children cannot land under B. A row whose depth skips a level, such as 2 right after
            // 0, has no parent here and becomes a top-level item.
            if (depth <= 0 || latest.size() < depth || !latest[depth - 1]) {
                m_tree->addTopLevelItem(item);
                latest = {item};
            } else {
                latest[depth - 1]->addChild(item);
                latest.resize(depth);
                latest.append(item);
            }
        }
        m_tree->expandAll();
        if (m_tree->topLevelItemCount() > 0)
            m_tree->setCurrentItem(m_tree->topLevelItem(0));
    } catch (...) {
        HandleException(this, std::current_exception());
    }
}

void TF_MenuPr::Update() {
    // The menu is taken from the main frame's window, so nothing is registered when there is no
    // frame or it is not a QMainWindow.
    QMainWindow* frame = MainFrame() ? qobject_cast<QMainWindow*>(MainFrame()->frameWindow()) : nullptr;
    if (!frame || !MyDB)
        return;
    SetStatusText(QStringLiteral("Aktualizacja informacji o menu..."));
    try {
        RegisterProgramMenu(MyDB->AdoConn1(), frame->menuBar()->actions(), G().IDMod);
    } catch (...) {
        HandleException(this, std::current_exception());
    }
    // Read back after an error too, so the tree shows what the database holds and not what was to
    // be saved.
    ReadTree();
    SetStatusText(QStringLiteral("OK"));
}

} // namespace kalvero
