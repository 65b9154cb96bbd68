/*
 * Edits forecast quantities of items per card, with a tree of cards on the left and one forecast
 * row, its grid and its navigator on the right. ZbudujDrzewo fills the top level only; expanding a
 * card runs RozwinKarte, which queries that card's forecasts and lists them as child nodes.
 * Selecting a node runs wybierz, which sets m_wk and moves the dataset to the chosen forecast.
 * m_wk links the two sides, because both the query and the defaults of a new row use it. The tree
 * is locked while a row is edited.
 */
#include "FU_tbl_PM_Prognoza.h"

#include "FU_DBNav.h"
#include "U_CenyUi.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_MasterDataDb.h"
#include "U_NavButtons.h"
#include "U_SessionDb.h"
#include "U_SysExceptions.h"
#include "ZorvEditors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {
// Set on card nodes and on their forecast nodes, so either kind yields the card; the "..."
// placeholder has none.
constexpr int kWkRole = Qt::UserRole;
// Set on forecast nodes only, as the key for finding the row in the dataset.
constexpr int kUidRole = Qt::UserRole + 1;
} // namespace

TF_tbl_PM_Prognoza::TF_tbl_PM_Prognoza(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tbl_PM_Prognoza"), QStringLiteral("Prognoza"), parent) {
    TDataSet* ds = UseDataSet(QStringLiteral("q_PM_Prognoza"), Refresh::None);
    TDataSource* src = MainSource();
    auto* root = new QHBoxLayout(this);
    auto* split = new QSplitter(this);
    m_tree = new QTreeWidget(split);
    m_tree->setObjectName(QStringLiteral("tvPrognoza"));
    m_tree->setHeaderHidden(true);
    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    m_panel = new QWidget(right);
    m_panel->setObjectName(QStringLiteral("panEdycja"));
    auto* f = new QFormLayout(m_panel);
    auto* indeks = MakeDBEdit(m_panel, QStringLiteral("edIndeks"), src, QStringLiteral("Indeks"), {false, true});
    f->addRow(QStringLiteral("Indeks"), indeks);
    f->addRow(QStringLiteral("Data od"), MakeDBEdit(m_panel, QStringLiteral("edData"), src, QStringLiteral("Data")));
    f->addRow(QStringLiteral("Data do"),
              MakeDBEdit(m_panel, QStringLiteral("edDataDo"), src, QStringLiteral("DataDo")));
    f->addRow(QStringLiteral("Ilość"), MakeDBEdit(m_panel, QStringLiteral("edIlosc"), src, QStringLiteral("Ilosc")));
    rv->addWidget(m_panel);
    rv->addWidget(MakeGrid(QStringLiteral("dbgPrognoza")), 1);
    rv->addWidget(MakeNavigator());
    root->addWidget(split);
    // The room the window grows by for its list's columns goes to the list, not to the tree beside it.
    split->setStretchFactor(1, 1);

    // Forecast nodes are leaves; only a top-level node stands for a card whose rows can be
    // queried.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* it) {
        if (!it->parent())
            RozwinKarte(it);
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) { wybierz(it); });
    // A new forecast goes to the card in m_wk and starts as a one-day period, from today to today.
    SetEvent(ds, &TDataSet::OnNewRecord, [this](TDataSet& d) {
        d.fieldByName(QStringLiteral("WK")).setValue(m_wk);
        d.fieldByName(QStringLiteral("Data")).setValue(QDateTime(Clock::today(), QTime()));
        d.fieldByName(QStringLiteral("DataDo")).setValue(QDateTime(Clock::today(), QTime()));
    });
    ds->setUpdateTable(QStringLiteral("tblPM_Prognoza"));
    // Choosing or expanding another card during an edit would change m_wk under the open row, so
    // the tree is enabled only outside editing.
    Navigator()->OnChangeState = [this](QObject*, bool inEdit) {
        m_panel->setEnabled(inEdit);
        m_tree->setEnabled(!inEdit);
    };
    m_panel->setEnabled(false);
    RememberSize(412, 340);
}

void TF_tbl_PM_Prognoza::AfterShowData() {
    ZbudujDrzewo();
}

void TF_tbl_PM_Prognoza::ZbudujDrzewo() {
    m_tree->clear();
    Guarded([&] {
        for (const KartaMag& k : ListaKartMag(Conn())) {
            auto* node = new QTreeWidgetItem(m_tree, {k.nazwa});
            node->setData(0, kWkRole, k.wk);
            // Qt shows the expand arrow only for a node with children, so each card gets a
            // placeholder that RozwinKarte replaces on expansion.
            new QTreeWidgetItem(node, {QStringLiteral("...")});
        }
    });
    if (m_tree->topLevelItemCount() > 0) {
        // Selecting comes before expanding: wybierz sets the card first, then the expansion loads
        // its forecasts.
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
        m_tree->topLevelItem(0)->setExpanded(true);
    }
}

// Runs at each expansion, so collapsing and expanding a card reads its forecasts again. During an
// edit it leaves both the dataset and the child nodes as they are.
void TF_tbl_PM_Prognoza::RozwinKarte(QTreeWidgetItem* node) {
    TDataSet* ds = MainDataSet();
    if (ds->isEditing())
        return;
    m_wk = node->data(0, kWkRole).toInt();
    Guarded([&] {
        ds->setSQL(PrognozySql(), {m_wk});
        if (ds->active())
            ds->close();
        ds->open();
        // The old children go only after the query has opened; if opening throws, the node keeps
        // what it had.
        qDeleteAll(node->takeChildren());
        for (int i = 0; i < ds->recordCount(); ++i) {
            auto* it = new QTreeWidgetItem(
                node, {ds->valueAt(i, ds->fieldByName(QStringLiteral("Nazwa")).index()).toString()});
            it->setData(0, kWkRole, m_wk);
            it->setData(0, kUidRole, ds->valueAt(i, ds->fieldByName(QStringLiteral("UID")).index()));
        }
    });
}

// A null node or the placeholder gives -1, which takes Add off the navigator. Card and forecast
// nodes give their card's number.
void TF_tbl_PM_Prognoza::wybierz(QTreeWidgetItem* node) {
    m_wk = node && !node->data(0, kWkRole).isNull() ? node->data(0, kWkRole).toInt() : -1;
    // Forecasts belong to a card: without one nothing can be added.
    Navigator()->setButtons(m_wk < 0 ? TZorvNavButtons(AllNavButtons & ~(1 << navbADD)) : AllNavButtons);
    // Card nodes carry no UID, so only a child node moves the dataset.
    if (node && node->parent() && MainDataSet()->active())
        MainDataSet()->locate({QStringLiteral("UID")}, {node->data(0, kUidRole)});
}

} // namespace kalvero
