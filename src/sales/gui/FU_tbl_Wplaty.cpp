/*
 * Runs a two-page payments window: payment headers on the first page, the documents paid by the
 * selected header on the second. The chosen kind sets captions, visible panels and allowed
 * buttons, then refills the bank or cash-desk list, whose choice reloads the headers. Scrolling to
 * a stored header sets m_wplUID, on which the line list, the total and new lines depend. A line
 * finds its document when focus leaves the number field, or receives it by key from
 * ZaplacDokument. m_building silences change handlers while code moves the combos and pages
 * itself, and editing one page disables the tab of the other.
 */
#include "FU_tbl_Wplaty.h"
#include "U_DecimalText.h"
#include "U_MainConnection.h"
#include "U_NewRow.h"

#include "FU_DBNav.h"
#include "FU_MDI.h"
#include "FU_Search.h"
#include "U_DateText.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_NavButtons.h"
#include "U_NavDispatch.h"
#include "U_Sounds.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "U_WplatyDb.h"
#include "ZorvEditors.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

namespace {

const QString kSection = QStringLiteral("F_tbl_Wplaty");

// Does nothing when there is no connection object or no callback is set, so the queries run the
// same without an activity display.
void dbState(int state) {
    if (MyDB && MyDB->feedback().dbState)
        MyDB->feedback().dbState(state);
}

// Runs a named query's step between the activity states 10 and 0.
template <typename F> auto named(F&& step) {
    // State 0 is sent from a destructor, so it is also sent when the step throws; otherwise the
    // display would stay at 10 after a failed query. The step's result is computed before that
    // destructor runs.
    dbState(10);
    struct Done {
        ~Done() { dbState(0); }
    } done;
    return step();
}

QString kindName(const QString& code) {
    return SysVars ? SysVars->GetValueT(QStringLiteral("DokSp"), code) : QString();
}

// Builds a captioned line of widgets, pushed to the left by the stretch at the end. The returned
// widget has no parent until the caller adds it to a layout. A caller that must change the caption
// later can receive the label through the last argument.
QWidget* row(const QString& caption, const QList<QWidget*>& widgets, QLabel** label = nullptr) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(2, 1, 2, 1);
    auto* lab = new QLabel(caption);
    lab->setMinimumWidth(110);
    l->addWidget(lab);
    for (QWidget* x : widgets)
        l->addWidget(x);
    l->addStretch(1);
    if (label)
        *label = lab;
    return w;
}

TZorv_DBEdit* edit(TDataSource* src, const QString& name, const QString& field, int width) {
    TZorv_DBEdit* e = MakeDBEdit(nullptr, name, src, field, {false, true});
    e->setFixedWidth(width);
    return e;
}

// The header labels and panels of a kind.
struct KindLayout {
    // The captions are UTF-8 bytes, so they have to be read with QString::fromUtf8; read as
    // Latin-1, the "ą" in "Nr wyciągu" would come out as two wrong characters.
    const char* nrRap;
    const char* id;
    const char* nr;
    bool nrShown;  // NR in the grid and its panel
    bool listID;   // the bank or cash-desk list
    bool sposob;   // payment method on lines
    bool editable; // the navigator's Edit button
};
// Kinds without a branch of their own, O among them, and an empty code take the last layout: no
// number column, no list, no payment method, editing allowed. A new kind therefore works without a
// branch here, but with these defaults.
KindLayout layoutOf(const QString& typ) {
    if (typ == QLatin1String("K"))
        return {"Nr raportu", "ID kasy", "Nr KP", true, true, false, false};
    if (typ == QLatin1String("W"))
        return {"Nr raportu", "ID banku", "Nr wyciągu", true, true, false, true};
    if (typ == QLatin1String("D"))
        return {"Nr utargu", "ID", "Nr", false, false, true, true};
    if (typ == QLatin1String("C"))
        return {"Nr kompensaty", "ID", "Nr", false, false, false, true};
    return {"Nr dokumentu", "ID", "Nr", false, false, false, true};
}

} // namespace

TF_tbl_Wplaty::TF_tbl_Wplaty(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tbl_Wplaty"), QStringLiteral("WPŁATY"), parent) {
    // Filling an empty combo box selects its first item and emits currentIndexChanged. The flag
    // keeps the handlers connected in the page builders from reacting to that, which would
    // overwrite the saved kinds before they have been read back.
    m_building = true;
    m_wpl = UseDataSet(QStringLiteral("q_Wplaty"), Refresh::None, Refresh::None);
    m_wpl->setUpdateTable(QStringLiteral("tblWplaty"));
    m_wpl->setKeyFields({QStringLiteral("UID")});
    m_szcz = UseDataSet(QStringLiteral("q_WplatySzcz"), Refresh::None, Refresh::None);
    m_szcz->setUpdateTable(QStringLiteral("tblWplatySzcz"));
    BlokujDokumentyPrzedZapisem(*m_szcz);
    m_szcz->setKeyFields({QStringLiteral("UID")});
    SetColumns(m_szcz,
               {{QStringLiteral("DokSprz"), QStringLiteral("Dokument sprzedaży"), 50},
                {QStringLiteral("OkresSpraw"), QStringLiteral("Okres spr."), 8},
                {QStringLiteral("Zaplacono"), QStringLiteral("Zapłacono"), 12, QStringLiteral("#,##0.00")},
                {QStringLiteral("Waluta"), QStringLiteral("Waluta"), 6},
                {QStringLiteral("Kurs"), QStringLiteral("Kurs"), 8, QStringLiteral("0.0000")},
                {QStringLiteral("KwotaWaluty"), QStringLiteral("Kwota waluty"), 12, QStringLiteral("0.00")},
                {QStringLiteral("NazwaFirmy"), QStringLiteral("Firma"), 16},
                {QStringLiteral("Zatwierdzone"), QStringLiteral("Zatw."), 5},
                {QStringLiteral("SposobZaplaty"), QStringLiteral("Sposób zapłaty"), 14}},
               true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_pages->addTab(buildPage1(), QStringLiteral("&1. Wpłaty"));
    m_pages->addTab(buildPage2(), QStringLiteral("&2. Szczegóły"));
    root->addWidget(m_pages);

    // The events are attached after both pages are built, because their handlers write straight to
    // the labels, combos and tabs created there.
    SetEvent(m_wpl, &TDataSet::AfterScroll, [this](TDataSet&) { headerScrolled(); });
    SetEvent(m_wpl, &TDataSet::OnNewRecord, [this](TDataSet& ds) { newHeader(ds); });
    SetEvent(m_szcz, &TDataSet::AfterScroll, [this](TDataSet&) { lineScrolled(); });
    SetEvent(m_szcz, &TDataSet::OnNewRecord, [this](TDataSet& ds) { newLine(ds); });
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int p) { Guarded([this, p] { pageChanged(p); }); });

    // The kind list, without the cash report for a login that has no cash desk.
    const bool bezKasy = !SysVars || SysVars->NrKasy == -1;
    // Missing SysVars counts as having no cash desk, the same as desk number -1, so kind K is left
    // out in both cases.
    for (const TZorv_TypWplaty& t : TZorv_TypyWplat())
        if (!(bezKasy && t.kod == QLatin1String("K")))
            m_cbTypWpl->addItem(t.nazwa);
    for (const QString& k : TypyDokSprz())
        m_cbTypDok->addItem(kindName(k));
    m_wpl->setSQL(PustaListaWplat());
    m_szcz->setSQL(PustaListaWplatSzcz());
    m_building = false;
    // Puts both pages into the browsing state explicitly: input panels disabled, grids and tabs
    // enabled.
    mainStateChanged(false);
    detailStateChanged(false);
    Guarded([this] { UstawTyp(LoadKeyValue(kSection, QStringLiteral("TypWpl"))); });
    // Wide enough for a payment line's columns, the paid document named in full.
    RememberSize(1240, 520);
}

TF_tbl_Wplaty::~TF_tbl_Wplaty() = default;

QWidget* TF_tbl_Wplaty::buildPage1() {
    TDataSource* src = SourceOf(m_wpl);
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);

    m_panTyp = new QWidget;
    m_panTyp->setObjectName(QStringLiteral("panTypWpl"));
    auto* t = new QHBoxLayout(m_panTyp);
    t->setContentsMargins(0, 0, 0, 0);
    auto* typLab = new QLabel(QStringLiteral("&Rodzaj"));
    m_cbTypWpl = new QComboBox;
    m_cbTypWpl->setObjectName(QStringLiteral("cbTypWpl"));
    m_cbTypWpl->setMinimumWidth(150);
    typLab->setBuddy(m_cbTypWpl);
    m_labID = new QLabel(QStringLiteral("ID"));
    m_labID->setObjectName(QStringLiteral("labID"));
    m_cblistID = new QComboBox;
    m_cblistID->setObjectName(QStringLiteral("cblistID"));
    m_cblistID->setMinimumWidth(180);
    t->addWidget(typLab);
    t->addWidget(m_cbTypWpl);
    t->addSpacing(10);
    t->addWidget(m_labID);
    t->addWidget(m_cblistID, 1);
    v->addWidget(m_panTyp);

    m_panNaglowek = new QWidget;
    m_panNaglowek->setObjectName(QStringLiteral("panNaglowek"));
    auto* h = new QHBoxLayout(m_panNaglowek);
    h->setContentsMargins(0, 0, 0, 0);
    m_edData = edit(src, QStringLiteral("edData"), QStringLiteral("Data"), 90);
    m_edNrRaportu = edit(src, QStringLiteral("edNrRaportu"), QStringLiteral("NrRap"), 60);
    m_edNR = edit(src, QStringLiteral("edNR"), QStringLiteral("NR"), 120);
    auto pan = [](const QString& name, QLabel* lab, QWidget* ed) {
        auto* w = new QWidget;
        w->setObjectName(name);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 6, 0);
        l->addWidget(lab);
        l->addWidget(ed);
        return w;
    };
    m_labNrRap = new QLabel(QStringLiteral("Nr raportu"));
    m_labNR = new QLabel(QStringLiteral("Nr"));
    m_panData = pan(QStringLiteral("panData"), new QLabel(QStringLiteral("Data")), m_edData);
    m_panNrRap = pan(QStringLiteral("panNrRap"), m_labNrRap, m_edNrRaportu);
    m_panNR = pan(QStringLiteral("panNR"), m_labNR, m_edNR);
    h->addWidget(m_panData);
    h->addWidget(m_panNrRap);
    h->addWidget(m_panNR);
    h->addStretch(1);
    v->addWidget(m_panNaglowek);

    m_gridMain = MakeGrid(QStringLiteral("dbGridMain"), m_wpl);
    v->addWidget(m_gridMain, 1);
    auto* info = new QHBoxLayout;
    m_labWplataInfo = new QLabel;
    m_labWplataInfo->setObjectName(QStringLiteral("labWplataInfo"));
    m_labSumaZapl = new QLabel(QStringLiteral("0,00"));
    m_labSumaZapl->setObjectName(QStringLiteral("labSumaZapl"));
    QFont bold = m_labSumaZapl->font();
    bold.setBold(true);
    m_labSumaZapl->setFont(bold);
    info->addWidget(m_labWplataInfo, 1);
    info->addWidget(new QLabel(QStringLiteral("Suma:")));
    info->addWidget(m_labSumaZapl);
    v->addLayout(info);
    m_navMain = MakeNavigator(m_wpl, QStringLiteral("dbNavMain"));
    m_navMain->EditFocus = m_edData;
    m_navMain->BrowseFocus = m_gridMain;
    v->addWidget(m_navMain);

    connect(m_cbTypWpl, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_building)
            Guarded([this] { cbTypWplChange(); });
    });
    // activated is emitted for a choice made by the user, not for clear() or setCurrentIndex().
    // The list can thus be refilled without reloading the headers for every step, and code that
    // changes the selection has to call cblistIDClick itself.
    connect(m_cblistID, &QComboBox::activated, this, [this](int) { Guarded([this] { cblistIDClick(); }); });
    m_navMain->OnBeforeClick = [this](QObject*, int button, bool& cont) {
        if (button == navbADD && refuseWithoutCashDesk())
            cont = false;
    };
    m_navMain->OnChangeState = [this](QObject*, bool inEdit) { mainStateChanged(inEdit); };
    // After a save or cancel the list returns to its first row. The isEditing test skips this when
    // the save did not go through and the row is still open. headerScrolled is called directly
    // because an insert has blanked the info line and the total, and they must be filled again for
    // the row now shown.
    m_navMain->OnAfterClick = [this](QObject*, int button) {
        if ((button == navbUPDATE || button == navbCANCEL) && !m_wpl->isEditing() && m_wpl->active()) {
            m_wpl->first();
            headerScrolled();
        }
    };
    return page;
}

QWidget* TF_tbl_Wplaty::buildPage2() {
    TDataSource* src = SourceOf(m_szcz);
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    m_panSzcz = new QWidget;
    m_panSzcz->setObjectName(QStringLiteral("panSzczegoly"));
    auto* s = new QVBoxLayout(m_panSzcz);
    s->setContentsMargins(0, 0, 0, 0);
    s->setSpacing(0);
    m_cbTypDok = new QComboBox;
    m_cbTypDok->setObjectName(QStringLiteral("cbTypDok"));
    m_cbTypDok->setMinimumWidth(200);
    m_panTypDok = row(QStringLiteral("Typ dokumentu"), {m_cbTypDok});
    s->addWidget(m_panTypDok);
    m_edDokNr = new QLineEdit;
    m_edDokNr->setObjectName(QStringLiteral("edDokNr"));
    m_edDokNr->setFixedWidth(80);
    m_btnSzukaj = new QPushButton(QStringLiteral("Szukaj"));
    m_btnSzukaj->setObjectName(QStringLiteral("btnDokSprzSearch"));
    // The search button comes before the number: back from the search window the focus passes on from it into the
    // number, which takes the number picked there.
    m_panDokNr = row(QStringLiteral("Nr dokumentu"), {m_btnSzukaj, m_edDokNr});
    s->addWidget(m_panDokNr);
    m_labDokInfo = new QLabel;
    m_labDokInfo->setObjectName(QStringLiteral("labDokInfo"));
    s->addWidget(row(QStringLiteral("Firma"), {m_labDokInfo}));
    m_edZaplacono = edit(src, QStringLiteral("edZaplacono"), QStringLiteral("Zaplacono"), 100);
    s->addWidget(row(QStringLiteral("Zapłacono"), {m_edZaplacono}));
    m_edWaluta = new TZorv_DBLookupComboBox;
    m_edWaluta->setObjectName(QStringLiteral("edWaluta"));
    m_edWaluta->setDataSource(src);
    m_edWaluta->setDataField(QStringLiteral("Waluta"));
    m_edWaluta->setMinimumWidth(130);
    m_edWaluta->setToolTip(QStringLiteral("Wybierz pozycję, lub wciśnij F2 aby dodać"));
    // This data set gets no SQL here; loadCurrencies sets the statement and opens it. The payment
    // methods below have theirs from the start and are opened in AfterShowData.
    m_waluty = new TDataSet(&MainConnection(), this);
    m_waluty->setObjectName(QStringLiteral("PobierzWaluty"));
    m_edWaluta->setListSource(new TDataSource(m_waluty, this), QStringLiteral("IDWaluty"), QStringLiteral("IDWaluty"));
    m_edKurs = edit(src, QStringLiteral("edKurs"), QStringLiteral("Kurs"), 80);
    m_edKwotaWaluty = edit(src, QStringLiteral("edKwotaWaluty"), QStringLiteral("KwotaWaluty"), 100);
    s->addWidget(row(QStringLiteral("Waluta"), {m_edWaluta, new QLabel(QStringLiteral("Kwota w walucie")),
                                                m_edKwotaWaluty, new QLabel(QStringLiteral("Kurs")), m_edKurs}));
    m_sposoby = new TZorv_DBLookupComboBox;
    m_sposoby->setObjectName(QStringLiteral("dblcbSposobyZaplat"));
    m_sposoby->setDataSource(src);
    m_sposoby->setDataField(QStringLiteral("SposobZaplaty"));
    m_sposoby->setMinimumWidth(150);
    m_sposobyDs = new TDataSet(&MainConnection(), this);
    m_sposobyDs->setObjectName(QStringLiteral("tsl_SposobyZap"));
    m_sposobyDs->setSQL(SposobyZaplat());
    m_sposoby->setListSource(new TDataSource(m_sposobyDs, this), QStringLiteral("Nazwa"), QStringLiteral("Nazwa"));
    m_panSposob = row(QStringLiteral("Sposób zapłaty"), {m_sposoby});
    s->addWidget(m_panSposob);
    v->addWidget(m_panSzcz);
    m_gridDetail = MakeGrid(QStringLiteral("dbGridDetail"), m_szcz);
    v->addWidget(m_gridDetail, 1);
    m_navDetail = MakeNavigator(m_szcz, QStringLiteral("dbNavDetail"));
    m_navDetail->BrowseFocus = m_gridDetail;
    v->addWidget(m_navDetail);

    // The lookup of the document, the proposed amount and the currency conversion all hang on
    // focus events of these fields, which eventFilter receives. A field left out of this list
    // would lose its part of that work.
    for (QWidget* w :
         {static_cast<QWidget*>(m_edDokNr), static_cast<QWidget*>(m_edZaplacono), static_cast<QWidget*>(m_edKurs),
          static_cast<QWidget*>(m_edKwotaWaluty), static_cast<QWidget*>(m_edWaluta)})
        w->installEventFilter(this);
    connect(m_cbTypDok, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_building)
            cbTypDokChange();
    });
    // Enter just moves the focus on; the lookup then follows from the focus leaving the field, so
    // Enter, Tab and a mouse click elsewhere share one path.
    connect(m_edDokNr, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // The search is narrowed to the selected document kind and the current warehouse, so without a
    // kind code it is not opened.
    connect(m_btnSzukaj, &QPushButton::clicked, this, [this] {
        if (m_kodDokSprz.isEmpty() || !F_Search)
            return;
        F_Search->ShowSearch(QStringLiteral("tblDokSprzedazy"), false, m_btnSzukaj);
        F_Search->SetKeyValue(QStringLiteral("Typ"), m_kodDokSprz, true);
        F_Search->SetKeyValue(QStringLiteral("NrMag"), QString::number(G().CurrentMag), true);
    });
    m_navDetail->OnBeforeClick = [this](QObject*, int button, bool& cont) {
        if (button == navbADD && refuseWithoutCashDesk())
            cont = false;
    };
    m_navDetail->OnChangeState = [this](QObject*, bool inEdit) { detailStateChanged(inEdit); };
    return page;
}

// --- kinds and the bank or cash-desk choice -------------------------------------------------------------------

void TF_tbl_Wplaty::UstawTyp(const QString& code) {
    // An empty or unknown code selects the first kind. The index is set with the handler silenced
    // and cbTypWplChange is called afterwards, so the kind is applied exactly once, even when the
    // index stays the same and the combo would emit nothing.
    const int i = m_cbTypWpl->findText(NazwaTypuWplaty(code), Qt::MatchFixedString);
    m_building = true;
    m_cbTypWpl->setCurrentIndex(code.isEmpty() || i < 0 ? 0 : i);
    m_building = false;
    cbTypWplChange();
}

void TF_tbl_Wplaty::cbTypWplChange() {
    // Applies the selected kind to the whole window, from the captions down to the header list.
    // The kind is saved at once, whoever chose it: ZaplacDokument comes through here too, so its K
    // or O becomes the kind restored at the next opening.
    m_typ = KodTypuWplaty(m_cbTypWpl->currentText());
    SaveKeyValue(kSection, QStringLiteral("TypWpl"), m_typ);
    const KindLayout k = layoutOf(m_typ);
    SetColumns(m_wpl,
               {{QStringLiteral("Data"), QStringLiteral("Data"), 11, QLatin1String(kDateFormat)},
                {QStringLiteral("NrRap"), QString::fromUtf8(k.nrRap), 10},
                {QStringLiteral("NR"), QString::fromUtf8(k.nr), 16, QString(), !k.nrShown},
                {QStringLiteral("ID"), QString::fromUtf8(k.id), 6, QString(), true}},
               true);
    m_labNrRap->setText(QString::fromUtf8(k.nrRap));
    m_labNR->setText(QString::fromUtf8(k.nr));
    m_labID->setText(QString::fromUtf8(k.id));
    // Kind K keeps its number as the cash desk's report; its panel shows only the date.
    m_panNrRap->setVisible(m_typ != QLatin1String("K"));
    m_panNR->setVisible(m_typ == QLatin1String("W"));
    m_cblistID->setEnabled(k.listID);
    m_panSposob->setVisible(k.sposob);
    // Both navigators get the same mask. For a kind that is not editable, such as K, only the Edit
    // bit is cleared and the other buttons stay.
    m_navMain->setButtons(k.editable ? AllNavButtons : TZorvNavButtons(AllNavButtons & ~(1u << navbEDIT)));
    m_navDetail->setButtons(k.editable ? AllNavButtons : TZorvNavButtons(AllNavButtons & ~(1u << navbEDIT)));
    // The refill must precede the selection below, since it clears the combo. A desk number that
    // is not in the list gives index -1, which means nothing is selected.
    reloadListID();
    // The cash desk of this desk; a firm's only bank is the one its statements come from.
    if (m_typ == QLatin1String("K"))
        m_cblistID->setCurrentIndex(SysVars ? m_cblistID->findData(SysVars->NrKasy) : -1);
    else
        m_cblistID->setCurrentIndex(k.listID && m_cblistID->count() == 1 ? 0 : -1);
    // Called by hand because setCurrentIndex does not emit activated; without it the headers of
    // the previous kind would stay in the grid.
    cblistIDClick();
}

void TF_tbl_Wplaty::reloadListID() {
    m_cblistID->clear();
    // An empty statement means that the kind has no list to choose from. The combo has been
    // cleared by then, so it stays empty.
    const TBoundSql q = ListaIdWplaty(m_typ, G().CurrentMag);
    if (q.sql.isEmpty() || !MyDB)
        return;
    const DbRows rows = named([&] { return MainConnection().exec(q.sql, q.params); });
    // The ID is stored as an int beside the display text, because cbTypWplChange searches for the
    // cash desk by that value and cblistIDClick reads the choice back from it.
    for (const DbRow& r : rows)
        m_cblistID->addItem(QStringLiteral("%1  %2").arg(r.str(QStringLiteral("ID")), r.str(QStringLiteral("Nazwa"))),
                            int(r.integer(QStringLiteral("ID"))));
}

void TF_tbl_Wplaty::cblistIDClick() {
    m_wybraneID = m_cblistID->currentIndex() < 0 ? QString() : m_cblistID->currentData().toString().trimmed();
    m_navMain->setVisible(false);
    // The navigator is hidden for the time of the reload, and the destructor shows it again even
    // when the load throws.
    struct Restore {
        TZorv_DBNav* nav;
        ~Restore() { nav->setVisible(true); }
    } restore{m_navMain};
    LoadMainTab();
}

std::optional<int> TF_tbl_Wplaty::wybraneIDLiczba() const {
    bool ok = false;
    const int id = m_wybraneID.toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

// --- loading --------------------------------------------------------------------------------------------------

void TF_tbl_Wplaty::LoadMainTab() {
    if (!MyDB || m_wpl->isEditing() || m_typ.isEmpty())
        return;
    // Three cases reach the query: no selection passes no id, "5" passes 5, and text that is not a
    // number passes -1, so an unreadable choice is not mistaken for no choice.
    std::optional<int> id;
    if (!m_wybraneID.isEmpty())
        id = wybraneIDLiczba().value_or(-1);
    const TBoundSql q = ListaWplat(G().CurrentMag, m_typ, id);
    ReopenQuery(m_wpl, q.sql, q.params);
    headerScrolled();
}

void TF_tbl_Wplaty::LoadSzczegoly() {
    if (!MyDB || m_szcz->isEditing())
        return;
    // Without a header there are no lines to ask for. An open data set is switched to the
    // placeholder statement so that the previous header's lines disappear; one that is closed is
    // left closed.
    if (m_wplUID.isEmpty()) {
        if (!m_szcz->active())
            return;
        m_szcz->close();
        m_szcz->setSQL(PustaListaWplatSzcz());
        m_szcz->open();
        return;
    }
    const TBoundSql q = ListaWplatSzcz(m_wplUID);
    ReopenQuery(m_szcz, q.sql, q.params);
    lineScrolled();
}

// The total is queried by the header's UID instead of being added up from the line grid, so it can
// be shown on the first page too, where the lines may not have been loaded.
Currency TF_tbl_Wplaty::SumaZaplacono() const {
    if (m_wplUID.isEmpty() || !MyDB)
        return Currency();
    return named([&] { return SumaWplaty(MainConnection(), m_wplUID); });
}

void TF_tbl_Wplaty::showTotal() {
    m_labSumaZapl->setText(FormatDecimal(SumaZaplacono(), 2));
}

void TF_tbl_Wplaty::headerScrolled() {
    if (m_building || !m_wpl->active())
        return;
    // During an insert the info line is blanked and the total shows zero, but m_wplUID keeps the
    // last stored header until the next scroll to a stored row. It is cleared only when the list
    // is empty.
    if (m_wpl->isEmpty() || m_wpl->state() == DataSetState::Insert) {
        if (m_wpl->isEmpty())
            m_wplUID.clear();
        m_labWplataInfo->clear();
        m_labSumaZapl->setText(QStringLiteral("0,00"));
        return;
    }
    m_wplUID = m_wpl->fieldByName(QStringLiteral("UID")).asString();
    m_labWplataInfo->setText(QStringList{m_wpl->fieldByName(QStringLiteral("Data")).displayText(),
                                         m_wpl->fieldByName(QStringLiteral("NrRap")).asString(),
                                         m_wpl->fieldByName(QStringLiteral("NR")).asString()}
                                 .join(QLatin1Char('/')));
    showTotal();
    // Lines are fetched here only when their page is in front; otherwise pageChanged loads them
    // when the user goes there, which spares a query for each header scrolled past.
    if (m_pages->currentIndex() == 1)
        LoadSzczegoly();
}

void TF_tbl_Wplaty::lineScrolled() {
    // A line being inserted is skipped, because newLine fills the document controls itself.
    if (m_building || !m_szcz->active() || m_szcz->state() == DataSetState::Insert)
        return;
    const bool empty = m_szcz->isEmpty();
    m_labDokInfo->setText(empty ? QString() : m_szcz->fieldByName(QStringLiteral("NazwaFirmy")).asString());
    // With the flag off, selecting the kind of a line that is merely being viewed would run
    // cbTypDokChange and save that kind as the default for new lines. A kind that is not in the
    // list gives -1, an empty selection.
    m_building = true;
    m_cbTypDok->setCurrentIndex(
        empty ? -1 : m_cbTypDok->findText(kindName(m_szcz->fieldByName(QStringLiteral("DokSprzTyp")).asString())));
    m_building = false;
    m_edDokNr->setText(empty ? QString() : m_szcz->fieldByName(QStringLiteral("NrDok")).asString());
    if (m_pages->currentIndex() == 1)
        showTotal();
}

void TF_tbl_Wplaty::pageChanged(int page) {
    if (m_building)
        return;
    // Going back to page 0 emits currentChanged again, so a nested call reloads the headers before
    // this one returns. ZaplacDokument relies on this bounce to learn that there is no header.
    if (page == 1 && (!m_wpl->active() || m_wpl->isEmpty())) {
        // No header to show the lines of.
        m_pages->setCurrentIndex(0);
        return;
    }
    if (page == 0) {
        if (!m_wpl->isEditing())
            LoadMainTab();
    } else {
        LoadSzczegoly();
        showTotal();
    }
}

// --- new rows -------------------------------------------------------------------------------------------------

void TF_tbl_Wplaty::newHeader(TDataSet& ds) {
    ds.fieldByName(QStringLiteral("UID")).setValue(QUuid::createUuid().toString().toUpper());
    ds.fieldByName(QStringLiteral("Typ")).setValue(m_typ);
    ds.fieldByName(QStringLiteral("NrMag")).setValue(G().CurrentMag);
    // The date comes from the program's working date, with the time set to midnight, not from the
    // system clock.
    ds.fieldByName(QStringLiteral("Data")).setValue(QDateTime(G().DataPracy, QTime(0, 0)));
    // Kinds without a bank or cash desk count their numbers among the headers without one.
    const std::optional<int> id =
        m_typ == QLatin1String("O") || m_wybraneID.isEmpty() ? std::nullopt : wybraneIDLiczba();
    // The number is requested with the same id that is written to the ID field below, so the
    // header is numbered in the series it is stored under.
    ds.fieldByName(QStringLiteral("NrRap")).setValue(named([&] {
        return NastepnyNrRaportu(MainConnection(), m_typ, G().CurrentMag, id);
    }));
    if (m_typ != QLatin1String("O") && id)
        ds.fieldByName(QStringLiteral("ID")).setValue(*id);
}

void TF_tbl_Wplaty::newLine(TDataSet& ds) {
    ds.fieldByName(QStringLiteral("UID_MainTab")).setValue(m_wplUID);
    // A kind handed over by ZaplacDokument takes precedence over the one saved from the last use.
    // If the name is not found in the combo, findText returns -1 and qMax turns that into the
    // first entry.
    const QString nazwa = KodDokSprzWywolania.isEmpty() ? LoadKeyValue(kSection, QStringLiteral("TypDokSprz"))
                                                        : kindName(KodDokSprzWywolania);
    m_building = true;
    m_cbTypDok->setCurrentIndex(qMax(0, m_cbTypDok->findText(nazwa)));
    m_building = false;
    // Runs by hand what the silenced signal would have done: it derives m_kodDokSprz for the
    // lookup, saves the kind and clears KodDokSprzWywolania, so the handed-over kind serves one
    // line only.
    cbTypDokChange();
    m_edDokNr->clear();
    m_labDokInfo->clear();
    // Forgetting the number tied to the previous line's key makes leaveDokNr look up the number
    // entered for this one.
    m_nrDokKlucza.clear();
}

void TF_tbl_Wplaty::cbTypDokChange() {
    KodDokSprzWywolania.clear();
    m_kodDokSprz = SysVars ? SysVars->NameByValueT(QStringLiteral("DokSp"), m_cbTypDok->currentText()) : QString();
    SaveKeyValue(kSection, QStringLiteral("TypDokSprz"), m_cbTypDok->currentText());
}

// Only kinds O and D ask whether a cash desk has been chosen. A true result makes the navigator's
// handler cancel the Add click; without a main window nothing is refused.
bool TF_tbl_Wplaty::refuseWithoutCashDesk() {
    if (m_typ != QLatin1String("O") && m_typ != QLatin1String("D"))
        return false;
    return F_MDI && F_MDI->KasaNieWybrana(this);
}

// --- editing states -------------------------------------------------------------------------------------------

void TF_tbl_Wplaty::mainStateChanged(bool inEdit) {
    m_panNaglowek->setEnabled(inEdit);
    m_panTyp->setEnabled(!inEdit);
    m_gridMain->setEnabled(!inEdit);
    m_pages->setTabEnabled(1, !inEdit);
    // For kind O the number proposed by newHeader cannot be typed over, even though the rest of
    // the panel is open for editing.
    m_edNrRaportu->setEnabled(inEdit && m_typ != QLatin1String("O"));
    if (inEdit)
        m_edData->setFocus();
}

void TF_tbl_Wplaty::detailStateChanged(bool inEdit) {
    // The document of a line can be chosen only while the line is new; later edits reach just the
    // amounts, currency and payment method. The panels are enabled before the focus is set,
    // because a disabled widget does not accept it.
    const bool inserting = IsNewRow(m_szcz);
    m_panSzcz->setEnabled(inEdit);
    m_gridDetail->setEnabled(!inEdit);
    m_pages->setTabEnabled(0, !inEdit);
    m_panTypDok->setEnabled(inserting);
    m_panDokNr->setEnabled(inserting);
    if (inserting)
        m_cbTypDok->setFocus();
    else if (inEdit)
        m_edZaplacono->setFocus();
}

// --- the document of a line and its amount --------------------------------------------------------------------

bool TF_tbl_Wplaty::eventFilter(QObject* watched, QEvent* e) {
    // Focus events are acted on and then passed to the base class, so the fields still handle them
    // as usual. Only F2 in the currency field is consumed, by opening the currency window.
    if (e->type() == QEvent::FocusIn) {
        if (watched == m_edDokNr)
            Guarded([this] { enterDokNr(); });
        else if (watched == m_edZaplacono || watched == m_edKurs || watched == m_edKwotaWaluty)
            Guarded([this] { proposeAmount(); });
        else if (watched == m_edWaluta && m_szcz->isEditing() && m_szcz->fieldByName(QStringLiteral("Waluta")).isNull())
            Guarded([this] { loadCurrencies(); });
    } else if (e->type() == QEvent::FocusOut) {
        // Losing focus to another window or a popup still runs the lookup, but without the refusal
        // message, since the user has not moved on to another field.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (watched == m_edDokNr)
            Guarded([this, why] { leaveDokNr(why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason); });
        else if (watched == m_edKurs || watched == m_edKwotaWaluty)
            Guarded([this] { convert(); });
    } else if (e->type() == QEvent::KeyPress && watched == m_edWaluta &&
               static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
        ShowMyForm(QStringLiteral("TF_tsl_Waluta"));
        return true;
    }
    return TDataWindow::eventFilter(watched, e);
}

void TF_tbl_Wplaty::enterDokNr() {
    QString nr, okres;
    if (F_Search) {
        const QVariant v = F_Search->GetResultValue(QStringLiteral("NrDokumentu"));
        nr = v.isValid() ? v.toString() : QString();
        okres = F_Search->GetOkresSpraw();
    }
    // The number picked in the search window is taken; without one, what was typed stays.
    if (!nr.isEmpty())
        m_edDokNr->setText(nr);
    // The period comes from the search window if it gives one, then from the current period, and
    // is empty when neither is available. leaveDokNr looks the number up within it.
    m_okresDokSprz = !okres.isEmpty() ? okres : (SysVars ? SysVars->BiezacyOkres : QString());
}

void TF_tbl_Wplaty::leaveDokNr(bool tell) {
    if (!m_szcz->isEditing())
        return;
    // A number tied to a known key is not searched for again while it stays unchanged. If
    // ZaplacDokument entered 125, leaving the field at 125 ends here, while changing it to 126
    // drops the tie and looks up 126.
    if (!m_nrDokKlucza.isEmpty() && m_edDokNr->text() == m_nrDokKlucza &&
        !m_szcz->fieldByName(QStringLiteral("UID_DokSprzedazy")).isNull())
        return;
    m_nrDokKlucza.clear();
    bool ok = false;
    // Text that is not a whole number, such as "12a", is looked up as -1.
    int nr = m_edDokNr->text().trimmed().toInt(&ok);
    if (!ok)
        nr = -1;
    const QString uid =
        named([&] { return ZnajdzDokSprzedazy(MainConnection(), G().CurrentMag, m_kodDokSprz, nr, m_okresDokSprz); });
    TField& f = m_szcz->fieldByName(QStringLiteral("UID_DokSprzedazy"));
    if (uid.isEmpty()) {
        PlaySoundCode(QStringLiteral("2"));
        // The line names no document; the typed number stays to be corrected, and the user is told what was looked
        // for.
        const QString wpisany = m_edDokNr->text().trimmed();
        // The field is cleared so that the line does not keep the previously found document under
        // a number that matches none.
        f.clear();
        const QString brak = QStringLiteral("brak dokumentu \"%1\" nr %2 w okresie %3 w magazynie %4")
                                 .arg(m_cbTypDok->currentText(), wpisany, m_okresDokSprz)
                                 .arg(G().CurrentMag);
        m_labDokInfo->setText(wpisany.isEmpty() ? QString() : FieldRefusalText(QStringLiteral("Nr dokumentu"), brak));
        // The label shows the refusal in either case; the separate message also needs a non-empty
        // number and a real move out of the field.
        if (tell && !wpisany.isEmpty())
            TellRefused(m_edDokNr, QStringLiteral("Nr dokumentu"), brak);
        return;
    }
    ustawDokument(uid);
}

void TF_tbl_Wplaty::ustawDokument(const QString& uid) {
    PlaySoundCode(QStringLiteral("3"));
    m_szcz->fieldByName(QStringLiteral("UID_DokSprzedazy")).setValue(uid);
    m_labDokInfo->setText(named([&] { return NazwaFirmyDokumentu(MainConnection(), uid); }));
}

void TF_tbl_Wplaty::proposeAmount() {
    // Amounts are proposed for new lines only, so entering the fields of a stored line leaves its
    // saved amount alone. The line must also have a document already, and one in the default
    // currency.
    if (m_szcz->state() != DataSetState::Insert)
        return;
    const QString uid = m_szcz->fieldByName(QStringLiteral("UID_DokSprzedazy")).asString();
    if (uid.isEmpty() || !named([&] { return WalutaDokumentuDomyslna(MainConnection(), uid); }))
        return;
    // What is still owed: a correction of the document takes its part off the proposal.
    const std::optional<Currency> zostalo = named([&] { return WciazNalezne(MainConnection(), uid); });
    // When no owed amount comes back, the field is emptied rather than set to zero, so the two
    // cases stay distinct.
    TField& f = m_szcz->fieldByName(QStringLiteral("Zaplacono"));
    if (zostalo)
        f.setCurrency(*zostalo);
    else
        f.clear();
}

void TF_tbl_Wplaty::convert() {
    if (!m_szcz->isEditing())
        return;
    const std::optional<Currency> kurs = m_szcz->fieldByName(QStringLiteral("Kurs")).asCurrency();
    const std::optional<Currency> kwota = m_szcz->fieldByName(QStringLiteral("KwotaWaluty")).asCurrency();
    // The paid amount is replaced only when both the rate and the currency amount are filled in;
    // with either one missing, the amount already entered stays.
    if (kurs && kwota)
        m_szcz->fieldByName(QStringLiteral("Zaplacono")).setCurrency(PrzeliczNaZlote(*kwota, *kurs));
}

void TF_tbl_Wplaty::loadCurrencies() {
    // Closing and reopening reads the list afresh, so a currency added through F2 can appear when
    // the focus returns to a currency field that is still empty.
    named([&] {
        m_waluty->close();
        m_waluty->setSQL(Waluty());
        m_waluty->open();
        return 0;
    });
}

// --- opening --------------------------------------------------------------------------------------------------

void TF_tbl_Wplaty::AfterShowData() {
    // The flag stops pageChanged from loading the headers, because UstawTyp below loads them
    // itself for the saved kind.
    m_building = true;
    m_pages->setCurrentIndex(0);
    m_building = false;
    KodDokSprzWywolania.clear();
    UstawTyp(LoadKeyValue(kSection, QStringLiteral("TypWpl")));
    loadCurrencies();
    if (!m_sposobyDs->active())
        m_sposobyDs->open();
}

void TF_tbl_Wplaty::Activated() {
    // On the way back from the search window the focus moves on to the number field, which takes
    // the picked number, and the header refresh is skipped.
    if (FocusNextAfterSearch(this, m_btnSzukaj))
        return;
    if (m_pages->currentIndex() == 0 && !m_wpl->isEditing())
        RefreshQueryOnActivate(m_wpl, nullptr);
}

void TF_tbl_Wplaty::ZaplacDokument(const QString& uid, const QString& typDok, int nrDok) {
    // Must be set before the Add click below, because newLine reads it to select the document
    // kind. The payment kind is K when a cash desk is assigned and O otherwise.
    KodDokSprzWywolania = typDok;
    UstawTyp(SysVars && SysVars->NrKasy != -1 ? QStringLiteral("K") : QStringLiteral("O"));
    if (m_wpl->isEditing())
        return;
    m_wpl->first();
    // No header is created here: the line goes under the first one in the list. With an empty list
    // pageChanged switches back to page 0, and the check below ends the call.
    m_pages->setCurrentIndex(1);
    if (m_pages->currentIndex() != 1)
        return;
    m_navDetail->BtnClick(navbADD);
    // The click passes through OnBeforeClick, which may refuse it, so the state is tested before
    // anything is written to the line.
    if (m_szcz->state() != DataSetState::Insert)
        return;
    m_edDokNr->setFocus();
    // Called directly because the focus event may not arrive, for instance while the window is
    // inactive. It may also put in a number left over from an earlier search, so the caller's
    // number has to be set after it.
    enterDokNr();
    m_edDokNr->setText(QString::number(nrDok));
    // The document may come from another accounting period than the current one: a number typed again is looked up
    // there.
    const QString okres = named([&] { return OkresDokumentu(MainConnection(), uid); });
    if (!okres.isEmpty())
        m_okresDokSprz = okres;
    // The caller holds the document's key: the line takes it as it is, and leaving its number unchanged looks
    // nothing up.
    ustawDokument(uid);
    m_nrDokKlucza = m_edDokNr->text();
    // Runs once the pending events are handled. If the number field got the focus, moving on
    // triggers the usual leave handling, and entering the amount field proposes the amount; if
    // not, the leave step is called directly. The number still matches m_nrDokKlucza, so no lookup
    // takes place. With this as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (m_edDokNr->hasFocus())
            focusNextChild();
        else
            Guarded([this] { leaveDokNr(); });
    });
}

void TF_tbl_Wplaty::FillReportParams(TReportRequest& r) const {
    // With no header selected the request is returned untouched, without even the window
    // parameter.
    if (m_wplUID.trimmed().isEmpty())
        return;
    r.AddWindowParam();
    r.Template.Dokument = QStringLiteral("W");
    // When printing is refused because the header is being edited, neither the UID nor the kind is
    // put into the request.
    if (!RefusePrintWhileEditing(r, m_wpl)) {
        const QString uid =
            m_wpl->active() && !m_wpl->isEmpty() ? m_wpl->fieldByName(QStringLiteral("UID")).asString() : QString();
        r.Params.SetValue(QStringLiteral("Wplaty_UID"), uid);
        r.Template.UID = uid;
        r.Template.Typ = m_typ;
        r.Template.TypQuoted = true;
    }
    // K and O get direction 100, W and C get 101; for other kinds, such as D, the value already in
    // the request stays.
    const QString t = m_typ.trimmed().toUpper();
    if (t == QLatin1String("K") || t == QLatin1String("O"))
        r.Kierunek = 100;
    else if (t == QLatin1String("W") || t == QLatin1String("C"))
        r.Kierunek = 101;
}

} // namespace kalvero
