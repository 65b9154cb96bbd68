#pragma once

#include "U_AsortTree.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QTreeView;
class QWidget;
class QDockWidget;

namespace kalvero {

class TField;

// The main window's assortment panel and the picker of a node for every window that needs one. The panel
// ("ASORTYMENT") is a dock of the main window; it shows the tree of tslAsortyment, follows the assortment
// dictionary window while that is open, and hands a chosen node (Enter or a double click) to `OnSelect`.
class TMyAsortTree : public QObject {
    Q_OBJECT
public:
    explicit TMyAsortTree(QObject* parent = nullptr);
    ~TMyAsortTree() override;
    // The one tree of the program (created on first use, owned by the main window when there is one).
    static TMyAsortTree* Instance();

    std::function<void(TMyAsortTree* sender, const TNodeData& node)> OnSelect;
    TNodeData Selected;
    int Tag = -1;
    // Set while the assortment dictionary window is open: the panel then stays after a choice.
    bool DictionaryOpen = false;

    QWidget* Panel();
    QTreeView* Tree();
    TAsortTreeModel* Model() const { return m_model; }
    // Builds the tree from the table and fits the panel's width.
    void Reload();
    void LoadFromTable();
    void ShowPanel();
    void HidePanel();
    bool PanelVisible() const;
    // The picker: shows and loads the panel when hidden (clearing the caller's field and taking its tag).
    void ShowTree(TField* field, int tag);
    void SelectById(int id);
    // Hands the selected node to OnSelect; sound "8" when none is selected.
    void Choose();
    // The data of the tree's selected node with the picker's tag; remembered as Selected when asked.
    TNodeData GetNodeData(bool remember);

private:
    void build();
    void fitPanelWidth();
    void treeChange();

    TAsortTreeModel* m_model;
    QPointer<QWidget> m_panel;
    QPointer<QDockWidget> m_dock;
    QTreeView* m_tree = nullptr;
    bool m_showing = false;
};

} // namespace kalvero
