/*
 * Maintains the tree of assortment groups as rows of tsl_Asortyment, with the shared tree panel
 * shown alongside. Each scroll outside an edit stores the row's id and path and selects the same
 * node in the tree. When a new row is saved, beforeSave builds its AsortRecPath from those stored
 * values, so they must still describe the row that was current before Add. A save or a delete
 * reloads the tree. FormCreateData raises the DictionaryOpen flag and shows the panel; the
 * destructor undoes both.
 */
#include "FU_tsl_Asortyment.h"

#include "FU_DBNav.h"
#include "U_AsortTreeUi.h"
#include "U_DataSet.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "ZorvEditors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>

namespace kalvero {

namespace {
// These texts are at once the entries of the list and the values stored in Typ, and beforeSave
// compares against them. A changed spelling would no longer match the rows already saved.
const QString kGlowny = QStringLiteral("GŁÓWNY");
const QString kPodrzedny = QStringLiteral("PODRZĘDNY");

// A node's name may not hold "\", the separator of the paths.
class TNoBackslash : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true ends the key press here, before the edit receives it; any other event takes
    // the normal route.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == QLatin1String("\\"))
            return true;
        return QObject::eventFilter(o, e);
    }
};
} // namespace

TF_tsl_Asortyment::TF_tsl_Asortyment(QWidget* parent)
    : TMDWindow(QStringLiteral("F_tsl_Asortyment"), QStringLiteral("ASORTYMENT"), parent) {
    MasterDataSet(QStringLiteral("tsl_FunduszeRozwoju"), QStringLiteral("tslFunduszeRozwoju"));
    Build(QStringLiteral("tsl_Asortyment"));
    SetGridColumns({QStringLiteral("Asortyment"), QStringLiteral("Typ"), QStringLiteral("Nazwa"),
                    QStringLiteral("AsortNamePath"), QStringLiteral("MarzaHurt"), QStringLiteral("MarzaDetal")},
                   {QStringLiteral("Id"), QStringLiteral("Typ"), QStringLiteral("Nazwa"), QStringLiteral("Ścieżka"),
                    QStringLiteral("Marża hurt %"), QStringLiteral("Marża detal %")});
    TDataSource* src = Source();
    QGridLayout* g = PanelLayout();
    m_typ = new QComboBox(Panel());
    m_typ->setObjectName(QStringLiteral("cmbTyp"));
    // textActivated is sent only for a choice by the user, so the setCurrentText calls that follow
    // the current row do not write into Typ.
    connect(m_typ, &QComboBox::textActivated, this, [this](const QString& t) { Try([this, t] { UstawTyp(t); }); });
    MDRow(g, 0, 0, QStringLiteral("Typ"), m_typ);
    m_nazwa = MDEdit(Panel(), QStringLiteral("Nazwa"), src, 30, true);
    // The edit is the filter's parent and deletes it, so no pointer needs to be kept.
    m_nazwa->installEventFilter(new TNoBackslash(m_nazwa));
    MDRow(g, 1, 0, QStringLiteral("Nazwa"), m_nazwa);
    MDRow(g, 2, 0, QStringLiteral("Marża hurt %"), MDEdit(Panel(), QStringLiteral("MarzaHurt"), src, 6));
    MDRow(g, 2, 1, QStringLiteral("Marża detal %"), MDEdit(Panel(), QStringLiteral("MarzaDetal"), src, 6));
    MDRow(g, 3, 0, QStringLiteral("Pokaż dla WWW"), MDCheck(Panel(), QStringLiteral("PokazDlaWWW"), src));
    MDRow(g, 3, 1, QStringLiteral("Prowadź datę ważności"),
          MDCheck(Panel(), QStringLiteral("ProwadzDateWaznosci"), src));
    MDRow(g, 4, 0, QStringLiteral("EAN opakowania nadrzędny"), MDCheck(Panel(), QStringLiteral("NadrzEANOpak"), src));
    TDataSource* fundusze =
        MyDB ? MyDB->DataSource(TMyDB::DataSourceNameFor(QStringLiteral("tsl_FunduszeRozwoju"))) : nullptr;
    MDRow(g, 5, 0, QStringLiteral("Fundusz rozwoju"),
          MDLookup(Panel(), QStringLiteral("IDFunduszuRozwoju"), src, fundusze, QStringLiteral("ID"),
                   QStringLiteral("NazwaFunduszu"), QStringLiteral("TF_tsl_FunduszeRozwoju")));
    g->setColumnStretch(3, 1);
    if (TDataSet* ds = DataSet()) {
        // Rows being edited or inserted are skipped on purpose. Pressing Add on node 12 moves to a
        // blank row, but the stored id stays 12 and the new sub-node can be placed under it.
        SetEvent(ds, &TDataSet::AfterScroll, [this](TDataSet& d) {
            if (d.isEditing() || d.isEmpty())
                return;
            m_rememberedId = int(d.fieldByName(QStringLiteral("Asortyment")).asInteger());
            m_rememberedPath = d.fieldByName(QStringLiteral("AsortRecPath")).asString();
            m_typ->setCurrentText(d.fieldByName(QStringLiteral("Typ")).asString());
            TMyAsortTree::Instance()->SelectById(m_rememberedId);
        });
        SetEvent(ds, &TDataSet::OnNewRecord,
                 [](TDataSet& d) { d.fieldByName(QStringLiteral("PokazDlaWWW")).setValue(false); });
    }
    // The outcome of Try decides whether the save goes on, so beforeSave can refuse a row by
    // throwing.
    Navigator()->OnBeforeClick = [this](QObject*, int button, bool& cont) {
        if (button == navbUPDATE)
            cont = Try([this] { beforeSave(); });
    };
    Navigator()->OnAfterClick = [](QObject*, int button) {
        if (button == navbUPDATE || button == navbDELETE)
            TMyAsortTree::Instance()->Reload();
    };
    resize(640, 520);
}

TF_tsl_Asortyment::~TF_tsl_Asortyment() {
    TMyAsortTree::Instance()->DictionaryOpen = false;
    TMyAsortTree::Instance()->HidePanel();
}

// Does nothing in browse state, where the field may not be written.
void TF_tsl_Asortyment::UstawTyp(const QString& typ) {
    TDataSet* ds = DataSet();
    if (ds && ds->isEditing())
        ds->fieldByName(QStringLiteral("Typ")).setValue(typ);
}

// Acts on inserted rows only, so a saved node keeps its path. A PODRZĘDNY node gets a path made
// from the stored parent's path and id; with no stored parent (id -1) it is refused with a
// message. Every other type gets an empty path, which makes the node a root.
void TF_tsl_Asortyment::beforeSave() {
    TDataSet* ds = DataSet();
    if (!ds || ds->state() != DataSetState::Insert)
        return;
    const QString typ = ds->fieldByName(QStringLiteral("Typ")).asString();
    if (typ == kPodrzedny) {
        if (m_rememberedId < 0)
            throw std::runtime_error("Podrzędną grupę asortymentu dodaje się przy wybranej grupie nadrzędnej");
        ds->fieldByName(QStringLiteral("AsortRecPath")).setValue(SciezkaPodrzednego(m_rememberedPath, m_rememberedId));
    } else {
        ds->fieldByName(QStringLiteral("AsortRecPath")).setValue(QString());
    }
}

// The order matters: the type list must be filled before a row is shown, because setCurrentText on
// a list without the entry selects nothing, and the tree must be loaded before a node can be
// selected in it.
void TF_tsl_Asortyment::FormCreateData() {
    if (MyDB)
        OpenTable(MyDB->DataSet(QStringLiteral("tsl_FunduszeRozwoju")), false);
    TMDWindow::FormCreateData();
    m_typ->clear();
    m_typ->addItems({kGlowny, kPodrzedny});
    TMyAsortTree* tree = TMyAsortTree::Instance();
    tree->DictionaryOpen = true;
    tree->ShowPanel();
    tree->Reload();
    // The handler is run by hand for the first row, since any scroll during the base call came
    // before the type list and the tree were filled.
    if (DataSet() && DataSet()->active() && !DataSet()->isEmpty() && DataSet()->AfterScroll)
        DataSet()->AfterScroll(*DataSet());
}

// Leaving an edit puts the row's stored type back into the list, which drops a choice that was
// cancelled. A saved row has its type locked. What follows the Edit branch handles a new row,
// which starts as GŁÓWNY in both the field and the list.
void TF_tsl_Asortyment::EditStateChanged(bool inEdit) {
    TMDWindow::EditStateChanged(inEdit);
    TDataSet* ds = DataSet();
    if (!ds || !inEdit) {
        if (ds && ds->active() && !ds->isEmpty())
            m_typ->setCurrentText(ds->fieldByName(QStringLiteral("Typ")).asString());
        return;
    }
    if (ds->state() == DataSetState::Edit) {
        // A saved node keeps its place; its name may change, and the database carries the new name into the
        // paths of its sub-nodes and items.
        m_typ->setEnabled(false);
        m_nazwa->setEnabled(true);
        return;
    }
    m_typ->setEnabled(true);
    m_nazwa->setEnabled(true);
    ds->fieldByName(QStringLiteral("Typ")).setValue(kGlowny);
    m_typ->setCurrentText(kGlowny);
    // The first node must be a main node.
    if (m_rememberedId < 0)
        m_typ->setEnabled(false);
    m_nazwa->setFocus();
}

} // namespace kalvero
