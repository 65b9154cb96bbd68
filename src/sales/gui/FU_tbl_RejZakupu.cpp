/*
 * Keeps the register of purchase invoices on three pages: the invoices with their header editor,
 * the VAT lines of the current invoice, and its payments. Each page has its own dataset, and the
 * header drives the other two: Wczytaj runs the filtered list, and headerScrolled then takes the
 * current row's UID into m_rejUID and reopens the lines and payments under it. New lines and
 * payments copy m_rejUID into MainUID, and the two totals are asked from the database by the same
 * key, so it must be current before any of them runs. Editing one dataset disables the pages of
 * the others. Lists and the due date are not bound to fields, so the code here copies them both
 * ways.
 */
#include "FU_tbl_RejZakupu.h"
#include "U_DecimalText.h"
#include "U_FormPage.h"
#include "U_MainConnection.h"
#include "U_NewRow.h"

#include "FU_DBNav.h"
#include "FU_Search.h"
#include "U_DateField.h"
#include "U_DateText.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_SalesDb.h"
#include "U_SalesIIDb.h"
#include "U_SalesKinds.h"
#include "U_Sounds.h"
#include "U_SysVars.h"
#include "U_TypedDate.h"
#include "U_WplatyWindows.h"
#include "ZorvEditors.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// Used as the parent key when no invoice is current, so that both detail queries are still opened
// with a key in the form of a UUID instead of an empty text.
QString zero() {
    return QStringLiteral("00000000-0000-0000-0000-000000000000");
}

QLabel* label(const QString& name, const QString& text = {}) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

// The columns of the register.
QList<FieldSetup> kolumnyRejestru() {
    return {{QStringLiteral("NrFaktury"), QStringLiteral("Nr faktury"), 16},
            {QStringLiteral("DataWystawienia"), QStringLiteral("Data wystawienia"), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("TerminDni"), QStringLiteral("Termin dni"), 5},
            {QStringLiteral("Zwloka"), QStringLiteral("Zwłoka"), 6},
            {QStringLiteral("Kwota"), QStringLiteral("Do zapłaty"), 12, QStringLiteral("0.00")},
            {QStringLiteral("Zaplacono"), QStringLiteral("Zapłacono"), 12, QStringLiteral("0.00")},
            {QStringLiteral("Wplaty"), QStringLiteral("Wpłaty"), 12, QStringLiteral("0.00")},
            {QStringLiteral("IDOdbiorcy"), QStringLiteral("ID odbiorcy"), 6},
            {QStringLiteral("DokTransNr"), QStringLiteral("Dokument nr"), 14},
            {QStringLiteral("Waluta"), QStringLiteral("Waluta"), 4},
            // Shown in its field only, as a date like the issue date.
            {QStringLiteral("DataWplywu"), QStringLiteral("data wpływu"), 10, QLatin1String(kDateFormat), true}};
}

// The columns of an invoice's VAT lines.
QList<FieldSetup> kolumnySzczegolow() {
    return {{QStringLiteral("GrupaPod"), QStringLiteral("Grupa podatku"), 6},
            {QStringLiteral("VAT"), QStringLiteral("VAT"), 4},
            {QStringLiteral("Netto"), QStringLiteral("Kwota netto"), 14, QStringLiteral("0.00")},
            {QStringLiteral("PodatekVAT"), QStringLiteral("Podatek VAT"), 14, QStringLiteral("0.00")}};
}

// The columns of an invoice's payments.
QList<FieldSetup> kolumnyWplat() {
    return {{QStringLiteral("NrWyc"), QStringLiteral("Nr wyciągu"), 16},
            {QStringLiteral("DataWplaty"), QStringLiteral("Data wpłaty"), 10, QLatin1String(kDateFormat)},
            {QStringLiteral("SposobZaplaty"), QStringLiteral("Sposób zapłaty"), 14},
            {QStringLiteral("Kwota"), QStringLiteral("Kwota"), 14, QStringLiteral("0.00")}};
}

// The invoice's header editor, in the order the Tab key walks it.
const TFormCell kNaglowek[] = {
    {TCell::DBEdit, "dbEdIDOdbiorcy", "IDOdbiorcy", 1, 1},
    {TCell::DBEdit, "edTermin", "TerminDni", 3, 1},
    {TCell::Caption, nullptr, "Typ", 0, 0},
    {TCell::Combo, "listTypDok", nullptr, 0, 1},
    {TCell::DBEdit, "edNrFaktury", "NrFaktury", 0, 3},
    {TCell::Caption, nullptr, "Nr faktury", 0, 2},
    {TCell::Caption, nullptr, "ID odbiorcy", 1, 0},
    {TCell::Button, "btn_IDplatnik", "Szukaj", 1, 2},
    {TCell::DBEdit, "edDataWyst", "DataWystawienia", 2, 1},
    {TCell::Caption, nullptr, "Data wystawienia", 2, 0},
    {TCell::DBEdit, "edDataWplywu", "DataWplywu", 2, 3},
    {TCell::Caption, nullptr, "data wpływu", 2, 2},
    {TCell::Caption, nullptr, "Termin dni", 3, 0},
    {TCell::Caption, nullptr, "tj. do", 3, 2},
    {TCell::Edit, "meTerminRealizacji", nullptr, 3, 3},
    {TCell::DBEdit, "edPodatek", "Podatek", 4, 1},
    {TCell::Caption, nullptr, "Podatek w m-cu", 4, 0},
    {TCell::DBEdit, "edSposobZap", "SposobZaplaty", 4, 3},
    {TCell::Caption, nullptr, "Sposób zapłaty", 4, 2},
    {TCell::DBEdit, "edKwota", "Kwota", 5, 1},
    {TCell::Caption, nullptr, "Do zapłaty", 5, 0},
    {TCell::DBEdit, "edZaplacono", "Zaplacono", 5, 3},
    {TCell::Caption, nullptr, "Zapłacono", 5, 2},
};

} // namespace

// The order of the steps matters. The datasets and their columns come first because the pages bind
// editors to their sources; the pages come before the handlers, which use their widgets; and the
// first load comes after the handlers, so that the row it opens on is already shown through them.
TF_tbl_RejZakupu::TF_tbl_RejZakupu(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tbl_RejZakupu"), QStringLiteral("REJESTR ZAKUPU"), parent) {
    m_rej = UseDataSet(QStringLiteral("q_RejZakupu"), Refresh::None, Refresh::None);
    // Each dataset names the one table its changes are written to, with UID as the row key. The
    // OnNewRecord handlers below create that UID, so a new row has its key before it is posted.
    m_rej->setUpdateTable(QStringLiteral("tblRejZakupu"));
    m_rej->setKeyFields({QStringLiteral("UID")});
    m_szcz = UseDataSet(QStringLiteral("q_RejZakupuSzcz"), Refresh::None, Refresh::None);
    m_szcz->setUpdateTable(QStringLiteral("tblRejZakupuSzcz"));
    m_szcz->setKeyFields({QStringLiteral("UID")});
    m_wplaty = UseDataSet(QStringLiteral("q_RejZakupuWplaty"), Refresh::None, Refresh::None);
    m_wplaty->setUpdateTable(QStringLiteral("tblRejZakupuWplaty"));
    m_wplaty->setKeyFields({QStringLiteral("UID")});
    SetColumns(m_rej, kolumnyRejestru(), true);
    SetColumns(m_szcz, kolumnySzczegolow(), true);
    SetColumns(m_wplaty, kolumnyWplat(), true);
    TDataSource* dsRej = SourceOf(m_rej);
    TDataSource* dsSzcz = SourceOf(m_szcz);
    TDataSource* dsWpl = SourceOf(m_wplaty);

    auto* v = new QVBoxLayout(this);
    budujFiltr(v);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(m_pages, 1);

    QTableView* grid = budujStroneFaktur(dsRej);
    budujStroneSzczegolow(dsSzcz);
    budujStroneWplat(dsWpl);

    // While one dataset is edited, the other pages and the grid wait.
    auto editing = [this, grid] {
        // For example, while a VAT line is edited only s is true: pages 0 and 2 are disabled and
        // page 1 stays open. While the header is edited the grid is disabled too, so the user
        // cannot pick another invoice in it under an unfinished edit.
        const bool h = m_rej->isEditing(), s = m_szcz->isEditing(), w = m_wplaty->isEditing();
        grid->setEnabled(!h);
        m_pages->setTabEnabled(0, !s && !w);
        m_pages->setTabEnabled(1, !h && !w);
        m_pages->setTabEnabled(2, !h && !s);
        // The client can be typed only on a new invoice, and only when no client filter is set;
        // with a filter, OnNewRecord has already put that client into the row.
        m_dbEdIDOdbiorcy->setEnabled(IsNewRow(m_rej) && m_filtrIDOdbiorcy <= 0);
    };
    for (TDataSet* ds : {m_rej, m_szcz, m_wplaty})
        connect(ds, &TDataSet::editingChanged, this, editing);

    // Fills a new invoice with defaults. With a work date of 10 March it is issued and received on
    // 10 March, has a term of 14 days, so the due date shows 24 March, and is taxed in month 3.
    SetEvent(m_rej, &TDataSet::OnNewRecord, [this](TDataSet& d) {
        d.fieldByName(QStringLiteral("NrMag")).setValue(G().CurrentMag);
        d.fieldByName(QStringLiteral("UID")).setValue(QUuid::createUuid().toString().toUpper());
        if (!NrFakturyZDokumentu.trimmed().isEmpty())
            d.fieldByName(QStringLiteral("NrFaktury")).setValue(NrFakturyZDokumentu.trimmed());
        // With a client filter set, the new invoice belongs to that client, so it stays within the
        // list being shown.
        if (m_filtrIDOdbiorcy > 0)
            d.fieldByName(QStringLiteral("IDOdbiorcy")).setValue(m_filtrIDOdbiorcy);
        // An invoice entered without a stock document gets null here, not an empty text.
        d.fieldByName(QStringLiteral("DokTransUID"))
            .setValue(m_filtrDokTransUID.isEmpty() ? QVariant() : QVariant(m_filtrDokTransUID));
        d.fieldByName(QStringLiteral("TerminDni")).setValue(14);
        const QDate praca = Clock::workDate();
        d.fieldByName(QStringLiteral("DataWystawienia")).setValue(praca.startOfDay());
        d.fieldByName(QStringLiteral("DataWplywu")).setValue(praca.startOfDay());
        d.fieldByName(QStringLiteral("Podatek")).setValue(praca.month());
        d.fieldByName(QStringLiteral("Zaplacono")).setValue(QStringLiteral("0"));
        // The kind has no default. The list is not bound to the Typ field, so it is cleared by
        // hand to stop it showing the kind of the previous invoice; BeforePost then asks for a
        // choice.
        m_listTypDok->setCurrentIndex(-1);
        // Must follow the issue date and the term set above, since the due date is computed from
        // both.
        pokazTermin();
    });
    // Checks a typed client number against the database, and the refusal message carries the
    // number in place of %1.
    SetFieldCheck(this, m_rej, QStringLiteral("IDOdbiorcy"),
                  ExistingNumber([](int id) { return KlientIstnieje(MainConnection(), id); },
                                 QStringLiteral("podany odbiorca (nr %1) nie istnieje")));
    // The kind is chosen from a list the window fills the field from; the fields its editors show are asked for by
    // the data window itself.
    SetEvent(m_rej, &TDataSet::BeforePost,
             [this](TDataSet& d) { RequireField(d, QStringLiteral("Typ"), QStringLiteral("Typ"), m_listTypDok); });
    SetEvent(m_rej, &TDataSet::AfterScroll, [this](TDataSet&) { Guarded([this] { headerScrolled(); }); });
    SetEvent(m_szcz, &TDataSet::OnNewRecord, [this](TDataSet& d) {
        // Ties the line to the invoice. While the header is being edited headerScrolled leaves
        // m_rejUID alone, so the key does not change under an open edit.
        d.fieldByName(QStringLiteral("MainUID")).setValue(m_rejUID);
        d.fieldByName(QStringLiteral("UID")).setValue(QUuid::createUuid().toString().toUpper());
    });
    // Moving between lines first sets the two lists to the new line, then compares the sum of the
    // lines with the invoice amount again.
    SetEvent(m_szcz, &TDataSet::AfterScroll, [this](TDataSet&) {
        pokazListySzczegolu();
        Guarded([this] { SprawdzSzczegoly(); });
    });
    // A new line has no group nor rate yet, and its lists say so; given up, they show the line it returns to.
    SetEvent(m_szcz, &TDataSet::AfterInsert, [this](TDataSet&) { pokazListySzczegolu(); });
    SetEvent(m_szcz, &TDataSet::AfterCancel, [this](TDataSet&) { pokazListySzczegolu(); });
    // A VAT line names its group, rate and net amount: one left out is asked for by the caption the page shows,
    // before the line is written.
    SetEvent(m_szcz, &TDataSet::BeforePost, [this](TDataSet& d) {
        // The tax amount is not asked for here, because liczVat fills it from the rate and the net
        // amount.
        RequireField(d, QStringLiteral("GrupaPod"), QStringLiteral("Grupa podatku"), m_edGrupaPod);
        RequireField(d, QStringLiteral("VAT"), QStringLiteral("VAT"), m_edVat);
        RequireField(d, QStringLiteral("Netto"), QStringLiteral("Kwota netto"));
    });
    // A payment defaults to the work date; its amount and method are left for the user.
    SetEvent(m_wplaty, &TDataSet::OnNewRecord, [this](TDataSet& d) {
        d.fieldByName(QStringLiteral("MainUID")).setValue(m_rejUID);
        d.fieldByName(QStringLiteral("UID")).setValue(QUuid::createUuid().toString().toUpper());
        d.fieldByName(QStringLiteral("DataWplaty")).setValue(Clock::workDate().startOfDay());
    });
    SetEvent(m_wplaty, &TDataSet::AfterScroll, [this](TDataSet&) { Guarded([this] { PokazPozostalo(); }); });
    // The VAT follows the net amount while the line is edited; leaving the amount rounds it to the grosz.
    m_szcz->addFieldSetup(
        [this](TDataSet& d) { d.fieldByName(QStringLiteral("Netto")).OnChange = [this](TField&) { liczVat(); }; });

    // The rates are loaded before the register, because loading ends in pokazListySzczegolu, which
    // looks the line's rate up in this list and would find nothing in an empty one.
    Guarded([this] {
        m_edVat->clear();
        m_edVat->addItems(StawkiVAT(MainConnection()));
        Wczytaj();
    });
    // The editing panels start disabled. Each is also handed to its page's navigator as
    // EditEnable, which ties it to that navigator's editing.
    m_panHeader->setEnabled(false);
    m_panSzcz->setEnabled(false);
    m_panWplaty->setEnabled(false);
    RememberSize(438, 464);
}

// The filter of the register and the current invoice above the pages.
void TF_tbl_RejZakupu::budujFiltr(QVBoxLayout* v) {
    auto* top = new QHBoxLayout;
    m_listTyp = new QComboBox;
    m_listTyp->setObjectName(QStringLiteral("listTyp"));
    // The position of an entry is the filter value itself: 0 for all, 1 for unpaid, 2 for paid.
    // Reordering the entries would change what ListaRejZakupu is asked for.
    m_listTyp->addItems({QStringLiteral("wszystkie"), QStringLiteral("nie zapłacone"), QStringLiteral("zapłacone")});
    m_edFiltr = new QLineEdit;
    m_edFiltr->setObjectName(QStringLiteral("edIDOdbiorcy"));
    m_edFiltr->setMaximumWidth(70);
    auto* szukaj = new QPushButton(QStringLiteral("Szukaj"));
    szukaj->setObjectName(QStringLiteral("btnIDOdbiorcy"));
    auto* zobow = new QPushButton(QStringLiteral("Zobowiązania"));
    zobow->setObjectName(QStringLiteral("btnZobowiazania"));
    top->addWidget(new QLabel(QStringLiteral("Pokaż")));
    top->addWidget(m_listTyp);
    top->addWidget(new QLabel(QStringLiteral("Odbiorca")));
    top->addWidget(m_edFiltr);
    top->addWidget(szukaj);
    top->addStretch(1);
    top->addWidget(zobow);
    v->addLayout(top);
    auto* info = new QHBoxLayout;
    m_labNrFa = label(QStringLiteral("labNrFa"));
    m_labNrFa->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    m_labNazwaFirmy = label(QStringLiteral("labNazwaFirmy"));
    info->addWidget(m_labNrFa);
    info->addWidget(m_labNazwaFirmy, 1);
    v->addLayout(info);

    // The activated signal comes from the user's choice and not from setCurrentIndex, so setting
    // the list in code does not reload the register.
    connect(m_listTyp, &QComboBox::activated, this, [this](int i) {
        m_filtrZaplaty = i;
        Guarded([this] { Wczytaj(); });
    });
    connect(m_edFiltr, &QLineEdit::editingFinished, this, [this] {
        // Text that is no client's number is told and stays to be corrected; the list keeps its filter.
        std::optional<int> id;
        if (!ReadTypedWhole(m_edFiltr, QStringLiteral("Odbiorca"), id))
            return;
        // When no number was read the filter becomes 0, which the tests for a value above 0 in
        // this window take as no client chosen.
        m_filtrIDOdbiorcy = id.value_or(0);
        PlaySoundCode(QStringLiteral("3"));
        Guarded([this] { Wczytaj(); });
    });
    connect(szukaj, &QPushButton::clicked, this, [szukaj] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, szukaj);
    });
    connect(zobow, &QPushButton::clicked, this, [this] { PokazNaleznosciKontrahenta(); });
}

// Page 1: the invoices and the header editor; the grid is returned.
QTableView* TF_tbl_RejZakupu::budujStroneFaktur(TDataSource* dsRej) {
    // The grid is returned because the constructor's editing lock has to disable it while the
    // header is edited.
    auto* p1 = new QWidget;
    auto* v1 = new QVBoxLayout(p1);
    QTableView* grid = MakeGrid(QStringLiteral("dbGridMain"), m_rej);
    v1->addWidget(grid, 1);
    m_panHeader = MakeFormPanel(QStringLiteral("panHeader"), kNaglowek, dsRej);
    m_listTypDok = FormWidget<QComboBox>(m_panHeader, "listTypDok");
    // The item shows the name from the system variables, or the bare code when these are not
    // available. The code is kept as the item's data, and it is the data that is saved in Typ and
    // searched for when a row is shown.
    for (const QString& code : {QStringLiteral("FaVat"), QStringLiteral("FaKor")})
        m_listTypDok->addItem(SysVars ? SysVars->GetValueT(QStringLiteral("DokSp"), code) : code, code);
    m_listTypDok->setCurrentIndex(-1);
    m_dbEdIDOdbiorcy = FormWidget<TZorv_DBEdit>(m_panHeader, "dbEdIDOdbiorcy");
    auto* szukajDost = FormWidget<QPushButton>(m_panHeader, "btn_IDplatnik");
    // Unmasked, so that every form of a date the program reads can be typed.
    m_meTermin = FormWidget<QLineEdit>(m_panHeader, "meTerminRealizacji");
    auto* edTermin = FormWidget<TZorv_DBEdit>(m_panHeader, "edTermin");
    v1->addWidget(m_panHeader);
    TZorv_DBNav* navMain = MakeNavigator(m_rej, QStringLiteral("navMain"));
    navMain->EditEnable = m_panHeader;
    navMain->EditFocus = m_listTypDok;
    navMain->BrowseFocus = grid;
    v1->addWidget(navMain);
    m_pages->addTab(p1, QStringLiteral("&1. Pozycje"));
    // Copies the chosen code into the row. Since activated ignores changes made in code,
    // headerScrolled and OnNewRecord can set the list without writing to the field.
    connect(m_listTypDok, &QComboBox::activated, this, [this] {
        if (headerEditing())
            m_rej->fieldByName(QStringLiteral("Typ")).setValue(m_listTypDok->currentData());
    });
    connect(m_dbEdIDOdbiorcy, &QLineEdit::editingFinished, this, [this] {
        if (!headerEditing())
            return;
        // A number that names no client was refused as it was typed, and stays in the edit to be corrected.
        TField& f = m_rej->fieldByName(QStringLiteral("IDOdbiorcy"));
        bool jest = false;
        // An empty field is settled before the database is asked, and jest stays false. Code 3 is
        // played for a client that exists and code 2 otherwise.
        Guarded([&] { jest = !f.value().isNull() && KlientIstnieje(MainConnection(), int(f.asInteger())); });
        PlaySoundCode(jest ? QStringLiteral("3") : QStringLiteral("2"));
    });
    connect(m_meTermin, &QLineEdit::editingFinished, this, [this] {
        if (!headerEditing())
            return;
        // Only a valid date changes the term. The text is then rewritten in the program's own date
        // form, whichever accepted form was typed.
        if (const auto d = ReadTypedDate(m_meTermin, QStringLiteral("tj. do"), true); d && d->isValid()) {
            UstawTerminZDaty(m_meTermin->text());
            m_meTermin->setText(DateText(*d));
        }
    });
    // The reverse direction: a changed number of days moves the due date shown beside it.
    connect(edTermin, &QLineEdit::editingFinished, this, [this] { pokazTermin(); });
    connect(szukajDost, &QPushButton::clicked, this, [szukajDost] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, szukajDost);
    });
    return grid;
}

// Page 2: the VAT lines.
void TF_tbl_RejZakupu::budujStroneSzczegolow(TDataSource* dsSzcz) {
    // Only the net and tax amounts are bound to fields. The group and rate lists are set from the
    // line by pokazListySzczegolu and written back by the activated handlers below.
    auto* p2 = new QWidget;
    auto* v2 = new QVBoxLayout(p2);
    QTableView* gridSzcz = MakeGrid(QStringLiteral("dbGridSzcz"), m_szcz);
    v2->addWidget(gridSzcz, 1);
    m_panSzcz = new QWidget;
    auto* f2 = new QHBoxLayout(m_panSzcz);
    m_edGrupaPod = new QComboBox;
    m_edGrupaPod->setObjectName(QStringLiteral("edGrupaPod"));
    m_edVat = new QComboBox;
    m_edVat->setObjectName(QStringLiteral("edVat"));
    TZorv_DBEdit* edNetto = MakeDBEdit(m_panSzcz, QStringLiteral("edKwotaNetto"), dsSzcz, QStringLiteral("Netto"));
    edNetto->setMinimumWidth(90);
    f2->addWidget(new QLabel(QStringLiteral("Grupa podatku")));
    f2->addWidget(m_edGrupaPod);
    f2->addWidget(new QLabel(QStringLiteral("VAT")));
    f2->addWidget(m_edVat);
    f2->addWidget(new QLabel(QStringLiteral("Kwota netto")));
    f2->addWidget(edNetto);
    f2->addWidget(new QLabel(QStringLiteral("Podatek VAT")));
    TZorv_DBEdit* edPodatek =
        MakeDBEdit(m_panSzcz, QStringLiteral("edPodatekVAT"), dsSzcz, QStringLiteral("PodatekVAT"));
    edPodatek->setMinimumWidth(90);
    f2->addWidget(edPodatek);
    v2->addWidget(m_panSzcz);
    auto* sumy = new QHBoxLayout;
    m_lblNiezgodne = label(QStringLiteral("lblNiezgodne"));
    m_lblNiezgodne->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    m_labSumaSzcz = label(QStringLiteral("labSuma_Szcz"));
    sumy->addWidget(m_lblNiezgodne, 1);
    sumy->addWidget(new QLabel(QStringLiteral("szczegóły")));
    sumy->addWidget(m_labSumaSzcz);
    v2->addLayout(sumy);
    TZorv_DBNav* navSzcz = MakeNavigator(m_szcz, QStringLiteral("navSzcz"));
    navSzcz->EditEnable = m_panSzcz;
    navSzcz->EditFocus = m_edGrupaPod;
    navSzcz->BrowseFocus = gridSzcz;
    v2->addWidget(navSzcz);
    m_pages->addTab(p2, QStringLiteral("&2. Szczegóły"));
    connect(edNetto, &QLineEdit::editingFinished, this, [this] {
        if (!m_szcz->isEditing())
            return;
        // Rounds what was typed, so 12.344 becomes 12.34. An empty amount is left empty and not
        // turned into zero.
        if (const auto n = m_szcz->fieldByName(QStringLiteral("Netto")).asCurrency())
            m_szcz->fieldByName(QStringLiteral("Netto")).setValue(RoundCurr(*n).toString());
        // Called directly as well as through the OnChange of Netto, so the tax is refreshed on
        // leaving the field even when there was no amount to round.
        liczVat();
    });
    connect(m_edVat, &QComboBox::activated, this, [this] {
        if (m_szcz->isEditing()) {
            // The rate is saved as the text shown, so the entries must match what the VAT column
            // stores; a new rate recomputes the tax at once.
            m_szcz->fieldByName(QStringLiteral("VAT")).setValue(m_edVat->currentText());
            liczVat();
        }
    });
    connect(m_edGrupaPod, &QComboBox::activated, this, [this] {
        // Saves the group's name kept in the item data, not the longer "name - value" text on
        // display.
        if (m_szcz->isEditing())
            m_szcz->fieldByName(QStringLiteral("GrupaPod")).setValue(m_edGrupaPod->currentData());
    });
}

// Page 3: the payments.
void TF_tbl_RejZakupu::budujStroneWplat(TDataSource* dsWpl) {
    // All four payment editors are bound to fields, so this page needs no code to copy values. The
    // two sums under the panel are filled by PokazPozostalo.
    auto* p3 = new QWidget;
    auto* v3 = new QVBoxLayout(p3);
    QTableView* gridWpl = MakeGrid(QStringLiteral("dbGridWplaty"), m_wplaty);
    v3->addWidget(gridWpl, 1);
    m_panWplaty = new QWidget;
    auto* f3 = new QHBoxLayout(m_panWplaty);
    f3->addWidget(new QLabel(QStringLiteral("Nr wyciągu")));
    f3->addWidget(MakeDBEdit(m_panWplaty, QStringLiteral("edNrWyc"), dsWpl, QStringLiteral("NrWyc")));
    f3->addWidget(new QLabel(QStringLiteral("Data wpłaty")));
    f3->addWidget(MakeDBEdit(m_panWplaty, QStringLiteral("edDataWplaty"), dsWpl, QStringLiteral("DataWplaty")));
    f3->addWidget(new QLabel(QStringLiteral("Sposób zapłaty")));
    f3->addWidget(MakeDBEdit(m_panWplaty, QStringLiteral("listSposobZapW"), dsWpl, QStringLiteral("SposobZaplaty")));
    f3->addWidget(new QLabel(QStringLiteral("Kwota")));
    f3->addWidget(MakeDBEdit(m_panWplaty, QStringLiteral("edKwotaW"), dsWpl, QStringLiteral("Kwota")));
    v3->addWidget(m_panWplaty);
    auto* sumyW = new QHBoxLayout;
    m_labSumaWplaty = label(QStringLiteral("labSuma_Wplaty"));
    m_labSumaPoz = label(QStringLiteral("labSumaPoz"));
    m_labSumaPoz->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    sumyW->addStretch(1);
    sumyW->addWidget(new QLabel(QStringLiteral("wpłaty")));
    sumyW->addWidget(m_labSumaWplaty);
    sumyW->addWidget(new QLabel(QStringLiteral("pozostało")));
    sumyW->addWidget(m_labSumaPoz);
    v3->addLayout(sumyW);
    TZorv_DBNav* navWpl = MakeNavigator(m_wplaty, QStringLiteral("navWplaty"));
    navWpl->EditEnable = m_panWplaty;
    navWpl->BrowseFocus = gridWpl;
    v3->addWidget(navWpl);
    m_pages->addTab(p3, QStringLiteral("&3. Wpłaty"));
}

bool TF_tbl_RejZakupu::headerEditing() const {
    return m_rej->isEditing();
}

// Reloads the register under the current filters and returns to the invoice that was current. It
// does nothing while the header is edited, because closing the dataset would end that edit.
void TF_tbl_RejZakupu::Wczytaj() {
    if (m_rej->isEditing())
        return;
    const TBoundSql q = ListaRejZakupu(G().CurrentMag, m_filtrIDOdbiorcy, m_filtrZaplaty);
    // Read before the close below. With no current row this is an invalid variant, and the search
    // after reopening is skipped.
    const QVariant keep = m_rej->active() && !m_rej->isEmpty() ? m_rej->value(QStringLiteral("UID")) : QVariant();
    m_rej->close();
    m_rej->setSQL(q.sql, q.params);
    m_rej->open();
    if (keep.isValid())
        m_rej->locate({QStringLiteral("UID")}, {keep});
    // Called directly so that the labels, details and totals are also brought up to date when the
    // new list is empty or the invoice is no longer in it.
    headerScrolled();
}

// Points the window at a client and, optionally, a stock document. The document does not narrow
// the list: it selects the matching invoice here and is copied into invoices added later. During a
// header edit the filters are still stored, but the list is not reloaded and no row is searched
// for.
void TF_tbl_RejZakupu::UstawDokument(int idOdbiorcy, const QString& dokTransUID) {
    m_filtrIDOdbiorcy = idOdbiorcy;
    // Setting the text in code does not raise editingFinished, hence the explicit Wczytaj below. A
    // client of 0 or less clears the edit.
    m_edFiltr->setText(idOdbiorcy > 0 ? QString::number(idOdbiorcy) : QString());
    m_filtrDokTransUID = dokTransUID;
    Wczytaj();
    // Both the client and the document must match. When no invoice has been entered for the
    // document, the row chosen by Wczytaj stays current.
    if (!dokTransUID.isEmpty() && !m_rej->isEditing() &&
        m_rej->locate({QStringLiteral("IDOdbiorcy"), QStringLiteral("DokTransUID")}, {idOdbiorcy, dokTransUID}))
        m_rejUID = m_rej->value(QStringLiteral("UID")).toString();
}

// Brings everything that depends on the current invoice up to date. The key is settled first, then
// the details are reopened, the lists filled, and the sums computed last, since they use the key.
void TF_tbl_RejZakupu::headerScrolled() {
    const bool row = m_rej->active() && !m_rej->isEmpty();
    m_labNrFa->setText(row ? m_rej->value(QStringLiteral("NrFaktury")).toString() : QString());
    m_labNazwaFirmy->setText(row ? m_rej->value(QStringLiteral("NazwaFirmy")).toString() : QString());
    // During an edit the key keeps the value of the row that was current before, so a new invoice
    // does not take it over until a later call made outside editing.
    if (!m_rej->isEditing())
        m_rejUID = row ? m_rej->value(QStringLiteral("UID")).toString() : QString();
    const QString typ = row ? m_rej->value(QStringLiteral("Typ")).toString() : QString();
    // A missing or unknown kind is not found, which gives -1 and leaves the list blank.
    m_listTypDok->setCurrentIndex(m_listTypDok->findData(typ));
    const QString key = m_rejUID.isEmpty() ? zero() : m_rejUID;
    // A line being edited is not thrown away by reopening its dataset; the payments below are
    // treated in the same way.
    if (!m_szcz->isEditing()) {
        m_szcz->close();
        m_szcz->setSQL(PozycjeRejZakupu(key));
        m_szcz->open();
    }
    if (!m_wplaty->isEditing()) {
        m_wplaty->close();
        m_wplaty->setSQL(WplatyRejZakupu(key));
        m_wplaty->open();
    }
    // The tax groups depend on the currency of the invoice, so the list is rebuilt for each one.
    m_edGrupaPod->clear();
    for (const DbRow& g :
         GrupyPodatkowe(MainConnection(), row ? m_rej->value(QStringLiteral("Waluta")).toString() : QString()))
        m_edGrupaPod->addItem(
            QStringLiteral("%1 - %2").arg(g.str(QStringLiteral("Name")), g.str(QStringLiteral("Value"))),
            g.str(QStringLiteral("Name")));
    // Filled, the list would show its first group as if the line held it.
    pokazListySzczegolu();
    pokazTermin();
    SprawdzSzczegoly();
    PokazPozostalo();
}

void TF_tbl_RejZakupu::pokazListySzczegolu() {
    // The lists show what the line holds, nothing when it holds nothing: what is shown is what is saved.
    const bool row = m_szcz->active() && (m_szcz->isEditing() || !m_szcz->isEmpty());
    const QVariant vat = row ? m_szcz->fieldByName(QStringLiteral("VAT")).value() : QVariant();
    const QVariant grupa = row ? m_szcz->fieldByName(QStringLiteral("GrupaPod")).value() : QVariant();
    // A null, or a value that is not in the list, gives -1 and a blank list. Values are trimmed
    // because stored text padded with spaces would not match an entry.
    m_edVat->setCurrentIndex(vat.isNull() ? -1 : m_edVat->findText(vat.toString().trimmed()));
    m_edGrupaPod->setCurrentIndex(grupa.isNull() ? -1 : m_edGrupaPod->findData(grupa.toString().trimmed()));
}

void TF_tbl_RejZakupu::pokazTermin() {
    // Without an invoice there is no due date to show, but a new one being added to an empty
    // register still counts.
    if (!m_rej->active() || (m_rej->isEmpty() && !m_rej->isEditing())) {
        m_meTermin->clear();
        return;
    }
    const QDate wyst = m_rej->fieldByName(QStringLiteral("DataWystawienia")).asDate();
    // The due date is the issue date plus the term: 20 March and 14 days give 3 April. Without a
    // valid issue date the edit is left blank.
    m_meTermin->setText(wyst.isValid()
                            ? DateText(wyst.addDays(m_rej->fieldByName(QStringLiteral("TerminDni")).asInteger()))
                            : QString());
}

// The inverse of pokazTermin: stores the days from the issue date to the typed date, so 1 March
// and 31 March give 30, and a date before the issue gives a negative term. The result tells
// whether the text was a date, not whether the term was changed; outside an edit, or without an
// issue date, nothing is written.
bool TF_tbl_RejZakupu::UstawTerminZDaty(const QString& text) {
    const QDate d = TypedDate(text);
    if (!d.isValid())
        return false;
    const QDate wyst = m_rej->fieldByName(QStringLiteral("DataWystawienia")).asDate();
    if (wyst.isValid() && headerEditing())
        m_rej->fieldByName(QStringLiteral("TerminDni")).setValue(int(wyst.daysTo(d)));
    return true;
}

// Recomputes the tax of the line being edited, with a missing net amount counted as zero. It
// writes only PodatekVAT, so it does not set off the OnChange of Netto that calls it.
void TF_tbl_RejZakupu::liczVat() {
    if (!m_szcz->isEditing())
        return;
    const Currency netto = m_szcz->fieldByName(QStringLiteral("Netto")).asCurrency().value_or(Currency());
    const QString vat = m_szcz->fieldByName(QStringLiteral("VAT")).asString();
    m_szcz->fieldByName(QStringLiteral("PodatekVAT")).setValue(PodatekVAT(netto, vat).toString());
}

// Compares the invoice amount with the sum of its VAT lines and shows any disagreement. The sum is
// queried by m_rejUID and not added up from the grid's rows.
void TF_tbl_RejZakupu::SprawdzSzczegoly() {
    if (m_rejUID.isEmpty() || !m_rej->active() || m_rej->isEmpty()) {
        m_lblNiezgodne->clear();
        m_labSumaSzcz->clear();
        return;
    }
    // An invoice without lines has no sum and is compared as zero.
    const Currency suma = SumaSzczegolowRejZakupu(MainConnection(), m_rejUID).value_or(Currency());
    const Currency kwota = m_rej->fieldByName(QStringLiteral("Kwota")).asCurrency().value_or(Currency());
    // The comparison receives the sum as it was read; rounding to two places is applied just to
    // the label.
    m_lblNiezgodne->setText(NiezgodnoscRejZakupu(suma, kwota));
    m_labSumaSzcz->setText(FormatDecimal(RoundCurr(suma), 2));
}

// Shows what is left to pay: the amount, less what the header records as paid, less the separate
// payments. With 500 due, 200 in Zaplacono and payments of 150, the label shows 150.00; an
// overpaid invoice gives a negative figure.
void TF_tbl_RejZakupu::PokazPozostalo() {
    if (m_rejUID.isEmpty() || !m_rej->active() || m_rej->isEmpty()) {
        m_labSumaWplaty->clear();
        m_labSumaPoz->clear();
        return;
    }
    const auto s = SumaWplatRejZakupu(MainConnection(), m_rejUID);
    m_sumaWplat = s.value_or(Currency());
    // With no payments this label stays blank instead of showing 0.00, while the calculation below
    // uses zero.
    m_labSumaWplaty->setText(s ? FormatDecimal(*s, 2) : QString());
    const Currency kwota = m_rej->fieldByName(QStringLiteral("Kwota")).asCurrency().value_or(Currency());
    const Currency zapl = m_rej->fieldByName(QStringLiteral("Zaplacono")).asCurrency().value_or(Currency());
    m_labSumaPoz->setText(FormatDecimal(kwota - (zapl + m_sumaWplat), 2));
}

// Returns false when there is no current invoice, so the caller can tell that nothing was opened.
bool TF_tbl_RejZakupu::PokazNaleznosciKontrahenta() {
    if (!m_rej->active() || m_rej->isEmpty())
        return false;
    // The supplier's liabilities; the accounting source is asked in the currency of the invoice's stock document.
    const QString waluta = m_rej->fieldByName(QStringLiteral("Waluta")).asString();
    // The last argument is 0 for the national currency, as compared with the one in the system
    // variables, and 1 for any other.
    PokazNaleznosci(2, int(m_rej->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger()),
                    WalutaKrajowa(waluta, SysVars ? SysVars->WAL : QString()) ? 0 : 1);
    return true;
}

} // namespace kalvero
