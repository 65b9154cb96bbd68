/*
 * A stocktaking window with four pages: the list of stocktakings with their header data, the
 * counted lines, the creation and deletion of count sheets, and the settlement. Two datasets carry
 * it: m_inw holds the stocktakings of the current warehouse and period, m_spis the lines of the
 * selected one. Scrolling m_inw runs poPrzewinieciu(), which sets m_inwId and m_wgPartii and
 * reloads what depends on them; the other pages work from these two values, so they must be
 * current before any query or action. OcenPrzyciski() decides which actions are allowed, and the
 * action methods test their button before they run. Once DataDok is filled the stocktaking counts
 * as settled and its changes are locked.
 */
#include "FU_Inw.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_Search.h"
#include "U_AsortTreeUi.h"
#include "U_DateField.h"
#include "U_DateText.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_IndeksSzukaj.h"
#include "U_InwDb.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_StockOpsDb.h"
#include "U_StockWindowHooks.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_TypedDate.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "ZorvEditors.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// Section under which the last typed sheet number is saved and from which a new line takes it
// back, so both uses must share this key.
const QString kSekcja = QStringLiteral("F_Inw");

// Lines entered or corrected by hand stand out.
class TPoprawioneDelegate : public QStyledItemDelegate {
public:
    TPoprawioneDelegate(TDataSet* ds, QObject* parent) : QStyledItemDelegate(parent), m_ds(ds) {}

protected:
    // The base class fills the option first and the brush is set on top; the other way round its
    // own values could overwrite the colour. A row beyond the dataset's records or a closed
    // dataset is drawn plain, since the view may paint while the query is being reopened.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_ds || !m_ds->active() || index.row() >= m_ds->recordCount())
            return;
        // Looked up with findField and tested, so a query without this column simply draws its
        // rows without the highlight.
        if (const TField* f = m_ds->findField(QStringLiteral("Poprawione")))
            if (m_ds->valueAt(index.row(), f->index()).toBool())
                option->backgroundBrush = QColor(255, 224, 224);
    }

private:
    TDataSet* m_ds;
};

// With zPusta the first entry has null data and stands for no restriction to a card. ustawCombo()
// recognises such a list by that null, so the empty entry has to stay at index 0.
QComboBox* kartyCombo(QWidget* parent, const QString& name, bool zPusta) {
    auto* cb = new QComboBox(parent);
    cb->setObjectName(name);
    if (zPusta)
        cb->addItem(QString(), QVariant());
    // A list that cannot be read is said, not left empty without a word.
    RunGuarded(parent, [&] {
        for (const KartaMag& k : ListaKartMag(MyDB->AdoConn1()))
            cb->addItem(k.opis(), k.wk);
    });
    return cb;
}

// Has no guard of its own: a database error goes to the caller, which wraps the call in Guarded.
// The entries read like "12;name" and carry the code number as data. Nothing is left selected, so
// a code has to be chosen or restored from the record.
void kodyCombo(QComboBox* cb, int nrMag, int rodzaj) {
    cb->clear();
    for (const DbRow& r : InwDb::KodyDokInw(MyDB->AdoConn1(), nrMag, rodzaj))
        cb->addItem(
            QStringLiteral("%1;%2").arg(r.integer(QStringLiteral("KodDok"))).arg(r.str(QStringLiteral("Nazwa"))),
            int(r.integer(QStringLiteral("KodDok"))));
    cb->setCurrentIndex(-1);
}

// Selects the entry for a field value. For null, a list with an empty entry goes to index 0 and a
// list without one to no selection. A card number that is not in the list gives -1 from
// findData(), so the combo shows blank and not a wrong card.
void ustawCombo(QComboBox* cb, const QVariant& v) {
    cb->setCurrentIndex(v.isNull() ? (cb->itemData(0).isNull() ? 0 : -1) : cb->findData(v.toInt()));
}

QDate dataZTekstu(const QString& t) {
    return TypedDate(t);
}

} // namespace

// The order matters: the datasets come first because the pages bind their editors and grids to
// them, and the pages come before the event handlers because these use the widgets and the second
// navigator created there.
TF_Inw::TF_Inw(QWidget* parent) : TDataWindow(QStringLiteral("F_Inw"), QStringLiteral("Inwentaryzacja"), parent) {
    m_inw = UseDataSet(QStringLiteral("q_InwWykaz"), Refresh::None, Refresh::None);
    m_spis = UseDataSet(QStringLiteral("q_InwSpis"), Refresh::None, Refresh::None);
    m_inw->setUpdateTable(QStringLiteral("tblInwWykaz"));
    m_spis->setUpdateTable(QStringLiteral("tblInwSpis"));
    SetColumns(m_inw,
               {{QStringLiteral("NrInw"), QStringLiteral("Inw. nr"), 7},
                {QStringLiteral("DataInw"), QStringLiteral("Data"), 11, QStringLiteral("dd-mm-yyyy")},
                {QStringLiteral("Rodzaj"), QStringLiteral("Rodzaj inw."), 24},
                {QStringLiteral("WgPartii"), QStringLiteral("Wg partii"), 8},
                {QStringLiteral("DataDok"), QStringLiteral("Rozliczona"), 11, QStringLiteral("dd-mm-yyyy")}},
               true);
    SetColumns(m_spis,
               {{QStringLiteral("NrArkusza"), QStringLiteral("Nr arkusza"), 8},
                {QStringLiteral("Lp"), QStringLiteral("Lp."), 4},
                {QStringLiteral("WK"), QStringLiteral("WK"), 3},
                {QStringLiteral("Indeks"), QStringLiteral("Indeks"), 10},
                {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 18},
                {QStringLiteral("Ilosc_fakt"), QStringLiteral("Ilość stwierdzona"), 13, QStringLiteral("0.000")},
                {QStringLiteral("Cena"), QStringLiteral("Rozlicz wg ceny"), 11, QStringLiteral("0.00")},
                {QStringLiteral("NrPartii"), QStringLiteral("Nr partii"), 9},
                {QStringLiteral("Poprawione"), QStringLiteral("Poprawione"), 3, QString(), true}},
               true);

    auto* root = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcInw"));
    root->addWidget(m_pages, 1);
    m_pages->addTab(stronaDane(), QStringLiteral("&1. Dane podstawowe"));
    m_pages->addTab(stronaSpis(), QStringLiteral("&2. Wprowadzanie"));
    m_pages->addTab(stronaArkusz(), QStringLiteral("&3. Arkusz spisowy"));
    m_pages->addTab(stronaRozliczenie(), QStringLiteral("&4. Rozliczenie"));

    // Fills a new stocktaking: the next number for the current warehouse and period, today's date,
    // and batch mode as set for the whole program. The batch box is disabled when batches are not
    // kept, so the mode cannot be switched on by hand.
    SetEvent(m_inw, &TDataSet::OnNewRecord, [this](TDataSet& d) {
        d.fieldByName(QStringLiteral("NrInw"))
            .setValue(InwDb::NastepnyNrInw(MyDB->AdoConn1(), G().CurrentMag, okres()));
        d.fieldByName(QStringLiteral("NrMag")).setValue(G().CurrentMag);
        d.fieldByName(QStringLiteral("Symbol")).setValue(okres());
        d.fieldByName(QStringLiteral("DataInw")).setValue(Clock::today());
        d.fieldByName(QStringLiteral("WgPartii")).setValue(G().ProwadzicPartie);
        d.fieldByName(QStringLiteral("TylkoWprowadzone")).setValue(false);
        m_cbPartie->setEnabled(G().ProwadzicPartie);
    });
    SetEvent(m_inw, &TDataSet::AfterScroll, [this](TDataSet&) { poPrzewinieciu(); });
    // A new line continues the sheet used last, taken from the saved preference. An empty
    // preference leaves the field unset, and the next Lp is asked for with the same sheet number,
    // so the two belong together.
    SetEvent(m_spis, &TDataSet::OnNewRecord, [this](TDataSet& d) {
        const QString ark = LoadFieldValue(kSekcja, QStringLiteral("NrArkusza")).toString().trimmed();
        d.fieldByName(QStringLiteral("ID")).setValue(m_inwId);
        if (!ark.isEmpty())
            d.fieldByName(QStringLiteral("NrArkusza")).setValue(ark);
        d.fieldByName(QStringLiteral("Lp")).setValue(InwDb::NastepnyLp(MyDB->AdoConn1(), m_inwId, ark));
        d.fieldByName(QStringLiteral("Poprawione")).setValue(true);
        // The card comes from the stocktaking's own restriction when it has one, else from the
        // first entry of m_wkSpis. That list is built without an empty entry, so index 0 is a real
        // card whenever the list could be read.
        const QVariant wk = m_inw->fieldByName(QStringLiteral("WK")).value();
        d.fieldByName(QStringLiteral("WK")).setValue(wk.isNull() ? QVariant(m_wkSpis->itemData(0)) : wk);
        ustawCombo(m_wkSpis, d.fieldByName(QStringLiteral("WK")).value());
        d.fieldByName(QStringLiteral("Ilosc_fakt")).setValue(QStringLiteral("0"));
        // The batch fields can be filled just in a stocktaking kept by batch; m_wgPartii was set
        // when the stocktaking was scrolled to.
        for (QWidget* w : m_polaPartii)
            w->setEnabled(m_wgPartii);
    });
    // A line typed or corrected by hand is marked, so the counted sheet shows what did not come from a generator.
    SetEvent(m_spis, &TDataSet::BeforePost,
             [](TDataSet& d) { d.fieldByName(QStringLiteral("Poprawione")).setValue(true); });
    // m_wkSpis is not bound to the dataset, so it has to follow the current line by hand.
    SetEvent(m_spis, &TDataSet::AfterScroll, [this](TDataSet& d) {
        if (d.active() && !d.isEmpty())
            ustawCombo(m_wkSpis, d.fieldByName(QStringLiteral("WK")).value());
    });
    // While a record is edited the grid is disabled, so the user cannot move to another
    // stocktaking under an open edit; out of editing the panel is disabled in turn.
    Navigator()->OnChangeState = [this](QObject*, bool inEdit) {
        m_panInw->setEnabled(inEdit);
        Grid()->setEnabled(!inEdit);
    };
    Navigator()->EditFocus = m_panInw->findChild<QWidget*>(QStringLiteral("edNrInw"));
    // The find panel is locked along with the grid, because a double click on a found row moves
    // m_spis to another line, which must not happen in the middle of an edit.
    m_navSpis->OnChangeState = [this](QObject*, bool inEdit) {
        m_panSpis->setEnabled(inEdit);
        m_gridSpis->setEnabled(!inEdit);
        m_panZnajdz->setEnabled(!inEdit);
    };
    m_navSpis->EditFocus = m_panSpis->findChild<QWidget*>(QStringLiteral("edNrArkusza"));
    // Both panels start locked; the navigators' state handlers above open them when an edit
    // begins.
    m_panInw->setEnabled(false);
    m_panSpis->setEnabled(false);

    // The assortment picker hands its choice to the page that opened it.
    TMyAsortTree::Instance()->OnSelect = [w = QPointer<TF_Inw>(this)](TMyAsortTree*, const TNodeData& node) {
        // The picker is shared and keeps this handler by itself, so the window is held through a
        // QPointer and a choice made after it is gone is ignored.
        if (!w)
            return;
        // The tag is the one passed to ShowTree() by wybierzAsortyment(): 1 for the header page, 2
        // for the sheet generator. The edit state is tested again here, since the edit may have
        // ended while the picker was open.
        if (node.Tag == 1 && w->m_inw->isEditing()) {
            w->m_inw->fieldByName(QStringLiteral("Asortyment")).setValue(node.Asortyment);
            w->m_asortNazwa->setText(node.AsortNamePath + node.Nazwa);
        } else if (node.Tag == 2) {
            // The generator's choice goes to no record. It is kept as text for Generuj() and
            // dropped when the sheet page is entered again.
            w->m_asortymentArk = QString::number(node.Asortyment);
            w->m_asortArk->setText(node.AsortNamePath + node.Nazwa);
        }
    };
    // Page numbers start at 0, so page 1 is the tab labelled 2. The connection is made after the
    // tabs were added, so building the window does not run it.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            wczytajSpis();
        if (page == 2) {
            // An exclusive button group refuses to uncheck its checked button. Exclusivity is
            // lifted for the loop and then restored, so that checkedId() returns -1 and the user
            // has to choose the order again for each visit.
            m_kolejnosc->setExclusive(false);
            for (QAbstractButton* b : m_kolejnosc->buttons())
                b->setChecked(false);
            m_kolejnosc->setExclusive(true);
            m_nrArk->clear();
            m_poczLp->clear();
            m_wkArk->setCurrentIndex(0);
            m_asortymentArk.clear();
            m_asortArk->clear();
            wczytajArkusze();
            // Unchecking from code does not emit idClicked, so the buttons are evaluated here
            // explicitly.
            OcenPrzyciski();
        }
        if (page == 3)
            status(m_status4, QStringLiteral("OK"));
    });
    RememberSize(780, 560);
}

// The handler is taken off the shared picker so that it does not keep pointing at a destroyed
// window; the QPointer inside it covers a call that comes in between.
TF_Inw::~TF_Inw() {
    if (TMyAsortTree* t = TMyAsortTree::Instance())
        t->OnSelect = nullptr;
}

// The period's symbol selects the list, numbers new stocktakings and is written into them, so the
// three must agree. Without SysVars it is empty.
QString TF_Inw::okres() const {
    return SysVars ? SysVars->OkresSpraw.Symbol : QString();
}

// Builds the first page. Most editors are bound to m_inw through its data source, while the card
// combo and the assortment label are not: poPrzewinieciu() fills them and the handlers below write
// the card and the assortment back.
QWidget* TF_Inw::stronaDane() {
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    TDataSource* s = SourceOf(m_inw);
    auto* grid = MakeGrid(QStringLiteral("dbgInw"), m_inw);
    v->addWidget(grid, 1);
    m_panInw = new QWidget(p);
    m_panInw->setObjectName(QStringLiteral("panInw"));
    auto* g = new QGridLayout(m_panInw);
    // The caption takes the given column and the editor the next one, so pairs start at even
    // columns. The span widens the editor alone: put(2, 0, ..., 5) sets the label in column 0 and
    // the edit in columns 1 to 5.
    auto put = [g](int row, int col, const QString& caption, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(caption, w->parentWidget()), row, col);
        g->addWidget(w, row, col + 1, 1, span);
    };
    put(0, 0, QStringLiteral("Inw. nr"), MakeDBEdit(m_panInw, QStringLiteral("edNrInw"), s, QStringLiteral("NrInw")));
    put(0, 2, QStringLiteral("Data"), MakeDBEdit(m_panInw, QStringLiteral("edDataInw"), s, QStringLiteral("DataInw")));
    m_cbPartie = MakeDBCheckBox(m_panInw, QStringLiteral("cbWgPartii"), s, QStringLiteral("WgPartii"));
    g->addWidget(m_cbPartie, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("rozliczana wg numeru partii"), m_panInw), 0, 5);
    auto* rozp = MakeDBEdit(m_panInw, QStringLiteral("edDataRozp"), s, QStringLiteral("DataRozp"));
    auto* zak = MakeDBEdit(m_panInw, QStringLiteral("edDataZak"), s, QStringLiteral("DataZak"));
    // A date with its time ("06-12-2026 08:00:00") is shown whole, its first digit never scrolled out of sight.
    for (TZorv_DBEdit* e : {rozp, zak})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00-00-0000 00:00:00")) + 16);
    put(1, 0, QStringLiteral("Początek inw."), rozp);
    put(1, 2, QStringLiteral("koniec inw."), zak);
    put(2, 0, QStringLiteral("Skład komisji"),
        MakeDBEdit(m_panInw, QStringLiteral("edKomisja"), s, QStringLiteral("Komisja")), 5);
    put(3, 0, QStringLiteral("Odpow. mater."),
        MakeDBEdit(m_panInw, QStringLiteral("edOdpow"), s, QStringLiteral("Odpow")), 5);
    put(4, 0, QStringLiteral("Inne osoby"), MakeDBEdit(m_panInw, QStringLiteral("edInne"), s, QStringLiteral("Inne")),
        5);
    put(5, 0, QStringLiteral("Rodzaj inw."),
        MakeDBEdit(m_panInw, QStringLiteral("edRodzaj"), s, QStringLiteral("Rodzaj")), 5);
    put(6, 0, QStringLiteral("Sposób przeprowadzenia"),
        MakeDBEdit(m_panInw, QStringLiteral("edSposob"), s, QStringLiteral("Sposob")), 5);
    auto* ogr = new QLabel(QStringLiteral("Ograniczenie inwentaryzacji"), m_panInw);
    g->addWidget(ogr, 7, 0, 1, 2);
    m_wkInw = kartyCombo(m_panInw, QStringLiteral("cbWK"), true);
    put(8, 0, QStringLiteral("WK"), m_wkInw);
    auto* tylko = MakeDBCheckBox(m_panInw, QStringLiteral("cbTylkoWprowadzone"), s, QStringLiteral("TylkoWprowadzone"));
    g->addWidget(tylko, 8, 2);
    g->addWidget(new QLabel(QStringLiteral("ograniczona do wprowadzonych danych"), m_panInw), 8, 3, 1, 3);
    auto* asortBtn = new QPushButton(QStringLiteral("..."), m_panInw);
    asortBtn->setObjectName(QStringLiteral("btnAsortyment"));
    asortBtn->setMaximumWidth(40);
    m_asortNazwa = new QLabel(m_panInw);
    m_asortNazwa->setObjectName(QStringLiteral("lblAsortyment"));
    put(9, 0, QStringLiteral("Asortyment"), asortBtn);
    g->addWidget(m_asortNazwa, 9, 2, 1, 4);
    g->setColumnStretch(5, 1);
    v->addWidget(m_panInw);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Bieżąca"), p));
    m_biezaca = new QLabel(p);
    m_biezaca->setObjectName(QStringLiteral("lblBiezaca"));
    bottom->addWidget(m_biezaca, 1);
    v->addLayout(bottom);
    v->addWidget(MakeNavigator(m_inw, QStringLiteral("DBNavInw")));

    // activated() reports just the user's choice, so ustawCombo() can show the card of a scrolled
    // record without writing it back. Outside an edit the choice is not stored.
    connect(m_wkInw, &QComboBox::activated, this, [this] {
        if (m_inw->isEditing())
            m_inw->fieldByName(QStringLiteral("WK")).setValue(m_wkInw->currentData());
    });
    sprawdzajDatyInw();
    connect(asortBtn, &QPushButton::clicked, this, [this] { wybierzAsortyment(1); });
    return p;
}

// Builds the entry page: the grid of counted lines, the edit panel for one line, and below them a
// search for an index over the sheets of this stocktaking. A found row leads back to the line in
// the grid.
QWidget* TF_Inw::stronaSpis() {
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    TDataSource* s = SourceOf(m_spis);
    m_gridSpis = MakeGrid(QStringLiteral("dbgSpis"), m_spis);
    // The view does not take ownership of a delegate, so the grid is given as its parent and
    // deletes it.
    m_gridSpis->setItemDelegate(new TPoprawioneDelegate(m_spis, m_gridSpis));
    v->addWidget(m_gridSpis, 1);
    m_panSpis = new QWidget(p);
    m_panSpis->setObjectName(QStringLiteral("panSpis"));
    auto* g = new QGridLayout(m_panSpis);
    auto put = [g](int row, int col, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, w->parentWidget()), row, col);
        g->addWidget(w, row, col + 1);
    };
    auto* ark = MakeDBEdit(m_panSpis, QStringLiteral("edNrArkusza"), s, QStringLiteral("NrArkusza"), {false, true});
    auto* lp = MakeDBEdit(m_panSpis, QStringLiteral("edLp"), s, QStringLiteral("Lp"));
    put(0, 0, QStringLiteral("Nr ark. spisowego"), ark);
    put(0, 2, QStringLiteral("Lp."), lp);
    // Built without an empty entry, because a line belongs to a card; the new-record handler
    // relies on this when it takes the first entry as the default.
    m_wkSpis = kartyCombo(m_panSpis, QStringLiteral("cbWKSpis"), false);
    put(0, 4, QStringLiteral("WK"), m_wkSpis);
    auto* indeks = MakeDBEdit(m_panSpis, QStringLiteral("edIndeks"), s, QStringLiteral("Indeks"), {false, true});
    auto* szukaj = new QPushButton(QStringLiteral("Szukaj"), m_panSpis);
    szukaj->setObjectName(QStringLiteral("btnSzukajIndeks"));
    auto* ih = new QHBoxLayout;
    ih->setContentsMargins(0, 0, 0, 0);
    ih->addWidget(indeks, 1);
    ih->addWidget(szukaj);
    g->addWidget(new QLabel(QStringLiteral("Indeks"), m_panSpis), 1, 0);
    g->addLayout(ih, 1, 1);
    put(1, 2, QStringLiteral("Ilość stwierdzona"),
        MakeDBEdit(m_panSpis, QStringLiteral("edIlosc_fakt"), s, QStringLiteral("Ilosc_fakt")));
    auto* cena = MakeDBEdit(m_panSpis, QStringLiteral("edCena"), s, QStringLiteral("Cena"));
    cena->setToolTip(QStringLiteral("Podawać tylko jeżeli rozliczyć inaczej, niż wg kartoteki"));
    put(1, 4, QStringLiteral("Rozlicz wg ceny"), cena);
    const struct {
        const char* name;
        const char* field;
        const char* caption;
    } partie[] = {{"edNrPartii", "NrPartii", "Nr partii"},
                  {"edIloscNetto", "IloscNetto", "Ilość netto"},
                  {"edDataWaznosci", "DataWaznosci", "Data ważności"},
                  {"edNrZezwSanepidu", "NrZezwSanepidu", "nr zezw."},
                  {"edIDKrajuPochTowaru", "IDKrajuPochTowaru", "kraj poch."}};
    int i = 0;
    // Places the five batch fields three to a row, starting at grid row 2. The fourth, i = 3,
    // lands in row 2 + 3/3 = 3 and column 0; the fifth in row 3, column (4 % 3) * 2 = 2. The
    // editors are collected in m_polaPartii so that they can be enabled or disabled together.
    for (const auto& f : partie) {
        auto* e = MakeDBEdit(m_panSpis, QString::fromLatin1(f.name), s, QString::fromLatin1(f.field), {false, true});
        put(2 + i / 3, (i % 3) * 2, QString::fromUtf8(f.caption), e);
        m_polaPartii << e;
        ++i;
    }
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    v->addWidget(m_panSpis);

    m_panZnajdz = new QGroupBox(QStringLiteral("Szukaj indeksu w arkuszach"), p);
    m_panZnajdz->setObjectName(QStringLiteral("panZnajdz"));
    auto* h = new QHBoxLayout(m_panZnajdz);
    m_wkZnajdz = kartyCombo(m_panZnajdz, QStringLiteral("cbWKZnajdz"), false);
    m_znajdzIndeks = new QLineEdit(m_panZnajdz);
    m_znajdzIndeks->setObjectName(QStringLiteral("edZnajdzIndeks"));
    auto* szukaj2 = new QPushButton(QStringLiteral("Szukaj"), m_panZnajdz);
    szukaj2->setObjectName(QStringLiteral("btnSzukajZnajdz"));
    m_znalezione = new QTableWidget(0, 3, m_panZnajdz);
    m_znalezione->setObjectName(QStringLiteral("dbgZnalezione"));
    m_znalezione->setHorizontalHeaderLabels(
        {QStringLiteral("Nr arkusza"), QStringLiteral("Lp"), QStringLiteral("Ilość")});
    m_znalezione->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_znalezione->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_znalezione->setMaximumHeight(64);
    h->addWidget(m_wkZnajdz);
    h->addWidget(m_znajdzIndeks);
    h->addWidget(szukaj2);
    h->addWidget(m_znalezione, 1);
    v->addWidget(m_panZnajdz);
    m_navSpis = MakeNavigator(m_spis, QStringLiteral("DBNavSpis"));
    v->addWidget(m_navSpis);

    connect(m_wkSpis, &QComboBox::activated, this, [this] {
        if (m_spis->isEditing())
            m_spis->fieldByName(QStringLiteral("WK")).setValue(m_wkSpis->currentData());
    });
    // Leaving the sheet number saves it as the default for the next new line. For a line being
    // inserted the Lp proposed earlier belonged to the old sheet number, so it is asked for again;
    // a line that already exists keeps its own Lp.
    connect(ark, &QLineEdit::editingFinished, this, [this, ark] {
        SaveFieldValue(kSekcja, QStringLiteral("NrArkusza"), ark->text().trimmed());
        if (m_spis->state() == DataSetState::Insert)
            Guarded([&] {
                m_spis->fieldByName(QStringLiteral("Lp"))
                    .setValue(InwDb::NastepnyLp(MyDB->AdoConn1(), m_inwId, ark->text().trimmed()));
            });
    });
    // An index the card has not got is refused as it is typed and stays in the edit to be corrected.
    SetFieldCheck(this, m_spis, QStringLiteral("Indeks"), IstniejacyIndeks(m_spis));
    // Gives a sound for the typed index, so that a person entering data need not watch the screen.
    // The result is good when the field holds the text from the edit and the card knows that
    // index. If the text was refused, the field differs from the edit and the other sound is
    // played.
    connect(indeks, &QLineEdit::editingFinished, this, [this, indeks] {
        if (!m_spis->isEditing() || m_spis->fieldByName(QStringLiteral("Indeks")).isNull())
            return;
        // A check that could not run is said: the typed item would otherwise stay as if it were known.
        Guarded([&] {
            const TField& f = m_spis->fieldByName(QStringLiteral("Indeks"));
            const bool jest =
                indeks->text().trimmed().compare(f.asString().trimmed(), Qt::CaseInsensitive) == 0 &&
                InwDb::IndeksIstnieje(MyDB->AdoConn1(), int(m_spis->fieldByName(QStringLiteral("WK")).asInteger()),
                                      f.asString());
            PlaySoundCode(jest ? QStringLiteral("3") : QStringLiteral("2"));
        });
    });
    // Opens the search window and returns without a result. The button is remembered in
    // m_szukajOd, and Activated() picks up the choice when this window becomes active again.
    connect(szukaj, &QPushButton::clicked, this, [this, szukaj] {
        if (!F_Search)
            return;
        m_szukajOd = szukaj;
        F_Search->ShowSearch(QStringLiteral("tblKartOp"), false, szukaj);
        F_Search->SetKeyValue(QStringLiteral("WK"), m_spis->fieldByName(QStringLiteral("WK")).asString(), true);
    });
    // Same round trip as above, with the card taken from the find panel and not from the current
    // line; the remembered button tells Activated() which of the two was used.
    connect(szukaj2, &QPushButton::clicked, this, [this, szukaj2] {
        if (!F_Search)
            return;
        m_szukajOd = szukaj2;
        F_Search->ShowSearch(QStringLiteral("tblKartOp"), false, szukaj2);
        F_Search->SetKeyValue(QStringLiteral("WK"), m_wkZnajdz->currentData().toString(), true);
    });
    // Enter makes a QLineEdit emit returnPressed and then editingFinished. The flag set here makes
    // the second handler skip its search, so the query and its sound do not run twice.
    connect(m_znajdzIndeks, &QLineEdit::returnPressed, this, [this] {
        m_poEnter = true;
        znajdzIndeks();
    });
    // Runs the search when the edit is left by Tab or mouse, and resets the flag each time, so
    // that the next departure without Enter searches again.
    connect(m_znajdzIndeks, &QLineEdit::editingFinished, this, [this] {
        if (!m_poEnter)
            znajdzIndeks();
        m_poEnter = false;
    });
    // Jumps to the line whose sheet and Lp are in columns 0 and 1 of the result table, in the
    // order znajdzIndeks() writes them. Lp is turned back into a number because the table holds it
    // as text.
    auto idz = [this] {
        const int r = m_znalezione->currentRow();
        if (r < 0)
            return;
        Guarded([&] {
            FindRowByValues(m_spis, {QStringLiteral("NrArkusza"), QStringLiteral("Lp")},
                            {m_znalezione->item(r, 0)->text(), m_znalezione->item(r, 1)->text().toInt()});
        });
    };
    // On some platforms a double click also counts as activation, so the jump may run twice; the
    // second run looks for the same row.
    connect(m_znalezione, &QTableWidget::cellDoubleClicked, this, idz);
    connect(m_znalezione, &QTableWidget::cellActivated, this, idz);
    return p;
}

// Builds the sheet page: a generator and a collector import that share the sheet number and
// starting Lp, and the deletion of an existing sheet. Nothing here is bound to a dataset; the
// actions read the widgets directly.
QWidget* TF_Inw::stronaArkusz() {
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    auto* auto_ = new QGroupBox(QStringLiteral("Automatyczne tworzenie"), p);
    auto* g = new QGridLayout(auto_);
    g->addWidget(new QLabel(QStringLiteral("Ograniczenie inwentaryzacji"), auto_), 0, 0, 1, 2);
    m_wkArk = kartyCombo(auto_, QStringLiteral("cbWKArk"), true);
    g->addWidget(new QLabel(QStringLiteral("WK"), auto_), 1, 0);
    g->addWidget(m_wkArk, 1, 1);
    auto* asortBtn = new QPushButton(QStringLiteral("..."), auto_);
    asortBtn->setObjectName(QStringLiteral("btnAsortymentArk"));
    m_asortArk = new QLabel(auto_);
    m_asortArk->setObjectName(QStringLiteral("lblAsortymentArk"));
    g->addWidget(new QLabel(QStringLiteral("Asortyment"), auto_), 2, 0);
    g->addWidget(asortBtn, 2, 1);
    g->addWidget(m_asortArk, 2, 2, 1, 2);
    m_poczLp = new QLineEdit(auto_);
    m_poczLp->setObjectName(QStringLiteral("edPoczLp"));
    m_nrArk = new QLineEdit(auto_);
    m_nrArk->setObjectName(QStringLiteral("edNrArkuszaGen"));
    m_nrArk->setMaxLength(10);
    g->addWidget(new QLabel(QStringLiteral("Początkowe Lp"), auto_), 3, 0);
    g->addWidget(m_poczLp, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Nr ark. spisowego"), auto_), 4, 0);
    g->addWidget(m_nrArk, 4, 1);
    auto* kol = new QGroupBox(QStringLiteral("Kolejność danych"), auto_);
    auto* kh = new QHBoxLayout(kol);
    // The ids 0 for names and 1 for indexes go straight to InwDb::Generuj() through checkedId(),
    // so renumbering the buttons would change the order of the generated sheet.
    m_kolejnosc = new QButtonGroup(this);
    auto* nazwami = new QRadioButton(QStringLiteral("nazwami"), kol);
    nazwami->setObjectName(QStringLiteral("rbNazwami"));
    auto* indeksami = new QRadioButton(QStringLiteral("indeksami"), kol);
    indeksami->setObjectName(QStringLiteral("rbIndeksami"));
    m_kolejnosc->addButton(nazwami, 0);
    m_kolejnosc->addButton(indeksami, 1);
    kh->addWidget(nazwami);
    kh->addWidget(indeksami);
    g->addWidget(kol, 5, 0, 1, 2);
    m_generuj = new QPushButton(QStringLiteral("Wykonaj"), auto_);
    m_generuj->setObjectName(QStringLiteral("btnGeneruj"));
    m_import = new QPushButton(QStringLiteral("Import z kolektora"), auto_);
    m_import->setObjectName(QStringLiteral("btnImport"));
    g->addWidget(m_generuj, 6, 0);
    g->addWidget(m_import, 6, 1);
    g->setColumnStretch(3, 1);
    v->addWidget(auto_);

    auto* usun = new QGroupBox(QStringLiteral("Usuwanie"), p);
    auto* uh = new QHBoxLayout(usun);
    uh->addWidget(new QLabel(QStringLiteral("Nr ark. spisowego"), usun));
    m_arkusze = new QComboBox(usun);
    m_arkusze->setObjectName(QStringLiteral("cbArkusze"));
    m_arkusze->setMinimumWidth(120);
    uh->addWidget(m_arkusze);
    m_usun = new QPushButton(QStringLiteral("Wykonaj"), usun);
    m_usun->setObjectName(QStringLiteral("btnUsunArkusz"));
    uh->addWidget(m_usun);
    uh->addStretch(1);
    v->addWidget(usun);
    v->addStretch(1);
    m_status3 = new QLabel(QStringLiteral("OK"), p);
    m_status3->setObjectName(QStringLiteral("lblStatus3"));
    m_status3->setFrameShape(QFrame::Panel);
    v->addWidget(m_status3);

    connect(asortBtn, &QPushButton::clicked, this, [this] { wybierzAsortyment(2); });
    connect(m_nrArk, &QLineEdit::textChanged, this, [this] { OcenPrzyciski(); });
    connect(m_kolejnosc, &QButtonGroup::idClicked, this, [this] { OcenPrzyciski(); });
    // currentIndexChanged, unlike activated, also reports a change made from code. The reset to no
    // selection in wczytajArkusze() thus disables the delete button.
    connect(m_arkusze, &QComboBox::currentIndexChanged, this, [this] { OcenPrzyciski(); });
    connect(m_generuj, &QPushButton::clicked, this, [this] { Generuj(); });
    connect(m_import, &QPushButton::clicked, this, [this] { ImportZKolektora(); });
    connect(m_usun, &QPushButton::clicked, this, [this] { UsunArkusz(); });
    return p;
}

// Builds the settlement page: the date and the code and number of the receipt and issue documents
// that the final settlement needs. Its edits are plain widgets: wczytajRozliczenie() fills them
// from the record, and RozliczenieOstateczne() reads them.
QWidget* TF_Inw::stronaRozliczenie() {
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    m_panRozl = new QWidget(p);
    m_panRozl->setObjectName(QStringLiteral("panRozliczenie"));
    auto* g = new QGridLayout(m_panRozl);
    m_dataDok = new QLineEdit(m_panRozl);
    // Unmasked, so that every form of a date the program reads can be typed.
    m_dataDok->setObjectName(QStringLiteral("edDataDok"));
    g->addWidget(new QLabel(QStringLiteral("Data"), m_panRozl), 0, 0);
    g->addWidget(m_dataDok, 0, 1);
    m_kodPrz = new QComboBox(m_panRozl);
    m_kodPrz->setObjectName(QStringLiteral("cbKodDokPrz"));
    m_kodRoz = new QComboBox(m_panRozl);
    m_kodRoz->setObjectName(QStringLiteral("cbKodDokRoz"));
    m_nrPrz = new QLineEdit(m_panRozl);
    m_nrPrz->setObjectName(QStringLiteral("edNrDokPrz"));
    m_nrRoz = new QLineEdit(m_panRozl);
    m_nrRoz->setObjectName(QStringLiteral("edNrDokRoz"));
    // At most nine digits, so the largest number, 999999999, fits an int and the conversion in
    // sprawdzNumer() cannot overflow.
    for (QLineEdit* e : {m_nrPrz, m_nrRoz}) {
        e->setValidator(new QIntValidator(1, 999999999, e));
        e->setMaxLength(9);
    }
    g->addWidget(new QLabel(QStringLiteral("Dokument przych."), m_panRozl), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("kod"), m_panRozl), 1, 1);
    g->addWidget(m_kodPrz, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("nr"), m_panRozl), 1, 3);
    g->addWidget(m_nrPrz, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Dokument rozch."), m_panRozl), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("kod"), m_panRozl), 2, 1);
    g->addWidget(m_kodRoz, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("nr"), m_panRozl), 2, 3);
    g->addWidget(m_nrRoz, 2, 4);
    g->setColumnStretch(2, 1);
    v->addWidget(m_panRozl);
    auto* h = new QHBoxLayout;
    m_probne = new QPushButton(QStringLiteral("Rozliczenie próbne"), p);
    m_probne->setObjectName(QStringLiteral("btnRozliczenieProbne"));
    m_ostateczne = new QPushButton(QStringLiteral("Rozliczenie ostateczne"), p);
    m_ostateczne->setObjectName(QStringLiteral("btnRozliczenieOstateczne"));
    h->addWidget(m_probne);
    h->addWidget(m_ostateczne);
    h->addStretch(1);
    v->addLayout(h);
    v->addStretch(1);
    m_status4 = new QLabel(QStringLiteral("OK"), p);
    m_status4->setObjectName(QStringLiteral("lblStatus4"));
    m_status4->setFrameShape(QFrame::Panel);
    v->addWidget(m_status4);

    // Empty code lists would look like a warehouse without stocktaking codes.
    Guarded([&] {
        // Kind 1 fills the receipt codes and kind 2 the issue codes. The lists are read once,
        // while the page is built, for the warehouse current at that moment.
        kodyCombo(m_kodPrz, G().CurrentMag, 1);
        kodyCombo(m_kodRoz, G().CurrentMag, 2);
    });
    // Choosing a code replaces the number beside it, including one typed by hand, since the
    // numbering runs separately for each code.
    connect(m_kodPrz, &QComboBox::activated, this, [this] {
        zaproponujNumer(true);
        OcenPrzyciski();
    });
    connect(m_kodRoz, &QComboBox::activated, this, [this] {
        zaproponujNumer(false);
        OcenPrzyciski();
    });
    connect(m_nrPrz, &QLineEdit::textChanged, this, [this] { OcenPrzyciski(); });
    connect(m_nrRoz, &QLineEdit::textChanged, this, [this] { OcenPrzyciski(); });
    // Checked when the edit is left and not at each key, so the database is not asked about
    // half-typed numbers.
    connect(m_nrPrz, &QLineEdit::editingFinished, this, [this] { sprawdzNumer(true); });
    connect(m_nrRoz, &QLineEdit::editingFinished, this, [this] { sprawdzNumer(false); });
    connect(m_dataDok, &QLineEdit::editingFinished, this, [this] {
        // Text that is no date, or a date outside the period, is refused naming the field and stays to be
        // corrected.
        if (!m_dataDok->text().trimmed().isEmpty())
            if (const auto typed = ReadTypedDate(m_dataDok, QStringLiteral("Data"), false, PeriodCheck()))
                m_dataDok->setText(DateText(*typed));
        OcenPrzyciski();
    });
    connect(m_probne, &QPushButton::clicked, this, [this] { RozliczenieProbne(); });
    connect(m_ostateczne, &QPushButton::clicked, this, [this] { RozliczenieOstateczne(); });
    return p;
}

// poPrzewinieciu() is called outright, so the labels, tabs and buttons are brought in line with
// the list even if it is empty or could not be read.
void TF_Inw::AfterShowData() {
    wczytajWykaz();
    m_pages->setCurrentIndex(0);
    poPrzewinieciu();
}

// Collects the result of a search started by one of the two search buttons. With no search pending
// it returns at once, so ordinary activations change nothing.
void TF_Inw::Activated() {
    if (!m_szukajOd || !F_Search)
        return;
    // The pending button is cleared before the result is read, so a later activation cannot apply
    // the same result a second time, whether or not anything was chosen.
    QPushButton* od = m_szukajOd;
    m_szukajOd = nullptr;
    const QString ix = F_Search->GetResultValue(QStringLiteral("Indeks")).toString().trimmed();
    if (ix.isEmpty())
        return;
    if (od->objectName() == QLatin1String("btnSzukajIndeks")) {
        // The choice goes into the line just while it is being edited; writing to the field needs
        // an open edit.
        if (m_spis->isEditing())
            m_spis->fieldByName(QStringLiteral("Indeks")).setValue(ix);
    } else {
        m_znajdzIndeks->setText(ix);
        F_Search->CloseResult();
        znajdzIndeks();
    }
    FocusNextAfterSearch(this, od);
}

// Hands the selected stocktaking to the report by its ID. RefusePrintWhileEditing() comes before
// the ID is set, so a report is not run for a record with unsaved changes, nor for a new one whose
// ID is still 0.
void TF_Inw::FillReportParams(TReportRequest& r) const {
    r.AddWindowParam();
    r.Template.Dokument = QStringLiteral("I");
    if (RefusePrintWhileEditing(r, m_inw))
        return;
    r.Params.SetValue(QStringLiteral("Inw_ID"), m_inwId);
    r.Params.SetValue(QStringLiteral("Inw_CurrMag"), TReportRequest::Mag4(r.CurrentMag));
    r.Template.ID = m_inwId;
    r.Template.CurrentMag = true;
}

// A filled DataDok is the single sign of a settled stocktaking. The buttons, the settlement panel
// and the line navigator go by this answer, and an empty or closed list counts as not settled.
bool TF_Inw::Rozliczona() const {
    return m_inw->active() && !m_inw->isEmpty() && !m_inw->fieldByName(QStringLiteral("DataDok")).isNull();
}

// Does nothing during an edit, because reopening the query would take the open record away.
// Guarded reports a failure by its return value, so SetDBState(0) is reached after an error as
// well and the state set before the query does not stick.
void TF_Inw::wczytajWykaz() {
    if (m_inw->isEditing())
        return;
    SetDBState(10);
    Guarded([&] {
        const TBoundSql q = InwDb::Wykaz(G().CurrentMag, okres());
        ReopenQuery(m_inw, q.sql, q.params);
    });
    SetDBState(0);
}

// Brings the whole window in line with the current stocktaking. It sets m_inwId and m_wgPartii
// first because the reloads further down depend on them, and ends with the buttons because they
// depend on what was reloaded.
void TF_Inw::poPrzewinieciu() {
    const bool jest = m_inw->active() && !m_inw->isEmpty();
    // A record still being inserted has no ID of its own yet, so 0 is used. The queries then run
    // for 0 and not for the stocktaking shown before.
    m_inwId =
        jest && m_inw->state() != DataSetState::Insert ? int(m_inw->fieldByName(QStringLiteral("ID")).asInteger()) : 0;
    m_wgPartii = jest && m_inw->fieldByName(QStringLiteral("WgPartii")).asBoolean();
    if (jest)
        m_biezaca->setText(QStringLiteral("%1/%2/%3")
                               .arg(m_inwId)
                               .arg(m_inw->fieldByName(QStringLiteral("NrInw")).asInteger())
                               .arg(DateText(m_inw->fieldByName(QStringLiteral("DataInw")).asDateTime().date())));
    else
        m_biezaca->clear();
    Guarded([&] {
        m_asortNazwa->setText(
            jest ? InwDb::NazwaAsortymentu(MyDB->AdoConn1(), m_inw->fieldByName(QStringLiteral("Asortyment")).value())
                 : QString());
    });
    // Null selects the combo's empty entry, which covers both an empty list and a stocktaking
    // without a card restriction.
    ustawCombo(m_wkInw, jest ? m_inw->fieldByName(QStringLiteral("WK")).value() : QVariant());
    wczytajSpis();
    wczytajRozliczenie();
    // Pages 1 to 3 need a stocktaking to work on; page 0, the list itself, stays open so that one
    // can be added.
    for (int i = 1; i < 4; ++i)
        m_pages->setTabEnabled(i, jest);
    // A settled stocktaking leaves the line navigator with the exit and the four moving buttons,
    // given as one bit per button. Inserting, editing and deleting lines are thereby out of reach,
    // and they return with the next stocktaking that is not settled.
    m_navSpis->setButtons(Rozliczona() ? TZorvNavButtons((1u << navbEXIT) | (1u << navbFIRST) | (1u << navbPREV) |
                                                         (1u << navbNEXT) | (1u << navbLAST))
                                       : AllNavButtons);
    OcenPrzyciski();
}

// Reloads the lines for m_inwId. An open line edit is left alone, as reopening would lose it;
// otherwise the grid goes back to a fresh result, so callers that want a certain line search for
// it afterwards.
void TF_Inw::wczytajSpis() {
    if (m_spis->isEditing())
        return;
    SetDBState(10);
    Guarded([&] {
        const TBoundSql q = InwDb::Spis(m_inwId);
        ReopenQuery(m_spis, q.sql, q.params);
    });
    SetDBState(0);
}

void TF_Inw::wczytajArkusze() {
    m_arkusze->clear();
    Guarded([&] {
        for (const DbRow& r : InwDb::Arkusze(MyDB->AdoConn1(), m_inwId))
            m_arkusze->addItem(r.str(QStringLiteral("NrArkusza")));
    });
    // A combo box selects its first item by itself when it is filled. The selection is removed so
    // that a sheet to delete has to be picked on purpose.
    m_arkusze->setCurrentIndex(-1);
}

// Fills the settlement edits from the record. For a settled stocktaking they show its documents
// with the panel locked; with no stocktaking, or one still being inserted, they are cleared so
// that nothing from the previous record stays behind.
void TF_Inw::wczytajRozliczenie() {
    const bool jest = m_inw->active() && !m_inw->isEmpty() && m_inw->state() != DataSetState::Insert;
    const bool rozliczona = Rozliczona();
    m_panRozl->setEnabled(jest && !rozliczona);
    if (!jest) {
        m_dataDok->clear();
        m_nrPrz->clear();
        m_nrRoz->clear();
        m_kodPrz->setCurrentIndex(-1);
        m_kodRoz->setCurrentIndex(-1);
        return;
    }
    const QDate d = m_inw->fieldByName(QStringLiteral("DataDok")).asDateTime().date();
    m_dataDok->setText(d.isValid() ? DateText(d) : QString());
    // A code missing from the list, or an empty field, gives -1 and so no selection, which keeps
    // the final settlement disabled until a code is chosen.
    m_kodPrz->setCurrentIndex(m_kodPrz->findData(m_inw->fieldByName(QStringLiteral("KodDokPrz")).value()));
    m_kodRoz->setCurrentIndex(m_kodRoz->findData(m_inw->fieldByName(QStringLiteral("KodDokRoz")).value()));
    m_nrPrz->setText(m_inw->fieldByName(QStringLiteral("NrDokPrz")).asString().trimmed());
    m_nrRoz->setText(m_inw->fieldByName(QStringLiteral("NrDokRoz")).asString().trimmed());
}

// The actions block the event loop while the database works, so the text has to be drawn before
// they start. User input is left out of the event processing, so a second click cannot start
// another action from inside this call.
void TF_Inw::status(QLabel* l, const QString& text) {
    l->setText(text);
    l->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Inw::sprawdzajDatyInw() {
    // A stocktaking starts within the accounting period and no later than it ends: a date typed against that is
    // refused as it is typed and stays in its edit to be corrected; the other date is left as it was.
    const auto data = [this](const char* pole) {
        // Reads the other date from the record at the moment of the check. An empty field gives an
        // invalid date, which the checks take as no limit, so the two dates can be entered in
        // either order.
        const TField& f = m_inw->fieldByName(QString::fromLatin1(pole));
        return f.isNull() ? QDate() : f.asDateTime().date();
    };
    SetFieldCheck(this, m_inw, QStringLiteral("DataRozp"), [data](const QVariant& v) -> QString {
        const QDate d = v.toDate(), koniec = data("DataZak");
        if (!d.isValid())
            return {};
        // PeriodRefusal() answers with the reason, or with empty text when the date is acceptable.
        // The period is tested before the order of the dates, so a date wrong in both ways is
        // refused with the period's message.
        if (const QString poza = PeriodRefusal(false, d); !poza.isEmpty())
            return poza;
        // The values are compared as days, without the time, so a stocktaking that starts and ends
        // on 06-12-2026 passes.
        if (koniec.isValid() && d > koniec)
            return QStringLiteral("data %1 jest po końcu inwentaryzacji (%2)").arg(DateText(d), DateText(koniec));
        return {};
    });
    SetFieldCheck(this, m_inw, QStringLiteral("DataZak"), [data](const QVariant& v) -> QString {
        // The end is checked against the start alone and not against the period, so a stocktaking
        // may end after the period closes.
        const QDate d = v.toDate(), start = data("DataRozp");
        if (d.isValid() && start.isValid() && d < start)
            return QStringLiteral("data %1 jest przed początkiem inwentaryzacji (%2)")
                .arg(DateText(d), DateText(start));
        return {};
    });
}

// The tag goes to the picker and comes back with the choice, where the constructor's handler sorts
// it. For the header page an edit must be open, as the choice is written to the record.
void TF_Inw::wybierzAsortyment(int tag) {
    if (tag == 1 && !m_inw->isEditing())
        return;
    TMyAsortTree::Instance()->ShowTree(nullptr, tag);
}

// The old results are cleared before anything else, so an empty index or a failed query leaves an
// empty table and not rows that belong to another search.
void TF_Inw::znajdzIndeks() {
    m_znalezione->setRowCount(0);
    const QString ix = m_znajdzIndeks->text().trimmed();
    if (ix.isEmpty())
        return;
    Guarded([&] {
        const QVariant wk = m_wkZnajdz->currentData();
        // With no card selected -1 is passed in place of a card number. The search is limited to
        // the current stocktaking by m_inwId.
        const DbRows rows = InwDb::ZnajdzIndeks(MyDB->AdoConn1(), m_inwId, wk.isNull() ? -1 : wk.toInt(), ix);
        for (const DbRow& r : rows) {
            const int row = m_znalezione->rowCount();
            m_znalezione->insertRow(row);
            m_znalezione->setItem(row, 0, new QTableWidgetItem(r.str(QStringLiteral("NrArkusza"))));
            m_znalezione->setItem(row, 1, new QTableWidgetItem(r.str(QStringLiteral("Lp"))));
            m_znalezione->setItem(row, 2, new QTableWidgetItem(r.str(QStringLiteral("Ilosc_fakt"))));
        }
        PlaySoundCode(rows.isEmpty() ? QStringLiteral("2") : QStringLiteral("3"));
    });
}

// The one place where the conditions of the actions are kept. The action methods test isEnabled()
// on their button first, so this must be run after any change to the edits, the choices or the
// current record.
void TF_Inw::OcenPrzyciski() {
    const bool maArk = !m_nrArk->text().trimmed().isEmpty();
    // checkedId() is -1 while no order is chosen, so generating needs both a sheet number and an
    // order. The import below does without the order.
    m_generuj->setEnabled(maArk && m_kolejnosc->checkedId() >= 0 && !Rozliczona());
    m_import->setEnabled(maArk && !Rozliczona());
    m_usun->setEnabled(m_arkusze->currentIndex() >= 0 && !Rozliczona());
    // The text is parsed anew each time, since the edit accepts free typing. A date that cannot be
    // read or lies outside the period disables the final settlement but not the trial one.
    const QDate d = dataZTekstu(m_dataDok->text());
    const bool wOkresie = d.isValid() && PeriodRefusal(false, d).isEmpty();
    const bool jest = m_inw->active() && !m_inw->isEmpty();
    m_ostateczne->setEnabled(jest && !Rozliczona() && m_kodPrz->currentIndex() >= 0 && m_kodRoz->currentIndex() >= 0 &&
                             !m_nrPrz->text().trimmed().isEmpty() && !m_nrRoz->text().trimmed().isEmpty() && wOkresie);
    m_probne->setEnabled(jest && !Rozliczona());
}

// Proposes the number for the chosen code in the year of the stocktaking's date, not of the
// settlement date: a DataInw of 06-12-2026 asks for 2026. Setting the text triggers textChanged,
// which evaluates the buttons.
void TF_Inw::zaproponujNumer(bool przychod) {
    QComboBox* kod = przychod ? m_kodPrz : m_kodRoz;
    QLineEdit* nr = przychod ? m_nrPrz : m_nrRoz;
    if (kod->currentIndex() < 0 || !m_inw->active() || m_inw->isEmpty())
        return;
    Guarded([&] {
        const int rok = m_inw->fieldByName(QStringLiteral("DataInw")).asDateTime().date().year();
        nr->setText(QString::number(
            InwDb::ProponowanyNrDok(MyDB->AdoConn1(), G().CurrentMag, kod->currentData().toInt(), rok)));
    });
}

void TF_Inw::sprawdzNumer(bool przychod) {
    QComboBox* kod = przychod ? m_kodPrz : m_kodRoz;
    QLineEdit* nr = przychod ? m_nrPrz : m_nrRoz;
    bool ok = false;
    const int n = nr->text().trimmed().toInt(&ok);
    // Empty text does not convert, so it ends here without a query, as does a number for which no
    // code is chosen yet.
    if (!ok || kod->currentIndex() < 0 || !m_inw->active() || m_inw->isEmpty())
        return;
    Guarded([&] {
        const int rok = m_inw->fieldByName(QStringLiteral("DataInw")).asDateTime().date().year();
        // A number already used in that warehouse, code and year is erased with a sound. The empty
        // edit then keeps the final settlement disabled until another number is given.
        if (InwDb::NrDokZajety(MyDB->AdoConn1(), G().CurrentMag, kod->currentData().toInt(), n, rok)) {
            PlaySoundCode(QStringLiteral("8"));
            nr->clear();
        }
    });
    OcenPrzyciski();
}

// Creates a sheet from the restrictions on the page, then reloads the lines, looks for the new
// sheet among them and opens the entry page. A failure ends the method before the reload, with the
// page still as it was filled in.
void TF_Inw::Generuj() {
    if (!m_generuj->isEnabled())
        return;
    status(m_status3, QStringLiteral("Tworzenie arkusza spisowego, proszę czekać..."));
    bool ok = false;
    // Anything that is not a number of at least 1 quietly becomes 1: an empty edit, "0" and "abc"
    // give 1, while "25" gives 25. The import treats the same edit differently and refuses bad
    // text.
    int lp = m_poczLp->text().trimmed().toInt(&ok);
    if (!ok || lp < 1)
        lp = 1;
    const QString ark = m_nrArk->text();
    const bool done = Guarded([&] {
        InwDb::Generuj(MyDB->AdoConn1(), m_wgPartii, m_inwId, ark, lp, m_kolejnosc->checkedId(), m_wkArk->currentData(),
                       m_asortymentArk);
    });
    if (!done)
        return;
    wczytajSpis();
    Guarded([&] { FindRowByValue(m_spis, QStringLiteral("NrArkusza"), ark.trimmed()); });
    status(m_status3, QStringLiteral("OK"));
    m_pages->setCurrentIndex(1);
    wczytajArkusze();
}

// Deletes the chosen sheet of the current stocktaking. The list of sheets is read again at the
// end, which drops the deleted one and leaves nothing selected, so the button is disabled and a
// second click cannot repeat the deletion.
void TF_Inw::UsunArkusz() {
    if (!m_usun->isEnabled())
        return;
    status(m_status3, QStringLiteral("Usuwanie arkusza spisowego, proszę czekać..."));
    const QString ark = m_arkusze->currentText();
    if (!Guarded([&] { InwDb::KasujArkusz(MyDB->AdoConn1(), m_inwId, ark); }))
        return;
    wczytajSpis();
    status(m_status3, QStringLiteral("OK"));
    m_pages->setCurrentIndex(1);
    wczytajArkusze();
}

void TF_Inw::ImportZKolektora() {
    if (!m_import->isEnabled() || m_inw->isEmpty())
        return;
    // An empty edit is passed on as 0, so the importer can tell that no starting Lp was given.
    // Typed text has to be a whole number of at least 1: "0" and "abc" are both refused with a
    // message, and nothing is imported.
    int lp = 0;
    if (!m_poczLp->text().trimmed().isEmpty()) {
        bool ok = false;
        lp = m_poczLp->text().trimmed().toInt(&ok);
        if (!ok || lp < 1) {
            ShowError(QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(m_poczLp->text().trimmed()),
                      QStringLiteral("0"));
            return;
        }
    }
    // The import itself is plugged in from elsewhere through this hook. When none is installed,
    // the method ends without doing anything.
    const auto& hook = ImportKolektoraArkuszaHook();
    if (!hook)
        return;
    TImportKolektoraArkusza arkusz;
    arkusz.inwId = m_inwId;
    arkusz.nrArkusza = m_nrArk->text();
    arkusz.startLp = lp;
    // The file name is built from the stocktaking's number and warehouse, taken from the record
    // and not from the current settings.
    arkusz.nazwaPliku = InwDb::NazwaPlikuKolektora(int(m_inw->fieldByName(QStringLiteral("NrInw")).asInteger()),
                                                   int(m_inw->fieldByName(QStringLiteral("NrMag")).asInteger()));
    // The reload is passed as a callback, so the hook decides when the import is finished and the
    // lines can be read again.
    hook(arkusz, this, [this] { PoImporcieZKolektora(); });
}

// Runs when the importer calls back. The lines are reloaded before the search, as the imported
// sheet is not in the dataset until then; the list of sheets for deletion is refreshed last.
void TF_Inw::PoImporcieZKolektora() {
    const QString ark = m_nrArk->text();
    wczytajSpis();
    Guarded([&] { FindRowByValue(m_spis, QStringLiteral("NrArkusza"), ark.trimmed()); });
    wczytajArkusze();
}

// Runs the settlement calculation for the current stocktaking and shows its report. No document
// codes, numbers or date are passed, so it can be used before those are filled in.
void TF_Inw::RozliczenieProbne() {
    if (!m_probne->isEnabled())
        return;
    status(m_status4, QStringLiteral("Rozliczenie próbne, proszę czekać..."));
    if (!Guarded([&] { InwDb::Rozlicz(MyDB->AdoConn1(), m_wgPartii, m_inwId); }))
        return;
    status(m_status4, QStringLiteral("OK"));
    PreviewOwnReport(QStringLiteral("TR_Rozl"));
}

void TF_Inw::RozliczenieOstateczne() {
    if (!m_ostateczne->isEnabled())
        return;
    status(m_status4, QStringLiteral("Rozliczenie ostateczne, proszę czekać..."));
    // Copied, because reloading the list scrolls the dataset and poPrzewinieciu() then overwrites
    // m_inwId. The copy is what finds the same stocktaking again below.
    const int id = m_inwId;
    const QDate data = dataZTekstu(m_dataDok->text());
    // One call: the server either settles the stocktaking with its documents or, saying why, leaves it as it was.
    if (!Guarded([&] {
            InwDb::RozliczOstatecznie(MyDB->AdoConn1(), id, data, m_kodPrz->currentData().toInt(), m_nrPrz->text(),
                                      m_kodRoz->currentData().toInt(), m_nrRoz->text());
        })) {
        // The edits are left as they are, so the settlement can be tried again after the cause has
        // been dealt with.
        status(m_status4, QStringLiteral("Rozliczenie nie zostało wykonane"));
        return;
    }
    // The list is read again to pick up the DataDok that marks the stocktaking as settled. After
    // the row is found, poPrzewinieciu() locks the panel and cuts down the line navigator; the
    // report comes last, once the window shows the new state.
    wczytajWykaz();
    Guarded([&] { FindRowByValue(m_inw, QStringLiteral("ID"), id); });
    poPrzewinieciu();
    status(m_status4, QStringLiteral("OK"));
    OcenPrzyciski();
    PreviewOwnReport(QStringLiteral("TR_RozlBledy"));
}

} // namespace kalvero
