/*
 * Copies the running program's menu into toolSysMenu and shows the stored copy as a tree.
 * RegisterProgramMenu() walks the actions depth first, writing each named entry with its depth and
 * a running number, and these two values are all ReadTree() needs to rebuild the nesting. Update()
 * does one after the other, and rereads the table even when the write failed, so the tree shows
 * what the database holds.
 */
#include "FU_MenuPr.h"

#include "FU_MDI.h"
#include "U_DbConnection.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace kalvero {

int RegisterProgramMenu(DbConnection& conn, const QList<QAction*>& topItems, int idMod) {
    DbTransaction tx(conn);
    // Clears the mark on all of the module's rows; the walk sets it again on each entry it meets.
    // Rows still at 0 when sp_MinusMenu is called are those the present menu lacks.
    conn.exec(QStringLiteral("UPDATE toolSysMenu SET wsk = 0 WHERE IDMod = ?"), {idMod});
    int lp = 0;
    std::function<void(QAction*, int)> walk = [&](QAction* a, int depth) {
        if (a->isSeparator())
            return;
        // The object name, not the caption, is the key: a changed caption updates Nazwa in the
        // same row, while a renamed action gets a new row.
        const QString name = a->objectName().remove(QLatin1Char('&'));
        // Returning here passes over the entry's submenu too, so the children of an unnamed menu
        // are not registered.
        if (name.isEmpty() || name.compare(QLatin1String("MENUOKNA"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("menuOkna"), Qt::CaseInsensitive) == 0)
            return;
        // Numbered before its children: a menu with one item, followed by a second menu, gives (Lp
        // 1, depth 0), (2, 1), (3, 0).
        ++lp;
        conn.exec(
            QStringLiteral("INSERT INTO toolSysMenu (IDMod, Name, Nazwa, Poziom, Lp, wsk) VALUES (?, ?, ?, ?, ?, 1) "
                           "ON CONFLICT (IDMod, Name) DO UPDATE SET Nazwa = EXCLUDED.Nazwa, "
                           "Poziom = EXCLUDED.Poziom, Lp = EXCLUDED.Lp, wsk = 1"),
            {idMod, name, a->text().remove(QLatin1Char('&')), depth, lp});
        if (QMenu* m = a->menu())
            for (QAction* child : m->actions())
                walk(child, depth + 1);
    };
    for (QAction* top : topItems)
        walk(top, 0);
    conn.callProc(QStringLiteral("sp_MinusMenu"), {idMod});
    tx.commit();
    return lp;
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
    // The tree is already empty here, so without an open connection no old rows stay on view.
    if (!MyDB || !MyDB->AdoConn1().isOpen())
        return;
    try {
        const DbRows rows = MyDB->AdoConn1().exec(
            QStringLiteral("SELECT Name::text AS Name, Nazwa, Poziom FROM toolSysMenu WHERE IDMod = ? ORDER BY Lp"),
            {G().IDMod});
        QList<QTreeWidgetItem*> latest; // the latest item of each depth
        for (const DbRow& r : rows) {
            const int depth = int(r.integer(QStringLiteral("Poziom")));
            auto* item = new QTreeWidgetItem({r.str(QStringLiteral("Nazwa"))});
            item->setData(0, Qt::UserRole, r.str(QStringLiteral("Name")));
            // With latest = {A, B}, a row of depth 1 goes under A and latest becomes {A, C}, so a
            // following row of depth 2 lands under C. A row whose parent level is absent, such as
            // depth 3 straight after a top item, becomes a top item itself.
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
    if (!F_MDI || !MyDB)
        return;
    SetStatusText(QStringLiteral("Aktualizacja informacji o menu..."));
    try {
        RegisterProgramMenu(MyDB->AdoConn1(), F_MDI->menuBar()->actions(), G().IDMod);
    } catch (...) {
        HandleException(this, std::current_exception());
    }
    ReadTree();
    SetStatusText(QStringLiteral("OK"));
}

} // namespace kalvero
