/*
 * Edits the lines of a single recipe, one line type at a time, in a grid with an edit panel below
 * it. UstawRecepture stores the recipe key and goes back to the first type; a change of type runs
 * UstawTyp, which picks the visible fields and calls Wczytaj to query the lines. The recipe key in
 * m_uid and the index of the type box feed both that query and the defaults of a new line, so they
 * must describe the lines on screen. For that reason loading is refused, and the type box and grid
 * are locked, while a line is edited.
 */
#include "FU_tbl_RecepturySzcz.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "U_CenyUi.h"
#include "U_Currency.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
#include "U_DataSetRows.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_IndeksSzukaj.h"
#include "U_MasterDataDb.h"
#include "U_NavButtons.h"
#include "U_RecepturyDb.h"
#include "U_RegPrefs.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "ZorvEditors.h"
#include "ZorvGrids.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

namespace {
// Keeps the WK last picked in the edit panel: the look-up's click writes it and OnNewRecord reads
// it back.
const QString kSection = QStringLiteral("WinPrefs\\F_tbl_RecepturySzcz");
// Lines whose material is out of stock in the warehouse stand out.
class TKolorStanu : public QStyledItemDelegate {
public:
    TKolorStanu(const TF_tbl_RecepturySzcz* w, QObject* parent) : QStyledItemDelegate(parent), m_w(w) {}

protected:
    // The view's row number is passed on as the dataset's row number, so the colouring relies on
    // the grid showing the records in dataset order, without a sorting proxy between them.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        if (m_w->BrakNaStanie(i.row()))
            o->backgroundBrush = TF_tbl_RecepturySzcz::KolorBraku();
    }

private:
    // Borrowed, not owned: the window has to outlive the painting of its grid.
    const TF_tbl_RecepturySzcz* m_w;
};
} // namespace

QColor TF_tbl_RecepturySzcz::KolorBraku() {
    return QColor(0xFF, 0xE0, 0xE0);
}

// A closed dataset, a missing "Stan" field or a row out of range answers false, so painting during
// a reload colours nothing.
bool TF_tbl_RecepturySzcz::BrakNaStanie(int row) const {
    TDataSet* ds = MainDataSet();
    const TField* f = ds && ds->active() ? ds->findField(QStringLiteral("Stan")) : nullptr;
    if (!f || row < 0 || row >= ds->recordCount())
        return false;
    // Taken as a whole number: anything under one unit either way counts as none.
    const Currency stan = Currency::fromVariant(ds->valueAt(row, f->index())).value_or(Currency());
    // Both bounds are exclusive: 0.4 and -0.5 count as none, while 1 and -3 do not, so a clearly
    // negative stock is not coloured.
    return stan < Currency::fromUnits(1) && stan > Currency::fromUnits(-1);
}

TF_tbl_RecepturySzcz::TF_tbl_RecepturySzcz(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tbl_RecepturySzcz"), QStringLiteral("Receptury - szczegóły"), parent) {
    TDataSet* ds = UseDataSet(QStringLiteral("q_RecepturySzcz"), Refresh::None);
    TDataSource* src = MainSource();
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Receptura"), this));
    m_nazwa = new QLabel(this);
    m_nazwa->setObjectName(QStringLiteral("lbReceptura"));
    top->addWidget(m_nazwa, 1);
    top->addWidget(new QLabel(QStringLiteral("Typ"), this));
    m_typ = new QComboBox(this);
    m_typ->setObjectName(QStringLiteral("cbTyp"));
    // The position in this list is the type code: it is stored in "Typ", passed to the query and
    // tested in UstawTyp. Reordering the entries would change the meaning of saved lines.
    m_typ->addItems({QStringLiteral("składniki"), QStringLiteral("robocizna"), QStringLiteral("uboczne")});
    top->addWidget(m_typ);
    root->addLayout(top);
    root->addWidget(MakeGrid(QStringLiteral("dbgSzczegoly")), 1);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panEdycja"));
    auto* f = new QFormLayout(m_panel);
    auto* wk = new TZorv_DBLookupComboBox(m_panel);
    wk->setObjectName(QStringLiteral("dblcWK"));
    wk->setDataSource(src);
    wk->setDataField(QStringLiteral("WK"));
    wk->setListSource(MakeListSource(this, KartMagSql()), QStringLiteral("WK"), QStringLiteral("Nazwa"));
    // The choice is remembered at the click, before the line is saved, so it serves the next new
    // line even if this one is given up.
    wk->OnClick = [wk] { WriteRegValue(kSection, QStringLiteral("WK"), wk->KeyValue().toString()); };
    f->addRow(QStringLiteral("WK"), wk);
    auto* indeks = MakeDBEdit(m_panel, QStringLiteral("edIndeks"), src, QStringLiteral("Indeks"));
    indeks->UCase1stLetter = false;
    f->addRow(QStringLiteral("Indeks"), indeks);
    m_nazwaIndeksu = new QLabel(m_panel);
    m_nazwaIndeksu->setObjectName(QStringLiteral("lbNazwaIndeksu"));
    m_jm = new QLabel(m_panel);
    m_jm->setObjectName(QStringLiteral("lbJM"));
    auto* info = new QHBoxLayout;
    info->addWidget(m_nazwaIndeksu, 1);
    info->addWidget(m_jm);
    f->addRow(QString(), info);
    f->addRow(QStringLiteral("Ilość"), MakeDBEdit(m_panel, QStringLiteral("edIlosc"), src, QStringLiteral("Ilosc")));
    // The label, field and unit share one container, so UstawTyp can show or hide the whole row at
    // once; the yield row below is built the same way.
    m_stawka = new QWidget(m_panel);
    auto* sl = new QHBoxLayout(m_stawka);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(new QLabel(QStringLiteral("Stawka rbg"), m_stawka));
    sl->addWidget(MakeDBEdit(m_stawka, QStringLiteral("edCzasOperacyjny"), src, QStringLiteral("CzasOperacyjny")));
    sl->addWidget(new QLabel(QStringLiteral("ZŁ"), m_stawka));
    f->addRow(m_stawka);
    m_wydajnosc = new QWidget(m_panel);
    auto* wl = new QHBoxLayout(m_wydajnosc);
    wl->setContentsMargins(0, 0, 0, 0);
    wl->addWidget(new QLabel(QStringLiteral("Wydajność"), m_wydajnosc));
    wl->addWidget(MakeDBEdit(m_wydajnosc, QStringLiteral("edWydajnosc"), src, QStringLiteral("Wydajnosc")));
    f->addRow(m_wydajnosc);
    root->addWidget(m_panel);
    root->addWidget(MakeNavigator());

    // Connected after the items were added, since filling an empty combo box already changes its
    // index and would start a load from a half-built window.
    connect(m_typ, &QComboBox::currentIndexChanged, this, [this](int t) { UstawTyp(t); });
    connect(indeks, &QLineEdit::editingFinished, this, [this] { sprawdzIndeks(); });
    // An item can be typed or taken from the search; both ways end in sprawdzIndeks, so name and
    // unit are refreshed either way.
    m_szukaj = new TIndeksSzukaj(indeks, ds, this, QStringLiteral("IndeksFindType"));
    m_szukaj->OnTaken = [this] { sprawdzIndeks(); };
    connect(Grid()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortujWg(c); });
    Grid()->setItemDelegate(new TKolorStanu(this, Grid()));
    // Ties a new line to the recipe and type on screen, so that it belongs to the set Wczytaj has
    // loaded. Labour cost starts at 0 and yield at 100.
    SetEvent(ds, &TDataSet::OnNewRecord, [this](TDataSet& d) {
        d.fieldByName(QStringLiteral("UID_MainTab")).setValue(m_uid);
        d.fieldByName(QStringLiteral("Typ")).setValue(m_typ->currentIndex());
        d.fieldByName(QStringLiteral("CzasOperacyjny")).setValue(0);
        d.fieldByName(QStringLiteral("Wydajnosc")).setValue(100);
        // A remembered text that is not a number, or is -1, leaves WK unset for the user to
        // choose.
        bool ok = false;
        const int wk = ReadRegValue(kSection, QStringLiteral("WK")).toInt(&ok);
        if (ok && wk != -1)
            d.fieldByName(QStringLiteral("WK")).setValue(wk);
    });
    // The item's name and unit are those of the line shown: a new line has none until its item is typed, and a line
    // given up shows the line it returns to.
    const auto pokazIndeks = [this](TDataSet& d) {
        // The first line of a recipe is inserted into an empty set, so editing counts as having a
        // row too.
        const bool row = d.active() && (!d.isEmpty() || d.isEditing());
        m_nazwaIndeksu->setText(row ? d.fieldByName(QStringLiteral("NazwaIndeksu")).asString() : QString());
        m_jm->setText(row ? d.fieldByName(QStringLiteral("JM")).asString() : QString());
    };
    SetEvent(ds, &TDataSet::AfterScroll, pokazIndeks);
    SetEvent(ds, &TDataSet::AfterInsert, pokazIndeks);
    SetEvent(ds, &TDataSet::AfterCancel, pokazIndeks);
    // An item that is not on the chosen card is refused as it is typed; the typed text stays to be corrected.
    SetFieldCheck(this, ds, QStringLiteral("Indeks"), IstniejacyIndeks(ds));
    Navigator()->OnChangeState = [this](QObject*, bool inEdit) { setEditing(inEdit); };
    setEditing(false);
    // The type box already stands at 0 and will send no signal, so the first layout and load are
    // started by hand.
    UstawTyp(0);
    RememberSize(400, 300);
}

void TF_tbl_RecepturySzcz::UstawRecepture(const QString& uid, const QString& nazwa) {
    if (MainDataSet()->isEditing())
        return;
    m_uid = uid;
    m_nazwa->setText(nazwa);
    // Moving the box to 0 fires its signal, which loads through UstawTyp; at 0 already there is no
    // signal, so Wczytaj is called directly. Either way the lines are read once, with the m_uid
    // set above.
    if (m_typ->currentIndex() != 0)
        m_typ->setCurrentIndex(0);
    else
        Wczytaj();
}

// Type 0 shows the yield, type 1 the rate and the yield, type 2 neither, and the grid columns
// follow the same rule. Wczytaj takes the type from the combo box and not from this argument, so a
// caller must have the box at the same index.
void TF_tbl_RecepturySzcz::UstawTyp(int typ) {
    m_stawka->hide();
    m_wydajnosc->hide();
    if (typ == 0)
        m_wydajnosc->show();
    else if (typ == 1) {
        m_stawka->show();
        m_wydajnosc->show();
    }
    SetColumnVisible(MainDataSet(), QStringLiteral("CzasOperacyjny"), typ == 1);
    SetColumnVisible(MainDataSet(), QStringLiteral("Wydajnosc"), typ != 2);
    Wczytaj();
}

// Reads the lines for the current warehouse, recipe and type. An open edit blocks it, because
// closing the dataset would lose the line being typed.
void TF_tbl_RecepturySzcz::Wczytaj() {
    TDataSet* ds = MainDataSet();
    if (ds->isEditing())
        return;
    Guarded([&] {
        ds->setSQL(LinieRecepturySql(), {G().CurrentMag, m_uid, m_typ->currentIndex()});
        ds->setUpdateTable(QStringLiteral("tblRecepturySzcz"));
        if (ds->active())
            ds->close();
        ds->open();
    });
    // Lines belong to a recipe: without one nothing can be added.
    Navigator()->setButtons(m_uid.isEmpty() ? TZorvNavButtons(AllNavButtons & ~(1 << navbADD)) : AllNavButtons);
}

// When printing is refused because of an edit, the request is left without the recipe's
// parameters.
void TF_tbl_RecepturySzcz::FillReportParams(TReportRequest& r) const {
    TDataSet* ds = MainDataSet();
    if (RefusePrintWhileEditing(r, ds))
        return;
    r.Params.SetValue(QStringLiteral("Receptura_UID"), m_uid);
    r.Params.SetValue(QStringLiteral("Receptura_Typ"), m_typ->currentText());
    r.Params.SetValue(QStringLiteral("Receptura_Pozycje"), DataSetRowMaps(ds));
}

// Looks the typed item up on the line's card and shows its name and unit, or a not-found text,
// with a different sound for each. It only informs; refusing an unknown item is the job of the
// field check set in the constructor.
void TF_tbl_RecepturySzcz::sprawdzIndeks() {
    TDataSet* ds = MainDataSet();
    if (!ds->isEditing())
        return;
    const TField& wk = ds->fieldByName(QStringLiteral("WK"));
    TField& indeks = ds->fieldByName(QStringLiteral("Indeks"));
    // Leaving the field empty is no error here: no look-up, no sound, and the labels stay.
    if (indeks.isNull())
        return;
    RunOptional(QStringLiteral("TF_tbl_RecepturySzcz.IndeksIstnieje"), [&] {
        const auto n = NazwaIndeksu(Conn(), int(wk.asInteger()), indeks.asString());
        if (n) {
            m_nazwaIndeksu->setText(n->nazwa);
            m_jm->setText(n->jm);
            PlaySoundCode(QStringLiteral("3"));
        } else {
            m_nazwaIndeksu->setText(QStringLiteral("indeks nieznaleziony"));
            m_jm->setText(QStringLiteral("????"));
            PlaySoundCode(QStringLiteral("2"));
        }
    });
}

void TF_tbl_RecepturySzcz::SortujWg(int kolumna) {
    // The column is remembered only when the sort was carried out.
    if (SortujWgTytulu(Grid(), MainDataSet(), kolumna))
        m_kolumnaSortu = kolumna;
}

// With the type box enabled during an edit, it could show a type whose lines were never loaded,
// since Wczytaj returns early then.
void TF_tbl_RecepturySzcz::setEditing(bool editing) {
    m_panel->setEnabled(editing);
    m_typ->setEnabled(!editing);
    Grid()->setEnabled(!editing);
}

} // namespace kalvero
