#pragma once

#include "U_DataWindow.h"

class QAction;
class QTreeWidget;

namespace kalvero {

class DbConnection;

// Registers the main menu item by item in toolSysMenu (depth-first order, the window menu left out) and
// lets sp_MinusMenu deal with the items no longer present. Returns the number of items registered.
int RegisterProgramMenu(DbConnection& conn, const QList<QAction*>& topItems, int idMod);

// The program's menu as stored in the database, shown as a tree; "Zaktualizuj" registers it again.
class TF_MenuPr : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_MenuPr(QWidget* parent = nullptr);
    void ReadTree();
    void Update();
    QTreeWidget* tree() const { return m_tree; }

protected:
    void AfterShowData() override { ReadTree(); }

private:
    QTreeWidget* m_tree;
};

} // namespace kalvero
