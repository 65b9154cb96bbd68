/*
 * Keeps one shared assortment tree and its panel, docked in the main window or free-standing when
 * there is none. Widgets are built on first need, so each method that needs them calls build()
 * first. Rows go from the table into the model. A change of the current node runs treeChange(),
 * which stores it in Selected and moves an open dictionary dataset to the same row. Enter or a
 * double click goes to Choose(), which passes a copy of the node to OnSelect. Tag travels with
 * that copy, so the handler can tell which request it answers.
 */
#include "U_AsortTreeUi.h"

#include "FU_MDI.h"
#include "U_DataSet.h"
#include "U_Languages.h"
#include "U_MasterDataDb.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// Pictures of the nodes: a main node, a sub-node, each in a second form when shown on the web.
class TNodeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class sets the decoration flag only when the model supplies a picture itself. Here
    // the picture comes from ImageRole, so the flag is set by hand; without it the icon would not
    // be drawn. Any value other than 2, 3 or 4 gets the plain file icon.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(o, index);
        const int image = index.data(TAsortTreeModel::ImageRole).toInt();
        QStyle* s = QApplication::style();
        o->features |= QStyleOptionViewItem::HasDecoration;
        o->icon = s->standardIcon(image == 2   ? QStyle::SP_DirIcon
                                  : image == 4 ? QStyle::SP_DirLinkIcon
                                  : image == 3 ? QStyle::SP_FileLinkIcon
                                               : QStyle::SP_FileIcon);
    }
};

// Enter in the tree chooses the node.
class TTreeKeys : public QObject {
public:
    TTreeKeys(TMyAsortTree* owner, QObject* parent) : QObject(parent), m_owner(owner) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Qt reports the main Enter key and the one on the numeric pad as two different keys.
            // Returning true keeps the key from the view's own handling.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                m_owner->Choose();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    TMyAsortTree* m_owner;
};

// Clears itself when the tree is destroyed, whether by Instance() or together with the main
// window, so the next Instance() call makes a new one.
QPointer<TMyAsortTree> g_tree;

} // namespace

TMyAsortTree::TMyAsortTree(QObject* parent) : QObject(parent), m_model(new TAsortTreeModel(this)) {}

TMyAsortTree::~TMyAsortTree() {
    // Deleting the dock also destroys the panel inside it, and both guarded pointers then become
    // null. The second delete therefore does work only for a panel that never had a dock.
    delete m_dock;
    if (!m_dock)
        delete m_panel;
}

TMyAsortTree* TMyAsortTree::Instance() {
    // The main window owns the tree; without one (tools, tests) it lives to the end of the process, since its
    // panel must not be destroyed after the application object. A tree made before the main window stands in no
    // window of it: the main window made since gets a tree docked beside its area.
    if (g_tree && F_MDI && g_tree->parent() != F_MDI)
        delete g_tree;
    if (!g_tree)
        g_tree = new TMyAsortTree(F_MDI);
    return g_tree;
}

// Does nothing once the panel exists, so callers may repeat it freely. Whether there is a dock is
// decided here once, by the presence of the main window at that moment.
void TMyAsortTree::build() {
    if (m_panel)
        return;
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("ToolPan_ASORT"));
    panel->setMinimumWidth(128);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(2, 2, 2, 2);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("ASORTYMENT"), panel);
    title->setObjectName(QStringLiteral("ToolPan_ASORT_Title"));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    top->addWidget(title, 1);
    auto* refresh = new QToolButton(panel);
    refresh->setObjectName(QStringLiteral("ToolPan_ASORT_btnREFRESH"));
    refresh->setToolTip(QStringLiteral("Przeładuj listę"));
    refresh->setIcon(panel->style()->standardIcon(QStyle::SP_BrowserReload));
    connect(refresh, &QToolButton::clicked, this, [this] {
        try {
            // An open dictionary is requeried first, then the tree is read again. A dataset being
            // edited is left alone, so the typed row is not lost. Errors are handled inside the
            // slot, because an exception must not pass through Qt's event loop.
            if (MyDB)
                if (TDataSet* t = MyDB->DataSet(QStringLiteral("tsl_Asortyment")); t && t->active() && !IsEditing(t))
                    RequeryKeepRow(t);
            Reload();
        } catch (...) {
            HandleException(m_panel, std::current_exception());
        }
    });
    top->addWidget(refresh);
    auto* close = new QToolButton(panel);
    close->setObjectName(QStringLiteral("ToolPan_ASORT_btnCLOSE"));
    close->setText(QStringLiteral("X"));
    connect(close, &QToolButton::clicked, this, [this] { HidePanel(); });
    top->addWidget(close);
    v->addLayout(top);
    m_tree = new QTreeView(panel);
    m_tree->setObjectName(QStringLiteral("treeAsortyment"));
    m_tree->setToolTip(QStringLiteral("Wybierz grupę (ENTER lub podwójne kliknięcie zatwierdza wybór)"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setItemDelegate(new TNodeDelegate(m_tree));
    m_tree->setModel(m_model);
    m_tree->installEventFilter(new TTreeKeys(this, m_tree));
    connect(m_tree, &QTreeView::doubleClicked, this, [this] { Choose(); });
    // Must follow setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the wrong object.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { treeChange(); });
    v->addWidget(m_tree, 1);
    m_panel = panel;
    if (F_MDI) {
        m_dock = new QDockWidget(F_MDI);
        m_dock->setObjectName(QStringLiteral("ToolPan_ASORT_SPLIT"));
        // An empty widget replaces the dock's own title bar, since the panel brings its own
        // caption and close button.
        m_dock->setTitleBarWidget(new QWidget(m_dock));
        m_dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        m_dock->setWidget(panel);
        F_MDI->addDockWidget(Qt::LeftDockWidgetArea, m_dock);
        m_dock->hide();
    } else {
        panel->setWindowTitle(QStringLiteral("ASORTYMENT"));
        panel->resize(260, 480);
    }
}

QWidget* TMyAsortTree::Panel() {
    build();
    return m_panel;
}

QTreeView* TMyAsortTree::Tree() {
    build();
    return m_tree;
}

void TMyAsortTree::LoadFromTable() {
    build();
    if (!MyDB)
        return;
    SetStatusText(GetMsg(QStringLiteral("MSGTXT_40")));
    // The rows are read before anything is reset: if the read throws, the old tree and Selected
    // stay as they were.
    const QVector<TNodeData> rows = WczytajAsortyment(MyDB->AdoConn1());
    Selected = TNodeData();
    m_model->load(rows);
    SetStatusText(QStringLiteral("OK"));
}

void TMyAsortTree::Reload() {
    LoadFromTable();
    fitPanelWidth();
}

void TMyAsortTree::fitPanelWidth() {
    // The widest top-level texts decide; a deep tree is not expanded just to measure it.
    const QFontMetrics fm(m_tree->font());
    int width = 0;
    const int depthIndent = m_tree->indentation();
    // The walk visits children whether or not they are expanded, and the shared budget stops it
    // after about 2000 nodes. A std::function is used because the lambda has to call itself by
    // name.
    std::function<void(const QModelIndex&, int, int&)> walk = [&](const QModelIndex& parent, int depth, int& budget) {
        for (int r = 0; r < m_model->rowCount(parent) && budget > 0; ++r, --budget) {
            const QModelIndex i = m_model->index(r, 0, parent);
            // For example, a text 100 pixels wide at depth 2 with an indentation of 20 needs 100 +
            // 40 + 40 = 180. The panel then asks for 180 + 24 = 204, within the limits of 128 and
            // 420.
            width = qMax(width, fm.horizontalAdvance(i.data().toString()) + depth * depthIndent + 40);
            walk(i, depth + 1, budget);
        }
    };
    int budget = 2000;
    walk(QModelIndex(), 1, budget);
    // Never narrower than its title bar needs.
    const int w = qMax(qBound(128, width + 24, 420), m_panel->minimumSizeHint().width());
    if (m_dock)
        F_MDI->resizeDocks({m_dock}, {w}, Qt::Horizontal);
    else if (m_panel)
        m_panel->resize(w, m_panel->height());
}

void TMyAsortTree::ShowPanel() {
    build();
    m_showing = true;
    if (m_dock)
        m_dock->show();
    else
        m_panel->show();
    m_panel->setEnabled(true);
    m_showing = false;
}

void TMyAsortTree::HidePanel() {
    if (m_dock)
        m_dock->hide();
    else if (m_panel)
        m_panel->hide();
}

bool TMyAsortTree::PanelVisible() const {
    return m_dock ? m_dock->isVisible() : (m_panel && m_panel->isVisible());
}

// A panel that is already visible only gets the focus: no reload, no clearing of the field, and
// Tag keeps its value. Otherwise the field is cleared after the load, so a load that throws leaves
// its value alone.
void TMyAsortTree::ShowTree(TField* field, int tag) {
    build();
    if (!PanelVisible()) {
        ShowPanel();
        if (MyDB)
            if (TDataSet* t = MyDB->DataSet(QStringLiteral("tsl_Asortyment")); t && t->active() && !IsEditing(t))
                RequeryKeepRow(t);
        Reload();
        if (field && field->dataSet().isEditing())
            field->clear();
        Tag = tag;
    }
    m_tree->setFocus();
}

void TMyAsortTree::SelectById(int id) {
    build();
    const QModelIndex i = m_model->indexOfId(id);
    if (!i.isValid())
        return;
    // Setting the current index fires treeChange(), so Selected and an open dictionary follow. An
    // unknown id leaves the selection unchanged.
    m_tree->scrollTo(i);
    m_tree->setCurrentIndex(i);
}

TNodeData TMyAsortTree::GetNodeData(bool remember) {
    // With no current node the result is a default node that still carries Tag.
    TNodeData d;
    if (const TNodeData* n = m_model->nodeData(m_tree->currentIndex()))
        d = *n;
    d.Tag = Tag;
    if (remember)
        Selected = d;
    return d;
}

void TMyAsortTree::treeChange() {
    GetNodeData(true);
    // An open dictionary window follows the tree.
    if (!MyDB || Selected.Asortyment < 0)
        return;
    TDataSet* t = MyDB->DataSet(QStringLiteral("tsl_Asortyment"));
    if (!t || !t->active() || IsInEditState(t))
        return;
    // Each disableControls() needs its enableControls(), also when locate() throws; otherwise the
    // bound controls would stay switched off. A dataset in an edit state was turned away above,
    // since moving it would leave the row being typed.
    t->disableControls();
    try {
        t->locate({QStringLiteral("Asortyment")}, {Selected.Asortyment}, loCaseInsensitive);
    } catch (...) {
        t->enableControls();
        throw;
    }
    t->enableControls();
}

void TMyAsortTree::Choose() {
    const TNodeData d = GetNodeData(true);
    if (!m_tree->currentIndex().isValid() || d.Asortyment < 0) {
        PlaySoundCode(QStringLiteral("8"));
        return;
    }
    // The panel is hidden before the handler runs, and the handler gets the local copy, so
    // whatever it does to the tree cannot alter the node it was given.
    if (!DictionaryOpen)
        HidePanel();
    if (OnSelect)
        OnSelect(this, d);
}

} // namespace kalvero
