/*
 * Shows items and their component rows in one window with two modes, which decide what editors and
 * grid columns are visible. The item page drives the component page: pokazIndeks stores the
 * current item's ID in m_id, filters the components by it and refreshes the name and the sum, and
 * a new component takes m_id as its key. Moving between components, or choosing another warehouse,
 * rebuilds the list of document codes. The mode is taken from a shared static flag at construction
 * and can be switched later through UstawTryb.
 */
#include "FU_tsl_SkladoweIndeksu.h"

#include "FU_DBNav.h"
#include "U_CenyUi.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_IndeksSzukaj.h"
#include "U_MasterDataDb.h"
#include "U_NavButtons.h"
#include "U_NavDispatch.h"
#include "U_RecepturyDb.h"
#include "U_SysExceptions.h"
#include "ZorvEditors.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

// Returns a reference to a static local, so callers set the mode by assigning to the result. The
// value outlives each window and is read by the constructor of the next one.
bool& TF_tsl_SkladoweIndeksu::TrybSkladowych() {
    static bool mode = false;
    return mode;
}

TF_tsl_SkladoweIndeksu::TF_tsl_SkladoweIndeksu(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tsl_SkladoweIndeksu"),
                  TrybSkladowych() ? QStringLiteral("SKŁADOWE INDEKSU") : QStringLiteral("RECEPTURA"), parent),
      m_skladowe(TrybSkladowych()) {
    m_items = UseDataSet(QStringLiteral("tsl_SkladoweIndeksu"), Refresh::Open, Refresh::Requery);
    m_parts = UseDataSet(QStringLiteral("tsl_SkladoweIndeksuSzcz"), Refresh::Open, Refresh::Requery);
    auto* root = new QVBoxLayout(this);
    m_nazwa = new QLabel(this);
    m_nazwa->setObjectName(QStringLiteral("lbNazwaIndeksu"));
    m_suma = new QLabel(this);
    m_suma->setObjectName(QStringLiteral("lbSumaProcent"));
    auto* head = new QFormLayout;
    head->addRow(QStringLiteral("Indeks"), m_nazwa);
    head->addRow(QStringLiteral("Suma szczegółów"), m_suma);
    root->addLayout(head);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcSkladowe"));
    root->addWidget(m_pages, 1);

    auto* p1 = new QWidget;
    auto* v1 = new QVBoxLayout(p1);
    v1->addWidget(MakeGrid(QStringLiteral("dbgIndeksy"), m_items), 1);
    auto* e1 = new QWidget(p1);
    e1->setObjectName(QStringLiteral("panIndeks"));
    auto* f1 = new QFormLayout(e1);
    TDataSource* s1 = SourceOf(m_items);
    f1->addRow(QStringLiteral("WK"), MakeDBEdit(e1, QStringLiteral("edWK"), s1, QStringLiteral("WK")));
    auto* indeks = MakeDBEdit(e1, QStringLiteral("edIndeks"), s1, QStringLiteral("Indeks"), {false, true});
    f1->addRow(QStringLiteral("Indeks"), indeks);
    new TIndeksSzukaj(indeks, m_items, this, QStringLiteral("IndeksFindType"));
    auto* wyd = MakeDBEdit(e1, QStringLiteral("edWydajnosc"), s1, QStringLiteral("Wydajnosc"));
    auto* wydLabel = new QLabel(QStringLiteral("Wydajność"), e1);
    f1->addRow(wydLabel, wyd);
    // The caption is listed together with its editor so that UstawTryb hides both; an editor added
    // for one mode only needs the same.
    m_tylkoReceptura << wyd << wydLabel;
    v1->addWidget(e1);
    v1->addWidget(MakeNavigator(m_items, QStringLiteral("DBNavIndeksy")));
    m_pages->addTab(p1, QStringLiteral("&1. Indeksy"));

    auto* p2 = new QWidget;
    auto* v2 = new QVBoxLayout(p2);
    QTableView* g2 = MakeGrid(QStringLiteral("dbgSzczegoly"), m_parts);
    v2->addWidget(g2, 1);
    auto* e2 = new QWidget(p2);
    e2->setObjectName(QStringLiteral("panSzczegol"));
    auto* f2 = new QFormLayout(e2);
    TDataSource* s2 = SourceOf(m_parts);
    f2->addRow(QStringLiteral("WK"), MakeDBEdit(e2, QStringLiteral("edWKSzcz"), s2, QStringLiteral("WK")));
    auto* indeksSzcz = MakeDBEdit(e2, QStringLiteral("edIndeksSzcz"), s2, QStringLiteral("Indeks"), {false, true});
    f2->addRow(QStringLiteral("Indeks"), indeksSzcz);
    m_szukajSzcz = new TIndeksSzukaj(indeksSzcz, m_parts, this, QStringLiteral("IndeksSzczFindType"));
    f2->addRow(QStringLiteral("Ilość"), MakeDBEdit(e2, QStringLiteral("edIlosc"), s2, QStringLiteral("Ilosc")));
    auto* pr = MakeDBEdit(e2, QStringLiteral("edProcentUdzialu"), s2, QStringLiteral("ProcentUdzialu"));
    pr->setMaxLength(7);
    auto* prLabel = new QLabel(QStringLiteral("Procent udziału"), e2);
    f2->addRow(prLabel, pr);
    m_tylkoSkladowe << pr << prLabel;
    // Only existing warehouses, and only the issue codes of the component's warehouse.
    auto* mag = new TZorv_DBLookupComboBox(e2);
    mag->setObjectName(QStringLiteral("dblcNrMag"));
    mag->setDataSource(s2);
    mag->setDataField(QStringLiteral("Nr_mag"));
    mag->setListSource(MakeListSource(this, MagazynyPoNumerzeSql()), QStringLiteral("Nr_Mag"), QStringLiteral("Nazwa"));
    auto* magLabel = new QLabel(QStringLiteral("Magazyn"), e2);
    f2->addRow(magLabel, mag);
    // The list starts with warehouse -1, the same value ograniczKody uses when the component has
    // no warehouse.
    m_kody = MakeListSource(this, KodyRozchoduMagazynuSql(), {-1});
    auto* kod = new TZorv_DBLookupComboBox(e2);
    kod->setObjectName(QStringLiteral("dblcKodDok"));
    kod->setDataSource(s2);
    kod->setDataField(QStringLiteral("KodDok"));
    kod->setListSource(m_kody, QStringLiteral("KodDok"), QStringLiteral("Nazwa"));
    m_kodBox = kod;
    // After the box has written its field.
    connect(
        mag, &QComboBox::activated, this, [this] { ograniczKody(); }, Qt::QueuedConnection);
    auto* kodLabel = new QLabel(QStringLiteral("Kod dokumentu"), e2);
    f2->addRow(kodLabel, kod);
    m_tylkoReceptura << mag << magLabel << kod << kodLabel;
    v2->addWidget(e2);
    m_partsNav = MakeNavigator(m_parts, QStringLiteral("DBNavSzczegoly"));
    v2->addWidget(m_partsNav);
    m_pages->addTab(p2, QStringLiteral("&2. Szczegóły"));

    SetColumnVisible(m_items, QStringLiteral("RodzajWydruku"), false);
    // Has to come after both pages are built, because UstawTryb works on the widget lists filled
    // above and on the columns of both grids.
    UstawTryb(m_skladowe);

    // RodzajWydruku records the mode the item was created in: 2 for components, 1 for a recipe.
    // The yield starts at 100 in both modes, even though its editor is hidden in components mode.
    SetEvent(m_items, &TDataSet::OnNewRecord, [this](TDataSet& d) {
        d.fieldByName(QStringLiteral("RodzajWydruku")).setValue(m_skladowe ? 2 : 1);
        d.fieldByName(QStringLiteral("Wydajnosc")).setValue(100);
    });
    // The ID links the component to the item shown, and it is also the value the component filter
    // selects by.
    SetEvent(m_parts, &TDataSet::OnNewRecord,
             [this](TDataSet& d) { d.fieldByName(QStringLiteral("ID")).setValue(m_id); });
    SetEvent(m_items, &TDataSet::AfterScroll, [this](TDataSet&) { pokazIndeks(); });
    SetEvent(m_parts, &TDataSet::AfterScroll, [this](TDataSet&) {
        pokazSume();
        ograniczKody();
    });
    // A fresh component has no warehouse set by OnNewRecord, so the codes left over from the
    // previous row have to be replaced.
    SetEvent(m_parts, &TDataSet::AfterInsert, [this](TDataSet&) { ograniczKody(); });
    Navigator()->OnChangeState = [e1, this](QObject*, bool inEdit) {
        e1->setEnabled(inEdit);
        Grid()->setEnabled(!inEdit);
    };
    m_partsNav->OnChangeState = [e2, g2](QObject*, bool inEdit) {
        e2->setEnabled(inEdit);
        g2->setEnabled(!inEdit);
    };
    e1->setEnabled(false);
    e2->setEnabled(false);
    // Only one level holds unsaved changes: changing the page drops the other level's edit.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        // Page 1 holds the components, so the edit to drop is the item's; on page 0 it is the
        // component's.
        TDataSet* other = page == 1 ? m_items : m_parts;
        if (other->isEditing())
            Guarded([&] {
                other->cancel();
                other->cancelBatch();
            });
        // Dropping an item edit can change which item is current, so the component page is
        // filtered again before it is used.
        if (page == 1)
            pokazIndeks();
    });
    RememberSize(460, 420);
}

// The window has already been built when this runs, with the mode the flag had then. Setting the
// flag alone would affect only later windows, so this one is switched as well. Other menu items
// leave the mode as it is.
void TF_tsl_SkladoweIndeksu::OpenedFromMenu(const QString& menuItem) {
    if (menuItem == QLatin1String("miSL_SkladoweIndeksu")) {
        TrybSkladowych() = true;
        UstawTryb(true);
    }
}

// Switches the title, the editors and the columns together. m_skladowe is updated too because
// OnNewRecord reads it when an item is added. The shared flag is not touched, so the mode of the
// next window stays the same.
void TF_tsl_SkladoweIndeksu::UstawTryb(bool skladowe) {
    m_skladowe = skladowe;
    setWindowTitle(skladowe ? QStringLiteral("SKŁADOWE INDEKSU") : QStringLiteral("RECEPTURA"));
    for (QWidget* w : m_tylkoSkladowe)
        w->setVisible(skladowe);
    for (QWidget* w : m_tylkoReceptura)
        w->setVisible(!skladowe);
    SetColumnVisible(m_items, QStringLiteral("Wydajnosc"), !skladowe);
    SetColumnVisible(m_parts, QStringLiteral("ProcentUdzialu"), skladowe);
    SetColumnVisible(m_parts, QStringLiteral("Nr_mag"), !skladowe);
    SetColumnVisible(m_parts, QStringLiteral("KodDok"), !skladowe);
}

void TF_tsl_SkladoweIndeksu::AfterShowData() {
    m_pages->setCurrentIndex(0);
    // Needed even though the page is set above: setCurrentIndex emits nothing if page 0 is already
    // shown, and the page handler refreshes only for page 1.
    pokazIndeks();
}

QString TF_tsl_SkladoweIndeksu::SumaProcent() const {
    return m_suma->text();
}

// Brings the component page and the header in line with the current item. With no item, or one
// still being inserted, m_id is -1 and the name is cleared. m_id must be set before the rest,
// since the filter and pokazSume both use it. For an item with ID 7 the filter reads "ID = 7".
void TF_tsl_SkladoweIndeksu::pokazIndeks() {
    const bool has = m_items->active() && !m_items->isEmpty() && m_items->state() != DataSetState::Insert;
    m_id = has ? int(m_items->fieldByName(QStringLiteral("ID")).asInteger()) : -1;
    Guarded([&] {
        if (!m_parts->active())
            m_parts->open();
        m_parts->setFilter(QStringLiteral("ID = %1").arg(m_id));
        m_parts->setFiltered(true);
        const auto n = has ? NazwaIndeksu(Conn(), int(m_items->fieldByName(QStringLiteral("WK")).asInteger()),
                                          m_items->fieldByName(QStringLiteral("Indeks")).asString())
                           : std::nullopt;
        m_nazwa->setText(n ? n->nazwa : QString());
    });
    pokazSume();
}

// Rebuilds the code list for the current component's warehouse: warehouse 3 runs the query with 3,
// and a missing or null one with -1. The isEditing test lets in a first component being inserted
// while the dataset still counts as empty.
void TF_tsl_SkladoweIndeksu::ograniczKody() {
    const TField* f = m_parts->active() && (m_parts->isEditing() || !m_parts->isEmpty())
                          ? m_parts->findField(QStringLiteral("Nr_mag"))
                          : nullptr;
    const int mag = f && !f->isNull() ? int(f->asInteger()) : -1;
    Guarded([&] {
        TDataSet* kody = m_kody->dataSet();
        // The dataset is closed while its query text and parameter are replaced, then opened to
        // fetch the new codes.
        kody->close();
        kody->setSQL(KodyRozchoduMagazynuSql(), {mag});
        kody->open();
    });
}

// Goes through the list by row number. When the code dataset is closed the loop does not start and
// the result is empty.
QStringList TF_tsl_SkladoweIndeksu::KodyDoWyboru() const {
    QStringList out;
    TDataSet* kody = m_kody->dataSet();
    for (int r = 0; kody->active() && r < kody->recordCount(); ++r)
        out << kody->valueAt(r, kody->fieldByName(QStringLiteral("KodDok")).index()).toString();
    return out;
}

// The sum comes from a query by m_id, not from adding up the rows in the grid. If no sum is
// assigned, the label shows the default Currency. Four decimals are written with the configured
// separator, so 87.5 appears as "87,5000 %" where that is a comma.
void TF_tsl_SkladoweIndeksu::pokazSume() {
    Currency suma;
    RunOptional(QStringLiteral("TF_tsl_SkladoweIndeksu.SumaProcent"),
                [&] { suma = SumaProcentSkladowych(Conn(), m_id); });
    m_suma->setText(suma.toFixed(4).replace(QLatin1Char('.'), G().Fmt.DecimalSeparator) + QStringLiteral(" %"));
}

} // namespace kalvero
