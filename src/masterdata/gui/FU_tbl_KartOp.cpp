/*
 * Runs the window where a company's own items are browsed, added and edited. The constructor binds
 * one main dataset to four tabbed pages, and the row tables at the top describe the editors of the
 * first two. Moving to another row outside editing leads to afterScroll, which derives the header,
 * labels, formatted code and m_uid from that row; while a row is edited, the handlers keep these
 * in step themselves. A save first passes CheckBeforeSave, and a code already taken is replaced
 * with a proposed one by offerNextCode, both there and after the database refuses the save.
 * m_format and m_formatted must be set before the pages are built, because the code editor is
 * chosen from them.
 */
#include "FU_tbl_KartOp.h"
#include "U_NewRow.h"

#include "U_KartOpPages.h"

#include "FU_DBNav.h"
#include "FU_DBObject.h"
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "FU_tsl_Grupy.h"
#include "U_AsortTreeUi.h"
#include "U_DataSet.h"
#include "U_FormPage.h"
#include "U_FormatIndeksu.h"
#include "U_Globals.h"
#include "U_GrupyMask.h"
#include "U_Languages.h"
#include "U_MasterDataDb.h"
#include "U_MyDB.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WinPrefs.h"
#include "ZorvEditors.h"
#include "ZorvFormatedEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// The names CopyLastSaved hands to VarItemsToRecord when F4 is pressed. The code, the UID, the
// assortment and the groups are not among them, so an item filled this way still needs its own.
const char* const kF4Fields[] = {"WK",
                                 "Nazwa",
                                 "Opis",
                                 "JM",
                                 "VAT",
                                 "JM_sprzedazy",
                                 "JM_sp_przelicznik",
                                 "KWiU",
                                 "RodzajTowaru",
                                 "Norma",
                                 "KodPCN",
                                 "Nr_katalog",
                                 "IDKrajuPochTowaru",
                                 "KodKreskowy",
                                 "Zapas_Min",
                                 "StatusTowaru",
                                 "StatusTowaruData",
                                 "LimitDniPrzyjeciaDost",
                                 "LimitDniSprzedTowaru"};

using namespace mdrow;

// The item and its assortment.
const TMDRowDef kAsortyment[] = {
    Lookup(0, 0, "WK", "WK", "tsl_KartMag", "WK", "Nazwa", "TF_tsl_KartMag"),
    Own(1, 0, "Indeks", "Indeks", 2),
    Edit(0, 1, "Zamiennik do", "ZamiennikDo", 18),
    Upper(2, 0, "Nazwa", "Nazwa", 50, 2),
    Own(3, 0, "Asortyment", "Asortyment", 2),
    Lookup(4, 0, "JM", "JM", "tsl_JM", "JM", "Nazwa", "TF_tsl_JM"),
    Edit(4, 1, "JM sprzedaży", "JM_sprzedazy", 4),
    Edit(5, 0, "Przelicznik JM sprzedaży", "JM_sp_przelicznik", 12),
    Edit(5, 1, "/ ilość", "JM_ilosc", 12),
    Lookup(6, 0, "VAT", "VAT", "tsl_Vat", "VAT", "VAT", "TF_tsl_VAT"),
    Lookup(6, 1, "symbol PKWiU", "KWiU", "tsl_KWIU", "KWiU", "KWiU", "TF_tsl_KWiU"),
    Lookup(7, 0, "Rodzaj towaru", "RodzajTowaru", "tsl_RodzajeTowarow", "Opis", "Opis", "TF_tsl_RodzajeTowarow"),
    Lookup(7, 1, "kod CN", "KodPCN", "fks_KodPCN", "Kod", "Kod", "TF_fks_KodPCN"),
    Edit(8, 0, "Nr katalogowy", "Nr_Katalog", 30),
    Lookup(8, 1, "Kraj pochodzenia", "IDKrajuPochTowaru", "tsl_Kraje", "IDKraju", "Nazwa", "TF_tsl_Kraje"),
    Edit(9, 0, "Kod kreskowy", "KodKreskowy", 13),
    Edit(9, 1, "Zapas min.", "Zapas_Min", 12),
    Own(10, 0, "Grupy", "Grupy"),
};

// The description; "hdi", "gtu" and "normy" are the window's own lists.
const TMDRowDef kOpis[] = {
    Lookup(0, 0, "Status towaru", "StatusTowaru", "tsl_StatusTowaru", "Opis", "Opis", "TF_tsl_StatusTowaru"),
    Edit(0, 1, "z dnia", "StatusTowaruData", 10),
    Upper(1, 0, "Opis", "Opis", 60, 2),
    Digits(2, 0, "Limit dni przyjęcia dostawy", "LimitDniPrzyjeciaDost", 3),
    Digits(2, 1, "Limit dni sprzedaży", "LimitDniSprzedTowaru", 3),
    Digits(3, 0, "Dni ważności", "DniWaznosciTowaru", 3),
    Check(3, 1, "Wycofany", "Wycofany"),
    Edit(4, 0, "Konto materiałowe", "Konto_Mat", 30),
    Lookup(4, 1, "Wymagany dokument", "WymaganeHDI", "hdi", "id", "sName"),
    Lookup(5, 0, "GTU", "GTU", "gtu", "Symbol", "Nazwa"),
    Lookup(5, 1, "Norma", "Norma", "normy", "IDNormy", "Nazwa"),
    Edit(6, 0, "Skład", "Sklad", 60, 2),
    Edit(7, 0, "Symbol rysunku", "SymbRysunku", 12),
    Check(7, 1, "Bez partii", "BezPartii"),
    Check(8, 0, "Towar wrażliwy", "TowarWrazliwy"),
    Check(8, 1, "Przeliczaj na kg", "PrzeliczajNaKg"),
};

// Gives null when there is no MyDB, so the rows of a window built without a database get no
// look-up source.
TDataSource* moduleSource(const char* name) {
    return MyDB ? MyDB->DataSource(TMyDB::DataSourceNameFor(QString::fromLatin1(name))) : nullptr;
}

} // namespace

// The order of the steps matters. Build comes before the uses of DataSet(), the three list
// datasets and the code format come before buildPages, which reads them, and the handlers that
// need m_pages, m_topBar or m_grupy come after it.
TF_tbl_KartOp::TF_tbl_KartOp(QWidget* parent)
    : TMDWindow(QStringLiteral("F_tbl_KartOp"), QStringLiteral("INDEKSY WŁASNE"), parent),
      m_loader(TMainTabLoader::ForTable(QStringLiteral("tblKartOp"))) {
    // Each pair is the name a dataset is asked for by and the table behind it; the two often
    // differ only by the underscore.
    for (const auto& [name, table] :
         {std::pair{"tsl_RodzajeTowarow", "tslRodzajeTowarow"}, std::pair{"tsl_StatusTowaru", "tslStatusTowaru"},
          std::pair{"fks_KodPCN", "fksKodPCN"}, std::pair{"tsl_KWIU", "tslKWIU"}, std::pair{"tslNormy", "tslNormy"},
          std::pair{"tsl_Asortyment", "tslAsortyment"}})
        MasterDataSet(QString::fromLatin1(name), QString::fromLatin1(table));
    Build(QStringLiteral("q_KartOp"));
    m_loader.setDataSet(DataSet());
    SetGridColumns({QStringLiteral("WK"), QStringLiteral("Indeks"), QStringLiteral("Nazwa"), QStringLiteral("JM"),
                    QStringLiteral("VAT"), QStringLiteral("AsortymentNazwa"), QStringLiteral("KodKreskowy")},
                   {QStringLiteral("WK"), QStringLiteral("Indeks"), QStringLiteral("Nazwa"), QStringLiteral("JM"),
                    QStringLiteral("VAT"), QStringLiteral("Asortyment"), QStringLiteral("Kod kreskowy")},
                   {3, 12, 20, 5, 4, 16, 13});
    // The assortment is chosen with its button, not typed, and the list shows its name: a refusal still names it
    // as the window does.
    DataSet()->addFieldSetup([](TDataSet& d) {
        // Only a label that is still empty is filled, so a caption set elsewhere stays. All three
        // columns get the same word because the user sees them as one value.
        for (const char* f : {"Asortyment", "AsortymentNazwa", "AsortNamePath"})
            if (TField* pole = d.findField(QString::fromLatin1(f)); pole && pole->DisplayLabel.isEmpty())
                pole->DisplayLabel = QStringLiteral("Asortyment");
    });
    // Without MyDB the connection is null, and the three lists are still created, so listSource
    // and FormCreateData can use their pointers without a test.
    DbConnection* c = MyDB ? &MyDB->AdoConn1() : nullptr;
    m_hdi = new TDataSet(c, this);
    m_hdi->setSQL(TypyDokHDISql());
    m_gtu = new TDataSet(c, this);
    m_gtu->setSQL(KodyGTUSql());
    m_normy = new TDataSet(c, this);
    m_normy->setSQL(NormyListaSql());
    // The format of item codes in use when the window is created.
    if (F_MDI)
        m_format = F_MDI->FormatIndeksu;
    else if (MyDB)
        PobierzDaneFormatuIndeksu(MyDB->AdoConn1(), m_format);
    // This one flag decides which of the two code editors is shown, whether newItemDefaults may
    // propose a code, and how offerNextCode finds the next one. It is not recomputed later in this
    // window, so a format changed meanwhile takes effect in the next window opened.
    m_formatted = FormatIndeksu::WUzyciu(m_format, G().ZSLP);
    buildPages();
    new TKartOpPages(this, m_pages, DataSet(), m_topBar);
    // These handlers act on the main dataset and reach widgets such as m_asort and m_fmtEdit,
    // which exist only once buildPages has run.
    if (TDataSet* ds = DataSet()) {
        SetEvent(ds, &TDataSet::OnNewRecord, [this](TDataSet& d) { newItemDefaults(d); });
        // Scrolling is ignored while the row is edited, so the labels and the formatted code set
        // by newItemDefaults and AsortPicked are not derived again in the middle of an edit.
        SetEvent(ds, &TDataSet::AfterScroll, [this](TDataSet& d) {
            if (!d.isEditing())
                afterScroll();
        });
        // The field can be null, which is passed over here. Setting the sales unit from within
        // salesUnitFollowsUnit does not come back into it, as only a change of JM is answered.
        connect(ds, &TDataSet::recordChanged, this, [this, ds](TField* f) {
            if (f && f->FieldName.compare(QLatin1String("JM"), Qt::CaseInsensitive) == 0)
                salesUnitFollowsUnit(*ds);
        });
    }
    // The picker changes the groups outside the normal scroll path, so afterScroll is handed over
    // as the way to bring the labels up to date.
    ShowGroupsOfRow(m_grupy, [this] { afterScroll(); });
    CheckBeforeUpdate([this] { return CheckBeforeSave(); });
    Navigator()->OnAfterClick = [this](QObject*, int button) {
        if (button == navbUPDATE || button == navbCANCEL || button == navbDELETE)
            attachmentsCleanUp();
        // After an accepted save the row is no longer being edited and offerAfterRefusedSave
        // returns at once. It goes on only when the row is still open, which is how a refusal is
        // recognised.
        if (button == navbUPDATE)
            Try([this] { offerAfterRefusedSave(); });
    };
    // The count is a database query, so it is made only for an idle message of a visible window
    // that is not editing. In the other cases the text is left as it came.
    Navigator()->OnSetMsgText = [this](QObject*, QString& text, bool idle) {
        if (!idle || !isVisible() || !DataSet() || DataSet()->isEditing() || !MyDB)
            return;
        try {
            text = QStringLiteral("OK, pozycji ogółem: (%1)").arg(LiczbaIndeksow(MyDB->AdoConn1()));
        } catch (...) {
            // The count is only a courtesy; the message stays as it was.
            LogCaughtError(QStringLiteral("TF_tbl_KartOp.LiczbaIndeksow"), std::current_exception());
        }
    };
    // The tree is one shared instance with a single handler, so the window that set it last
    // receives the picks. The button in assortmentRow therefore sets it again before showing the
    // tree.
    TMyAsortTree::Instance()->OnSelect = [this](TMyAsortTree*, const TNodeData& n) { AsortPicked(n); };
    resize(745, 462);
}

TF_tbl_KartOp::~TF_tbl_KartOp() {
    // The handler holds a pointer to this window, and the tree lives on after it. Without this a
    // later pick would call into a destroyed object.
    TMyAsortTree::Instance()->OnSelect = nullptr;
}

// The order in which pages are added fixes their indexes, and other methods rely on the numbers: 0
// is where focus is sent, 1 and 3 are refreshed when opened, and 0 to 2 are locked outside
// editing. A page inserted between them means changing those places too.
void TF_tbl_KartOp::buildPages() {
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("lblNazwa"));
    QFont hf = m_header->font();
    hf.setBold(true);
    m_header->setFont(hf);
    // The top bar: the item's name, then the window's tools.
    m_topBar = new QHBoxLayout;
    m_topBar->addWidget(m_header, 1);
    MainLayout()->insertLayout(0, m_topBar);
    m_pages = new QTabWidget(Panel());
    m_pages->setObjectName(QStringLiteral("pcKartOp"));
    // Every page's tab is read whole: the window opens as wide as its tabs need rather than hiding some behind arrows.
    m_pages->setUsesScrollButtons(false);
    PanelLayout()->addWidget(m_pages, 0, 0);

    buildItemPage();
    buildDescriptionPage();
    buildPackagePage();

    // Page 4: the files attached to the item.
    m_files = TF_DBObject::AddPage(m_pages, this, DataSet(), QStringLiteral("tbl_KartOpObj"),
                                   QStringLiteral("&4. Dokumenty opisowe"));
    // Page index 1 rereads the row's labels, but not during an edit. Index 3 reloads the attached
    // files, since afterScroll skips that list while another page is in front.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1 && DataSet() && !DataSet()->isEditing())
            afterScroll();
        if (page == 3)
            Guarded([this] { m_files->RefreshFileList(); });
    });
}

// The names "hdi", "gtu" and "normy" lead to the window's own queries, and any other name is
// looked up in the shared data module. Each call for an own list makes a new source, which the
// window owns as its parent.
TDataSource* TF_tbl_KartOp::listSource(const char* list) {
    if (qstrcmp(list, "hdi") == 0)
        return new TDataSource(m_hdi, this);
    if (qstrcmp(list, "gtu") == 0)
        return new TDataSource(m_gtu, this);
    if (qstrcmp(list, "normy") == 0)
        return new TDataSource(m_normy, this);
    return moduleSource(list);
}

// Page 1: the item and its assortment.
void TF_tbl_KartOp::buildItemPage() {
    auto* p1 = new QWidget(m_pages);
    auto* g = new QGridLayout(p1);
    // The last callback builds the editors of the Own rows. Whatever is neither "Indeks" nor
    // "Asortyment" gets the groups row, so a further Own row in kAsortyment needs its own branch
    // here.
    MDRows(
        p1, g, kAsortyment, Source(), [this](const char* l) { return listSource(l); },
        [this, p1](const char* f) -> QWidget* {
            if (qstrcmp(f, "Indeks") == 0)
                return codeEditor(p1);
            return qstrcmp(f, "Asortyment") == 0 ? assortmentRow(p1) : groupsRow(p1);
        });
    // The combo is fetched by its object name, so this must follow MDRows, which creates the
    // editors of the table's rows.
    m_wk = FormWidget<TZorv_DBLookupComboBox>(p1, "lkpWK");
    // The activated signal comes only from a choice made by the user, not from moving between
    // rows. The warehouse chosen is remembered under this window's name, and newItemDefaults puts
    // it into the next new item.
    connect(m_wk, &QComboBox::activated, this, [this] {
        if (DataSet() && DataSet()->isEditing() && m_wk->KeyValue().isValid())
            SaveFieldValue(objectName(), QStringLiteral("WK"), m_wk->KeyValue().toString());
    });
    m_vat = FormWidget<TZorv_DBLookupComboBox>(p1, "lkpVAT");
    // The highlight of the KWiU box is refreshed first, because whether that symbol is needed
    // depends on the rate just chosen.
    connect(m_vat, &QComboBox::activated, this, [this] {
        Try([this] {
            refreshKWiURequired();
            TDataSet* ds = DataSet();
            if (!ds || !ds->isEditing() || !MyDB)
                return;
            const QString vat = ds->fieldByName(QStringLiteral("VAT")).asString();
            const std::optional<bool> aktualny = StawkaVATAktualna(MyDB->AdoConn1(), vat);
            // Only a definite "not current" brings up the message. When the rate's state is not
            // known the optional is empty and nothing is said. The choice itself is kept either
            // way; the user is only taken back to the field.
            if (aktualny && !*aktualny) {
                ShowDialog(dkInformacja, QStringLiteral("Ta stawka VAT jest nieaktualna"), dbZamknij, nullptr, 1,
                           QStringLiteral("NO BEEP"), true);
                m_vat->setFocus();
            }
        });
    });
    m_kwiu = FormWidget<TZorv_DBLookupComboBox>(p1, "lkpKWiU");
    // The rows of kAsortyment end at 10, so row 11 takes the spare height and keeps the editors
    // together at the top. A row added to the table has to move this number.
    g->setRowStretch(11, 1);
    m_pages->addTab(p1, QStringLiteral("&1. Asortyment"));
}

// The item's code: a plain editor, or the formatted one where the warehouse formats its codes.
QWidget* TF_tbl_KartOp::codeEditor(QWidget* p1) {
    // Both editors are always created and the one not in use is hidden, so afterScroll, setCode
    // and EditStateChanged can address either without a test. Only the returned one is placed in
    // the page's row.
    m_indeks = MDEdit(p1, QStringLiteral("Indeks"), Source(), 18);
    m_indeks->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^a-z]{0,18}")), m_indeks));
    // Setting the text moves the cursor to the end, so its place is saved and put back; otherwise
    // typing in the middle of a code would jump. The textEdited signal does not fire for setText,
    // so the handler does not call itself.
    connect(m_indeks, &QLineEdit::textEdited, m_indeks, [this](const QString& t) {
        const int pos = m_indeks->cursorPosition();
        m_indeks->setText(QLocale(QLocale::Polish).toUpper(t));
        m_indeks->setCursorPosition(pos);
    });
    m_fmtEdit = new TZorv_FormatedEdit(p1);
    m_fmtEdit->setObjectName(QStringLiteral("edIndeksFormat"));
    m_fmtEdit->setColumnCount(FormatIndeksu::Pozycje);
    m_fmtEdit->ChageMidSpaces = QStringLiteral("_");
    // Positions of the code count from 1 and cells of the editor from 0. The colours are appended
    // in order, so entry 0 belongs to position 1, and the callbacks below add 1 to the cell for
    // the same reason.
    for (int p = 1; p <= FormatIndeksu::Pozycje; ++p)
        m_fmtEdit->ColumnColors.push_back(FormatIndeksu::KolorPola(m_format, p));
    m_fmtEdit->OnCheckChar = [this](QObject*, int cell, QChar ch, bool& allow) {
        allow = FormatIndeksu::ZnakDozwolony(m_format, cell + 1, ch);
    };
    // Filling the list of a cell has a second effect: if an auto-numbered span starts at that
    // position and the item is new, the next free number is put into the code at once. The range
    // test comes before m_format.Pola is indexed, and a precision of 0 means that no span starts
    // there.
    m_fmtEdit->OnFillList = [this](QObject*, int cell, QStringList& lines) {
        const int pos = cell + 1;
        lines = FormatIndeksu::OpisListyPola(m_format, pos).split(QStringLiteral("\r\n"));
        if (pos >= 1 && pos <= FormatIndeksu::Pozycje && m_format.Pola[pos].AutoNumPrecyzja > 0 && DataSet() &&
            IsNewRow(DataSet()))
            Try([this, pos] { NumerGrupy(pos); });
    };
    // Only the user's changes may reach the field. While m_showingCode is set the text comes from
    // the program, and writing it back would change the row merely by displaying it.
    m_fmtEdit->OnChange = [this](QObject*) {
        if (!m_showingCode && DataSet() && DataSet()->isEditing())
            DataSet()->fieldByName(QStringLiteral("Indeks")).setValue(m_fmtEdit->Text().trimmed());
    };
    (m_formatted ? static_cast<QWidget*>(m_indeks) : m_fmtEdit)->hide();
    return m_formatted ? static_cast<QWidget*>(m_fmtEdit) : m_indeks;
}

// The assortment node, chosen in the assortment tree.
QWidget* TF_tbl_KartOp::assortmentRow(QWidget* p1) {
    m_btnAsort = new QPushButton(QStringLiteral("..."), p1);
    m_btnAsort->setObjectName(QStringLiteral("btnAsortyment"));
    m_btnAsort->setFixedWidth(32);
    connect(m_btnAsort, &QPushButton::clicked, this, [this] {
        Try([this] {
            TField* f = DataSet() ? DataSet()->findField(QStringLiteral("Asortyment")) : nullptr;
            // Another window may have taken over the shared tree since this one was created, so
            // the handler is claimed again at each click.
            TMyAsortTree::Instance()->OnSelect = [this](TMyAsortTree*, const TNodeData& n) { AsortPicked(n); };
            // The field is passed only while the item is edited. Otherwise the tree opens with a
            // null field, and AsortPicked ignores a pick made then.
            TMyAsortTree::Instance()->ShowTree(DataSet() && DataSet()->isEditing() ? f : nullptr, -1);
        });
    });
    m_asort = new QLabel(p1);
    m_asort->setObjectName(QStringLiteral("lblAsortyment"));
    m_asort->setMinimumWidth(320);
    auto* asortRow = new QWidget(p1);
    auto* ah = new QHBoxLayout(asortRow);
    ah->setContentsMargins(0, 0, 0, 0);
    ah->addWidget(m_btnAsort);
    ah->addWidget(m_asort, 1);
    return asortRow;
}

// The item's groups and the button that chooses them.
QWidget* TF_tbl_KartOp::groupsRow(QWidget* p1) {
    // Shows the text for an empty mask until afterScroll puts in the groups of the current row.
    m_grupy = new QLabel(GrupyMask::Opis(0), p1);
    m_grupy->setObjectName(QStringLiteral("lblGrupy"));
    auto* btnGrupy = new QPushButton(QStringLiteral("&Wybierz"), p1);
    btnGrupy->setObjectName(QStringLiteral("btnGrupy"));
    connect(btnGrupy, &QPushButton::clicked, this, [this] { Try([this] { OpenGroupPicker(); }); });
    auto* grRow = new QWidget(p1);
    auto* gh = new QHBoxLayout(grRow);
    gh->setContentsMargins(0, 0, 0, 0);
    gh->addWidget(m_grupy);
    gh->addWidget(btnGrupy);
    return grRow;
}

// Page 2: description.
void TF_tbl_KartOp::buildDescriptionPage() {
    auto* p2 = new QWidget(m_pages);
    auto* g2 = new QGridLayout(p2);
    MDRows(p2, g2, kOpis, Source(), [this](const char* l) { return listSource(l); });
    // The rows of kOpis end at 8, so row 9 takes the spare height.
    g2->setRowStretch(9, 1);
    m_pages->addTab(p2, QStringLiteral("&2. Opis"));
}

// Page 3: dimensions and the collective package.
void TF_tbl_KartOp::buildPackagePage() {
    TDataSource* src = Source();
    auto* p3 = new QWidget(m_pages);
    auto* g3 = new QGridLayout(p3);
    // The order of this list is the order on the page, filled from left to right in two columns.
    const struct {
        const char* field;
        const char* caption;
    } dims[] = {{"Dlugosc", "Długość [m]"},
                {"Szerokosc", "Szerokość [m]"},
                {"Wysokosc", "Wysokość [m]"},
                {"Pojemnosc", "Pojemność [l]"},
                {"TempMIN", "Temp. min. [°C]"},
                {"TempMAX", "Temp. maks. [°C]"},
                {"Wilgotnosc", "Wilgotność [%]"},
                {"TolerPLUS", "Tolerancja + [%]"},
                {"TolerMINUS", "Tolerancja - [%]"},
                {"Par1", "Parametr 1"},
                {"Par2", "Parametr 2"},
                {"IloscWOpakZb", "Ilość w opak. zb."},
                {"KodKreskowyOpZb", "Kod kreskowy opak. zb."},
                {"OpZb_Nazwa", "Nazwa opak. zb."},
                {"OpZb_Dlugosc", "Długość opak. zb."},
                {"OpZb_Szerokosc", "Szerokość opak. zb."},
                {"OpZb_Wysokosc", "Wysokość opak. zb."},
                {"OpZb_WagaNetto", "Waga netto opak. zb."},
                {"OpZb_WagaBrutto", "Waga brutto opak. zb."},
                {"OpZb_IloscNaWarstwie", "Ilość na warstwie"},
                {"OpZb_IloscWarstwNaPal", "Warstw na palecie"},
                {"WK_Skoj", "WK skojarzonego"},
                {"Indeks_Skoj", "Indeks skojarzony"},
                {"Przel_Skoj", "Mnożnik skojarzonego"}};
    int i = 0;
    for (const auto& d : dims) {
        // Two fields share a row: for i = 5, "TempMAX", the row is 5 / 2 = 2 and the column 5 % 2
        // = 1, to the right of "TempMIN" at i = 4.
        MDRow(g3, i / 2, i % 2, QString::fromUtf8(d.caption), MDEdit(p3, QString::fromLatin1(d.field), src, 13));
        ++i;
    }
    g3->setRowStretch(i / 2 + 1, 1);
    m_pages->addTab(p3, QStringLiteral("&3. Opakowania"));
}

// The labels are derived again explicitly after loading, so they match the new rows also when the
// result is empty, in which case afterScroll clears them.
void TF_tbl_KartOp::LoadMainTab(const QString& sql, bool allRows, const QVariantList& params) {
    m_loader.LoadMainTab(sql, allRows, params);
    afterScroll();
}

// A search aimed at the main list goes through the loader, like any other load of it; results for
// other datasets take the base window's way.
void TF_tbl_KartOp::LoadSearchResult(TDataSet* target, const QString& sql, const QVariantList& params) {
    if (target == DataSet())
        LoadMainTab(sql, false, params);
    else
        TMDWindow::LoadSearchResult(target, sql, params);
}

bool TF_tbl_KartOp::GetAllRecords() {
    // The empty SQL is the same as in FormCreateData; only the flag asking for all rows differs.
    Try([this] { LoadMainTab(QString(), true); });
    return true;
}

// No parameter is set while the list is closed or a row is being edited. An open but empty list
// gives an empty UID rather than leaving the parameter out.
void TF_tbl_KartOp::FillReportParams(TReportRequest& r) const {
    TDataSet* ds = DataSet();
    if (!ds || !ds->active() || ds->isEditing())
        return;
    r.Params.SetValue(QStringLiteral("KartOp_UID"),
                      ds->isEmpty() ? QString() : ds->fieldByName(QStringLiteral("UID")).asString());
}

void TF_tbl_KartOp::FormCreateData() {
    // The look-ups and the window's own lists are opened before the main rows are loaded, so the
    // combos have their values when the first item is shown.
    if (MyDB)
        for (const char* name : {"tsl_KartMag", "tsl_JM", "tsl_Vat", "tsl_RodzajeTowarow", "tsl_StatusTowaru",
                                 "tsl_Kraje", "fks_KodPCN", "tsl_KWIU", "tslNormy"})
            OpenTable(MyDB->DataSet(QString::fromLatin1(name)), false);
    m_hdi->open();
    m_gtu->open();
    m_normy->open();
    LoadMainTab(QString(), false);
    m_pages->setCurrentIndex(0);
}

// Brings in changes made elsewhere while another window was in front. A dataset being edited is
// skipped, so the row the user is working on is not read again under them.
void TF_tbl_KartOp::FormActivate() {
    if (DataSet() && DataSet()->active() && !IsEditing(DataSet()))
        RequeryKeepRow(DataSet());
    // The look-ups are read again only after a dictionary has changed, and only those already
    // open.
    if (DictChanged() && MyDB)
        for (const char* name : {"tsl_KartMag", "tsl_JM", "tsl_Vat", "tsl_KWIU"})
            if (TDataSet* d = MyDB->DataSet(QString::fromLatin1(name)); d && d->active() && !IsEditing(d))
                RequeryKeepRow(d);
}

QString TF_tbl_KartOp::AsortLabel() const {
    return m_asort->text();
}

QString TF_tbl_KartOp::GroupLabel() const {
    return m_grupy->text();
}

// The one place where what is shown beside the bound editors is derived from the current row. Call
// it after anything that changes the row without scrolling. It does nothing on a closed dataset.
void TF_tbl_KartOp::afterScroll() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->active())
        return;
    // An empty dataset with a new row being entered still counts as having a row, so its values
    // are shown instead of blanks.
    const bool has = !ds->isEmpty() || ds->isEditing();
    // attachmentsCleanUp works on this stored UID and not on the current row, and an empty string
    // turns it off.
    m_uid = has ? ds->fieldByName(QStringLiteral("UID")).asString() : QString();
    m_showingCode = true;
    m_fmtEdit->setText(has ? ds->fieldByName(QStringLiteral("Indeks")).asString() : QString());
    m_showingCode = false;
    QString full;
    // The full name comes from a query made for each row shown; an item without an assortment
    // skips it and gets a blank label.
    if (has && MyDB && !ds->fieldByName(QStringLiteral("Asortyment")).isNull())
        full = AsortFullName(MyDB->AdoConn1(), int(ds->fieldByName(QStringLiteral("Asortyment")).asInteger()));
    m_asort->setText(full);
    m_header->setText(has ? QStringLiteral("'%1'").arg(ds->fieldByName(QStringLiteral("Nazwa")).asString())
                          : QString());
    m_grupy->setText(GrupyMask::Opis(has ? ds->fieldByName(QStringLiteral("Grupy")).asInteger() : 0));
    // The files are reloaded only when their page is in front. For the other pages the tab handler
    // in buildPages does it when the user gets there.
    if (m_files && m_pages->currentIndex() == 3)
        Guarded([this] { m_files->RefreshFileList(); });
}

// Fills a new row before the user sees it. The scroll handler does nothing during editing, so the
// label, m_uid and the formatted editor are set here directly.
void TF_tbl_KartOp::newItemDefaults(TDataSet& d) {
    m_asort->clear();
    d.fieldByName(QStringLiteral("UID")).setValue(QUuid::createUuid().toString().toUpper());
    // The warehouse last chosen by the user, saved by the WK combo. With none remembered the field
    // is null, not an empty string.
    const QVariant wk = LoadFieldValue(objectName(), QStringLiteral("WK"));
    d.fieldByName(QStringLiteral("WK")).setValue(wk.isValid() && !wk.toString().isEmpty() ? wk : QVariant());
    // The item is sold in its own unit until the user names another sales unit.
    m_followedUnit.clear();
    // The empty sales unit together with the cleared m_followedUnit tells salesUnitFollowsUnit
    // that the user has not chosen one yet.
    d.fieldByName(QStringLiteral("JM_sprzedazy")).setValue(QVariant());
    d.fieldByName(QStringLiteral("JM_ilosc")).setValue(QStringLiteral("1"));
    d.fieldByName(QStringLiteral("Grupy")).setValue(0);
    QString code;
    // The database-wide setting, from the settings object of the session or, without one, from its table.
    int autoNum = SysVars ? SysVars->GetValueI(QStringLiteral("KartOp"), QStringLiteral("AutoNumIndeks")) : -1;
    // A missing setting becomes -1, which the next test treats like 0: no code is proposed.
    if (!SysVars && MyDB)
        autoNum = AutoNumeracjaIndeksow(MyDB->AdoConn1()).value_or(-1);
    // A formatted code is not proposed here; its number depends on what is typed around the span,
    // so NumerGrupy supplies it when the cell's list is filled.
    if (!m_formatted && autoNum != 0 && autoNum != -1 && MyDB) {
        SetStatusText(GetMsg(QStringLiteral("MSGTXT_18")));
        code = GetLastIndeks(MyDB->AdoConn1());
        SetStatusText(QStringLiteral("OK"));
    }
    d.fieldByName(QStringLiteral("Indeks")).setValue(code.isEmpty() ? QVariant() : QVariant(code));
    d.fieldByName(QStringLiteral("BezPartii")).setValue(!G().ProwadzicPartie);
    m_uid = d.fieldByName(QStringLiteral("UID")).asString();
    m_showingCode = true;
    m_fmtEdit->setText(code);
    m_showingCode = false;
}

// Copies the unit into the sales unit as long as the user has not put in another. With JM "szt"
// the sales unit becomes "szt"; changing JM to "kg" finds the followed "szt" still there and turns
// it into "kg". Once the user types "op", it matches neither test and stays. Clearing the field
// lets it follow again. Saved items are left alone.
void TF_tbl_KartOp::salesUnitFollowsUnit(TDataSet& d) {
    if (d.state() != DataSetState::Insert)
        return;
    TField& sales = d.fieldByName(QStringLiteral("JM_sprzedazy"));
    const QString current = sales.asString().trimmed();
    if (!current.isEmpty() && current != m_followedUnit)
        return;
    m_followedUnit = d.fieldByName(QStringLiteral("JM")).asString().trimmed();
    sales.setValue(m_followedUnit.isEmpty() ? QVariant() : QVariant(m_followedUnit));
}

// The code as it is saved: the formatted edit writes each change into the field, and a number put into it goes there
// with its blanks, which the edit shows as "_".
QString TF_tbl_KartOp::codeTyped() const {
    return DataSet()->fieldByName(QStringLiteral("Indeks")).asString();
}

void TF_tbl_KartOp::setCode(const QString& code) {
    // The field is written first and the editor then shows it under m_showingCode, so OnChange
    // does not write the trimmed text back over it. An empty code is stored as null.
    DataSet()->fieldByName(QStringLiteral("Indeks")).setValue(code.isEmpty() ? QVariant() : QVariant(code));
    m_showingCode = true;
    m_fmtEdit->setText(code);
    m_showingCode = false;
}

// Returning false keeps the row in editing. The checks run from name and VAT through KWiU to the
// code, and the first that fails ends them, so the user sees one message at a time.
bool TF_tbl_KartOp::CheckBeforeSave() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->isEditing() || !MyDB)
        return true;
    DbConnection& c = MyDB->AdoConn1();
    // Editors hand over what they hold before the checks read the row.
    emit ds->updateRecordRequested();
    const QString nazwa = ds->fieldByName(QStringLiteral("Nazwa")).asString().trimmed();
    const QString vat = ds->fieldByName(QStringLiteral("VAT")).asString().trimmed();
    // Asked only where a fiscal printer is used and both values are filled in: the same name under
    // another VAT rate is refused.
    if (G().UzyjDrukarkiFiskalnej && !nazwa.isEmpty() && !vat.isEmpty() && NazwaZInnymVat(c, nazwa, vat)) {
        ShowDialog(dkBlad, GetMsg(QStringLiteral("MSGDLG_7")), dbZamknij, nullptr, 1, QStringLiteral("8"), true);
        return false;
    }
    // The database refuses such an item too; here the user is told what to fill in.
    if (ds->fieldByName(QStringLiteral("KWiU")).asString().trimmed().isEmpty() && KWiUWymagane(c, vat)) {
        ShowDialog(dkBlad, GetMsg(QStringLiteral("MSGDLG_WymaganeKWiU")), dbZamknij, nullptr, 1, QStringLiteral("8"),
                   true);
        // The page comes to the front before the focus is set, since the KWiU box is on the first
        // page and the user may be saving from another.
        m_pages->setCurrentIndex(0);
        m_kwiu->setFocus();
        return false;
    }
    // Only a new item needs this test, because EditStateChanged locks the warehouse and the code
    // of a saved one.
    if (IsNewRow(ds)) {
        SetStatusText(GetMsg(QStringLiteral("MSGTXT_20")));
        const TField& wkField = ds->fieldByName(QStringLiteral("WK"));
        // An empty warehouse is passed on as -1, here and in the other code queries.
        const int wk = wkField.isNull() ? -1 : int(wkField.asInteger());
        const bool taken = IndeksIstnieje(c, wk, codeTyped());
        SetStatusText(QStringLiteral("OK"));
        if (taken) {
            ShowDialog(dkBlad, GetMsg(QStringLiteral("MSGDLG_6")), dbZamknij, nullptr, 1, QStringLiteral("8"), true);
            // The save is refused even though a new code is now in the field, so the user sees the
            // replacement and saves again.
            offerNextCode(c);
            return false;
        }
    }
    // Taken once the checks have passed and before the row itself is written. CopyLastSaved fills
    // later items from it.
    RecordToVarItems(m_lastSaved, ds);
    return true;
}

// A code another item holds: a formatted code gets the next free number of the span it fills, keeping what it holds
// around it; any other the proposed next code.
void TF_tbl_KartOp::offerNextCode(DbConnection& c) {
    const QString code = codeTyped();
    const int pozycja = m_formatted ? FormatIndeksu::NumerowanePole(m_format, code) : 0;
    // Position 0 stands for both cases without a span to renumber: codes that are not formatted,
    // and a formatted code in which no numbered span was found.
    if (pozycja == 0) {
        SetStatusText(GetMsg(QStringLiteral("MSGTXT_18")));
        setCode(GetLastIndeks(c));
        SetStatusText(QStringLiteral("OK"));
        return;
    }
    const int len = m_format.Pola[pozycja].AutoNumPrecyzja;
    const TField& wkField = DataSet()->fieldByName(QStringLiteral("WK"));
    SetStatusText(GetMsg(QStringLiteral("MSGTXT_19")));
    const qint64 nr = FormatIndeksuNextIDGrupy(c, wkField.isNull() ? -1 : int(wkField.asInteger()), code, pozycja);
    SetStatusText(QStringLiteral("OK"));
    // The part after the span is cut from the old code and put back. With the span at position 5
    // and length 3, "ABCD007XY" gives mid(5 - 1 + 3), which is "XY", so only "007" is replaced.
    setCode((FormatIndeksu::WstawNumerGrupy(code, pozycja, nr, len) + code.mid(pozycja - 1 + len)).trimmed());
}

// Two users saving one proposed code both pass the check before saving; the database refuses the later save in its
// words, and the refused new item, still being edited, is offered the next code.
void TF_tbl_KartOp::offerAfterRefusedSave() {
    // A finished save, a cancelled row and a change to a saved item all end here, as none of them
    // is a new row still being edited.
    TDataSet* ds = DataSet();
    if (!ds || !ds->isEditing() || !IsNewRow(ds) || !MyDB)
        return;
    DbConnection& c = MyDB->AdoConn1();
    const TField& wkField = ds->fieldByName(QStringLiteral("WK"));
    const QString code = codeTyped();
    // A save can be refused for other reasons, so the code is looked up again. It is changed only
    // if another item really holds it; otherwise the user's code stays.
    if (!wkField.isNull() && !code.isEmpty() && IndeksIstnieje(c, int(wkField.asInteger()), code))
        offerNextCode(c);
}

// Overwrites fields of the row being edited and does nothing outside editing.
void TF_tbl_KartOp::CopyLastSaved() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->isEditing())
        return;
    PlaySoundCode(QStringLiteral("6"));
    QStringList names;
    for (const char* f : kF4Fields)
        names << QString::fromLatin1(f);
    VarItemsToRecord(m_lastSaved, ds, names);
}

// F4 ends here and does not reach the base window, even when no row is being edited.
void TF_tbl_KartOp::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4) {
        Try([this] { CopyLastSaved(); });
        return;
    }
    TMDWindow::keyPressEvent(e);
}

// Puts the next free number of the group into the span starting at the given position. It works
// from the text in the formatted editor, as the user is in the middle of filling it, and takes the
// result of WstawNumerGrupy as the whole code.
void TF_tbl_KartOp::NumerGrupy(int pozycja) {
    TDataSet* ds = DataSet();
    if (!ds || !MyDB || pozycja < 1 || pozycja > FormatIndeksu::Pozycje)
        return;
    const int len = m_format.Pola[pozycja].AutoNumPrecyzja;
    const TField& wkField = ds->fieldByName(QStringLiteral("WK"));
    SetStatusText(GetMsg(QStringLiteral("MSGTXT_19")));
    const qint64 nr = FormatIndeksuNextIDGrupy(MyDB->AdoConn1(), wkField.isNull() ? -1 : int(wkField.asInteger()),
                                               m_fmtEdit->Text(), pozycja);
    SetStatusText(QStringLiteral("OK"));
    const QString code = FormatIndeksu::WstawNumerGrupy(m_fmtEdit->Text(), pozycja, nr, len);
    setCode(code.trimmed().isEmpty() ? QString() : code.trimmed());
}

// The shared tree can report a pick at any time, so one that arrives while no item is edited is
// dropped.
void TF_tbl_KartOp::AsortPicked(const TNodeData& node) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->isEditing())
        return;
    m_pages->setCurrentIndex(0);
    m_btnAsort->setFocus();
    // The name and path are written along with the key, so the list and the label show the new
    // node without another query.
    ds->fieldByName(QStringLiteral("Asortyment")).setValue(node.Asortyment);
    ds->fieldByName(QStringLiteral("AsortymentNazwa")).setValue(node.Nazwa);
    ds->fieldByName(QStringLiteral("AsortNamePath")).setValue(node.AsortNamePath);
    m_asort->setText(node.AsortNamePath + node.Nazwa);
}

void TF_tbl_KartOp::OpenGroupPicker() {
    PokazWybierzGrupy(QStringLiteral("tblKartOp"), DataSet(), true, 0);
}

// Only marks the box, and only during editing; the refusal itself is in CheckBeforeSave, which
// asks the same question with the VAT rate trimmed. The "required" property carries the same state
// as the colour.
void TF_tbl_KartOp::refreshKWiURequired() {
    TDataSet* ds = DataSet();
    bool required = false;
    if (ds && ds->isEditing() && MyDB) {
        const QString vat = ds->fieldByName(QStringLiteral("VAT")).asString();
        required = KWiUWymagane(MyDB->AdoConn1(), vat);
    }
    m_kwiu->setStyleSheet(required ? QStringLiteral("QComboBox { background: lime; }") : QString());
    m_kwiu->setProperty("required", required);
}

void TF_tbl_KartOp::attachmentsCleanUp() {
    if (!MyDB || m_uid.isEmpty())
        return;
    KartOpObjClear(MyDB->AdoConn1(), m_uid);
}

// Runs at both ends of an edit and sets what may be changed in between.
void TF_tbl_KartOp::EditStateChanged(bool inEdit) {
    // The panel stays enabled outside editing and the first three pages are disabled one by one
    // instead. This leaves the tabs usable for reading and the page of attached files open.
    Panel()->setEnabled(true);
    for (int i = 0; i < 3 && i < m_pages->count(); ++i)
        m_pages->widget(i)->setEnabled(inEdit);
    TDataSet* ds = DataSet();
    // The key of a saved item is never changed here.
    const bool inserting = ds && IsNewRow(ds);
    // For a new item the key editors are open, for a saved one they are locked, and
    // CheckBeforeSave relies on this when it tests the code of new items only.
    m_wk->setEnabled(inserting);
    m_indeks->setEnabled(inserting);
    m_fmtEdit->setEnabled(inserting);
    if (inEdit) {
        m_pages->setCurrentIndex(0);
        if (inserting)
            m_wk->setFocus();
        // Points the tree at the item's present assortment, so that choosing another starts from
        // there.
        if (ds && !ds->isEmpty() && !ds->fieldByName(QStringLiteral("Asortyment")).isNull())
            TMyAsortTree::Instance()->SelectById(int(ds->fieldByName(QStringLiteral("Asortyment")).asInteger()));
    } else {
        // Scrolling was ignored during the edit, so the labels are derived now from the row that
        // remains after saving or cancelling.
        afterScroll();
    }
    refreshKWiURequired();
}

} // namespace kalvero
