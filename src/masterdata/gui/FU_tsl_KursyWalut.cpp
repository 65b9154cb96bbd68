/*
 * Browses exchange rates one year at a time and lets the user type rates in or start their
 * download. The year box drives everything: applyFilter turns its value into a filter on the rates
 * data set, and a new row takes its year from the same box. Editing happens in a panel under the
 * grid that the navigator switches on and off. The download code reaches the window through the
 * IKursyWidok methods, which change the group title and reload the list. Filtering starts in
 * AfterShowData, so year changes made by hand before the window is visible wait until then.
 */
#include "FU_tsl_KursyWalut.h"

#include "FU_DBNav.h"
#include "FU_DokPoprawKursyWalut.h"
#include "U_Globals.h"
#include "U_NavButtons.h"
#include "U_WinManager.h"
#include "ZorvEditors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

namespace {
// F2 in the currency list opens the currency dictionary.
class TF2Waluty : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows F2, so the combo box never sees it; other events go on to the
    // default handling.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
            ShowMyForm(QStringLiteral("TF_tsl_Waluta"));
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};
} // namespace

TF_tsl_KursyWalut::TF_tsl_KursyWalut(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tsl_KursyWalut"), QStringLiteral("KURSY WALUT"), parent) {
    TDataSet* ds = UseDataSet(QStringLiteral("tsl_KursyWalut"), Refresh::Open, Refresh::Requery);
    TDataSet* waluty = UseDataSet(QStringLiteral("tsl_Waluta"), Refresh::Open, Refresh::Requery);
    TDataSource* src = MainSource();
    SetColumns(ds,
               {{QStringLiteral("IDWaluty"), QStringLiteral("ID"), 5},
                {QStringLiteral("Kurs"), QStringLiteral("Kurs"), 10, QStringLiteral("0.0000")},
                {QStringLiteral("Przelicznik"), QStringLiteral("Przelicznik"), 8},
                {QStringLiteral("Dzien"), QStringLiteral("Dzień"), 11},
                {QStringLiteral("NrTabeli"), QStringLiteral("Nr tabeli"), 16},
                {QStringLiteral("Rok"), QStringLiteral("Rok"), 5}},
               true);

    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_rok = new QSpinBox(this);
    m_rok->setObjectName(QStringLiteral("seRok"));
    m_rok->setRange(2000, 2040);
    // The current year is clamped to the range of the box: 2041 would give 2040. No handler is
    // connected yet, so this does not filter.
    m_rok->setValue(qBound(2000, Clock::today().year(), 2040));
    auto* lRok = new QLabel(QStringLiteral("Pokaż dla roku"), this);
    lRok->setBuddy(m_rok);
    top->addWidget(lRok);
    top->addWidget(m_rok);
    top->addStretch(1);
    m_pobieranie = new QGroupBox(QStringLiteral("Pobieranie z internetu"), this);
    m_pobieranie->setObjectName(QStringLiteral("panPobieranie"));
    auto* pl = new QHBoxLayout(m_pobieranie);
    m_wykonaj = new QPushButton(QStringLiteral("wykonaj"), m_pobieranie);
    m_wykonaj->setObjectName(QStringLiteral("btnWykonaj"));
    m_wybierz = new QPushButton(QStringLiteral("wybierz waluty"), m_pobieranie);
    m_wybierz->setObjectName(QStringLiteral("btnWybierzWaluty"));
    pl->addWidget(m_wykonaj);
    pl->addWidget(m_wybierz);
    top->addWidget(m_pobieranie);
    v->addLayout(top);
    v->addWidget(MakeGrid(QStringLiteral("dbgKursy")), 1);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panEdit"));
    auto* g = new QGridLayout(m_panel);
    auto* waluta = new TZorv_DBLookupComboBox(m_panel);
    waluta->setObjectName(QStringLiteral("lkpIDWaluty"));
    waluta->setDataSource(src);
    waluta->setDataField(QStringLiteral("IDWaluty"));
    waluta->setListSource(SourceOf(waluty), QStringLiteral("IDWaluty"), QStringLiteral("IDWaluty"));
    // The filter object is a child of the combo box and is deleted with it.
    waluta->installEventFilter(new TF2Waluty(waluta));
    DBEditOptions plain;
    plain.ucase1stLetter = false;
    TZorv_DBEdit* kurs = MakeDBEdit(m_panel, QStringLiteral("edKurs"), src, QStringLiteral("Kurs"), plain);
    // Eight characters hold a rate such as 123.4567, which is three digits, the separator and four
    // decimals.
    kurs->setMaxLength(8);
    TZorv_DBEdit* przel =
        MakeDBEdit(m_panel, QStringLiteral("edPrzelicznik"), src, QStringLiteral("Przelicznik"), plain);
    przel->setMaxLength(7);
    TZorv_DBEdit* dzien = MakeDBEdit(m_panel, QStringLiteral("edDzien"), src, QStringLiteral("Dzien"), plain);
    TZorv_DBEdit* tabela = MakeDBEdit(m_panel, QStringLiteral("edNrTabeli"), src, QStringLiteral("NrTabeli"), plain);
    tabela->setMaxLength(15);
    TZorv_DBEdit* rok = MakeDBEdit(m_panel, QStringLiteral("edRok"), src, QStringLiteral("Rok"), plain);
    rok->setMaxLength(4);
    // Each logical column takes two grid columns, label then editor: col 2 lands in grid columns 4
    // and 5. Column 6 is therefore the first free one and takes the spare width.
    auto add = [&](int row, int col, const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, m_panel);
        l->setBuddy(w);
        g->addWidget(l, row, col * 2);
        g->addWidget(w, row, col * 2 + 1);
    };
    add(0, 0, QStringLiteral("ID"), waluta);
    add(0, 1, QStringLiteral("Kurs"), kurs);
    add(0, 2, QStringLiteral("Przelicznik"), przel);
    add(1, 0, QStringLiteral("Dzień"), dzien);
    add(1, 1, QStringLiteral("Nr tabeli"), tabela);
    add(1, 2, QStringLiteral("Rok"), rok);
    g->setColumnStretch(6, 1);
    m_panel->setEnabled(false);
    v->addWidget(m_panel);
    TZorv_DBNav* nav = MakeNavigator();
    v->addWidget(nav);
    // The year is locked during an edit because changing it would refilter the data set under the
    // row being typed.
    nav->OnChangeState = [this](QObject*, bool inEdit) {
        m_panel->setEnabled(inEdit);
        m_rok->setEnabled(!inEdit);
    };
    // A saved or deleted rate changes what the open document-rate window offers.
    nav->OnAfterClick = [](QObject*, int button) {
        if ((button == navbUPDATE || button == navbDELETE) && F_DokPoprawKursyWalut &&
            F_DokPoprawKursyWalut->isVisible())
            F_DokPoprawKursyWalut->Guarded([] { F_DokPoprawKursyWalut->WczytajIWybierz(); });
    };
    // The row takes the year shown, not the year of today's date, so it matches the filter (Rok =
    // ...) and stays in the list.
    SetEvent(ds, &TDataSet::OnNewRecord, [this](TDataSet& d) {
        d.fieldByName(QStringLiteral("Dzien")).setValue(Clock::today());
        d.fieldByName(QStringLiteral("Rok")).setValue(m_rok->value());
        d.fieldByName(QStringLiteral("Przelicznik")).setValue(1);
    });
    connect(m_rok, &QSpinBox::valueChanged, this, [this] {
        if (isVisible())
            applyFilter();
    });
    connect(m_wykonaj, &QPushButton::clicked, this, [] { AktualizujKursyWalut_pobierz(); });
    connect(m_wybierz, &QPushButton::clicked, this, [] { PokazWybierzWaluty(); });
    resize(640, 480);
}

void TF_tsl_KursyWalut::applyFilter() {
    TDataSet* ds = MainDataSet();
    ds->setFilter(QStringLiteral("(Rok = %1)").arg(m_rok->value()));
    ds->setFiltered(true);
}

void TF_tsl_KursyWalut::AfterShowData() {
    applyFilter();
}

// applyFilter is called directly because the spin box sends no signal when the year is unchanged,
// and its handler does nothing while the window is hidden. A year outside 2000-2040 is clamped by
// the box, and the filter uses the clamped value.
void TF_tsl_KursyWalut::UstawRok(int rok) {
    m_rok->setValue(rok);
    applyFilter();
}

void TF_tsl_KursyWalut::EtykietaPobierania(const QString& tekst) {
    m_pobieranie->setTitle(tekst);
}

void TF_tsl_KursyWalut::PoPobraniu() {
    TDataSet* ds = MainDataSet();
    if (ds->state() != DataSetState::Browse)
        return; // a row being typed is not thrown away
    // Downloaded rows appear only after the query is run again; the cursor then ends on the first
    // row.
    ds->requery();
    ds->last();
    ds->first();
}

} // namespace kalvero
