/*
 * Shows the price list from the q_Cennik dataset, lets its rows be edited and works out prices
 * from margins. Filtruj turns the card, item and text controls into m_filtr, and PobierzTabele
 * loads the rows for it; neither does anything while a row is being edited. Moving to another row
 * restarts a timer whose tick reads that row's deliveries and average margin. Changes of the
 * navigator's state pass through setEditing, which enables either the filter panel or the edit
 * panel. The margin panel keeps margin, net and gross in step through CenaNettoPanelu and
 * CenaBruttoPanelu, measured against CenaZakupuPanelu.
 */
#include "FU_Cennik.h"
#include "U_DecimalText.h"
#include "U_NewRow.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_SelectIndeksyCennika.h"
#include "U_CenyDb.h"
#include "U_CenyUi.h"
#include "U_DataSet.h"
#include "U_DataSetTypes.h"
#include "U_Globals.h"
#include "U_MasterDataDb.h"
#include "U_NavButtons.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "ZorvEditors.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

namespace {
// Two choices are remembered under this section: the card ("WK") and whether the text is searched
// from its beginning ("JakSzukac").
const QString kSection = QStringLiteral("WinPrefs\\F_Cennik");
// The margin panel writes its numbers through this and reads them back from the edits, so what it
// keeps is rounded to two decimals.
QString amount(Currency c) {
    return FormatDecimal(c, 2);
}
} // namespace

// Builds the window from top to bottom, then fills the lists, and only then connects the events.
// The dataset's handlers use widgets made by the three build functions, so those must have run
// before the handlers are set.
TF_Cennik::TF_Cennik(QWidget* parent)
    : TDataWindow(QStringLiteral("F_Cennik"), QStringLiteral("Kartoteka cen"), parent) {
    m_ds = UseDataSet(QStringLiteral("q_Cennik"), Refresh::None);
    // The rows also carry values of the item's card, such as KartaIndeks and Vat, so the table
    // that changes are written to is named explicitly.
    m_ds->setUpdateTable(QStringLiteral("tblCennik"));
    TDataSource* src = MainSource();
    auto* root = new QVBoxLayout(this);

    budujFiltr(root);

    QTableView* grid = MakeGrid(QStringLiteral("dbgCennik"));
    grid->setToolTip(QStringLiteral("Podwójne kliknięcie na wybranej pozycji lub ENTER ustawia\n"
                                    "filtrowanie wg wybranego indeksu, a klawisz ESC kasuje."));
    // With this policy the grid shows its own actions as the context menu, so adding the action
    // below is enough to offer "Zmiana ceny" there.
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* zmiana = new QAction(QStringLiteral("Zmiana ceny"), grid);
    zmiana->setObjectName(QStringLiteral("acZmianaCeny"));
    grid->addAction(zmiana);
    root->addWidget(grid, 3);

    // Under the list: the row's deliveries and the average-margin tool.
    auto* detale = new QHBoxLayout;
    m_detale = new QTableWidget(this);
    m_detale->setObjectName(QStringLiteral("dbgDetale"));
    m_detale->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_detale->verticalHeader()->hide();
    m_detale->setMaximumHeight(100);
    detale->addWidget(m_detale, 3);
    auto* srednia = new QVBoxLayout;
    m_procentLabel = new QLabel(QStringLiteral("% marży"), this);
    srednia->addWidget(m_procentLabel);
    m_procent = new QLineEdit(this);
    m_procent->setObjectName(QStringLiteral("edProcent"));
    srednia->addWidget(m_procent);
    m_aktualizujProcent = new QPushButton(QStringLiteral("aktualizuj"), this);
    m_aktualizujProcent->setObjectName(QStringLiteral("btnAktualizujProcent"));
    srednia->addWidget(m_aktualizujProcent);
    detale->addLayout(srednia, 1);
    root->addLayout(detale);

    budujEdycje(root, src);

    budujPanelMarzy(root);
    root->addWidget(MakeNavigator());

    m_timer = new QTimer(this);
    // Each move to another row restarts the half second, so running through the list reads details
    // only for the row where it stops. Moves at 0, 200 and 400 ms lead to one reading at 900 ms.
    // The timer repeats by itself; PobierzDetale stops it.
    m_timer->setInterval(500);

    // A list that cannot be read is said, not left empty without a word.
    Guarded([this] {
        // The card number is kept as the entry's data, and the filter, the saved setting and new
        // rows use that data, not the displayed text.
        for (const KartaMag& k : ListaKartMag(Conn()))
            m_karta->addItem(QStringLiteral("%1. %2").arg(k.wk).arg(k.nazwa), k.wk);
        // The text shown is what the row's Typ field stores, while the code behind it decides
        // which look-up list zmianaTypu attaches.
        for (const TypCennika& t :
             TypyCennika(Conn(), {QStringLiteral("CY"), QStringLiteral("KL"), QStringLiteral("OD"),
                                  QStringLiteral("SR"), QStringLiteral("PR")}))
            m_typ->addItem(t.tekst, t.kod);
    });
    // Adding entries to an empty combo box selects the first one. This takes the selection back,
    // so no card filters the list until AfterShowData restores the remembered one or the user
    // picks one.
    m_karta->setCurrentIndex(-1);
    m_odPoczatku->setChecked(LoadKeyValue(kSection, QStringLiteral("JakSzukac")) == QLatin1String("1"));
    m_odPoczatku->setText(m_odPoczatku->isChecked() ? QStringLiteral("Tekst (od początku)")
                                                    : QStringLiteral("Tekst (dowolny fragment)"));
    // Connected after the remembered choice is shown, so showing it writes nothing back.
    connect(m_odPoczatku, &QCheckBox::toggled, this, [this](bool on) {
        m_odPoczatku->setText(on ? QStringLiteral("Tekst (od początku)") : QStringLiteral("Tekst (dowolny fragment)"));
        SaveKeyValue(kSection, QStringLiteral("JakSzukac"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });

    // A row without a card number has no item to filter by and is ignored, as is a double click
    // during editing.
    connect(grid, &QTableView::doubleClicked, this, [this] {
        if (m_ds->isEditing() || m_ds->isEmpty() || m_ds->fieldByName(QStringLiteral("KartaWK")).isNull())
            return;
        UstawFiltrIndeksu(int(m_ds->fieldByName(QStringLiteral("KartaWK")).asInteger()),
                          m_ds->fieldByName(QStringLiteral("KartaIndeks")).asString());
    });
    connect(zmiana, &QAction::triggered, this, [this] { ZmianaCeny(); });
    connect(m_timer, &QTimer::timeout, this, [this] { PobierzDetale(); });
    connect(m_aktualizujProcent, &QPushButton::clicked, this, [this] { AktualizujProcent(); });

    // Net and gross follow each other at the row's VAT rate.
    m_setup = m_ds->addFieldSetup([this](TDataSet& ds) {
        // The rate is read from m_vat each time it is needed, so the coupling follows the item
        // pokazDaneIndeksu looked up last; without a rate it gets nullopt. m_recalc is shared with
        // AktualizujProcent, which sets it while it writes both prices itself.
        CoupleNetAndGross(ds, *this, m_recalc,
                          [this] { return m_vat.isNull() ? std::nullopt : std::optional(m_vat.toString()); });
    });
    // The field setup captures this window, so it must not stay in the dataset after the window is
    // gone. By the time destroyed is emitted the window's own members no longer exist, which is
    // why the dataset pointer and the id are copied into the lambda.
    connect(this, &QObject::destroyed, m_ds, [ds = QPointer<TDataSet>(m_ds), id = m_setup] {
        if (ds)
            ds->removeFieldSetup(id);
    });
    SetEvent(m_ds, &TDataSet::OnNewRecord, [this](TDataSet& ds) { newRow(ds); });
    // Everything worked out for the previous row is cleared at once, and the slower reading is
    // left to the timer. The margin tool stays disabled in between, so a percentage of one row
    // cannot be applied to the next.
    SetEvent(m_ds, &TDataSet::AfterScroll, [this](TDataSet& ds) {
        m_procent->clear();
        m_procent->setEnabled(false);
        m_aktualizujProcent->setEnabled(false);
        // False, because moving through the list must only show the row's type; true would clear
        // its target fields during an edit.
        zmianaTypu(false);
        if (ds.active() && !ds.isEmpty()) {
            const auto net = ds.fieldByName(QStringLiteral("CenaZbytuNetto")).asCurrency();
            // An open margin panel follows the selected row. The text has to be set before
            // nettoPaneluExit runs, since that function reads the net price from the edit and
            // derives margin and gross from it. A row without a net price leaves the panel as it
            // was.
            if (net && m_panelMarzy->isVisible()) {
                CenaNettoPanelu = *net;
                m_nettoPanelu->setText(amount(*net));
                nettoPaneluExit();
            }
            // LiczycWStu decides the label here and is also passed to both percentage
            // calculations, in PobierzDetale and AktualizujProcent, so the caption and the number
            // mean the same kind of percentage.
            m_procentLabel->setText(ds.fieldByName(QStringLiteral("LiczycWStu")).asBoolean()
                                        ? QStringLiteral("% marży")
                                        : QStringLiteral("% narzutu"));
        }
        // start() on a running timer begins the interval again, which is what drops the readings
        // of rows merely passed over.
        m_timer->start();
    });
    Navigator()->OnChangeState = [this](QObject*, bool inEdit) { setEditing(inEdit); };
    // Puts the panels into browsing state before the first event from the navigator; the dataset
    // need not be open for this.
    setEditing(false);
    RememberSize(760, 520);
}

// The filter above the list: card, item and text.
void TF_Cennik::budujFiltr(QVBoxLayout* root) {
    m_filtrPanel = new QWidget(this);
    m_filtrPanel->setObjectName(QStringLiteral("panFiltr"));
    auto* fl = new QHBoxLayout(m_filtrPanel);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(new QLabel(QStringLiteral("Karta"), m_filtrPanel));
    m_karta = new QComboBox(m_filtrPanel);
    m_karta->setObjectName(QStringLiteral("cbKarta"));
    m_karta->setMinimumWidth(140);
    fl->addWidget(m_karta);
    fl->addWidget(new QLabel(QStringLiteral("Indeks"), m_filtrPanel));
    m_indeks = new QComboBox(m_filtrPanel);
    m_indeks->setObjectName(QStringLiteral("cbIndeks"));
    m_indeks->setMinimumWidth(140);
    fl->addWidget(m_indeks);
    m_odPoczatku = new QCheckBox(QStringLiteral("Tekst (dowolny fragment)"), m_filtrPanel);
    m_odPoczatku->setObjectName(QStringLiteral("cbJakSzukac"));
    fl->addWidget(m_odPoczatku);
    m_tekst = new QLineEdit(m_filtrPanel);
    m_tekst->setObjectName(QStringLiteral("edTekst"));
    fl->addWidget(m_tekst, 1);
    auto* szukaj = new QPushButton(QStringLiteral("szukaj"), m_filtrPanel);
    szukaj->setObjectName(QStringLiteral("btnSzukaj"));
    fl->addWidget(szukaj);
    root->addWidget(m_filtrPanel);

    // activated comes only from a choice made by the user, so the setCurrentIndex calls in
    // AfterShowData and UstawFiltrIndeksu neither save the card nor reload the list.
    connect(m_karta, &QComboBox::activated, this, [this] {
        SaveKeyValue(kSection, QStringLiteral("WK"), m_karta->currentData().toString());
        // The chosen item belongs to the previous card. It is dropped first, so wypelnijIndeksy
        // finds no old text to select again in the new card's list.
        m_indeks->setCurrentIndex(-1);
        Filtruj(true);
        wypelnijIndeksy();
    });
    connect(m_indeks, &QComboBox::activated, this, [this] { Filtruj(false); });
    connect(szukaj, &QPushButton::clicked, this, [this] { Filtruj(false); });
    connect(m_tekst, &QLineEdit::returnPressed, this, [this] { Filtruj(false); });
    // Typing brings back all rows of the card, because Filtruj(true) ignores the text; the text
    // itself is applied with ENTER or the button. With no rows on display nothing is reloaded.
    connect(m_tekst, &QLineEdit::textEdited, this, [this] {
        if (m_ds->active() && !m_ds->isEmpty())
            Filtruj(true);
    });
}

// The row being edited.
void TF_Cennik::budujEdycje(QVBoxLayout* root, TDataSource* src) {
    m_editPanel = new QWidget(this);
    m_editPanel->setObjectName(QStringLiteral("panEdycja"));
    auto* eg = new QGridLayout(m_editPanel);
    eg->setContentsMargins(0, 0, 0, 0);
    m_indeksEdit = new QComboBox(m_editPanel);
    m_indeksEdit->setObjectName(QStringLiteral("cbIndeksEdit"));
    // It has to be editable, because setEditing shows the row's item through setEditText, which
    // has no effect on a fixed list.
    m_indeksEdit->setEditable(true);
    m_typ = new QComboBox(m_editPanel);
    m_typ->setObjectName(QStringLiteral("listCennikTyp"));
    // The editor gets no data field here. Which field it edits depends on the row's price type,
    // and zmianaTypu attaches it together with the matching list.
    m_typWartosc = new TZorv_DBLookupComboBox(m_editPanel);
    m_typWartosc->setObjectName(QStringLiteral("dblcDaneTypu"));
    m_typWartosc->setDataSource(src);
    m_nazwa = new QLabel(m_editPanel);
    m_nazwa->setObjectName(QStringLiteral("lbNazwa"));
    m_vatLabel = new QLabel(m_editPanel);
    m_vatLabel->setObjectName(QStringLiteral("lbVat"));
    auto* waluta = new TZorv_DBLookupComboBox(m_editPanel);
    waluta->setObjectName(QStringLiteral("dblcWaluta"));
    waluta->setDataSource(src);
    waluta->setDataField(QStringLiteral("Waluta"));
    waluta->setListSource(MakeListSource(this, WalutyListaSql()), QStringLiteral("IDWaluty"),
                          QStringLiteral("IDWaluty"));
    int col = 0;
    // col is captured by reference, so changing it between calls moves the following pairs.
    // Captions go to columns 0, 2 and 4, and each editor to the column on its right.
    auto put = [&](const QString& caption, QWidget* w, int row) {
        eg->addWidget(new QLabel(caption, m_editPanel), row, col);
        eg->addWidget(w, row, col + 1);
    };
    put(QStringLiteral("Indeks"), m_indeksEdit, 0);
    put(QStringLiteral("Typ"), m_typ, 1);
    put(QStringLiteral("Dane typu"), m_typWartosc, 2);
    col = 2;
    put(QStringLiteral("od"), MakeDBEdit(m_editPanel, QStringLiteral("edWazneOd"), src, QStringLiteral("WazneOd")), 0);
    auto* doo = MakeDBEdit(m_editPanel, QStringLiteral("edWazneDo"), src, QStringLiteral("WazneDo"));
    put(QStringLiteral("do"), doo, 1);
    put(QStringLiteral("waluta"), waluta, 2);
    col = 4;
    put(QStringLiteral("netto"),
        MakeDBEdit(m_editPanel, QStringLiteral("edCenaZbytuNetto"), src, QStringLiteral("CenaZbytuNetto")), 0);
    put(QStringLiteral("brutto"),
        MakeDBEdit(m_editPanel, QStringLiteral("edCenaZbytuBrutto"), src, QStringLiteral("CenaZbytuBrutto")), 1);
    eg->addWidget(m_nazwa, 2, 4, 1, 1);
    eg->addWidget(m_vatLabel, 2, 5, 1, 1);
    root->addWidget(m_editPanel);

    // The text is stored first, because zmianaTypu reads the type back from the dataset. The
    // argument true clears the targets of the previous type.
    connect(m_typ, &QComboBox::activated, this, [this] {
        if (m_ds->isEditing())
            m_ds->fieldByName(QStringLiteral("Typ")).setValue(m_typ->currentText());
        zmianaTypu(true);
    });
    connect(m_indeksEdit, &QComboBox::textActivated, this, [this](const QString& t) {
        // Only a new row may take its item from this box; an existing price keeps its item. The
        // field must be written before pokazDaneIndeksu, which reads the code from the dataset.
        if (m_ds->state() == DataSetState::Insert) {
            m_ds->fieldByName(QStringLiteral("Indeks")).setValue(t.trimmed());
            pokazDaneIndeksu();
        }
    });
    connect(doo, &QLineEdit::editingFinished, this, [this] {
        if (!m_ds->isEditing())
            return;
        const TField& a = m_ds->fieldByName(QStringLiteral("WazneOd"));
        const TField& b = m_ds->fieldByName(QStringLiteral("WazneDo"));
        // Equal dates are accepted, and a missing date on either side skips the comparison. This
        // only warns: the entered date stays in the row.
        if (!a.isNull() && !b.isNull() && b.asDateTime() < a.asDateTime())
            ShowWarningBox(this, QStringLiteral("Uwaga"),
                           QStringLiteral("Data końcowa musi być większa lub równa początkowej"));
    });
}

// The margin panel a stock document asks for.
void TF_Cennik::budujPanelMarzy(QVBoxLayout* root) {
    m_panelMarzy = new QWidget(this);
    m_panelMarzy->setObjectName(QStringLiteral("panMarza"));
    auto* mp = new QHBoxLayout(m_panelMarzy);
    mp->setContentsMargins(0, 0, 0, 0);
    m_marzaPanelu = new QLineEdit(m_panelMarzy);
    m_marzaPanelu->setObjectName(QStringLiteral("edMarza"));
    m_nettoPanelu = new QLineEdit(m_panelMarzy);
    m_nettoPanelu->setObjectName(QStringLiteral("edCenaZbytuNettoPanelu"));
    m_bruttoPanelu = new QLineEdit(m_panelMarzy);
    m_bruttoPanelu->setObjectName(QStringLiteral("edCenaZbytuBruttoPanelu"));
    auto* aktualizuj = new QPushButton(QStringLiteral("aktualizuj"), m_panelMarzy);
    aktualizuj->setObjectName(QStringLiteral("btnAktualizuj"));
    mp->addWidget(new QLabel(QStringLiteral("Marża %"), m_panelMarzy));
    mp->addWidget(m_marzaPanelu);
    mp->addWidget(new QLabel(QStringLiteral("cena zbytu netto"), m_panelMarzy));
    mp->addWidget(m_nettoPanelu);
    mp->addWidget(new QLabel(QStringLiteral("cena zbytu brutto"), m_panelMarzy));
    mp->addWidget(m_bruttoPanelu);
    mp->addWidget(aktualizuj);
    m_panelMarzy->hide();
    root->addWidget(m_panelMarzy);

    connect(m_marzaPanelu, &QLineEdit::editingFinished, this, [this] { marzaPaneluExit(); });
    connect(m_nettoPanelu, &QLineEdit::editingFinished, this, [this] { nettoPaneluExit(); });
    connect(m_bruttoPanelu, &QLineEdit::editingFinished, this, [this] { bruttoPaneluExit(); });
    connect(aktualizuj, &QPushButton::clicked, this, [this] {
        // The button writes to the database directly, past the dataset, so it is refused while a
        // row is being edited; the sounds tell this case, a missing row and success apart.
        if (m_ds->isEditing()) {
            PlaySoundCode(QStringLiteral("8"));
            return;
        }
        if (!m_ds->active() || m_ds->isEmpty() || m_ds->fieldByName(QStringLiteral("UID")).isNull()) {
            PlaySoundCode(QStringLiteral("2"));
            return;
        }
        if (!CheckWriteAccess(this))
            return;
        // The UID is taken before PobierzTabele closes and reopens the dataset, so the same price
        // can be selected again afterwards.
        const QString uid = m_ds->fieldByName(QStringLiteral("UID")).asString();
        if (Guarded([&] {
                // The stored prices come from the two members, not from the edit texts; the exit
                // functions have already carried the texts over.
                AktualizujCeneIndeksu(Conn(), uid, CenaNettoPanelu, CenaBruttoPanelu);
                PobierzTabele();
                m_ds->locate({QStringLiteral("UID")}, {uid});
            }))
            PlaySoundCode(QStringLiteral("3"));
    });
}

TF_Cennik::~TF_Cennik() = default;

// Restores the remembered card, then fills its item list, then loads the rows. The order matters,
// because both later steps read the selected card. The margin panel is hidden on each showing, so
// PokazPanelMarzy has to be called after this.
void TF_Cennik::AfterShowData() {
    m_panelMarzy->hide();
    const QString wk = LoadKeyValue(kSection, QStringLiteral("WK"));
    // A saved "null" counts as no card. For a number that is no longer in the list findData gives
    // -1, which also leaves no card selected.
    if (!wk.isEmpty() && wk != QLatin1String("null"))
        m_karta->setCurrentIndex(m_karta->findData(wk.toInt()));
    wypelnijIndeksy();
    Filtruj(true);
    m_karta->setFocus();
}

// Rebuilds the item list for the selected card and keeps the chosen item if the new list has it
// too. Without a card the list stays empty.
void TF_Cennik::wypelnijIndeksy() {
    const QString keep = m_indeks->currentText();
    m_indeks->clear();
    if (m_karta->currentIndex() < 0)
        return;
    // A list that cannot be read is said, not left empty without a word.
    Guarded([&] { m_indeks->addItems(IndeksyKartoteki(Conn(), m_karta->currentData().toInt())); });
    // Needed even when nothing was selected, because filling an empty combo box selects its first
    // entry; a text that is not found gives -1 and clears that selection.
    m_indeks->setCurrentIndex(m_indeks->findText(keep));
}

// Builds the filter from the controls and loads the rows. The card always applies; wszystkie
// leaves out the item and the text, even when they are filled in.
void TF_Cennik::Filtruj(bool wszystkie) {
    if (m_ds->isEditing())
        return;
    FiltrCennika f;
    f.nrMag = G().CurrentMag;
    if (m_karta->currentIndex() >= 0)
        f.wk = m_karta->currentData().toInt();
    if (!wszystkie) {
        if (m_indeks->currentIndex() >= 0 && !m_indeks->currentText().isEmpty())
            f.indeks = m_indeks->currentText();
        const QString t = m_tekst->text().trimmed();
        // With "rura" typed, the pattern is "rura%" when searching from the beginning and "%rura%"
        // for any fragment.
        if (!t.isEmpty())
            f.wzorzec = m_odPoczatku->isChecked() ? t + QLatin1Char('%') : QLatin1Char('%') + t + QLatin1Char('%');
    }
    // The filter is kept, so PobierzTabele can reload the same selection later and ZmianaCeny can
    // pass it on.
    m_filtr = f;
    PobierzTabele();
}

// Reloads the rows for m_filtr and returns to the row that was selected, if it is still among
// them. During an edit it does nothing, since reopening would lose the unsaved values.
void TF_Cennik::PobierzTabele() {
    if (m_ds->isEditing())
        return;
    Guarded([&] {
        // The UID must be read before the dataset is closed; it is empty when there was no row to
        // return to.
        const QString uid =
            m_ds->active() && !m_ds->isEmpty() ? m_ds->fieldByName(QStringLiteral("UID")).asString() : QString();
        m_ds->setSQL(TabelaCennikaSql(), TabelaCennikaParams(m_filtr));
        if (m_ds->active())
            m_ds->close();
        m_ds->open();
        if (!uid.isEmpty())
            m_ds->locate({QStringLiteral("UID")}, {uid});
    });
    // A new row needs a card to belong to.
    Navigator()->setButtons(m_filtr.wk ? AllNavButtons : TZorvNavButtons(AllNavButtons & ~(1 << navbADD)));
}

// Narrows the list to one item. The card has to be set before wypelnijIndeksy, which fills the
// list from it, and the item can be selected only after that.
void TF_Cennik::UstawFiltrIndeksu(int wk, const QString& indeks) {
    m_tekst->clear();
    m_karta->setCurrentIndex(m_karta->findData(wk));
    wypelnijIndeksy();
    // MatchFixedString compares the whole text without regard to case, unlike the exact search in
    // wypelnijIndeksy.
    m_indeks->setCurrentIndex(m_indeks->findText(indeks, Qt::MatchFixedString));
    // Filtruj uses the item only when an entry is selected, so a code that is not in the list is
    // added to it; otherwise the filter would show the whole card.
    if (m_indeks->currentIndex() < 0) {
        m_indeks->addItem(indeks);
        m_indeks->setCurrentIndex(m_indeks->count() - 1);
    }
    Filtruj(false);
    m_ds->setSort(QStringLiteral("Cennik"));
}

// Drops the item and the text but leaves the card. With both empty, Filtruj(false) gives the same
// rows as Filtruj(true).
void TF_Cennik::UsunFiltrIndeksu() {
    if (m_ds->isEditing())
        return;
    m_indeks->setCurrentIndex(-1);
    m_tekst->clear();
    Filtruj(false);
    // PobierzTabele has returned to the row selected before, so the move to the top must come
    // after the reload.
    if (m_ds->active())
        m_ds->first();
}

// CenaNettoPanelu and CenaZakupuPanelu must hold the prices before this is called. The net price
// goes through the edit because nettoPaneluExit reads it from there.
void TF_Cennik::PokazPanelMarzy() {
    m_panelMarzy->show();
    m_nettoPanelu->setText(amount(CenaNettoPanelu));
    nettoPaneluExit();
    m_marzaPanelu->setFocus();
}

// Runs on the timer's tick. The margin tool is locked first and released only at the end, so a
// failed reading leaves it disabled.
void TF_Cennik::PobierzDetale() {
    m_procent->clear();
    m_procent->setEnabled(false);
    m_aktualizujProcent->setEnabled(false);
    if (!m_ds->active()) {
        m_detale->setRowCount(0);
        return;
    }
    // One reading per move is enough; without this the repeating timer would query the database
    // every half second for the same row.
    m_timer->stop();
    if (m_ds->isEmpty())
        return;
    const int wk = int(m_ds->fieldByName(QStringLiteral("KartaWK")).asInteger());
    const QString indeks = m_ds->fieldByName(QStringLiteral("KartaIndeks")).asString();
    Guarded([&] {
        FillTable(m_detale, DostawyIndeksu(Conn(), G().CurrentMag, wk, indeks, false),
                  {{QStringLiteral("StanObecny"), QStringLiteral("Stan obecny"), 0, QStringLiteral("0.000")},
                   {QStringLiteral("CenaDostawy"), QStringLiteral("Cena dostawy"), 0, QStringLiteral("0.00")},
                   {QStringLiteral("DataDostawy"), QStringLiteral("Data dostawy"), 0, QStringLiteral("dd-mm-yyyy")},
                   {QStringLiteral("SymbolDostawcy"), QStringLiteral("Id dostawcy")},
                   {QStringLiteral("NazwaDostawcy"), QStringLiteral("NazwaDostawcy")},
                   {QStringLiteral("BilansOtwarcia"), QStringLiteral("Bilans otwarcia"), 0, QStringLiteral("0.000")}});
        // The average is worked out for the row's present net price and shown as the starting
        // value, which the user may overwrite and apply with AktualizujProcent.
        const Currency p = SredniProcentMarzy(Conn(), m_ds->fieldByName(QStringLiteral("LiczycWStu")).asBoolean(), wk,
                                              indeks, m_ds->fieldByName(QStringLiteral("CenaZbytuNetto")).asCurrency());
        m_procent->setText(FormatDecimal(p, 2));
        m_procent->setEnabled(true);
        m_aktualizujProcent->setEnabled(true);
    });
}

void TF_Cennik::AktualizujProcent() {
    // A decimal comma is accepted: "12,5" is read as 12.5. The value is parsed before the edit
    // begins, because setEditing(true) empties this field.
    const auto percent = Currency::tryParse(m_procent->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
    if (!percent) {
        ShowWarningBox(this, QStringLiteral("Uwaga"), QStringLiteral("Podana wartość procent jest nieprawidłowa"));
        return;
    }
    if (!m_ds->active() || m_ds->isEmpty() || m_ds->fieldByName(QStringLiteral("UID")).isNull()) {
        ShowWarningBox(
            this, QStringLiteral("Uwaga"),
            QStringLiteral("Aktualizacja wartości może nastąpić tylko w trybie przeglądania wybranej pozycji"));
        return;
    }
    if (!CheckWriteAccess(this))
        return;
    Guarded([&] {
        const Currency net =
            MyDB->CenaZbytuNettoDlaSrProcent(m_ds->fieldByName(QStringLiteral("LiczycWStu")).asBoolean(),
                                             int(m_ds->fieldByName(QStringLiteral("KartaWK")).asInteger()),
                                             m_ds->fieldByName(QStringLiteral("KartaIndeks")).asString(), *percent);
        // If the row is only being viewed, the edit is opened, posted and written here. If an edit
        // was already open, the prices are just placed in it and saving is left to the user.
        const bool browsing = !m_ds->isEditing();
        if (browsing)
            m_ds->edit();
        // Both prices are set here, so the coupling of net and gross is held off; otherwise it
        // could answer the first assignment by changing the second price.
        m_recalc = true;
        m_ds->fieldByName(QStringLiteral("CenaZbytuNetto")).setCurrency(net);
        m_ds->fieldByName(QStringLiteral("CenaZbytuBrutto"))
            .setCurrency(BruttoZNetto(net, m_ds->fieldByName(QStringLiteral("Vat")).asString()));
        m_recalc = false;
        if (browsing) {
            m_ds->post();
            m_ds->updateBatch();
        }
    });
    // Repeated outside Guarded, because an exception after the flag was set skips the reset above
    // and would leave net and gross uncoupled.
    m_recalc = false;
}

void TF_Cennik::ZmianaCeny() {
    if (!m_ds->active() || m_ds->isEmpty() || m_ds->isEditing())
        return;
    if (!CheckWriteAccess(this))
        return;
    // The selection window gets the present filter and a callback that reloads this list. The
    // callback holds a QPointer, because this window may be closed before the other one finishes.
    if (auto* w = qobject_cast<TF_SelectIndeksyCennika*>(ShowMyForm(QStringLiteral("TF_SelectIndeksyCennika"))))
        w->PokazZmianeCen(m_filtr, [self = QPointer<TF_Cennik>(this)] {
            if (self)
                self->PobierzTabele();
        });
}

// Fills a new row from the filter: the card, the item if one is chosen, validity from today and
// the national currency. Targets and prices start empty. pokazDaneIndeksu comes last, because it
// reads WK and Indeks from the row to find the name and the VAT rate.
void TF_Cennik::newRow(TDataSet& ds) {
    ds.fieldByName(QStringLiteral("UID")).setValue(QUuid::createUuid().toString().toUpper());
    if (m_karta->currentIndex() >= 0)
        ds.fieldByName(QStringLiteral("WK")).setValue(m_karta->currentData().toInt());
    if (m_indeks->currentIndex() >= 0 && !m_indeks->currentText().isEmpty())
        ds.fieldByName(QStringLiteral("Indeks")).setValue(m_indeks->currentText());
    // An invalid QTime beside a valid date makes QDateTime use midnight, so the price is valid
    // from the start of the day.
    ds.fieldByName(QStringLiteral("WazneOd")).setValue(QDateTime(Clock::today(), QTime()));
    for (const char* f : {"Promocja", "IDOdbiorcy", "Nr_Mag", "SymbolRynku", "CenaZbytuNetto", "CenaZbytuBrutto"})
        ds.fieldByName(QString::fromLatin1(f)).clear();
    ds.fieldByName(QStringLiteral("Waluta")).setValue(WalutaKrajowa());
    pokazDaneIndeksu();
}

// Looks up the name and VAT rate of the row's item. Both are cleared first, so a failed or empty
// look-up leaves no rate of another item behind for the coupling of net and gross.
void TF_Cennik::pokazDaneIndeksu() {
    m_vat = QVariant();
    m_nazwa->clear();
    m_vatLabel->clear();
    // A row being inserted counts even when the list has no other rows, so the first price of a
    // card gets its name and rate too.
    if (!m_ds->active() || (m_ds->isEmpty() && m_ds->state() != DataSetState::Insert))
        return;
    const TField& wk = m_ds->fieldByName(QStringLiteral("WK"));
    if (wk.isNull())
        return;
    RunOptional(QStringLiteral("TF_Cennik.NazwaIndeksu"), [&] {
        if (const auto info = SprawdzIndeksCennika(Conn(), int(wk.asInteger()),
                                                   m_ds->fieldByName(QStringLiteral("Indeks")).asString())) {
            m_nazwa->setText(info->nazwa);
            m_vat = info->vat;
            m_vatLabel->setText(QStringLiteral("VAT: ") + info->vat);
        }
    });
}

// Makes the type box and the target editor match the row's type. clearFields is true only when the
// user picks another type; the old client, warehouse, market or promotion is then removed, so the
// row does not keep a target of its former type.
void TF_Cennik::zmianaTypu(bool clearFields) {
    if (!m_ds->active())
        return;
    if (clearFields && m_ds->isEditing())
        for (const char* f : {"IDOdbiorcy", "Nr_Mag", "SymbolRynku", "Promocja"})
            m_ds->fieldByName(QString::fromLatin1(f)).clear();
    const QString typ =
        m_ds->isEmpty() && !m_ds->isEditing() ? QString() : m_ds->fieldByName(QStringLiteral("Typ")).asString();
    // The row stores the displayed text of the type, so the entry is searched by text and the code
    // taken from its data. An unknown or empty type gives -1 and an empty code, which leaves the
    // target editor disabled.
    const int i = m_typ->findText(typ);
    m_typ->setCurrentIndex(i);
    const QString kod = i >= 0 ? m_typ->itemData(i).toString() : QString();
    // The editor is detached from its old field before the list changes, so the new list is not
    // matched against a field of the former type.
    m_typWartosc->setDataField(QString());
    // Type "CY" has no target to choose, so the editor is disabled for it as well.
    m_typWartosc->setEnabled(!kod.isEmpty() && kod != QLatin1String("CY"));
    if (const std::optional<ListaTypuCeny> l = ListaDlaTypuCeny(kod, G().CurrentMag)) {
        m_typWartosc->setDataField(l->field);
        m_typWartosc->setListSource(MakeListSource(m_typWartosc, l->sql, l->params), l->key, QStringLiteral("Nazwa"));
    }
}

// Switches between browsing and editing. The filter is locked during an edit because it would
// reload the rows, and the item and type can be changed only in a new row.
void TF_Cennik::setEditing(bool editing) {
    m_filtrPanel->setEnabled(!editing);
    m_editPanel->setEnabled(editing);
    m_indeksEdit->setEnabled(editing && IsNewRow(m_ds));
    m_typ->setEnabled(editing && IsNewRow(m_ds));
    m_nazwa->setVisible(editing);
    m_vatLabel->setVisible(editing);
    // The list is refilled for the selected card at each insert. The row's own code is written
    // after that, since adding entries puts the first one into the text.
    if (editing && IsNewRow(m_ds)) {
        m_indeksEdit->clear();
        Guarded([&] {
            if (m_karta->currentIndex() >= 0)
                m_indeksEdit->addItems(IndeksyKartyCennika(Conn(), m_karta->currentData().toInt(), true));
        });
        m_indeksEdit->setEditText(m_ds->fieldByName(QStringLiteral("Indeks")).asString());
    } else if (m_ds->active() && !m_ds->isEmpty()) {
        // Outside an insert the box only displays the item of the current row, taken from the
        // card's field.
        m_indeksEdit->setEditText(m_ds->fieldByName(QStringLiteral("KartaIndeks")).asString());
    }
    // This also sets m_vat for an existing row, which the coupling needs before the first price is
    // typed.
    if (editing)
        pokazDaneIndeksu();
    // The margin tool writes to the row itself, so it is locked while the user edits, and its old
    // percentage is removed.
    m_procent->setEnabled(!editing);
    m_aktualizujProcent->setEnabled(!editing);
    if (editing)
        m_procent->clear();
}

// Turns the margin into a net price and hands over to nettoPaneluExit for the gross price. That
// function reads the net price back from the edit at two decimals and recalculates the margin, so
// the margin shown may differ slightly from the typed one: 10.3333 continues as 10.33.
void TF_Cennik::marzaPaneluExit() {
    const Currency marza = LiczbaZTekstu(m_marzaPanelu->text());
    m_marzaPanelu->setText(amount(marza));
    Guarded([&] {
        CenaNettoPanelu = CenaSprzedazyDlaMarzy(Conn(), G().CurrentMag, marza, CenaZakupuPanelu);
        // During an edit the price also goes into the row; the exits of the net and gross edits
        // change only the panel.
        if (m_ds->isEditing())
            m_ds->fieldByName(QStringLiteral("CenaZbytuNetto")).setCurrency(CenaNettoPanelu);
    });
    m_nettoPanelu->setText(amount(CenaNettoPanelu));
    nettoPaneluExit();
}

// Takes the net price from its edit and derives the margin and the gross price. Callers must put
// the price into the edit first, because a value set only in CenaNettoPanelu is overwritten here.
void TF_Cennik::nettoPaneluExit() {
    CenaNettoPanelu = LiczbaZTekstu(m_nettoPanelu->text());
    m_nettoPanelu->setText(amount(CenaNettoPanelu));
    Guarded([&] {
        m_marzaPanelu->setText(amount(MarzaDlaCen(Conn(), G().CurrentMag, CenaZakupuPanelu, CenaNettoPanelu)));
    });
    const QString vat =
        m_ds->active() && !m_ds->isEmpty() ? m_ds->fieldByName(QStringLiteral("Vat")).asString() : QString();
    // The rate belongs to the dataset's current row, so the panel's gross price depends on which
    // price is selected in the list.
    CenaBruttoPanelu = BruttoZNetto(CenaNettoPanelu, vat);
    m_bruttoPanelu->setText(amount(CenaBruttoPanelu));
}

// Works from gross back to net and then to the margin. It does not go through nettoPaneluExit,
// which would replace the typed gross price with one worked out from the rounded net. At 23% VAT,
// 10.03 gives a net price of 8.15, and 8.15 would lead back to 10.02.
void TF_Cennik::bruttoPaneluExit() {
    CenaBruttoPanelu = LiczbaZTekstu(m_bruttoPanelu->text());
    m_bruttoPanelu->setText(amount(CenaBruttoPanelu));
    const QString vat =
        m_ds->active() && !m_ds->isEmpty() ? m_ds->fieldByName(QStringLiteral("Vat")).asString() : QString();
    CenaNettoPanelu = NettoZBrutto(CenaBruttoPanelu, vat);
    m_nettoPanelu->setText(amount(CenaNettoPanelu));
    Guarded([&] {
        m_marzaPanelu->setText(amount(MarzaDlaCen(Conn(), G().CurrentMag, CenaZakupuPanelu, CenaNettoPanelu)));
    });
}

} // namespace kalvero
