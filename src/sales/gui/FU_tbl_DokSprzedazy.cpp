/*
 * Runs the window of sales documents: a list of documents of one kind, six pages of detail below
 * it, and the commands on the current document. The kind chosen at the top selects the list query;
 * the list's current row feeds the pages through afterScroll, which read lines, totals and stock
 * documents by the UID kept in m_dokUID. A new document gets its UID as soon as it is inserted, so
 * stock documents can be ticked for it in the database before the row is saved. The dataset's
 * state (browse, insert, edit) decides which controls work, and stateChanged applies it. Code that
 * moves the kind box itself holds m_loading meanwhile, then calls kindChanged or deliberately
 * leaves it out.
 */
#include "FU_tbl_DokSprzedazy.h"

#include "FU_AnalizaKlienta.h"
#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_DokList.h"
#include "FU_MDI.h"
#include "FU_Search.h"
#include "FU_TraceChanges.h"
#include "U_ColumnsWhole.h"
#include "U_DateText.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_KursDokumentu.h"
#include "U_Languages.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_NavButtons.h"
#include "U_SalesDb.h"
#include "U_SalesKinds.h"
#include "U_SalesSideDialogs.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "U_WinRegistrations.h"
#include "ZorvEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

// Hook through which Wplata opens a payment for a document, given its UID, kind code and number.
// It is tested before the call, so while it is empty the payment button does nothing past its own
// checks. The bool it returns is not used here.
std::function<bool(const QString&, const QString&, int)> TF_tbl_DokSprzedazy::OtworzWplate;

// The pending change of one document line. selectLine puts the old values in, the handlers of the
// price, discount and VAT editors add the new ones, and applyLine sends the whole to the database.
struct TF_tbl_DokSprzedazy::LineChange {
    TZmianaPozycji z;
    // True only while z describes the selected line of a document being edited. The editors'
    // handlers and applyLine do nothing without it, so a typed value can't be attached to a line
    // selected earlier.
    bool set = false;
};

namespace {

// Section under which the kind, the stock list criterion and the number of days are remembered
// between openings of the window.
const QString kSection = QStringLiteral("F_tbl_DokSprzedazy");

// Caption of a kind code, empty while there are no system variables. GetTypDok goes back from
// caption to code by comparing these texts, so the captions have to differ: of two equal ones the
// first kind would win.
QString kindName(const QString& code) {
    return SysVars ? SysVars->GetValueT(QStringLiteral("DokSp"), code) : QString();
}

// Read-only table selected by whole rows. A negative width hides its column, but the column keeps
// its index: the stock table's eleventh width is -1, so the UID is not shown and still read with
// item(r, 10).
QTableWidget* makeTable(const QString& name, const QStringList& headers, const QList<int>& widths) {
    auto* t = new QTableWidget(0, int(headers.size()));
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->setDefaultSectionSize(20);
    for (int i = 0; i < widths.size(); ++i) {
        if (widths[i] < 0)
            t->setColumnHidden(i, true);
        else
            t->setColumnWidth(i, widths[i]);
    }
    return t;
}

// The new item has no owner until the caller passes it to setItem; from then on the table deletes
// it.
QTableWidgetItem* cell(const QString& text, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* it = new QTableWidgetItem(text);
    it->setTextAlignment(a);
    return it;
}

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCenter = Qt::AlignCenter;

// One captioned line of a page. The widgets come in without a parent and are adopted through the
// layout. An empty caption still takes its 130 pixels, so such rows line up with the others. A
// caller that must show or hide the whole line later asks for it through `panel`.
QWidget* row(const QString& caption, const QList<QWidget*>& widgets, QWidget** panel = nullptr) {
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(2, 1, 2, 1);
    auto* lab = new QLabel(caption);
    lab->setMinimumWidth(130);
    l->addWidget(lab);
    for (QWidget* x : widgets)
        l->addWidget(x);
    l->addStretch(1);
    if (panel)
        *panel = w;
    return w;
}

// Fixed-width editor bound to a field of `src`. It is made without a parent and has to be put in a
// row or layout, which then owns it.
TZorv_DBEdit* edit(TDataSource* src, const QString& name, const QString& field, int width,
                   DBEditOptions o = {false, true}) {
    TZorv_DBEdit* e = MakeDBEdit(nullptr, name, src, field, o);
    e->setFixedWidth(width);
    return e;
}

} // namespace

// The order matters: the dataset comes first because the page builders bind editors and field
// checks to it, and the navigator comes after the pages because it needs the number editor made by
// buildPage1. The dataset events are connected last, when the widgets their handlers touch exist.
TF_tbl_DokSprzedazy::TF_tbl_DokSprzedazy(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tbl_DokSprzedazy"), QStringLiteral("DOKUMENTY SPRZEDAŻY"), parent),
      m_line(std::make_unique<LineChange>()) {
    m_dok = UseDataSet(QStringLiteral("q_DokSprzedazy"), Refresh::None, Refresh::None);
    // Edits of the query's rows are written to this one table, the row being found by its UID, so
    // the query must go on returning that column.
    m_dok->setUpdateTable(QStringLiteral("tblDokSprzedazy"));
    m_dok->setKeyFields({QStringLiteral("UID")});
    // Years of documents: the list reads on page by page as it is scrolled, whatever else runs meanwhile.
    m_dok->setPagedReading(true);
    SetColumns(m_dok,
               {{QStringLiteral("Prefix"), QStringLiteral("Prefix"), 8},
                {QStringLiteral("NrDokumentu"), QStringLiteral("Numer"), 7},
                {QStringLiteral("Suffix"), QStringLiteral("Suffix"), 8},
                {QStringLiteral("DataWystawienia"), QStringLiteral("Data wyst."), 11, QLatin1String(kDateFormat)},
                {QStringLiteral("IDOdbiorcy"), QStringLiteral("Klient"), 7},
                {QStringLiteral("SposobZaplaty"), QStringLiteral("Sposób zapłaty"), 12},
                {QStringLiteral("TerminZaplaty"), QStringLiteral("Termin"), 11, QLatin1String(kDateFormat)},
                {QStringLiteral("FaZatw"), QStringLiteral("Zatw."), 5},
                {QStringLiteral("FaZaf"), QStringLiteral("Fisk."), 5},
                {QStringLiteral("DokKor"), QStringLiteral("K"), 2},
                {QStringLiteral("Opis"), QStringLiteral("Opis"), 20},
                // Dates shown without their time in the editors too.
                {QStringLiteral("DataSprzedazy"), {}, 11, QLatin1String(kDateFormat), true},
                {QStringLiteral("DataFisk"), {}, 11, QLatin1String(kDateFormat), true},
                {QStringLiteral("DataZaliczki"), {}, 11, QLatin1String(kDateFormat), true},
                {QStringLiteral("DokHandDataWysylki"), {}, 11, QLatin1String(kDateFormat), true},
                {QStringLiteral("A_DataSAD"), {}, 11, QLatin1String(kDateFormat), true},
                {QStringLiteral("OdsNaDzien"), {}, 11, QLatin1String(kDateFormat), true}},
               true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    m_typDokPan = new QWidget;
    m_typDokPan->setObjectName(QStringLiteral("TypDokPan"));
    buildTop(m_typDokPan);
    root->addWidget(m_typDokPan);

    auto* split = new QSplitter(Qt::Vertical);
    QTableView* grid = MakeGrid(QStringLiteral("DBGrid1"));
    split->addWidget(grid);
    auto* lower = new QWidget;
    auto* lowerL = new QHBoxLayout(lower);
    lowerL->setContentsMargins(0, 0, 0, 0);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageCtrl"));
    m_pages->addTab(buildPage1(), QStringLiteral("&1. Dane podstawowe"));
    m_pages->addTab(buildPage2(), QStringLiteral("&2. Dokumenty magazynowe"));
    m_pages->addTab(buildPage3(), QStringLiteral("&3. Szczegóły"));
    m_pages->addTab(buildPage4(), QStringLiteral("&4. Podsumowanie"));
    m_pages->addTab(buildPage5(), QStringLiteral("&5. Dokument handlowy"));
    m_pages->addTab(buildPage6(), QStringLiteral("&6. Notatka"));
    lowerL->addWidget(m_pages, 1);
    auto* side = new QVBoxLayout;
    m_btnRozliczenie = new QPushButton(QStringLiteral("Rozliczenie"));
    m_btnRozliczenie->setObjectName(QStringLiteral("btnRozliczenieZaliczek"));
    m_btnNota = new QPushButton(QStringLiteral("Nota"));
    m_btnNota->setObjectName(QStringLiteral("btnNota"));
    side->addWidget(m_btnRozliczenie);
    side->addWidget(m_btnNota);
    side->addStretch(1);
    lowerL->addLayout(side);
    split->addWidget(lower);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    root->addWidget(split, 1);
    TZorv_DBNav* nav = MakeNavigator(m_dok, QStringLiteral("dbNav"));
    nav->setButtonLabels({QStringLiteral("&Dodaj"), QStringLiteral("&Zapisz"), QStringLiteral("P&opraw"),
                          QStringLiteral("&Porzuć"), QStringLiteral("&Usuń"), QStringLiteral("&Zakończ")});
    // The editor that takes the focus when editing starts. stateChanged disables it for an
    // existing document and moves the focus to the issue date, so in practice it serves new
    // documents.
    nav->EditFocus = m_edNrDok;
    root->addWidget(nav);
    // The flag passed in is not used: stateChanged reads the state from the dataset, because it
    // has to tell an insert from an edit.
    nav->OnChangeState = [this](QObject*, bool inEdit) { stateChanged(inEdit); };
    // Puts the number of documents of the warehouse and period in the idle message. The count is a
    // database query, so the cheap tests come first and a hidden window or one being edited sends
    // none. A negative count leaves the navigator's own text.
    nav->OnSetMsgText = [this](QObject*, QString& text, bool idle) {
        if (!idle || !isVisible() || editing() || !SysVars)
            return;
        const int n = LiczbaDokSprzedazy(MainConnection(), G().CurrentMag, SysVars->OkresSpraw.Symbol);
        if (n >= 0)
            text = QStringLiteral("OK, pozycji ogółem: (%1)").arg(n);
    };

    SetEvent(m_dok, &TDataSet::AfterScroll, [this](TDataSet&) { afterScroll(); });
    SetEvent(m_dok, &TDataSet::AfterInsert, [this](TDataSet&) { afterInsert(); });
    // LoadMainTab closes and reopens the dataset with new SQL, so the hook on the client field is
    // set again after each opening. A change made while the field's Tag is 255 is passed over,
    // which lets code set the client without reloading the stock list and the client's defaults.
    SetEvent(m_dok, &TDataSet::AfterOpen, [this](TDataSet& ds) {
        if (TField* f = ds.findField(QStringLiteral("IDOdbiorcy")))
            f->OnChange = [this](TField& fld) {
                if (fld.Tag != 255)
                    clientChanged();
            };
    });
    // A page's data is read only when the page is in view, so switching pages has to read again.
    // Not during editing: afterScroll ends in pobierzInfoKlienta, which would then put the
    // client's default payment, term and bank over what the user has typed.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int) {
        if (!editing())
            afterScroll();
    });
    connect(m_btnRozliczenie, &QPushButton::clicked, this, [this] { RozliczenieZaliczek(); });
    connect(m_btnNota, &QPushButton::clicked, this, [this] { Nota(); });
    RememberSize(1000, 680);
}

// Defined here and not in the header because the unique_ptr needs the complete LineChange to
// delete it.
TF_tbl_DokSprzedazy::~TF_tbl_DokSprzedazy() = default;

// Fills the kind box before its signal is connected, so adding the first item, which makes it
// current, doesn't start a reload while the rest of the window is still being built.
void TF_tbl_DokSprzedazy::buildTop(QWidget* host) {
    auto* l = new QHBoxLayout(host);
    l->setContentsMargins(2, 2, 2, 2);
    auto* typLab = new QLabel(QStringLiteral("&Typ"));
    l->addWidget(typLab);
    m_cbTypDok = new QComboBox;
    typLab->setBuddy(m_cbTypDok);
    m_cbTypDok->setObjectName(QStringLiteral("cbTypDok"));
    m_cbTypDok->setMinimumWidth(220);
    for (const QString& k : TypyDokSprz())
        m_cbTypDok->addItem(kindName(k));
    l->addWidget(m_cbTypDok);
    m_btnWplata = new QPushButton(QStringLiteral("&A. Wpłata"));
    m_btnWplata->setObjectName(QStringLiteral("btnWplata"));
    l->addWidget(m_btnWplata);
    // Makes a flat button that is both indicator and command: updateStatusWidgets writes the
    // current document's value after the letter, and a click goes to KliknijStatus. The lambda
    // uses the local layout by reference and must not outlive this method.
    auto status = [&](const QString& name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setFlat(true);
        b->setMinimumWidth(70);
        l->addWidget(b);
        return b;
    };
    m_btnZ = status(QStringLiteral("Zorv_DBT_Zatw"), QStringLiteral("Z.: "), QStringLiteral("Zatwierdzone"));
    m_btnP = status(QStringLiteral("Zorv_DBT_DF"), QStringLiteral("P: "), QStringLiteral("Paragonn wydrukowany?"));
    m_btnD = status(QStringLiteral("Zorv_DBTDrukowano"), QStringLiteral("D: "), QStringLiteral("Faktura drukowana?"));
    m_labKasaInfo = new QLabel;
    m_labKasaInfo->setObjectName(QStringLiteral("labKasaInfo"));
    ShowKasaInfoIn(m_labKasaInfo);
    l->addWidget(m_labKasaInfo, 1);
    m_btnFaZPar = new QPushButton(QStringLiteral("Faktura"));
    m_btnFaZPar->setObjectName(QStringLiteral("btnFakturaZParagonu"));
    l->addWidget(m_btnFaZPar);
    // Reached with m_loading unset only when the user picks a kind. Places that set the index in
    // code raise the flag and decide for themselves whether kindChanged follows.
    connect(m_cbTypDok, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!m_loading)
            Guarded([this] { kindChanged(); });
    });
    connect(m_btnZ, &QPushButton::clicked, this, [this] { KliknijStatus(QChar('Z')); });
    connect(m_btnP, &QPushButton::clicked, this, [this] { KliknijStatus(QChar('P')); });
    connect(m_btnD, &QPushButton::clicked, this, [this] { KliknijStatus(QChar('D')); });
    connect(m_btnWplata, &QPushButton::clicked, this, [this] { Wplata(); });
    connect(m_btnFaZPar, &QPushButton::clicked, this, [this] { Guarded([this] { FakturaZParagonu(); }); });
    // Without the printed-mark lock the printed indicator means nothing.
    if (SysVars && SysVars->GetValueI(QStringLiteral("DokMag"), QStringLiteral("BlokujPoWydruku")) == 0)
        m_btnD->hide();
}

// Builds the page of header data. Most editors are bound directly to dataset fields; the term in
// days, the two receiving persons and the vehicle are joined to their fields by hand below.
// stateChanged enables and disables the page as a whole through m_tabPan1.
QWidget* TF_tbl_DokSprzedazy::buildPage1() {
    TDataSource* src = MainSource();
    m_tabPan1 = new QWidget;
    m_tabPan1->setObjectName(QStringLiteral("TabPan1"));
    auto* v = new QVBoxLayout(m_tabPan1);
    v->setSpacing(0);
    TZorv_DBEdit* prefix = edit(src, QStringLiteral("EdPrefix"), QStringLiteral("Prefix"), 90);
    m_edNrDok = edit(src, QStringLiteral("edNrDok"), QStringLiteral("NrDokumentu"), 80);
    QFont bold = m_edNrDok->font();
    bold.setBold(true);
    m_edNrDok->setFont(bold);
    TZorv_DBEdit* suffix = edit(src, QStringLiteral("EdSuffix"), QStringLiteral("Suffix"), 90);
    v->addWidget(row(QStringLiteral("Nr dokumentu"), {prefix, m_edNrDok, suffix}));
    m_edDataWyst = edit(src, QStringLiteral("EdDataWystawienia"), QStringLiteral("DataWystawienia"), 90);
    m_lblDataDost = new QLabel(QStringLiteral("sprzedaży"));
    m_lblDataDost->setObjectName(QStringLiteral("lblDataDost"));
    // The second date is captioned by the year the accounting period begins in: a period starting
    // in January 2013 gives "dostawy", one starting in December 2012 keeps "sprzedaży". It is
    // decided once, when the window is built.
    if (SysVars && SysVars->OkresSpraw.DataOd.isValid() && SysVars->OkresSpraw.DataOd.year() > 2012)
        m_lblDataDost->setText(QStringLiteral("dostawy"));
    m_edDataSprz = edit(src, QStringLiteral("EdDataSprzedazy"), QStringLiteral("DataSprzedazy"), 90);
    TZorv_DBEdit* fisk = edit(src, QStringLiteral("edDataFisk"), QStringLiteral("DataFisk"), 90);
    fisk->setReadOnly(true);
    TZorv_DBEdit* okres = edit(src, QStringLiteral("listOkresDlaVat"), QStringLiteral("OkresSprawVAT"), 70);
    v->addWidget(row(QStringLiteral("Data wystawienia"),
                     {m_edDataWyst, m_lblDataDost, m_edDataSprz, new QLabel(QStringLiteral("fiskal.")), fisk,
                      new QLabel(QStringLiteral("Okres dla VAT")), okres}));
    auto* szukaj = new QPushButton(QStringLiteral("Szukaj"));
    szukaj->setObjectName(QStringLiteral("btn_IDplatnik"));
    TZorv_DBEdit* klient = edit(src, QStringLiteral("EdIdOdbiorcy"), QStringLiteral("IDOdbiorcy"), 80);
    klient->setProperty("Caption", QStringLiteral("ID klienta")); // its row's caption; the list calls it "Klient"
    m_labFirma = new QLabel;
    m_labFirma->setObjectName(QStringLiteral("labFirma"));
    m_labFirma->hide();
    v->addWidget(row(QStringLiteral("ID klienta"), {szukaj, klient, m_labFirma}));
    connect(szukaj, &QPushButton::clicked, this, [this, szukaj] {
        if (F_Search)
            F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, szukaj);
    });
    TZorv_DBEdit* sposob = edit(src, QStringLiteral("EdSposobZap"), QStringLiteral("SposobZaplaty"), 130);
    sposob->setToolTip(QStringLiteral("Wybierz pozycję, lub wciśnij F2 aby dodać"));
    m_edTermin = edit(src, QStringLiteral("EdTerminZaplaty"), QStringLiteral("TerminZaplaty"), 90);
    m_edTerminDni = new QLineEdit(QStringLiteral("0"));
    m_edTerminDni->setObjectName(QStringLiteral("EdTerminDni"));
    m_edTerminDni->setMaxLength(8);
    m_edTerminDni->setFixedWidth(50);
    v->addWidget(row(QStringLiteral("Sposób zapłaty"), {sposob, new QLabel(QStringLiteral("Termin zapłaty")),
                                                        m_edTermin, m_edTerminDni, new QLabel(QStringLiteral("dni"))}));
    // textEdited comes from typing alone, not from setText. Code that fills in the days therefore
    // doesn't change the term by accident, and calls terminDniChanged itself where the date has to
    // follow, as pobierzInfoKlienta does.
    connect(m_edTerminDni, &QLineEdit::textEdited, this, [this] { terminDniChanged(); });
    // Days that are no number are told when the edit is left, and stay to be corrected.
    connect(m_edTerminDni, &QLineEdit::editingFinished, this, [this] {
        std::optional<int> dni;
        if (editing())
            ReadTypedWhole(m_edTerminDni, QStringLiteral("Termin zapłaty"), dni);
    });
    // The other direction: a term typed as a date is turned back into days. It reads the fields
    // and not the editor's text, and setText doesn't emit textEdited, so the two editors can't set
    // each other in a loop.
    connect(m_edTermin, &QLineEdit::editingFinished, this, [this] {
        if (!m_dok->active())
            return;
        m_edTerminDni->setText(
            QString::number(DniTerminu(m_dok->fieldByName(QStringLiteral("DataWystawienia")).asDate(),
                                       m_dok->fieldByName(QStringLiteral("TerminZaplaty")).asDate())));
    });
    // A date outside the accounting period is refused as it is typed, the typed text kept to be corrected.
    SetFieldCheck(this, m_dok, QStringLiteral("DataWystawienia"),
                  [this](const QVariant& v) { return dateRefusal(false, v); });
    SetFieldCheck(this, m_dok, QStringLiteral("DataSprzedazy"),
                  [this](const QVariant& v) { return dateRefusal(true, v); });
    // The number is looked up among the clients when it is entered, so a document can't be given a
    // client that doesn't exist. The %1 in the text is for the refused number.
    SetFieldCheck(this, m_dok, QStringLiteral("IDOdbiorcy"),
                  ExistingNumber([](int id) { return KlientSprz(MainConnection(), id).has_value(); },
                                 QStringLiteral("podany odbiorca (nr %1) nie istnieje")));

    m_bank = new TZorv_DBLookupComboBox;
    m_bank->setObjectName(QStringLiteral("EdBankWlasny"));
    m_bank->setDataSource(src);
    m_bank->setDataField(QStringLiteral("IDBanku"));
    m_bank->setMinimumWidth(260);
    m_bank->setToolTip(QStringLiteral("Wybierz pozycję, lub wciśnij F2 aby dodać"));
    // The bank list is a dataset of its own, owned by the window together with its source. Its SQL
    // is made for the warehouse current when the window is built.
    auto* banki = new TDataSet(&MainConnection(), this);
    banki->setSQL(BankiWlasne(G().CurrentMag));
    banki->setObjectName(QStringLiteral("PobierzListeBankow"));
    m_bank->setListSource(new TDataSource(banki, this), QStringLiteral("ID"), QStringLiteral("Nazwa"));
    auto* pp = MakeDBCheckBox(nullptr, QStringLiteral("cbPP"), src, QStringLiteral("pp"));
    pp->setFixedSize(18, 18);
    v->addWidget(row(QStringLiteral("Bank"), {m_bank, pp, new QLabel(QStringLiteral("METODA PODZIELONEJ PŁATNOŚCI"))}));
    v->addWidget(row(QStringLiteral("Data zaliczki"),
                     {edit(src, QStringLiteral("DataZaliczki"), QStringLiteral("DataZaliczki"), 90),
                      new QLabel(QStringLiteral("kwota")),
                      edit(src, QStringLiteral("KwotaZaliczki"), QStringLiteral("KwotaZaliczki"), 90)}));
    auto* dokKor = new TZorv_DBText;
    dokKor->setObjectName(QStringLiteral("Zorv_DokKor"));
    dokKor->setDataSource(src);
    dokKor->setDataField(QStringLiteral("DokKor"));
    v->addWidget(
        row(QStringLiteral("Przyczyna korekty"),
            {dokKor, edit(src, QStringLiteral("DBEPrzyczynaKorekty"), QStringLiteral("PrzyczynaKorekty"), 360)},
            &m_panPrzyczyna));
    // row() handed this line back through its last argument so that kindChanged can show it for
    // corrections and hide it for the other kinds.
    m_panPrzyczyna->setObjectName(QStringLiteral("panPrzyczynaKorekty"));
    v->addWidget(row(QStringLiteral("Opis"), {edit(src, QStringLiteral("DBEOpis"), QStringLiteral("Opis"), 460)}));
    // Makes an editable box joined to a text field by a TFieldLink, for fields where the user may
    // pick a suggestion or type something else. The link is a child of the box and goes away with
    // it. The suggestions are filled in by loadPersonsAndVehicles.
    auto person = [&](const QString& name, const QString& field) {
        auto* cb = new QComboBox;
        cb->setObjectName(name);
        cb->setEditable(true);
        cb->setMinimumWidth(200);
        cb->setToolTip(QStringLiteral("Wybierz pozycję, lub wciśnij F2 aby dodać"));
        auto* link = new TFieldLink(cb);
        link->setDataSource(src);
        link->DataField = field;
        // Signals are blocked while the field's text is shown; otherwise currentTextChanged would
        // carry the same text back to the field as if the user had typed it.
        link->OnDataChange = [cb, link] {
            const QSignalBlocker b(cb);
            TField* f = link->field();
            cb->setEditText(f ? f->asString() : QString());
        };
        // Writes the text without surrounding spaces, and an empty text as null. When the trimmed
        // text equals what the field holds nothing is set, so displaying or refocusing the box
        // doesn't count as a change.
        link->OnUpdateRecord = [cb, link] {
            TField* f = link->field();
            if (f && link->editing() && f->asString() != cb->currentText().trimmed())
                f->setValue(cb->currentText().trimmed().isEmpty() ? QVariant() : QVariant(cb->currentText().trimmed()));
        };
        // The field follows the text at each change, so a save started while the cursor is still
        // in the box already has what was typed.
        connect(cb, &QComboBox::currentTextChanged, cb, [link] {
            if (link->editing() && link->OnUpdateRecord)
                link->OnUpdateRecord();
        });
        return cb;
    };
    m_faktureOdebral = person(QStringLiteral("dbedFaktureOdebral"), QStringLiteral("FaktureOdebral"));
    m_towarOdebral = person(QStringLiteral("dbedTowarOdebral"), QStringLiteral("TowarOdebral"));
    v->addWidget(row(QStringLiteral("Fakturę/Towar odebrał"), {m_faktureOdebral, m_towarOdebral}));
    // Whoever received the invoice is proposed as the one who received the goods, but only while
    // that field is empty, so a different person entered earlier stays.
    connect(m_faktureOdebral->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (editing() && m_dok->fieldByName(QStringLiteral("TowarOdebral")).asString().isEmpty() &&
            !m_faktureOdebral->currentText().trimmed().isEmpty())
            m_dok->fieldByName(QStringLiteral("TowarOdebral")).setValue(m_faktureOdebral->currentText().trimmed());
    });
    m_pojazd = person(QStringLiteral("listUprNrRej"), QStringLiteral("UprPoj_NrRej"));
    v->addWidget(row(QStringLiteral("Pojazd"),
                     {m_pojazd, new QLabel(QStringLiteral("Rodzaj transportu")),
                      edit(src, QStringLiteral("EdRodzajTransportu"), QStringLiteral("RodzajTransportu"), 160)}));
    v->addWidget(row(QStringLiteral("Centra sprzedaży"),
                     {edit(src, QStringLiteral("cblCentraSprzedazy"), QStringLiteral("ID_CentraSprz"), 60)}));
    TZorv_DBEdit* akt = edit(src, QStringLiteral("DBEUzytkownik"), QStringLiteral("Uzytkownik"), 120);
    TZorv_DBEdit* dnia = edit(src, QStringLiteral("DBEAktualizacja"), QStringLiteral("Aktualizacja"), 150);
    // The last user and the time of the update are shown for information and can't be typed over.
    akt->setReadOnly(true);
    dnia->setReadOnly(true);
    v->addWidget(row(QStringLiteral("Aktualizował"), {akt, new QLabel(QStringLiteral("dnia")), dnia}));
    v->addStretch(1);
    return m_tabPan1;
}

// Builds the page of stock documents. For a new document the table lists candidates found by the
// chosen criterion and the ticks bind them to it; for a saved one it shows the documents already
// bound. Both go through fillStockGrid, so the column numbers used there and in the handlers have
// to match the headers given here.
QWidget* TF_tbl_DokSprzedazy::buildPage2() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    m_selectPan = new QWidget;
    m_selectPan->setObjectName(QStringLiteral("SelectDokTransPan"));
    auto* sv = new QVBoxLayout(m_selectPan);
    sv->setContentsMargins(0, 0, 0, 0);
    m_cbKryterium = new QComboBox;
    m_cbKryterium->setObjectName(QStringLiteral("CbPobierzDokumenty"));
    m_cbKryterium->setMinimumWidth(420);
    // The criterion's number, its position plus one, is stored as the item's data, and
    // PobierzListeDokTrans works by that number. The first seven are offered to everybody, later
    // ones only with PozwolNaFa. With nothing selected currentData() gives 0, which means no
    // criterion.
    for (int i = 0; i < LiczbaKryteriowDokTrans; ++i)
        if (i < 7 || G().PozwolNaFa)
            m_cbKryterium->addItem(QString::fromUtf8(KryteriaDokTrans()[i].tekst), i + 1);
    m_cbKryterium->setCurrentIndex(-1);
    auto* pobierz = new QPushButton(QStringLiteral("Pobierz"));
    pobierz->setObjectName(QStringLiteral("btnPobierzListeDokTrans"));
    sv->addWidget(row(QString(), {m_cbKryterium, pobierz}));
    m_panNumery = new QWidget;
    m_panNumery->setObjectName(QStringLiteral("panListaNumerowDok"));
    auto* nl = new QHBoxLayout(m_panNumery);
    nl->setContentsMargins(0, 0, 0, 0);
    m_labNumery = new QLabel(QStringLiteral("numery dokumentów"));
    m_cbNumery = new QComboBox;
    m_cbNumery->setObjectName(QStringLiteral("CbListaNrDok"));
    m_cbNumery->setEditable(true);
    m_cbNumery->setInsertPolicy(QComboBox::NoInsert);
    m_cbNumery->setMinimumWidth(120);
    auto* dodaj = new QPushButton(QStringLiteral("dodaj"));
    dodaj->setObjectName(QStringLiteral("btnNrKodAdd"));
    auto* usun = new QPushButton(QStringLiteral("usuń"));
    usun->setObjectName(QStringLiteral("btnNrKodDel"));
    nl->addWidget(m_labNumery);
    nl->addWidget(m_cbNumery);
    nl->addWidget(dodaj);
    nl->addWidget(usun);
    m_panDni = new QWidget;
    m_panDni->setObjectName(QStringLiteral("panListaDni"));
    auto* dl = new QHBoxLayout(m_panDni);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(new QLabel(QStringLiteral("dni")));
    m_cbDni = new QComboBox;
    m_cbDni->setObjectName(QStringLiteral("CbListaDni"));
    m_cbDni->addItems(ListaDni());
    m_cbDni->setCurrentText(QStringLiteral("0"));
    dl->addWidget(m_cbDni);
    sv->addWidget(row(QString(), {m_panNumery, m_panDni}));
    m_panNumery->hide();
    m_panDni->hide();
    v->addWidget(m_selectPan);
    m_panListaInfo = new QLabel(QStringLiteral("Lista (pusta)"));
    m_panListaInfo->setObjectName(QStringLiteral("PanListaInfo"));
    v->addWidget(m_panListaInfo);
    m_gridDokTrans =
        makeTable(QStringLiteral("CBGridDokTrans"),
                  {QStringLiteral("Wybrany"), QStringLiteral("Szczegóły"), QStringLiteral("Kod"),
                   QStringLiteral("Numer dokumentu"), QStringLiteral("Suffix"), QStringLiteral("Data wystawienia"),
                   QStringLiteral("ID odbiorcy"), QStringLiteral("Waluta"), QStringLiteral("Kurs"),
                   QStringLiteral("Magazyn"), QStringLiteral("UID")},
                  {50, 56, 30, 100, 70, 94, 64, 44, 110, 360, -1});
    v->addWidget(m_gridDokTrans, 1);
    ShowColumnsWhole(this, m_gridDokTrans);

    connect(m_cbKryterium, &QComboBox::currentIndexChanged, this, [this](int) { criterionChanged(); });
    // Remembers the criterion the user picks, since `activated` isn't emitted for changes made in
    // code. Receipts and FaVatPar are left out because afterInsert starts them from a fixed
    // criterion; saving theirs would spoil the one remembered for the other kinds.
    connect(m_cbKryterium, &QComboBox::activated, this, [this](int) {
        const QString t = GetTypDok();
        if (editing() && t != QLatin1String("Paragon") && t != QLatin1String("FaVatPar"))
            SaveKeyValue(kSection, QStringLiteral("CbPobierzDokumenty"), m_cbKryterium->currentText());
    });
    // The old candidates are removed before the new search because it can stop early, and rows
    // found for another number of days would then stay in view.
    connect(m_cbDni, &QComboBox::activated, this, [this](int) {
        if (editing())
            SaveKeyValue(kSection, QStringLiteral("CbListaDni"), m_cbDni->currentText());
        m_gridDokTrans->setRowCount(0);
        Guarded([this] { PobierzListeDokTrans(); });
    });
    connect(pobierz, &QPushButton::clicked, this, [this] { Guarded([this] { PobierzListeDokTrans(); }); });
    // Adds a number to the list used by the first criterion. The candidates are cleared at once,
    // as they no longer match the numbers. The value is compared as a number written back to text,
    // so typing 007 when 7 is listed adds nothing.
    auto addNumber = [this] {
        m_gridDokTrans->setRowCount(0);
        m_panListaInfo->setText(QStringLiteral("Lista (pusta)"));
        // Text that is no number is told and stays to be corrected.
        std::optional<int> nr;
        if (!ReadTypedWhole(m_cbNumery->lineEdit(), QStringLiteral("numery dokumentów"), nr) || !nr)
            return;
        const int n = *nr;
        if (m_cbNumery->findText(QString::number(n)) >= 0)
            return;
        // The list holds at most 50 numbers; the 51st is refused with a message and its text stays
        // in the box.
        if (m_cbNumery->count() >= 50) {
            ShowDialog(dkInformacja, QStringLiteral("\r\n") + GetMsg(QStringLiteral("MSGDLG_38")), dbZamknij, nullptr,
                       0, QStringLiteral("8"), true);
            return;
        }
        m_cbNumery->addItem(QString::number(n));
        m_cbNumery->setEditText(QString());
        m_labNumery->setText(QStringLiteral("Numery dokumentów (%1)").arg(m_cbNumery->count()));
    };
    connect(dodaj, &QPushButton::clicked, this, addNumber);
    connect(m_cbNumery->lineEdit(), &QLineEdit::returnPressed, this, addNumber);
    connect(usun, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const int n = m_cbNumery->currentText().trimmed().toInt(&ok);
        // Text that is no number, or a number not on the list, removes nothing; the count in the
        // caption is written again either way.
        const int i = ok ? m_cbNumery->findText(QString::number(n)) : -1;
        if (i >= 0)
            m_cbNumery->removeItem(i);
        m_labNumery->setText(QStringLiteral("Numery dokumentów (%1)").arg(m_cbNumery->count()));
    });
    connect(m_gridDokTrans, &QTableWidget::cellClicked, this, [this](int r, int c) {
        if (c == 0 && m_dok->state() == DataSetState::Insert) {
            QTableWidgetItem* it = m_gridDokTrans->item(r, 0);
            ZaznaczWiersz(r, it && it->checkState() != Qt::Checked);
        }
    });
    // Opens the stock documents window on the document of this row and, if it was found there,
    // turns this window to the details page. Column 0 is left out because it holds the tick, where
    // two quick clicks are just two clicks. A document code that isn't a number is passed as -1.
    connect(m_gridDokTrans, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        if (c == 0)
            return;
        const QString uid = m_gridDokTrans->item(r, 10) ? m_gridDokTrans->item(r, 10)->text() : QString();
        QWidget* w = ShowMyForm(QStringLiteral("TF_DokList"));
        if (IWorkWindow* ww = WorkWindow(w); ww && !uid.isEmpty()) {
            bool ok = false;
            const int kod = m_gridDokTrans->item(r, 2)->text().toInt(&ok);
            if (ww->ShowDocument(uid, true, ok ? kod : -1))
                m_pages->setCurrentIndex(2);
        }
    });
    return page;
}

// Builds the page of document lines with the panel that corrects one of them. WK, Indeks and
// IndeksWlasny (columns 6 to 8) are hidden; selectLine takes the label of the chosen line from the
// first two.
QWidget* TF_tbl_DokSprzedazy::buildPage3() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    m_gridSzcz = makeTable(QStringLiteral("CBGridSzcz"),
                           {QStringLiteral("Nazwa"), QStringLiteral("Ilość"), QStringLiteral("Cena netto"),
                            QStringLiteral("Upust"), QStringLiteral("Cena po upuście"), QStringLiteral("VAT"),
                            QStringLiteral("WK"), QStringLiteral("Indeks"), QStringLiteral("IndeksWlasny"),
                            QStringLiteral("B/W")},
                           {260, 80, 110, 60, 110, 32, -1, -1, -1, 25});
    v->addWidget(m_gridSzcz, 1);
    ShowColumnsWhole(this, m_gridSzcz);
    m_updatePan = new QWidget;
    m_updatePan->setObjectName(QStringLiteral("UpdatePan"));
    auto* u = new QHBoxLayout(m_updatePan);
    u->addWidget(new QLabel(QStringLiteral(" Poprawianie pozycji   Indeks")));
    m_labIndeks = new QLabel;
    m_labIndeks->setObjectName(QStringLiteral("labIndeksNazwa"));
    u->addWidget(m_labIndeks);
    m_labUpdateCena = new QLabel(QStringLiteral("Cena netto"));
    m_labUpdateCena->setObjectName(QStringLiteral("labUpdateCena"));
    u->addWidget(m_labUpdateCena);
    m_edCena = new QLineEdit;
    m_edCena->setObjectName(QStringLiteral("EdUpdateCena"));
    m_edCena->setFixedWidth(90);
    u->addWidget(m_edCena);
    u->addWidget(new QLabel(QStringLiteral("Upust")));
    m_edUpust = new QLineEdit;
    m_edUpust->setObjectName(QStringLiteral("EdUpdateUpust"));
    m_edUpust->setFixedWidth(70);
    u->addWidget(m_edUpust);
    u->addWidget(new QLabel(QStringLiteral("Vat")));
    m_lstVat = new QComboBox;
    m_lstVat->setObjectName(QStringLiteral("lstUpdateVat"));
    u->addWidget(m_lstVat);
    m_btnListaUpustow = new QPushButton(QStringLiteral("Lista upustów"));
    m_btnListaUpustow->setObjectName(QStringLiteral("btnListaUpustow"));
    u->addWidget(m_btnListaUpustow);
    m_btnSzczUpdate = new QPushButton(QStringLiteral("Aktualizuj..."));
    m_btnSzczUpdate->setObjectName(QStringLiteral("btnSzczUpdate"));
    u->addWidget(m_btnSzczUpdate);
    m_chkAll = new QCheckBox(QStringLiteral("wszystkie"));
    m_chkAll->setObjectName(QStringLiteral("chkAllItems"));
    u->addWidget(m_chkAll);
    u->addStretch(1);
    v->addWidget(m_updatePan);
    // Shown by stateChanged only while an existing document is edited; a new one has no saved
    // lines to correct.
    m_updatePan->hide();

    connect(m_gridSzcz, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) { selectLine(r); });
    // Takes the price with a comma or a dot. Which pending value it sets depends on the kind: the
    // net price for kinds priced net, the gross price for the others. Text that is no number
    // brings the old price back with a sound and leaves the pending change as it was.
    connect(m_edCena, &QLineEdit::editingFinished, this, [this] {
        if (!m_line->set)
            return;
        const bool net = IsNetPricedType(GetTypDok());
        const auto old = net ? m_line->z.oldCN : m_line->z.oldCB;
        const auto v = Currency::tryParse(m_edCena->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')));
        if (!v) {
            m_edCena->setText(old ? FormatNumber(*old, 2) : QString());
            PlaySoundCode(QStringLiteral("8"));
            return;
        }
        const Currency r = RoundCurr(*v);
        if (r < Currency())
            return;
        (net ? m_line->z.newCN : m_line->z.newCB) = r;
        m_edCena->setText(FormatNumber(r, 2));
    });
    // An empty discount means 0 and is recorded as a change to 0. A value that is no number, or
    // whose rounded amount lies outside the limit on either side of zero, is replaced by the
    // line's old discount with a sound. A negative discount within the limit is accepted.
    connect(m_edUpust, &QLineEdit::editingFinished, this, [this] {
        if (!m_line->set)
            return;
        const QString t = m_edUpust->text().trimmed();
        if (t.isEmpty()) {
            m_line->z.newU = Currency();
            m_edUpust->setText(QStringLiteral("0"));
            return;
        }
        const auto v = Currency::tryParse(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
        const Currency limit = Currency::fromUnits(1000000);
        if (!v || RoundCurr(*v) > limit || RoundCurr(*v) < -limit) {
            m_edUpust->setText(m_line->z.oldU ? FormatNumber(*m_line->z.oldU, 2) : QStringLiteral("0"));
            PlaySoundCode(QStringLiteral("8"));
            return;
        }
        m_line->z.newU = RoundCurr(*v);
    });
    // Only the user's choice is recorded; selectLine setting the current rate doesn't emit this
    // signal.
    connect(m_lstVat, &QComboBox::activated, this, [this](int) {
        if (m_line->set)
            m_line->z.newV = m_lstVat->currentText().trimmed().toUpper();
    });
    // A change for the whole document can carry a discount but no common price or VAT rate, so
    // those two editors are closed and the price is emptied while the box is ticked.
    connect(m_chkAll, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_edCena->clear();
        m_edCena->setEnabled(!on);
        m_lstVat->setEnabled(!on);
    });
    connect(m_btnSzczUpdate, &QPushButton::clicked, this, [this] { applyLine(); });
    // The client's discounts are meant for the whole document, so the "wszystkie" box is ticked
    // before the list opens.
    connect(m_btnListaUpustow, &QPushButton::clicked, this, [this] {
        m_chkAll->setChecked(true);
        PokazListeUpustowKlienta(this);
    });
    return page;
}

// Builds the summary: totals by VAT rate, the weight and the amount to pay. The interest amount
// edited here is a field of the document, and pobierzPodsumowanie adds it to the gross total.
QWidget* TF_tbl_DokSprzedazy::buildPage4() {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    m_gridSuma = makeTable(QStringLiteral("CBGridSuma"),
                           {QStringLiteral("VAT"), QStringLiteral("Wartość VAT"), QStringLiteral("Wartość netto"),
                            QStringLiteral("Wartość brutto")},
                           {32, 110, 110, 110});
    h->addWidget(m_gridSuma, 1);
    auto* f = new QFormLayout;
    m_labWaga = new QLabel(QStringLiteral("0,000 kg"));
    m_labWaga->setObjectName(QStringLiteral("labWagaTowaru"));
    m_labDoZap = new QLabel(QStringLiteral("0,00"));
    m_labDoZap->setObjectName(QStringLiteral("labDoZap"));
    QFont big = m_labDoZap->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    m_labDoZap->setFont(big);
    f->addRow(QStringLiteral("Waga towaru"), m_labWaga);
    f->addRow(QStringLiteral("Do zapłaty"), m_labDoZap);
    f->addRow(QStringLiteral("Odsetki na dzień"),
              edit(MainSource(), QStringLiteral("DBEOdsNaDzien"), QStringLiteral("OdsNaDzien"), 90));
    f->addRow(QStringLiteral("kwota"),
              edit(MainSource(), QStringLiteral("DBEOdsNaDzienWart"), QStringLiteral("OdsNaDzienWart"), 90));
    h->addLayout(f);
    return page;
}

QWidget* TF_tbl_DokSprzedazy::buildPage5() {
    TDataSource* src = MainSource();
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(row(QStringLiteral("Nr identyfikacyjny"),
                     {edit(src, QStringLiteral("DBEDokHandNr"), QStringLiteral("DokHandNr"), 100)}));
    v->addWidget(row(QStringLiteral("Data wysyłki"),
                     {edit(src, QStringLiteral("DBEDokHandDataWysylki"), QStringLiteral("DokHandDataWysylki"), 90)}));
    auto* car = new QLabel(QStringLiteral("Parametry samochodu"));
    QFont b = car->font();
    b.setBold(true);
    car->setFont(b);
    v->addWidget(car);
    // One captioned vehicle field: the caption, the dataset field and the unit printed after the
    // editor, empty where there is none.
    struct Car {
        const char* label;
        const char* field;
        const char* unit;
    };
    const Car cars[] = {{"Nr nadwozia", "A_NrNadwozia", ""},
                        {"Pojemność silnika", "A_PojSilnika", "[cm3]"},
                        {"Nr silnika", "A_NrSilnika", ""},
                        {"Moc silnika", "A_MocSilnika", "[KW]"},
                        {"Rok produkcji", "A_RokProd", ""},
                        {"Stan licznika", "A_StanLicznika", ""},
                        {"Typ nadwozia", "A_TypNadwozia", ""},
                        {"Kolor", "A_Kolor", ""},
                        {"Liczba miejsc", "A_LiczbaMiejsc", ""},
                        {"Paliwo", "A_Paliwo", ""},
                        {"Nr karty pojazdu", "A_NrKartyPoj", ""},
                        {"Nr książ. gwar.", "A_NrKartGwar", ""},
                        {"Nr SAD", "A_NrSAD", ""},
                        {"z dnia", "A_DataSAD", ""},
                        {"Homologacja", "A_Homol", ""}};
    auto* grid = new QGridLayout;
    int i = 0;
    // Lays the fields out two to a line, three grid columns each. The fourth field has i = 3, so
    // it goes to row 1 with its caption in column 3, editor in column 4 and unit in column 5. The
    // captions have Polish letters and are read as UTF-8; field names and units are plain Latin-1.
    for (const Car& c : cars) {
        const int r = i / 2, col = (i % 2) * 3;
        grid->addWidget(new QLabel(QString::fromUtf8(c.label)), r, col);
        // The editor's object name is "DBE" with the field name after it, for example DBEA_Kolor.
        grid->addWidget(
            edit(src, QStringLiteral("DBE") + QString::fromLatin1(c.field), QString::fromLatin1(c.field), 160), r,
            col + 1);
        grid->addWidget(new QLabel(QString::fromLatin1(c.unit)), r, col + 2);
        ++i;
    }
    v->addLayout(grid);
    v->addStretch(1);
    return page;
}

// Builds the note page. A plain text editor has no field binding of its own, so a TFieldLink owned
// by the editor joins it to OpisDokum in both directions.
QWidget* TF_tbl_DokSprzedazy::buildPage6() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Notatka")));
    auto* copy = new QPushButton(QStringLiteral("Skopiuj notatkę"));
    copy->setObjectName(QStringLiteral("btnCopyNote"));
    top->addWidget(copy);
    top->addStretch(1);
    v->addLayout(top);
    m_notatka = new QPlainTextEdit;
    m_notatka->setObjectName(QStringLiteral("DBM_Notatka"));
    v->addWidget(m_notatka, 1);
    m_notatkaLink = new TFieldLink(m_notatka);
    m_notatkaLink->setDataSource(MainSource());
    m_notatkaLink->DataField = QStringLiteral("OpisDokum");
    // The text is replaced only when it differs, because setPlainText puts the cursor back at the
    // start: without the test each keystroke written to the field could come back and move it.
    // Signals are blocked so that showing a note isn't taken for an edit.
    m_notatkaLink->OnDataChange = [this] {
        const QSignalBlocker b(m_notatka);
        TField* f = m_notatkaLink->field();
        const QString t = f ? f->asString() : QString();
        if (m_notatka->toPlainText() != t)
            m_notatka->setPlainText(t);
        m_notatka->setReadOnly(!m_notatkaLink->editing());
    };
    // The field follows the text while it is typed. Comparing first avoids setting a value that is
    // already there.
    connect(m_notatka, &QPlainTextEdit::textChanged, this, [this] {
        TField* f = m_notatkaLink->field();
        if (f && m_notatkaLink->editing() && f->asString() != m_notatka->toPlainText())
            f->setValue(m_notatka->toPlainText());
    });
    connect(copy, &QPushButton::clicked, this, [this] { KopiujNotatke(); });
    return page;
}

// Restores the kind used last time, FaVat when none is remembered and the first in the box when
// the caption isn't found. The flag holds back the box's signal, so the list is loaded once, by
// kindChanged at the end, after the VAT rates are ready. stateChanged then puts the controls in
// the browsing state.
void TF_tbl_DokSprzedazy::AfterShowData() {
    m_loading = true;
    const QString remembered = LoadKeyValue(kSection, QStringLiteral("TypDok"));
    const int i = m_cbTypDok->findText(kindName(remembered.isEmpty() ? QStringLiteral("FaVat") : remembered));
    m_cbTypDok->setCurrentIndex(i >= 0 ? i : 0);
    m_loading = false;
    m_filtrUID.clear();
    m_lstVat->clear();
    m_lstVat->addItems(StawkiVAT(MainConnection()));
    m_btnWplata->setEnabled(UprawnionyDoKasy());
    if (F_MDI)
        F_MDI->ShowKasaStatus();
    kindChanged();
    stateChanged(false);
}

// The client's discount list is closed with the window it serves, and the search window is given
// the dataset before the base class takes over the closing.
void TF_tbl_DokSprzedazy::closeEvent(QCloseEvent* e) {
    CloseListaUpustowKlienta();
    if (F_Search && m_dok)
        F_Search->SearchCurrentRecord(m_dok);
    TDataWindow::closeEvent(e);
}

// Code of the chosen kind, found by comparing its caption with those of the known kinds; empty
// when nothing is chosen or nothing matches. Callers compare codes, so a change of a caption in
// the settings doesn't affect them.
QString TF_tbl_DokSprzedazy::GetTypDok() const {
    const QString t = m_cbTypDok->currentText().trimmed();
    for (const QString& k : TypyDokSprz())
        if (!t.isEmpty() && kindName(k) == t)
            return k;
    return {};
}

// Takes the caption, not the code; callers go through kindName. Letter case doesn't matter, and an
// unknown caption leaves the box as it is. kindChanged runs in either case and clears the UID
// filter, so a filter has to be set after this call.
void TF_tbl_DokSprzedazy::SetTypDok(const QString& name) {
    for (int i = 0; i < m_cbTypDok->count(); ++i)
        if (m_cbTypDok->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_loading = true;
            m_cbTypDok->setCurrentIndex(i);
            m_loading = false;
            break;
        }
    kindChanged();
}

// Reads the list again. It does nothing while a document is being edited, since closing the
// dataset would lose the changes. With `all` set the single-document filter is ignored, otherwise
// m_filtrUID is passed on.
void TF_tbl_DokSprzedazy::LoadMainTab(bool all, bool rebuild) {
    Q_UNUSED(rebuild);
    if (!m_dok || m_dok->isEditing() || !SysVars)
        return;
    const TBoundSql q =
        ListaDokSprzedazy(all, G().CurrentMag, GetTypDok(), SysVars->OkresSpraw.Symbol, all ? QString() : m_filtrUID);
    // The current document's UID is taken before closing, so the cursor can return to it after the
    // reload. If the new list doesn't contain it, the cursor stays where opening left it.
    const QString keep =
        m_dok->active() && !m_dok->isEmpty() ? m_dok->fieldByName(QStringLiteral("UID")).asString() : QString();
    m_dok->close();
    m_dok->setSQL(q.sql, q.params);
    m_dok->open();
    if (!keep.isEmpty())
        m_dok->locate({QStringLiteral("UID")}, {keep}, loCaseInsensitive);
    // Called directly so that m_dokUID and the page in view match the new list even when it is
    // empty or the cursor didn't move.
    afterScroll();
}

bool TF_tbl_DokSprzedazy::GetAllRecords() {
    Guarded([this] { LoadMainTab(true, false); });
    return true;
}

// Fills the parameters of a printout of one sales document. A document being edited has values not
// yet in the database, so both the template and the request as a whole get a refusal text. Without
// a UID only the template is refused, and the parameters are still filled.
void FillSalesDocumentRequest(TReportRequest& r, const QString& uid, const QString& typ, int nrDok, int nrMag,
                              bool editing) {
    r.SalesType = typ;
    r.AddWindowParam();
    r.Kierunek = 2;
    r.Template.Dokument = QStringLiteral("F");
    if (editing || uid.isEmpty()) {
        r.Template.Refusal = QStringLiteral("Wybierz dokument do wydruku, który nie jest w stanie edycji");
    } else {
        r.Template.UID = uid;
        r.Template.TypFa = typ;
        r.Template.TypFaFromDocument = true;
    }
    if (editing) {
        r.Refusal =
            QStringLiteral("Parametry do wydruku z okna dokumentu sprzedaży muszą być pobrane z bieżącego dokumentu !");
        // The kind and the window parameter are already set at this point; the values that
        // identify a document are left out of a refused request.
        return;
    }
    r.SalesUid = uid;
    r.Params.SetValue(QStringLiteral("NrMag"), TReportRequest::Mag4(r.CurrentMag));
    r.Params.SetValue(QStringLiteral("Faktura1_TypDok"), typ);
    r.Params.SetValue(QStringLiteral("NrDok"), nrDok);
    r.Params.SetValue(QStringLiteral("DokSprz_UID"), uid);
    r.Params.SetValue(QStringLiteral("DokSprz_NrMag"), nrMag);
}

// Passes the UID and number only for a current document that isn't being edited. Otherwise it
// passes an empty UID and 0, and the editing flag decides which refusal FillSalesDocumentRequest
// gives.
void TF_tbl_DokSprzedazy::FillReportParams(TReportRequest& r) const {
    const bool maDokument = m_dok && m_dok->active() && !m_dok->isEmpty();
    const bool editing = maDokument && m_dok->isEditing();
    const bool biezacy = maDokument && !editing;
    FillSalesDocumentRequest(r, biezacy ? m_dok->fieldByName(QStringLiteral("UID")).asString() : QString(), GetTypDok(),
                             biezacy ? m_dok->fieldByName(QStringLiteral("NrDokumentu")).asString().toInt() : 0,
                             r.CurrentMag, editing);
}

// A search result would replace the rows under an open edit, so it is not loaded then. afterScroll
// is called afterwards to bring the pages in line with the new rows.
void TF_tbl_DokSprzedazy::LoadSearchResult(TDataSet* target, const QString& sql, const QVariantList& params) {
    if (m_dok->isEditing())
        return;
    TDataWindow::LoadSearchResult(target, sql, params);
    afterScroll();
}

// Starts the search from the warehouse and kind on screen, so that it first looks where the user
// is.
void TF_tbl_DokSprzedazy::SetSearchDefaults(TF_Search& search) {
    if (m_dok->isEditing())
        return;
    search.SetKeyValue(QStringLiteral("NrMag"), QString::number(G().CurrentMag), false);
    search.SetKeyValue(QStringLiteral("Typ"), GetTypDok(), false);
}

// Reacts to a new kind: drops the single-document filter, remembers the kind for the next opening,
// then reloads. While browsing that means the list; for a document being inserted the kind goes
// into ZmienNaTyp and the stock candidates are read again, as they depend on it. The captions
// follow in each state.
void TF_tbl_DokSprzedazy::kindChanged() {
    m_filtrUID.clear();
    const QString typ = GetTypDok();
    SaveKeyValue(kSection, QStringLiteral("TypDok"), typ);
    if (!editing()) {
        LoadMainTab(false, true);
        if (Navigator())
            Navigator()->setButtons(typ == QLatin1String("FaDoPar") ? 1022 : 1023);
    } else if (m_dok->state() == DataSetState::Insert) {
        m_dok->fieldByName(QStringLiteral("ZmienNaTyp")).setValue(typ);
        PobierzListeDokTrans();
    }
    m_panPrzyczyna->setVisible(IsCorrectionType(typ));
    m_btnFaZPar->setVisible(typ == QLatin1String("Paragon"));
    // Column 2 holds the net or the gross price depending on the kind, and pobierzSzczegoly fills
    // it by the same test. The editor's label copies the header, so the two can't disagree.
    m_gridSzcz->horizontalHeaderItem(2)->setText(IsNetPricedType(typ) ? QStringLiteral("Cena netto")
                                                                      : QStringLiteral("Cena brutto"));
    m_labUpdateCena->setText(m_gridSzcz->horizontalHeaderItem(2)->text());
}

bool TF_tbl_DokSprzedazy::editing() const {
    return m_dok && m_dok->isEditing();
}

// Client number of the current document, or -1 when there is none or the field is null. 0 counts
// as a number, so callers test for >= 0. The first document inserted into an empty list is let
// through by the editing() test.
int TF_tbl_DokSprzedazy::currentClient() const {
    if (!m_dok || !m_dok->active() || (m_dok->isEmpty() && !editing()))
        return -1;
    TField& f = m_dok->fieldByName(QStringLiteral("IDOdbiorcy"));
    return f.isNull() ? -1 : int(f.asInteger());
}

// Sets the controls for the dataset's present state. The kind can't be changed while editing,
// stock documents can be chosen only for a new document, and the line correction panel belongs to
// an existing one.
void TF_tbl_DokSprzedazy::stateChanged(bool inEdit) {
    Q_UNUSED(inEdit);
    const bool ed = editing();
    const bool ins = m_dok && m_dok->state() == DataSetState::Insert;
    // Details (index 2) stay in front when an existing document goes in or out of editing, so the
    // user can correct lines at once. From another page, and for a new document, the window goes
    // to the header data.
    if (!(m_pages->currentIndex() == 2 && !ins))
        m_pages->setCurrentIndex(0);
    m_tabPan1->setEnabled(ed);
    m_cbTypDok->setEnabled(!ed);
    m_typDokPan->setEnabled(true);
    m_selectPan->setEnabled(ins);
    m_updatePan->setVisible(m_dok && m_dok->state() == DataSetState::Edit);
    // Back in browsing, what was gathered for choosing stock documents is thrown away.
    // criterionChanged is called directly because setCurrentIndex(-1) sends no signal when nothing
    // was selected, and the table has to be emptied then too.
    if (!ed) {
        m_labNumery->setText(QStringLiteral("Numery dokumentów"));
        m_cbNumery->clear();
        m_labFirma->hide();
        m_cbKryterium->setCurrentIndex(-1);
        criterionChanged();
        CloseListaUpustowKlienta();
        if (F_Search)
            F_Search->CloseResult();
    }
    if (ins)
        m_labFirma->hide();
    if (m_dok && m_dok->state() == DataSetState::Edit) {
        // The number of an existing document can't be changed by hand. The navigator's EditFocus
        // points at this very editor, so the focus is moved to the issue date.
        m_edNrDok->setEnabled(false);
        m_btnListaUpustow->setEnabled(MaUpustyKlienta(MainConnection(), currentClient()));
        m_edDataWyst->setFocus();
    } else {
        m_edNrDok->setEnabled(true);
    }
    m_btnRozliczenie->setEnabled(!ed);
    m_btnFaZPar->setEnabled(!ed);
    m_notatka->setReadOnly(!ed);
}

// Brings everything outside the list in line with its current row: the UID, the days of the term,
// the page in view, the status buttons and the client's data. Besides the dataset's own scrolling,
// LoadMainTab, the search and the page switch call it, so it must be harmless to run twice on one
// row.
void TF_tbl_DokSprzedazy::afterScroll() {
    if (!m_dok || !m_dok->active())
        return;
    // The tick for changing the whole document must not carry over to the next one, where it would
    // widen a correction meant for one line.
    m_chkAll->setChecked(false);
    // An empty list gives an empty UID, which the page readers take as "nothing to show". A
    // document being inserted counts although the list has no rows.
    m_dokUID = m_dok->isEmpty() && !editing() ? QString() : m_dok->fieldByName(QStringLiteral("UID")).asString();
    {
        const QSignalBlocker b(m_edTerminDni);
        const QDate w =
            m_dok->isEmpty() && !editing() ? QDate() : m_dok->fieldByName(QStringLiteral("DataWystawienia")).asDate();
        m_edTerminDni->setText(QString::number(
            w.isValid() ? DniTerminu(w, m_dok->fieldByName(QStringLiteral("TerminZaplaty")).asDate()) : 0));
    }
    // A new document has nothing saved to read, and the stock table then holds candidates with the
    // user's ticks, which a reload would wipe out. Otherwise only the page in view is read, to
    // spare queries while scrolling.
    if (m_dok->state() != DataSetState::Insert) {
        const int page = m_pages->currentIndex();
        if (page == 1)
            pobierzListeDodanychDokTrans();
        if (page == 2)
            pobierzSzczegoly();
        if (page == 2 || page == 3)
            pobierzPodsumowanie();
    }
    updateStatusWidgets();
    if (m_dok->isEmpty() && !editing())
        return;
    pobierzInfoKlienta();
    loadPersonsAndVehicles();
}

// Writes the current document's marks on the status buttons. With no document, or during editing,
// only the letters stay, which matches KliknijStatus refusing to act then.
void TF_tbl_DokSprzedazy::updateStatusWidgets() {
    const bool has = m_dok->active() && !m_dok->isEmpty() && !editing();
    auto text = [&](const char* f) { return has ? m_dok->fieldByName(QString::fromLatin1(f)).asString() : QString(); };
    m_btnZ->setText(QStringLiteral("Z.: ") + text("FaZatw"));
    m_btnP->setText(QStringLiteral("P: ") + text("FaZaf"));
    m_btnD->setText(QStringLiteral("D: ") +
                    (has ? (m_dok->fieldByName(QStringLiteral("Drukowano")).asBoolean() ? QStringLiteral("Tak")
                                                                                        : QStringLiteral("Nie"))
                         : QString()));
}

// Fills a new document with its starting values and prepares the stock page. Fields left empty
// here, the client above all, are for the user, and entering the client brings further defaults
// through clientChanged.
void TF_tbl_DokSprzedazy::afterInsert() {
    // The exchange rate is handed to the save through the session, so one chosen for an earlier
    // document has to be cleared before this one begins.
    if (SysVars)
        SysVars->SetSessionVar(QStringLiteral("KursDlaDokSprz"), QString());
    m_filtrUID.clear();
    // The UID is made here and not by the save, because ticks and the exchange rate are recorded
    // under it before the row exists in the table.
    m_dokUID = QUuid::createUuid().toString().toUpper();
    const QString typ = GetTypDok();
    const QDate ref = DataPodpowiedziNumeru(SysVars ? SysVars->OkresSpraw.DataOd : QDate(), G().DataPracy);
    const TPrefixSuffix ps = PodpowiedzPrefixSuffix(MainConnection(), G().CurrentMag, ref, typ);
    auto set = [this](const char* f, const QVariant& v) { m_dok->fieldByName(QString::fromLatin1(f)).setValue(v); };
    set("Prefix", ps.prefix);
    set("Suffix", ps.suffix);
    set("ID_CentraSprz", G().CentrumSprzedazy > 0 ? QVariant(G().CentrumSprzedazy) : QVariant());
    set("NrDokumentu", 0);
    set("UID", m_dokUID);
    set("NrMag", G().CurrentMag);
    set("Typ", typ);
    set("ZmienNaTyp", typ);
    set("DataWystawienia", G().DataPracy);
    set("DataSprzedazy", G().DataPracy);
    set("TerminZaplaty", G().DataPracy);
    m_edTerminDni->setText(QStringLiteral("0"));
    QVariant bank;
    // m_bankKlienta belongs to the client looked up last: above 0 it is used, and with 0 or -1 the
    // warehouse's default bank is. Entering a client with a bank of its own replaces the value
    // later.
    if (m_bankKlienta > 0) {
        bank = m_bankKlienta;
    } else {
        bank = DomyslnyBankWlasny(MainConnection(), G().CurrentMag);
    }
    set("IDBanku", bank);
    set("DlaPlatnika", false);
    const QString ident = KolejnyNrIdent(MainConnection());
    set("DokHandNr", ident.isEmpty() ? QVariant() : QVariant(ident));
    // Receipts and FaVatPar start from the second criterion in the box, the other kinds from the
    // remembered one. Nothing remembered gives index -1, so no criterion is selected.
    if (typ != QLatin1String("Paragon") && typ != QLatin1String("FaVatPar")) {
        int i = m_cbKryterium->findText(LoadKeyValue(kSection, QStringLiteral("CbPobierzDokumenty")));
        // Index 7 is criterion 8, which searches with -1 in place of the warehouse. It is turned
        // into index 3, criterion 4, the same search by client within the current warehouse, so
        // the wider one has to be picked anew for each document.
        if (i == 7)
            i = 3;
        m_cbKryterium->setCurrentIndex(i);
    } else {
        m_cbKryterium->setCurrentIndex(1);
    }
    const QString dni = LoadKeyValue(kSection, QStringLiteral("CbListaDni"));
    if (!dni.isEmpty())
        m_cbDni->setCurrentText(dni);
    // Called directly because setCurrentIndex sends no signal when the index stays the same, while
    // the panels and DlaPlatnika still have to be set for the new document.
    criterionChanged();
    m_gridDokTrans->setRowCount(0);
    m_panListaInfo->setText(QStringLiteral("Lista (pusta)"));
}

// For a new document the candidates are read again, since most criteria pass the client on. The
// client's defaults are then filled in for an existing document as well.
void TF_tbl_DokSprzedazy::clientChanged() {
    if (m_dok->state() == DataSetState::Insert)
        Guarded([this] { PobierzListeDokTrans(); });
    pobierzInfoKlienta();
}

// Shows the client's name and remembers its bank; while editing it also writes the client's
// defaults into the document: payment, term, the receiving person and bank. Those overwrite what
// was there, so it should run during editing only when the client really changes.
void TF_tbl_DokSprzedazy::pobierzInfoKlienta() {
    // -1 means no known client, 0 a client without a bank of its own, and a greater value that
    // bank's ID.
    m_bankKlienta = -1;
    const int id = currentClient();
    const auto k = id >= 0 ? KlientSprz(MainConnection(), id) : std::nullopt;
    const bool ed = editing();
    // No such client. While editing, the payment and the receiver of the invoice are emptied, as
    // they came from the previous client. clear() on the days doesn't emit textEdited, so the term
    // itself stays.
    if (!k) {
        if (ed) {
            PlaySoundCode(QStringLiteral("2"));
            m_dok->fieldByName(QStringLiteral("SposobZaplaty")).clear();
            m_dok->fieldByName(QStringLiteral("FaktureOdebral")).clear();
            m_edTerminDni->clear();
        }
        m_labFirma->hide();
        return;
    }
    m_labFirma->setText(k->nazwa);
    m_labFirma->show();
    m_bankKlienta = k->bankWlasny;
    if (!ed)
        return;
    const QString typ = GetTypDok();
    // Receipts and FaVatPar are paid in cash at once: whatever the client's terms say, the payment
    // is "Gotówka" and the term 0 days, which is the issue date.
    const bool kasa = typ == QLatin1String("Paragon") || typ == QLatin1String("FaVatPar");
    m_dok->fieldByName(QStringLiteral("SposobZaplaty")).setValue(kasa ? QStringLiteral("Gotówka") : k->sposobZaplaty);
    m_edTerminDni->setText(kasa ? QStringLiteral("0") : QString::number(k->dniDoZaplaty));
    // setText above doesn't start the recalculation, so the term date is worked out here.
    terminDniChanged();
    if (IsCorrectionType(typ)) {
        m_dok->fieldByName(QStringLiteral("FaktureOdebral")).clear();
        m_dok->fieldByName(QStringLiteral("TowarOdebral")).clear();
    } else {
        // A client with a dated statement needs no name here: the text refers to the statement and
        // its date. Without one the field is set to null, which also removes the text left by a
        // previous client.
        m_dok->fieldByName(QStringLiteral("FaktureOdebral"))
            .setValue(k->dataOswiadczenia.isValid()
                          ? QVariant(QStringLiteral("Wg oświadczenia z dnia: %1").arg(DateText(k->dataOswiadczenia)))
                          : QVariant());
    }
    // A client without its own bank leaves the document's bank as it is, so the default set by
    // afterInsert survives.
    if (m_bankKlienta != 0) {
        m_dok->fieldByName(QStringLiteral("IDBanku")).setValue(m_bankKlienta);
    }
    PlaySoundCode(QStringLiteral("3"));
    loadPersonsAndVehicles();
}

// Replaces the suggestions in the three boxes with the client's authorised persons and vehicles.
// clear() would empty the typed text too, so it is kept and put back, and signals are blocked so
// that the empty moment in between isn't written to the field.
void TF_tbl_DokSprzedazy::loadPersonsAndVehicles() {
    const int id = currentClient();
    const QStringList osoby = id >= 0 ? OsobyUprawnione(MainConnection(), id) : QStringList();
    for (QComboBox* cb : {m_faktureOdebral, m_towarOdebral}) {
        const QSignalBlocker b(cb);
        const QString keep = cb->currentText();
        cb->clear();
        cb->addItems(osoby);
        cb->setEditText(keep);
    }
    const QSignalBlocker b(m_pojazd);
    const QString keep = m_pojazd->currentText();
    m_pojazd->clear();
    if (id >= 0)
        m_pojazd->addItems(PojazdyUprawnione(MainConnection(), id));
    m_pojazd->setEditText(keep);
}

// Sets the term to the issue date plus the typed days: 14 days from 1 March give 15 March. Without
// an issue date the working date is the base. It runs at each keystroke, so it gives no message
// about bad text.
void TF_tbl_DokSprzedazy::terminDniChanged() {
    if (!editing())
        return;
    QDate base = m_dok->fieldByName(QStringLiteral("DataWystawienia")).asDate();
    if (!base.isValid())
        base = G().DataPracy;
    // No days yet is the issue date; days that are no number change nothing (told when the edit is left).
    const QString t = m_edTerminDni->text().trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (t.isEmpty() || ok)
        m_dok->fieldByName(QStringLiteral("TerminZaplaty")).setValue(ok ? base.addDays(n) : base);
}

// An empty result means the date is accepted. The sale date is checked only for kinds that
// DataSprzedazyWOkresie names, the issue date for all; DateInPeriod returns the check itself,
// which is then applied to the value.
QString TF_tbl_DokSprzedazy::dateRefusal(bool sale, const QVariant& value) const {
    if (sale && !DataSprzedazyWOkresie(GetTypDok()))
        return {};
    return DateInPeriod(sale)(value);
}

// Shows the panel the criterion needs: the number list for 1, the days for 5 and 6, none for the
// others or when nothing is selected. The table is emptied because its rows came from the previous
// criterion.
void TF_tbl_DokSprzedazy::criterionChanged() {
    m_gridDokTrans->setRowCount(0);
    m_panListaInfo->setText(QStringLiteral("Lista (pusta)"));
    m_panNumery->hide();
    m_panDni->hide();
    const int k = m_cbKryterium->currentData().toInt();
    // Reset first and set again for criterion 7 below, so going from 7 to another criterion takes
    // the mark off the document.
    if (editing())
        m_dok->fieldByName(QStringLiteral("DlaPlatnika")).setValue(false);
    if (k == 1)
        m_panNumery->show();
    if (k == 5 || k == 6)
        m_panDni->show();
    if (k == 7 && editing())
        m_dok->fieldByName(QStringLiteral("DlaPlatnika")).setValue(true);
}

// Reads the stock documents that can be bound to the new document, by the chosen criterion.
// Outside an insert, or without a criterion, it does nothing, so the handlers may call it freely.
// The current ticks come back from the database with the rows.
void TF_tbl_DokSprzedazy::PobierzListeDokTrans() {
    const int k = m_cbKryterium->currentData().toInt();
    if (k < 1 || !m_dok->active() || m_dok->state() != DataSetState::Insert)
        return;
    const int client = currentClient();
    // Cleared before the checks that can end the method, so ZaznaczWiersz doesn't go on in payer
    // mode after the criterion has changed.
    m_trybPlatnika = false;
    // Criteria are numbered from 1 and the table from 0. One that needs a client stops here with a
    // message when the document has none.
    if (KryteriaDokTrans()[k - 1].wymagaKlienta && client < 0) {
        ShowDialog(dkUwaga, QStringLiteral("\r\n") + GetMsg(QStringLiteral("MSGDLG_39")), dbZamknij, nullptr, 0,
                   QStringLiteral("8"), true);
        return;
    }
    TKryteriaListy q;
    q.uid = m_dokUID;
    q.nrMag = G().CurrentMag;
    q.typ = GetTypDok();
    q.klientDok = client >= 0 ? QString::number(client) : QString();
    switch (k) {
    case 1: {
        QStringList n;
        for (int i = 0; i < m_cbNumery->count(); ++i)
            n << m_cbNumery->itemText(i);
        // With no numbers entered "0" is passed, so the list of numbers handed to the query is
        // never an empty string.
        q.numery = n.isEmpty() ? QStringLiteral("0") : n.join(QLatin1Char(','));
        q.klient = q.klientDok;
        break;
    }
    case 2:
    case 3: {
        // The stock-documents window hands over its current document (from its documents level on) or code.
        const auto* d = qobject_cast<const TF_DokList*>(FindOpenForm(QStringLiteral("TF_DokList")));
        if (!d)
            return;
        if (k == 2) {
            if (d->GetListLevel() < 2 || d->CurrDokUID().isEmpty())
                return;
            q.uidDokTrans = d->CurrDokUID();
        } else {
            return;
        }
        break;
    }
    // Three searches by the document's client. 7 takes the client as the payer and turns on payer
    // mode for the ticks; 8 passes -1 instead of the warehouse; 4 changes nothing more.
    case 4:
    case 7:
    case 8:
        q.klient = q.klientDok;
        q.platnik = k == 7;
        m_trybPlatnika = k == 7;
        if (k == 8)
            q.nrMag = -1;
        break;
    case 5:
        q.klient = q.klientDok;
        q.dni = m_cbDni->currentText();
        break;
    case 6:
        q.dni = m_cbDni->currentText();
        break;
    default:
        break;
    }
    m_panListaInfo->setText(QStringLiteral("Lista (pobieranie...)"));
    fillStockGrid(ListaDokTrans(MainConnection(), q), true);
    // Rows can come back already ticked. The rate is recorded under the sales document's UID, so
    // one proposal is enough, made from the first ticked row.
    for (int r = 0; r < m_gridDokTrans->rowCount(); ++r)
        if (m_gridDokTrans->item(r, 0)->checkState() == Qt::Checked) {
            zaproponujKurs(r);
            break;
        }
}

void TF_tbl_DokSprzedazy::zaproponujKurs(int r) {
    // The rate window shows itself only for a foreign currency; the rate chosen goes with the save.
    PoprawKursDokumentu(m_gridDokTrans->item(r, 7)->text(), m_dokUID, false,
                        m_dok->fieldByName(QStringLiteral("DataWystawienia")).asDate());
}

// Lists the stock documents bound to a saved document. The first one's currency becomes the one
// money() prints; with none bound it is empty.
void TF_tbl_DokSprzedazy::pobierzListeDodanychDokTrans() {
    m_panListaInfo->setText(QStringLiteral("Lista (pobieranie...)"));
    const DbRows rows = m_dokUID.isEmpty() ? DbRows() : ListaDokTransView(MainConnection(), m_dokUID);
    m_walutaDok = rows.isEmpty() ? QString() : CurrencyToLower(rows.first().str(QStringLiteral("Waluta")));
    fillStockGrid(rows, false);
}

// Fills the stock table for both uses: `candidates` only says which column the rate text comes
// from. Colours mark documents of the working date, those of the document's own client while
// editing, foreign currencies and filled-in rates.
void TF_tbl_DokSprzedazy::fillStockGrid(const DbRows& rows, bool candidates) {
    m_gridDokTrans->setRowCount(0);
    m_gridDokTrans->setRowCount(int(rows.size()));
    const bool ins = m_dok->state() == DataSetState::Insert;
    const int client = currentClient();
    QDate latest;
    int r = 0;
    for (const DbRow& d : rows) {
        auto* check = cell(QString(), kCenter);
        // An item without a check state draws no box at all, so ticks appear only while a new
        // document is being made.
        if (ins)
            check->setCheckState(d.boolean(QStringLiteral("Selected")) ? Qt::Checked : Qt::Unchecked);
        m_gridDokTrans->setItem(r, 0, check);
        m_gridDokTrans->setItem(
            r, 1,
            cell(ins ? (d.boolean(QStringLiteral("DokTransSzcz")) ? QStringLiteral("✔") : QStringLiteral("–"))
                     : QString(),
                 kCenter));
        m_gridDokTrans->setItem(r, 2, cell(d.str(QStringLiteral("KodDok")), kCenter));
        m_gridDokTrans->setItem(r, 3, cell(d.str(QStringLiteral("Nr_dokum")), kRight));
        m_gridDokTrans->setItem(r, 4, cell(d.str(QStringLiteral("Suffix")), kCenter));
        const QDate date = d.date(QStringLiteral("Data_wystawienia"));
        auto* dc = cell(DateText(date), kCenter);
        if (date == G().DataPracy)
            dc->setBackground(QColor(255, 220, 0));
        m_gridDokTrans->setItem(r, 5, dc);
        auto* cc = cell(d.str(QStringLiteral("IDOdbiorcy")), kRight);
        if (editing() && d.integer(QStringLiteral("IDOdbiorcy")) == client)
            cc->setBackground(QColor(240, 220, 255));
        m_gridDokTrans->setItem(r, 6, cc);
        auto* wc = cell(d.str(QStringLiteral("Waluta")), kCenter);
        if (!WalutaKrajowa(d.str(QStringLiteral("Waluta")), SysVars ? SysVars->WAL : QString()))
            wc->setBackground(QColor(128, 255, 192));
        m_gridDokTrans->setItem(r, 7, wc);
        const QString kurs = candidates ? d.str(QStringLiteral("Kurs")) : d.str(QStringLiteral("Custom"));
        auto* kc = cell(kurs, G().ZSLP ? Qt::AlignLeft | Qt::AlignVCenter : kRight);
        if (!G().ZSLP && !kurs.isEmpty())
            kc->setBackground(QColor(104, 223, 208));
        m_gridDokTrans->setItem(r, 8, kc);
        m_gridDokTrans->setItem(r, 9, cell(d.str(QStringLiteral("Opis"))));
        m_gridDokTrans->setItem(r, 10, cell(d.str(QStringLiteral("UID_DokTrans"))));
        if (!latest.isValid() || date > latest)
            latest = date;
        ++r;
    }
    m_panListaInfo->setText(rows.isEmpty() ? QStringLiteral("Lista (pusta)")
                                           : QStringLiteral("Lista (pozycji: %1)").arg(rows.size()));
    // While editing, the sale date is proposed as the latest issue date among the listed
    // documents, ticked or not, but no further back than twelve months before the working date.
    // With 10 May as the working date, documents of 3 April and 2 May give 2 May; a single one
    // from two years back gives 10 May of last year.
    if (editing() && latest.isValid()) {
        const QDate floor = G().DataPracy.addMonths(-12);
        m_dok->fieldByName(QStringLiteral("DataSprzedazy")).setValue(latest < floor ? floor : latest);
    }
}

// Ticks or unticks a stock document. The database is asked first and the box changes only when it
// agreed, so the table doesn't show a binding that wasn't made. False for a row out of range,
// outside an insert, or on refusal.
bool TF_tbl_DokSprzedazy::ZaznaczWiersz(int r, bool on) {
    if (m_dok->state() != DataSetState::Insert || r < 0 || r >= m_gridDokTrans->rowCount())
        return false;
    // In payer mode the listed documents may belong to various clients, so the row's own client is
    // sent. Otherwise it is the client of the sales document, or an empty text when none is
    // entered yet.
    const QString client = m_trybPlatnika ? m_gridDokTrans->item(r, 6)->text()
                                          : (currentClient() >= 0 ? QString::number(currentClient()) : QString());
    bool ok = false;
    Guarded([&] { ok = ZaznaczDokTrans(MainConnection(), m_dokUID, m_gridDokTrans->item(r, 10)->text(), on, client); });
    if (ok)
        m_gridDokTrans->item(r, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    // Unticking needs no rate, so the proposal follows only a successful tick.
    if (ok && on)
        zaproponujKurs(r);
    return ok;
}

// Fills the table with the document's lines, priced net or gross by the kind. selectLine finds a
// line again by its row number in a fresh result of the same query, so the table must keep the
// query's order and must not be sorted.
void TF_tbl_DokSprzedazy::pobierzSzczegoly() {
    m_gridSzcz->setRowCount(0);
    if (m_dokUID.isEmpty())
        return;
    const bool net = IsNetPricedType(GetTypDok());
    const DbRows rows = DokSprzedazySzcz(MainConnection(), m_dokUID);
    m_gridSzcz->setRowCount(int(rows.size()));
    int r = 0;
    for (const DbRow& d : rows) {
        m_gridSzcz->setItem(r, 0, cell(d.str(QStringLiteral("Nazwa"))));
        // A missing amount is shown as zero here and in the cells below.
        m_gridSzcz->setItem(r, 1, cell(FormatNumber(d.money(QStringLiteral("Ilosc")).value_or(Currency()), 3), kRight));
        auto* p =
            cell(money(d.money(net ? QStringLiteral("CenaNetto") : QStringLiteral("CenaBrutto")).value_or(Currency())),
                 kRight);
        p->setBackground(QColor(128, 255, 128));
        m_gridSzcz->setItem(r, 2, p);
        const Currency u = d.money(QStringLiteral("UpustProcent")).value_or(Currency());
        auto* uc = cell(FormatNumber(u, 2), kCenter);
        if (!u.isZero())
            uc->setBackground(QColor(192, 224, 255));
        m_gridSzcz->setItem(r, 3, uc);
        auto* pr = cell(money(d.money(net ? QStringLiteral("CenaRN") : QStringLiteral("CenaRB")).value_or(Currency())),
                        kRight);
        pr->setBackground(QColor(0, 230, 0));
        m_gridSzcz->setItem(r, 4, pr);
        const QString vat = d.str(QStringLiteral("VAT"));
        auto* vc = cell(vat, kCenter);
        // Marks lines whose VAT text reads as zero, the same test and colour as in the summary.
        if (StrToFloatSafe(vat).isZero())
            vc->setBackground(QColor(255, 140, 140));
        m_gridSzcz->setItem(r, 5, vc);
        m_gridSzcz->setItem(r, 6, cell(d.str(QStringLiteral("WK")), kRight));
        m_gridSzcz->setItem(r, 7, cell(d.str(QStringLiteral("Indeks"))));
        m_gridSzcz->setItem(r, 8, cell(d.str(QStringLiteral("IndeksWlasny"))));
        m_gridSzcz->setItem(r, 9, cell(ZnakZmiany(int(d.integer(QStringLiteral("WskaznikZmiany")))), kCenter));
        ++r;
    }
}

// Prints an amount in the currency of the bound stock documents, read by
// pobierzListeDodanychDokTrans, or in "zł" while that is empty.
QString TF_tbl_DokSprzedazy::money(Currency c) const {
    return FormatMoney(c, m_walutaDok.isEmpty() ? QStringLiteral("zł") : m_walutaDok);
}

// Reads one row per VAT rate and adds up the net and gross amounts. The old figures are removed
// first, so a document without totals doesn't show those of the previous one.
void TF_tbl_DokSprzedazy::pobierzPodsumowanie() {
    m_labDoZap->clear();
    m_gridSuma->setRowCount(0);
    if (m_dokUID.isEmpty())
        return;
    const DbRows rows = DokSprzedazySuma(MainConnection(), m_dokUID);
    if (rows.isEmpty()) {
        m_labWaga->setText(QStringLiteral("0,000 kg"));
        return;
    }
    m_sumaNetto = Currency();
    m_sumaBrutto = Currency();
    // The weight is taken from the first row and not added up over the rates.
    m_labWaga->setText(FormatNumber(rows.first().money(QStringLiteral("WagaTowaru")).value_or(Currency()), 3) +
                       QStringLiteral(" kg"));
    m_gridSuma->setRowCount(int(rows.size()));
    int r = 0;
    for (const DbRow& d : rows) {
        const QString vat = d.str(QStringLiteral("VAT"));
        const Currency n = d.money(QStringLiteral("WartoscNetto")).value_or(Currency());
        const Currency b = d.money(QStringLiteral("WartoscBrutto")).value_or(Currency());
        auto* vc = cell(vat, kCenter);
        auto* tc = cell(money(d.money(QStringLiteral("WartoscVAT")).value_or(Currency())), kRight);
        if (StrToFloatSafe(vat).isZero()) {
            vc->setBackground(QColor(255, 140, 140));
            tc->setBackground(QColor(255, 140, 140));
        }
        auto* nc = cell(money(n), kRight);
        nc->setBackground(QColor(128, 255, 128));
        auto* bc = cell(money(b), kRight);
        bc->setBackground(QColor(0, 230, 0));
        m_gridSuma->setItem(r, 0, vc);
        m_gridSuma->setItem(r, 1, tc);
        m_gridSuma->setItem(r, 2, nc);
        m_gridSuma->setItem(r, 3, bc);
        m_sumaNetto += n;
        m_sumaBrutto += b;
        ++r;
    }
    // The interest isn't in the rows by rate, so it is added to the gross total here: rates with
    // 123,00 and 108,00 gross and 1,50 of interest give 232,50 to pay. A null interest counts as
    // zero.
    const Currency odsetki =
        m_dok->active() && !m_dok->isEmpty()
            ? m_dok->fieldByName(QStringLiteral("OdsNaDzienWart")).asCurrency().value_or(Currency())
            : Currency();
    m_labDoZap->setText(money(m_sumaBrutto + odsetki));
}

// Refreshes the lines and totals after a line was changed, and only for the page in view. The row
// number is taken first because filling the table again loses the selection.
void TF_tbl_DokSprzedazy::PrzeladujListeSzczegolow() {
    if (!editing())
        return;
    const int keep = m_gridSzcz->currentRow();
    if (m_pages->currentIndex() == 2)
        pobierzSzczegoly();
    if (m_pages->currentIndex() == 2 || m_pages->currentIndex() == 3)
        pobierzPodsumowanie();
    if (keep >= 0 && keep < m_gridSzcz->rowCount()) {
        m_gridSzcz->setCurrentCell(keep, 0);
        // Called besides setCurrentCell because on the summary page the table isn't refilled, the
        // current cell may not change and no signal comes. The pending change must start again
        // from the values now saved.
        selectLine(keep);
    }
}

// Prepares the correction panel for a row. The pending change is switched off first, so each early
// return leaves nothing that applyLine could send.
void TF_tbl_DokSprzedazy::selectLine(int r) {
    m_line->set = false;
    if (r < 0 || r >= m_gridSzcz->rowCount())
        return;
    m_labIndeks->setText(QStringLiteral("%1. %2").arg(m_gridSzcz->item(r, 6)->text(), m_gridSzcz->item(r, 7)->text()));
    if (!editing())
        return;
    // The line is addressed by its own item code, never the client's code of it.
    const bool net = IsNetPricedType(GetTypDok());
    // The old values are read from the database again and not taken from the cells, which hold
    // formatted text. The check of the row count covers a document that has lost lines since the
    // table was filled.
    const DbRows rows = DokSprzedazySzcz(MainConnection(), m_dokUID);
    if (r >= rows.size())
        return;
    const DbRow& d = rows.at(r);
    TZmianaPozycji z;
    z.uid = m_dokUID.trimmed();
    z.wk = int(d.integer(QStringLiteral("WK")));
    z.indeks = d.str(QStringLiteral("IndeksWlasny"));
    (net ? z.oldCN : z.oldCB) = d.money(net ? QStringLiteral("CenaNetto") : QStringLiteral("CenaBrutto"));
    z.oldU = d.money(QStringLiteral("UpustProcent"));
    z.oldV = d.str(QStringLiteral("VAT"));
    m_line->z = z;
    m_line->set = true;
    m_edCena->setText(FormatNumber((net ? z.oldCN : z.oldCB).value_or(Currency()), 2));
    m_edUpust->setText(FormatNumber(z.oldU.value_or(Currency()), 2));
    // A rate that isn't on the list gives index -1, so the box shows no rate while the old one is
    // still kept in z.
    m_lstVat->setCurrentIndex(m_lstVat->findText(z.oldV.trimmed()));
}

// Sends the pending change. After success the lines are read again, which makes a new pending
// change from the saved values; after a database error the message is shown and the typed values
// stay for another try.
void TF_tbl_DokSprzedazy::applyLine() {
    // Has to be read before the panel is disabled: Qt reports a child of a disabled widget as
    // disabled, and the button would then stay off after the update.
    const bool listaEnabled = m_btnListaUpustow->isEnabled();
    m_updatePan->setEnabled(false);
    if (editing() && m_line->set) {
        // The tick is copied into the change before it is cleared. Clearing it opens the price and
        // VAT editors again, so "wszystkie" holds for a single update and has to be ticked anew.
        m_line->z.allItems = m_chkAll->isChecked();
        m_chkAll->setChecked(false);
        try {
            ZmienPozycje(MainConnection(), m_line->z);
            PrzeladujListeSzczegolow();
            PlaySoundCode(QStringLiteral("3"));
        } catch (const EDatabaseError& e) {
            ShowDialog(dkBlad, QStringLiteral("\r\n") + DbErrorText(e), dbZamknij, nullptr, 0, QStringLiteral("0"),
                       true);
        }
    }
    // The panel was closed so that a second click couldn't send the change twice. It is opened on
    // the error path too, and before setFocus, as a disabled widget can't take the focus.
    m_updatePan->setEnabled(true);
    m_btnListaUpustow->setEnabled(listaEnabled);
    m_btnSzczUpdate->setFocus();
}

// Turns one of the three marks of the current document to its opposite: Z approved, P fiscalised,
// another letter printed. The change is written by its own statement together with a message for
// the change log, not through the dataset, so the list has to be read again after it.
void TF_tbl_DokSprzedazy::KliknijStatus(QChar status) {
    if (!m_dok->active() || m_dok->isEmpty() || editing())
        return;
    if (ReadOnly()) {
        ShowInformation(GetMsg(QStringLiteral("MSGBOX_2")));
        return;
    }
    const QString uid = m_dok->fieldByName(QStringLiteral("UID")).asString();
    const QString typ = m_cbTypDok->currentText();
    const int nr = int(m_dok->fieldByName(QStringLiteral("NrDokumentu")).asInteger());
    const QString data = DateText(m_dok->fieldByName(QStringLiteral("DataWystawienia")).asDate());
    const int klient = int(m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger());
    bool value = false;
    QString message;
    if (status == QLatin1Char('Z')) {
        const QString s = m_dok->fieldByName(QStringLiteral("FaZatw")).asString();
        value = !StatusUstawiony(s);
        message = QStringLiteral("Zmiana statusu ZATWIERDZONY z: %1 dla %2 nr %3 (UID=%4) z dnia %5 dla odbiorcy ID=%6")
                      .arg(s, typ)
                      .arg(nr)
                      .arg(uid, data)
                      .arg(klient);
    } else if (status == QLatin1Char('P')) {
        const QString s = m_dok->fieldByName(QStringLiteral("FaZaf")).asString();
        value = !StatusUstawiony(s);
        message =
            QStringLiteral("Zmiana statusu ZAFISKALIZOWANY z: %1 dla %2 nr %3 (UID=%4) z dnia %5 dla odbiorcy ID=%6")
                .arg(s, typ)
                .arg(nr)
                .arg(uid, data)
                .arg(klient);
    } else {
        value = !m_dok->fieldByName(QStringLiteral("Drukowano")).asBoolean();
        // The messages of the other two marks give the old value ("z:"), this one the new value as
        // 1 or 0 ("na:").
        message = QStringLiteral("Zmiana statusu WYDRUKOWANY na: %1 dla %2 nr %3 (UID=%4) z dnia %5 dla odbiorcy ID=%6")
                      .arg(value ? 1 : 0)
                      .arg(typ)
                      .arg(nr)
                      .arg(uid, data)
                      .arg(klient);
    }
    const TZmianaStatusu z = ZmianaStatusu(uid, status, value);
    MakeTracedChanges(QStringLiteral("tblDokSprzedazy"), message, z.sql, z.args);
    Guarded([this] {
        LoadMainTab(false, false);
        m_dok->first();
        afterScroll();
    });
}

// Makes an invoice to a receipt by editing the receipt's own row: it gets the kind FaDoPar and a
// number from that kind's sequence. Nothing is final until the user saves, and dropping the edit
// leaves the receipt as it was.
void TF_tbl_DokSprzedazy::FakturaZParagonu() {
    if (!dokumentGotowy())
        return;
    if (GetTypDok() != QLatin1String("Paragon")) {
        ShowInformation(QStringLiteral("Fakturę do paragonu wystawia się z paragonu: wybierz paragon."));
        return;
    }
    // Goes through the navigator's button so that its checks and stateChanged run as for a user's
    // click. Editing may not start, hence the test of the state before a field is touched.
    Navigator()->BtnClick(navbEDIT);
    if (m_dok->state() != DataSetState::Edit)
        return;
    const int nr =
        SysVars ? NowyNumerDokumentu(MainConnection(), SysVars->BiezacyOkres, G().CurrentMag, QStringLiteral("FaDoPar"))
                : 0;
    m_dok->fieldByName(QStringLiteral("NrDokumentu")).setValue(nr);
    m_dok->fieldByName(QStringLiteral("ZmienNaTyp")).setValue(QStringLiteral("FaDoPar"));
    m_dok->fieldByName(QStringLiteral("Typ")).setValue(QStringLiteral("FaDoPar"));
    // The box has to show the new kind while the document is still open for editing. With
    // kindChanged held back, the receipt kind stays the remembered one.
    m_loading = true;
    m_cbTypDok->setCurrentIndex(m_cbTypDok->findText(kindName(QStringLiteral("FaDoPar"))));
    m_loading = false;
    m_btnFaZPar->setEnabled(false);
    m_edDataSprz->setEnabled(false);
    // An invoice needs a client, which a receipt may not have, so the focus goes to the client
    // search. That button is no member and is found by its object name.
    if (QWidget* b = findChild<QWidget*>(QStringLiteral("btn_IDplatnik")))
        b->setFocus();
}

// Needs a saved document and a chosen cash register; KasaNieWybrana returning true stops the
// payment.
void TF_tbl_DokSprzedazy::Wplata() {
    if (!dokumentGotowy())
        return;
    if (F_MDI && F_MDI->KasaNieWybrana(this))
        return;
    const int nr = int(m_dok->fieldByName(QStringLiteral("NrDokumentu")).asInteger());
    if (OtworzWplate)
        OtworzWplate(m_dokUID, GetTypDok(), nr);
}

void TF_tbl_DokSprzedazy::Nota() {
    if (!dokumentGotowy())
        return;
    PokazNote(m_dokUID, currentClient());
}

void TF_tbl_DokSprzedazy::RozliczenieZaliczek() {
    if (!dokumentGotowy())
        return;
    PokazRozliczenieZaliczek(m_dokUID);
}

// A command on the current document needs a saved one that is not being edited; when there is none it says why
// instead of doing nothing.
bool TF_tbl_DokSprzedazy::dokumentGotowy() {
    if (editing()) {
        ShowInformation(QStringLiteral("Najpierw zapisz albo porzuć zmiany dokumentu."));
        return false;
    }
    if (m_dokUID.isEmpty() || !m_dok->active() || m_dok->isEmpty()) {
        ShowInformation(QStringLiteral("Nie wybrano dokumentu sprzedaży."));
        return false;
    }
    return true;
}

// Copies a note picked from the client's notes into the document being edited. Picking none leaves
// the present note. The value goes to the field, and the link made in buildPage6 shows it in the
// editor.
void TF_tbl_DokSprzedazy::KopiujNotatke() {
    if (!m_dok->active() || !editing())
        return;
    if (auto note = WybierzNotatkeKlienta(this, currentClient()))
        m_dok->fieldByName(QStringLiteral("OpisDokum")).setValue(*note);
}

// False when the current document has no client, so the caller can tell that nothing was shown.
bool TF_tbl_DokSprzedazy::PokazNaleznosciKontrahenta() {
    const int id = currentClient();
    if (id < 0)
        return false;
    PokazAnalizeKlienta(id);
    return true;
}

// Opens the window on a single document: its kind is looked up first, then the list is limited to
// its UID. False for an empty UID, an unknown document or a window that didn't open.
bool PokazDokumentSprzedazy(const QString& uid) {
    if (!MyDB || uid.isEmpty())
        return false;
    const auto d = DaneDokSprz(MyDB->AdoConn1(), uid);
    auto* w = qobject_cast<TF_tbl_DokSprzedazy*>(ShowMyForm(QStringLiteral("TF_tbl_DokSprzedazy")));
    if (!w || !d)
        return false;
    // The order has to stay: SetTypDok runs kindChanged, which clears the UID filter. Set before
    // it, the filter would be lost and the list would show the whole kind.
    w->SetTypDok(kindName(d->typ));
    w->SetFiltrUID(uid);
    w->LoadMainTab(false, false);
    return true;
}

} // namespace kalvero
