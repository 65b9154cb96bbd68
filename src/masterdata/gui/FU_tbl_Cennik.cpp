/*
 * Shows one item's price rows and lets the user edit them, together with its purchase prices,
 * margins and deliveries. Choosing a card and an index leads to PobierzCennikIndeksu, which looks
 * the item up and points the dataset m_ds at its rows; scrolling that dataset then refreshes the
 * side panels, the row of the price type and the margin. During an edit the net price, gross
 * price, margin and purchase price follow one another, and m_recalc is raised while the window
 * itself writes both prices. The navigator's edit state switches between the list page and the
 * editing page and locks the item choice meanwhile. The last card, index, warehouse box and price
 * type are remembered for the next time.
 */
#include "FU_tbl_Cennik.h"
#include "U_DecimalText.h"
#include "U_NewRow.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_Search.h"
#include "U_CenyDb.h"
#include "U_CenyUi.h"
#include "U_DataSet.h"
#include "U_DataSetTypes.h"
#include "U_DateText.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_KlienciDb.h"
#include "U_NavButtons.h"
#include "U_RegPrefs.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "ZorvEditors.h"
#include "ui_FU_tbl_Cennik.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

namespace kalvero {

namespace {
// One key for two kinds of memory: closeEvent and AfterShowData keep the item choice here, while
// the Typ field's change handler and newRow keep the last price type.
const QString kSection = QStringLiteral("WinPrefs\\F_tbl_Cennik");
// The field a price-list type names, by type code.
const QList<QPair<QString, QString>> kTypFields = {{QStringLiteral("PR"), QStringLiteral("Promocja")},
                                                   {QStringLiteral("KL"), QStringLiteral("IDOdbiorcy")},
                                                   {QStringLiteral("OD"), QStringLiteral("Nr_Mag")},
                                                   {QStringLiteral("SR"), QStringLiteral("SymbolRynku")}};
} // namespace

// The order of the steps matters: the dataset and its source come first because the edit boxes are
// bound to them, and setEditing(false) comes near the end because it touches pages, panels and
// boxes taken from the form.
TF_tbl_Cennik::TF_tbl_Cennik(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tbl_Cennik"), QStringLiteral("CENNIK"), parent) {
    // The item choice opens the rows; showing only reads the lists.
    m_ds = UseDataSet(QStringLiteral("q_tblCennik"), Refresh::None);
    TDataSource* src = MainSource();
    // The layout and the fixed captions are in FU_tbl_Cennik.ui; bindings, lists and the grid are made here.
    Ui::TF_tbl_Cennik ui;
    // ui is a local and ends with the constructor, but the widgets it points to belong to this
    // window and live on. Later code therefore reaches them through the members filled below.
    ui.setupUi(this);
    m_info = ui.lvInfo;
    m_allMags = ui.cbAllMags;
    m_dostawy = ui.dbgDostawy;
    m_pages = ui.pcCennik;
    m_itemPanel = ui.itemPanel;
    m_wk = ui.cbWK;
    m_indeks = ui.edIndeks;
    m_vatLabel = ui.lbVAT;
    m_nazwa = ui.lbNazwa;
    m_infoTypu = ui.lbInfoTypu;
    m_editPanel = ui.editPanel;
    m_typ = ui.dbComboBoxTyp;
    m_klient = ui.lbKlient;
    m_marza = ui.edMarza;
    m_zakup = ui.edCenaZakupu;
    m_status = ui.lbStatus;
    // The codes here must match the data stored in the type box. CY has no entry, so choosing it
    // shows none of the four rows.
    m_typRows = {{QStringLiteral("PR"), ui.rowPR},
                 {QStringLiteral("KL"), ui.rowKL},
                 {QStringLiteral("OD"), ui.rowOD},
                 {QStringLiteral("SR"), ui.rowSR}};
    // The form's labels, pages and panels carry no name here, as the window always had them.
    for (QWidget* w : std::initializer_list<QWidget*>{ui.labDostawy,
                                                      ui.lista,
                                                      ui.edycja,
                                                      ui.itemPanel,
                                                      ui.labWK,
                                                      ui.labIndeks,
                                                      ui.editPanel,
                                                      ui.labTyp,
                                                      ui.labPromocja,
                                                      ui.labKlient,
                                                      ui.labNrMag,
                                                      ui.labSymbolRynku,
                                                      ui.labWazneOd,
                                                      ui.labWazneDo,
                                                      ui.labCenaZbytuNetto,
                                                      ui.labCenaZbytuBrutto,
                                                      ui.labWaluta,
                                                      ui.labMarza,
                                                      ui.labCenaZakupu,
                                                      ui.rowPR,
                                                      ui.rowKL,
                                                      ui.rowOD,
                                                      ui.rowSR})
        w->setObjectName(QString());
    // Margin or mark-up, as the firm counts it.
    const QString marza = liczycWStu() ? QStringLiteral("Marża %") : QStringLiteral("Narzut %");
    // Column 2 receives the Marza value of each price line, so its heading carries the same word
    // as the label beside the margin box.
    m_info->headerItem()->setText(2, marza);
    ui.labMarza->setText(marza);
    m_info->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QTableView* grid = MakeGrid(QStringLiteral("dbgCennik"));
    ui.lv->addWidget(grid, 1);
    // The grid is created in code and not in the form, so it has to be placed in the tab chain by
    // hand, right after the search button.
    QWidget::setTabOrder(ui.btnSzukaj, grid);

    bindEditPage(ui, src);
    // The click handler runs long after ui is gone, so it captures this pointer by value; a
    // reference to ui would dangle.
    auto* szukaj = ui.btnSzukaj;
    auto* od = ui.edWazneOd;
    auto* doo = ui.edWazneDo;
    auto* klient = ui.edIDOdbiorcy;

    ui.root->insertWidget(2, MakeNavigator());

    // Card entries "01. Towary"; the type box holds the five types' texts.
    // A list that cannot be read is said, not left empty without a word.
    Guarded([this] {
        // The number is read in two ways: chosenWK takes it from the item data, while UstawWK and
        // closeEvent take it from the first two characters of the text. The text must therefore go
        // on starting with the number.
        for (const KartaMag& k : ListaKartMag(Conn()))
            m_wk->addItem(k.opis(), k.wk);
        // The row's Typ field holds the text and not the code, so code is found by looking the
        // text up in this box. If the list could not be read, no type resolves to a code and the
        // save check below stops at Typ.
        for (const TypCennika& t :
             TypyCennika(Conn(), {QStringLiteral("PR"), QStringLiteral("KL"), QStringLiteral("SR"),
                                  QStringLiteral("OD"), QStringLiteral("CY")}))
            m_typ->addItem(t.tekst, t.kod);
    });

    // activated comes from the user's choice and not from setCurrentIndex, so UstawWK does not
    // reload by itself; its callers do that once the index is set as well.
    connect(m_wk, &QComboBox::activated, this, [this] { PobierzCennikIndeksu(); });
    connect(m_indeks, &QLineEdit::returnPressed, this, [this] { PobierzCennikIndeksu(); });
    connect(m_indeks, &QLineEdit::editingFinished, this, [this] {
        // Starting an edit disables the item panel, which can take the focus from this box and so
        // raise editingFinished. A reload at that moment would work against the open row.
        if (!m_ds->isEditing())
            PobierzCennikIndeksu();
    });
    // The search window over the items of the chosen card; entering the index box takes what it found.
    connect(szukaj, &QPushButton::clicked, this, [this, szukaj] {
        if (!F_Search)
            return;
        // With the focus on the button, the index box gets a new FocusIn when the user goes back
        // to it, and that event is what eventFilter waits for to take the result.
        szukaj->setFocus();
        Guarded([&] {
            F_Search->ShowSearch(QStringLiteral("tblKartOp"), false, szukaj);
            F_Search->SetKeyValue(QStringLiteral("WK"), QString::number(chosenWK()), true);
        });
    });
    m_indeks->installEventFilter(this);
    // clicked is not raised by setChecked, so restoring the box in AfterShowData does not refresh
    // the panels; the reload at the end of that method does.
    connect(m_allMags, &QCheckBox::clicked, this, [this] { EventsCennikAfterScroll(); });
    connect(m_typ, &QComboBox::activated, this, [this] {
        // A saved row keeps its type, so the field is written on insert alone. It is set before
        // pokazTypy(true) clears the fields of the types and shows the row of the new one.
        if (m_ds->state() == DataSetState::Insert)
            m_ds->fieldByName(QStringLiteral("Typ")).setValue(m_typ->currentText());
        pokazTypy(true);
    });
    // textEdited stays silent on setText. PrzeliczMarze can therefore write the margin box without
    // coming back here and changing the price it has just read.
    connect(m_marza, &QLineEdit::textEdited, this, [this] { CenaZMarzy(); });
    connect(m_zakup, &QLineEdit::textEdited, this, [this] { CenaZMarzy(); });
    connect(od, &QLineEdit::editingFinished, this, [this] { checkDates(true); });
    connect(doo, &QLineEdit::editingFinished, this, [this] { checkDates(false); });
    connect(klient, &QLineEdit::editingFinished, this, [this] { sprawdzOdbiorce(); });
    // A number that names no client is refused as it is typed and stays in the edit to be corrected.
    SetFieldCheck(this, m_ds, QStringLiteral("IDOdbiorcy"),
                  ExistingNumber([](int id) { return SprawdzIDOdbiorcy(Conn(), id).has_value(); },
                                 QStringLiteral("podany odbiorca (nr %1) nie istnieje")));

    // Net and gross follow each other at the item's rate; the flag keeps the two from calling each other.
    const int setup = m_ds->addFieldSetup([this](TDataSet& ds) {
        // The rate goes in as a lambda over m_vat, so it can be read at the time of a
        // recalculation and follows the item loaded last, not the one present at set-up.
        CoupleNetAndGross(
            ds, *this, m_recalc, [this] { return std::optional(m_vat); }, [this] { PrzeliczMarze(); });
        if (TField* t = ds.findField(QStringLiteral("Typ")))
            t->OnChange = [this](TField& fld) {
                // A type set during an edit is remembered, and newRow proposes it for the next new
                // row.
                if (fld.dataSet().isEditing())
                    SaveFieldValue(kSection, QStringLiteral("Typ"), fld.asString());
            };
    });
    // The set-up captures this window, and the dataset may outlive it, so the set-up has to be
    // removed when the window goes. With the dataset as context and a QPointer to it, nothing is
    // touched if the dataset goes first.
    connect(this, &QObject::destroyed, m_ds, [ds = QPointer<TDataSet>(m_ds), setup] {
        if (ds)
            ds->removeFieldSetup(setup);
    });
    SetEvent(m_ds, &TDataSet::OnNewRecord, [this](TDataSet& ds) { newRow(ds); });
    SetEvent(m_ds, &TDataSet::AfterScroll, [this](TDataSet&) { EventsCennikAfterScroll(); });
    // The field that names what the row's type applies to is required; the save waits for it.
    Navigator()->OnBeforeClick = [this](QObject*, int button, bool& cont) {
        if (button != navbUPDATE || !m_ds->isEditing())
            return;
        // The type text is turned into its code, and the code into the field that must be filled.
        // For a row of type KL with a null IDOdbiorcy, brak becomes IDOdbiorcy, the message names
        // that field's label and cont = false stops the save. CY has no entry in kTypFields, so it
        // needs no such field.
        const int i = m_typ->findText(m_ds->fieldByName(QStringLiteral("Typ")).asString());
        const QString kod = i >= 0 ? m_typ->itemData(i).toString() : QString();
        QString brak;
        if (kod.isEmpty())
            brak = QStringLiteral("Typ");
        for (const auto& [k, field] : kTypFields)
            if (k == kod && m_ds->fieldByName(field).isNull())
                brak = field;
        if (!brak.isEmpty()) {
            ShowError(QStringLiteral("Pole '%1' musi mieć wartość.").arg(m_ds->fieldByName(brak).label()),
                      QStringLiteral("8"));
            cont = false;
        }
    };
    Navigator()->OnChangeState = [this](QObject*, bool inEdit) { setEditing(inEdit); };
    setEditing(false);
    RememberSize(640, 480);
}

// The editing page's boxes on the row's fields; the lookups list their choices from the database.
void TF_tbl_Cennik::bindEditPage(const Ui::TF_tbl_Cennik& ui, TDataSource* src) {
    // Null has a meaning in these fields: checkDates compares the dates only when both are set,
    // and the save check looks for a null in the field that the row's type requires.
    for (TZorv_DBEdit* e : {ui.edIDOdbiorcy, ui.edWazneOd, ui.edWazneDo, ui.edCenaZbytuNetto, ui.edCenaZbytuBrutto}) {
        e->NullFieldOnDeleteKey = true;
        e->setDataSource(src);
    }
    ui.edIDOdbiorcy->setDataField(QStringLiteral("IDOdbiorcy"));
    ui.edWazneOd->setDataField(QStringLiteral("WazneOd"));
    ui.edWazneDo->setDataField(QStringLiteral("WazneDo"));
    ui.edCenaZbytuNetto->setDataField(QStringLiteral("CenaZbytuNetto"));
    ui.edCenaZbytuBrutto->setDataField(QStringLiteral("CenaZbytuBrutto"));
    // The row's field stores the key column while the box shows the other one; for the currency
    // both are IDWaluty.
    auto lookup = [&](TZorv_DBLookupComboBox* box, const QString& field, TDataSource* list, const QString& key,
                      const QString& shown) {
        box->setDataSource(src);
        box->setDataField(field);
        box->setListSource(list, key, shown);
    };
    // The promotions depend on a warehouse, and its number is read once, while the window is being
    // built. The other three lists take no parameter.
    lookup(ui.dblcPromocja, QStringLiteral("Promocja"), MakeListSource(this, PromocjeAktywneSql(), {G().CurrentMag}),
           QStringLiteral("ID"), QStringLiteral("Nazwa"));
    lookup(ui.dblcNrMag, QStringLiteral("Nr_Mag"), MakeListSource(this, MagazynyPoNazwieSql()),
           QStringLiteral("Nr_Mag"), QStringLiteral("Nazwa"));
    lookup(ui.dblcSymbolRynku, QStringLiteral("SymbolRynku"), MakeListSource(this, SegmentyListaSql()),
           QStringLiteral("SymbolRynku"), QStringLiteral("Nazwa"));
    lookup(ui.dblcWaluta, QStringLiteral("Waluta"), MakeListSource(this, WalutyListaSql()), QStringLiteral("IDWaluty"),
           QStringLiteral("IDWaluty"));
}

TF_tbl_Cennik::~TF_tbl_Cennik() {
    // The index box loses the focus while the window's children go: it must not reload a half-gone window.
    if (m_indeks)
        m_indeks->disconnect(this);
}

// One switch drives the captions, both margin formulas and the value shown when there is no row,
// so a change here must suit all of them.
bool TF_tbl_Cennik::liczycWStu() const {
    return G().LiczycWStu;
}

QString TF_tbl_Cennik::Status() const {
    return m_status->text();
}

void TF_tbl_Cennik::setStatus(const QString& text) {
    m_status->setText(text);
}

// Returns -1 when no card is selected. The lookup, the search key and new rows all take the card
// number from here.
int TF_tbl_Cennik::chosenWK() const {
    return m_wk->currentIndex() < 0 ? -1 : m_wk->currentData().toInt();
}

// Compares numbers, not text: "01. Towary" gives "01", which becomes 1 and matches wk 1. The
// selection changes without loading anything, so the caller has to call PobierzCennikIndeksu
// afterwards.
void TF_tbl_Cennik::UstawWK(int wk) {
    for (int i = 0; i < m_wk->count(); ++i)
        if (m_wk->itemText(i).left(2).trimmed().toInt() == wk) {
            m_wk->setCurrentIndex(i);
            return;
        }
}

// Does nothing during an edit, because the dataset is closed and opened again below. m_found and
// m_vat are reset before the lookup, so an unknown index or an error keeps neither the rate of the
// previous item nor the right to add rows.
void TF_tbl_Cennik::PobierzCennikIndeksu() {
    if (!m_ds || m_ds->isEditing())
        return;
    const int wk = chosenWK();
    const QString indeks = m_indeks->text().trimmed();
    m_found = false;
    m_vat.clear();
    try {
        if (const auto info = SprawdzIndeksCennika(Conn(), wk, indeks)) {
            m_found = true;
            m_nazwa->setText(info->nazwa);
            m_nazwa->setToolTip(info->nazwa);
            m_vat = info->vat;
            m_vatLabel->setText(QStringLiteral("VAT: ") + info->vat);
            setStatus(QStringLiteral("OK"));
        } else {
            m_nazwa->clear();
            m_nazwa->setToolTip(QString());
            m_vatLabel->setText(QStringLiteral("VAT: 0"));
            PlaySoundCode(QStringLiteral("2"));
            setStatus(QStringLiteral("Podany indeks nie istnieje"));
        }
    } catch (...) {
        // A lookup that fails leaves m_found false, so the code below goes on as for an unknown
        // index, only with a different status and sound.
        LogCaughtError(QStringLiteral("TF_tbl_Cennik.SprawdzIndeks"), std::current_exception());
        PlaySoundCode(QStringLiteral("0"));
        setStatus(QStringLiteral("Wystąpił błąd sprawdzania indeksu"));
        m_nazwa->clear();
    }
    // Without an item the bit of the add button is cleared from the mask, since newRow would have
    // no valid card and index to put into the row.
    Navigator()->setButtons(m_found ? AllNavButtons : TZorvNavButtons(AllNavButtons & ~(1 << navbADD)));
    Guarded([&] {
        // A statement is opened in both cases. For an unknown index it is the empty one, so the
        // rows of the previous item do not stay in the grid under the new index.
        if (m_found)
            m_ds->setSQL(CennikIndeksuSql(), {wk, indeks});
        else
            m_ds->setSQL(CennikPustySql());
        if (m_ds->active())
            m_ds->close();
        m_ds->open();
    });
    // Called directly as well as by the scroll event: if the open failed, no scroll may come and
    // the panels would go on describing the previous item.
    EventsCennikAfterScroll();
}

// The order counts: pokazInformacjeIndeksu fills the purchase price box, and PrzeliczMarze at the
// end counts the margin from that box. Swapped, the margin would belong to the row shown before.
void TF_tbl_Cennik::EventsCennikAfterScroll() {
    m_info->clear();
    m_info->headerItem()->setText(0, QStringLiteral(" Indeks:"));
    // While the controls are disabled the dataset may be moving through many rows, so the price
    // and delivery queries are skipped.
    if (m_ds->active() && !m_ds->controlsDisabled())
        pokazInformacjeIndeksu();
    pokazTypy(false);
    QString info;
    // A row being inserted is not in the database yet, so there is no saved record to ask about by
    // UID and the text stays empty.
    if (m_ds->active() && !m_ds->isEmpty() && m_ds->state() != DataSetState::Insert)
        RunOptional(QStringLiteral("TF_tbl_Cennik.PokazInfoTypu"),
                    [&] { info = InfoTypuCennika(Conn(), m_ds->fieldByName(QStringLiteral("UID")).asString()); });
    m_infoTypu->setText(info);
    PrzeliczMarze();
}

void TF_tbl_Cennik::pokazInformacjeIndeksu() {
    // The purchase price and the deliveries are reset before the early returns, so an empty list
    // or a row without an index does not show those of the previous row.
    m_zakup->setText(QStringLiteral("0"));
    m_dostawy->setRowCount(0);
    // A new row in an otherwise empty list still counts, because newRow has already given it a
    // card and an index.
    if (m_ds->isEmpty() && m_ds->state() != DataSetState::Insert)
        return;
    const QString indeks = m_ds->fieldByName(QStringLiteral("Indeks")).asString().trimmed();
    if (indeks.isEmpty())
        return;
    const int wk = int(m_ds->fieldByName(QStringLiteral("WK")).asInteger());
    setStatus(QStringLiteral("Pobieranie informacji o indeksie..."));
    // Whatever was filled before an error stays; the error is said.
    Guarded([&] {
        const DbRows rows = PobierzCeny(Conn(), m_allMags->isChecked(), G().CurrentMag, wk, indeks,
                                        m_ds->fieldByName(QStringLiteral("CenaZbytuNetto")).asCurrency(),
                                        WalutaKrajowa(), m_ds->fieldByName(QStringLiteral("Waluta")).asString());
        for (const DbRow& r : rows) {
            auto* it = new QTreeWidgetItem(m_info);
            it->setText(0, r.str(QStringLiteral("Opis")));
            // A line without a price keeps its description and leaves the other columns blank, so
            // the user sees that the price is missing and not that it is zero.
            if (r.isNull(QStringLiteral("Cena")))
                continue;
            const Currency cena = r.money(QStringLiteral("Cena")).value_or(Currency());
            it->setText(1, FormatDecimal(cena, 2));
            it->setText(2, FormatDecimal(r.money(QStringLiteral("Marza")).value_or(Currency()), 2));
            it->setText(3, DateText(r.value(QStringLiteral("Data")).toDate()));
            it->setText(4, r.str(QStringLiteral("IDDostawcy")));
            // The line with ID 2 supplies the purchase price that the margin is counted from. If
            // it is absent or has no price, the box keeps the "0" set at the start.
            if (r.integer(QStringLiteral("ID")) == 2)
                m_zakup->setText(FormatDecimal(cena, 2));
        }
        m_info->headerItem()->setText(0, QStringLiteral(" Indeks: %1").arg(indeks));
    });
    setStatus(QStringLiteral("OK"));
    // A block of its own, so that an error in the prices above does not keep the deliveries from
    // loading. With the warehouse box ticked, nullopt is passed in place of the current warehouse
    // number.
    Guarded([&] {
        FillTable(
            m_dostawy,
            DostawyIndeksuCennika(Conn(), m_allMags->isChecked() ? std::nullopt : std::optional<int>(G().CurrentMag),
                                  wk, indeks, G().MetodaRozchodu == 2),
            {{QStringLiteral("Data_Wystawienia"), QStringLiteral("Data dostawy"), 0, QStringLiteral("dd-mm-yyyy")},
             {QStringLiteral("Nr_Mag"), QStringLiteral("Nr magazynu")},
             {QStringLiteral("Stan"), QStringLiteral("Stan dostawy"), 0, QStringLiteral("0.000")},
             {QStringLiteral("CenaZakupu"), QStringLiteral("Cena dostawy"), 0, QStringLiteral("0.00")}});
    });
}

// The flag says which side leads. With true the type box is the source and a new row is adjusted
// to it; with false the row's Typ field is the source and the box is set to match.
void TF_tbl_Cennik::pokazTypy(bool chosenByUser) {
    for (const auto& [kod, row] : m_typRows) {
        row->setVisible(false);
        Q_UNUSED(kod);
    }
    if (!m_ds->active())
        return;
    const bool inserting = IsNewRow(m_ds);
    // A new row switched from KL to PR would otherwise be saved with the client number entered
    // under the first type, so the fields of all four types are emptied. Saved rows are left as
    // they are.
    if (inserting && chosenByUser)
        for (const auto& tf : kTypFields)
            m_ds->fieldByName(tf.second).clear();
    const QString tekst = chosenByUser ? m_typ->currentText() : m_ds->fieldByName(QStringLiteral("Typ")).asString();
    if (!chosenByUser)
        m_typ->setCurrentIndex(m_typ->findText(tekst));
    // A text that is not in the box gives an empty code, which equals none of the row codes, so
    // all four rows stay hidden.
    const QString kod = m_typ->findText(tekst) >= 0 ? m_typ->itemData(m_typ->findText(tekst)).toString() : QString();
    for (const auto& [k, row] : m_typRows)
        row->setVisible(k == kod);
    if (inserting && chosenByUser)
        RunOptional(QStringLiteral("TF_tbl_Cennik.MarzeIndeksu"), [&] {
            // A new row gets a proposed margin, m->detal for CY and m->hurt for the other types,
            // and CenaZMarzy turns it into prices at once. When no margin is found, the margin box
            // and the prices stay as they were.
            const auto m = PobierzMarzeAsortymentu(Conn(), chosenWK(), m_indeks->text().trimmed());
            if (m) {
                m_marza->setText(DecimalComma((kod == QLatin1String("CY") ? m->detal : m->hurt).toString()));
                CenaZMarzy();
            }
        });
}

// Fills a new row before the user sees it. The key fields and zero prices have to be in place
// before pokazTypy(true), which may replace the zeros with prices counted from the proposed
// margin.
void TF_tbl_Cennik::newRow(TDataSet& ds) {
    const QVariant typ = LoadFieldValue(kSection, QStringLiteral("Typ"));
    if (!typ.isNull())
        ds.fieldByName(QStringLiteral("Typ")).setValue(typ);
    if (m_found) {
        ds.fieldByName(QStringLiteral("WK")).setValue(chosenWK());
        ds.fieldByName(QStringLiteral("Indeks")).setValue(m_indeks->text().trimmed());
    }
    m_marza->setText(QStringLiteral("0"));
    // QTime() is invalid, and QDateTime then takes midnight for a valid date, so the row is valid
    // from the very start of today.
    ds.fieldByName(QStringLiteral("WazneOd")).setValue(QDateTime(Clock::today(), QTime()));
    // Both prices are set to zero under the flag, so that writing the first does not start a
    // recalculation of the second.
    m_recalc = true;
    ds.fieldByName(QStringLiteral("CenaZbytuNetto")).setCurrency(Currency());
    ds.fieldByName(QStringLiteral("CenaZbytuBrutto")).setCurrency(Currency());
    m_recalc = false;
    ds.fieldByName(QStringLiteral("Waluta")).setValue(WalutaKrajowa());
    // pokazTypy(true) reads the type from the box and not from the field, so the box has to be set
    // first.
    m_typ->setCurrentIndex(m_typ->findText(typ.toString()));
    pokazTypy(true);
}

// Works from the text of the purchase price box, which must be filled beforehand; a null net price
// counts as zero. With no row to count from, the box gets a fixed 0 or 100, depending on the way
// of counting.
void TF_tbl_Cennik::PrzeliczMarze() {
    if (!m_ds->active() || (m_ds->isEmpty() && m_ds->state() != DataSetState::Insert)) {
        m_marza->setText(liczycWStu() ? QStringLiteral("0") : QStringLiteral("100"));
        return;
    }
    const Currency n = m_ds->fieldByName(QStringLiteral("CenaZbytuNetto")).asCurrency().value_or(Currency());
    const Currency p = LiczbaZTekstu(m_zakup->text());
    m_marza->setText(DecimalComma(MarzaZCen(liczycWStu(), p, n).toString()));
}

// setText does not raise textEdited, so a price given by a caller moves the margin alone. The same
// price typed by the user would change the net price through CenaZMarzy.
void TF_tbl_Cennik::UstawCeneZakupu(Currency cena) {
    m_zakup->setText(FormatDecimal(cena, 2));
    PrzeliczMarze();
}

void TF_tbl_Cennik::CenaZMarzy() {
    if (!m_ds->isEditing())
        return;
    // The kalvero:: prefix picks the free function. Without it the name would mean this method,
    // which takes no arguments.
    const Currency net =
        kalvero::CenaZMarzy(liczycWStu(), LiczbaZTekstu(m_marza->text()), LiczbaZTekstu(m_zakup->text()));
    // Net and gross are both written here. The flag keeps the coupled fields from recalculating
    // each other meanwhile, and so from rewriting the margin box while the user is typing in it.
    m_recalc = true;
    Guarded([&] {
        m_ds->fieldByName(QStringLiteral("CenaZbytuNetto")).setCurrency(net);
        m_ds->fieldByName(QStringLiteral("CenaZbytuBrutto")).setCurrency(BruttoZNetto(net, m_vat));
    });
    m_recalc = false;
}

// Gives a sound and a status but does not block the edit. A start of 10 March with an end of 9
// March is reported, equal dates pass, and a missing end date is accepted. A missing start is
// mentioned only on leaving the start box.
void TF_tbl_Cennik::checkDates(bool fromStart) {
    if (!m_ds->isEditing())
        return;
    setStatus(QStringLiteral("OK"));
    const TField& od = m_ds->fieldByName(QStringLiteral("WazneOd"));
    if (fromStart && od.isNull()) {
        PlaySoundCode(QStringLiteral("0"));
        setStatus(QStringLiteral("Podaj początkową datę ważności"));
        return;
    }
    const TField& doo = m_ds->fieldByName(QStringLiteral("WazneDo"));
    if (!doo.isNull() && !od.isNull() && doo.asDateTime() < od.asDateTime()) {
        PlaySoundCode(QStringLiteral("0"));
        setStatus(QStringLiteral("Data końcowa nie może być mniejsza niż początkowa"));
    }
}

// Shows the client's name as help beside the number; an unknown number hides it and is reported in
// the status. Refusing such a number is the job of the field check set in the constructor.
void TF_tbl_Cennik::sprawdzOdbiorce() {
    if (!m_ds->isEditing())
        return;
    TField& f = m_ds->fieldByName(QStringLiteral("IDOdbiorcy"));
    if (f.isNull()) {
        m_klient->hide();
        return;
    }
    try {
        const std::optional<QString> nazwa = SprawdzIDOdbiorcy(Conn(), int(f.asInteger()));
        if (!nazwa) {
            m_klient->hide();
            PlaySoundCode(QStringLiteral("2"));
            setStatus(QStringLiteral("Podany odbiorca nie istnieje"));
        } else {
            m_klient->setText(*nazwa);
            m_klient->show();
            setStatus(QStringLiteral("OK"));
        }
    } catch (...) {
        LogCaughtError(QStringLiteral("TF_tbl_Cennik.SprawdzIDodbiorcy"), std::current_exception());
        PlaySoundCode(QStringLiteral("0"));
        setStatus(QStringLiteral("Wystąpił błąd pobrania sprawdzania ID klienta"));
    }
}

// Called on each change of the navigator's edit state. The item panel is locked during an edit
// because pokazTypy takes the item's margin by the card and index in that panel, and these must
// stay those of the open row.
void TF_tbl_Cennik::setEditing(bool editing) {
    m_pages->setCurrentIndex(editing ? 1 : 0);
    m_itemPanel->setEnabled(!editing);
    m_editPanel->setEnabled(editing);
    m_marza->setEnabled(editing);
    m_zakup->setEnabled(editing);
    // The type of a saved row stays.
    m_typ->setEnabled(editing && IsNewRow(m_ds));
    if (!editing)
        m_klient->hide();
}

// false tells the caller that an open edit kept the window as it was. true means that the item was
// asked for, not that it exists; an unknown index is reported through the status.
bool TF_tbl_Cennik::ShowItemPrices(int wk, const QString& indeks) {
    if (m_ds->isEditing())
        return false;
    UstawWK(wk);
    m_indeks->setText(indeks);
    PobierzCennikIndeksu();
    return true;
}

void TF_tbl_Cennik::AfterShowData() {
    m_pages->setCurrentIndex(0);
    const QString wk = ReadRegValue(kSection, QStringLiteral("WK"));
    // When the stored text is not a number, as on a first run, the first card is taken. A stored
    // number with no matching card leaves the selection unchanged.
    bool ok = false;
    const int n = wk.toInt(&ok);
    if (ok)
        UstawWK(n);
    else if (m_wk->count() > 0)
        m_wk->setCurrentIndex(0);
    const QString indeks = ReadRegValue(kSection, QStringLiteral("Indeks"));
    // A failed read comes back as the PrefsOperationError text, which must not land in the box as
    // if it were an index.
    m_indeks->setText(indeks == PrefsOperationError ? QString() : indeks);
    m_allMags->setChecked(ReadRegValue(kSection, QStringLiteral("AllMags")) == QLatin1String("1"));
    // Comes last because the reload uses all three restored values: the card, the index and the
    // warehouse box.
    PobierzCennikIndeksu();
}

// The card is stored as the number at the start of its entry: "01. Towary" is kept as "01", which
// AfterShowData reads as 1 and hands to UstawWK. A list position would shift when cards are added.
void TF_tbl_Cennik::closeEvent(QCloseEvent* e) {
    WriteRegValue(kSection, QStringLiteral("WK"), m_wk->currentText().left(2).trimmed());
    WriteRegValue(kSection, QStringLiteral("Indeks"), m_indeks->text());
    WriteRegValue(kSection, QStringLiteral("AllMags"),
                  m_allMags->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    TDataWindow::closeEvent(e);
}

// The search window is shared, so its result is taken only when its current definition is for
// tblKartOp; a result from another table would be no index. Only the text is filled in here, and
// the event goes on to the box as usual.
bool TF_tbl_Cennik::eventFilter(QObject* o, QEvent* e) {
    if (o == m_indeks && e->type() == QEvent::FocusIn && F_Search) {
        const TZorv_SearchInfoItem* def = F_Search->Definition();
        if (def && def->Table.compare(QLatin1String("tblKartOp"), Qt::CaseInsensitive) == 0)
            RunOptional(QStringLiteral("TF_tbl_Cennik.WynikSzukania"), [this] {
                const QString v = F_Search->GetResultValue(QStringLiteral("Indeks")).toString().trimmed();
                if (!v.isEmpty())
                    m_indeks->setText(v);
            });
    }
    return TDataWindow::eventFilter(o, e);
}

} // namespace kalvero
