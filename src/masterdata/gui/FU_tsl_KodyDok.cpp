/*
 * Maintains the document codes of the current warehouse, either those for issues or those for
 * receipts, on four tabs: the list, the code's fields, and two definitions that choose the columns
 * of a document's header and contents. UstawTryb and UstawWycofane set what is shown and LoadKody
 * reads it. PokazDefinicje unpacks the row's two definition texts into pairs of lists, and
 * PrzeniesPole moves names between them. The lists are not bound to the dataset, so
 * rebuildDefinitions must pack them back into the fields before each save. EditStateChanged
 * decides which tabs and buttons can be used.
 */
#include "FU_tsl_KodyDok.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
#include "U_FormPage.h"
#include "U_Globals.h"
#include "U_KodyDok.h"
#include "U_Languages.h"
#include "U_MasterDataDb.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_SessionDb.h"
#include "U_Sounds.h"
#include "U_SysVars.h"
#include "ZorvEditors.h"

#include <QCheckBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace kalvero {

namespace {

// A definition list: a drop that comes from its partner moves the partner's selected entry to its end.
class TDefList : public QListWidget {
public:
    TDefList(QWidget* parent, TF_tsl_KodyDok* owner) : QListWidget(parent), m_owner(owner) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::MoveAction);
    }
    QListWidget* partner = nullptr;

protected:
    // The event is ignored even after a successful move. PrzeniesPole has already taken the entry
    // out of the source list, and an accepted move would make the source view remove its selected
    // rows once more. A drop from the list itself is not from the partner, so it changes nothing.
    void dropEvent(QDropEvent* e) override {
        if (e->source() == partner)
            m_owner->PrzeniesPole(partner, this);
        e->ignore();
    }

private:
    TF_tsl_KodyDok* m_owner;
};

// The visible text is a label followed by the name in brackets; the bare name is kept under
// UserRole, and that is what namesOf reads back. The label can therefore change without touching
// saved definitions.
QListWidgetItem* entry(const QString& name) {
    auto* it = new QListWidgetItem(QStringLiteral("%1  (%2)").arg(KodyDok::EtykietaPola(name), name));
    it->setData(Qt::UserRole, name);
    return it;
}

// Keeps the order of the list, which for the chosen fields is the order that gets saved. A null
// list gives an empty result.
QStringList namesOf(const QListWidget* l) {
    QStringList out;
    for (int i = 0; l && i < l->count(); ++i)
        out << l->item(i)->data(Qt::UserRole).toString();
    return out;
}

// The direction values of receipts and issues, from the settings when they are loaded.
int rodzajDok(bool rozchod) {
    // Without loaded settings, or with a setting of 0 or less, issues count as 2 and receipts as
    // 1.
    const int v = SysVars ? (rozchod ? SysVars->RD_R : SysVars->RD_P) : -1;
    return v > 0 ? v : (rozchod ? 2 : 1);
}

using namespace mdrow;

// The code's page; every list but the functions' is the window's own.
const TMDRowDef kKod[] = {
    Digits(0, 0, "Kod dokumentu", "KodDok", 3),
    Edit(0, 1, "Symbol", "Symbol", 2),
    Upper(1, 0, "Nazwa", "Nazwa", 40, 2),
    Lookup(2, 0, "Funkcja", "FnDok", "funkcje", "Kod", "Nazwa", "TF_tsl_FnDok", 2),
    Check(3, 0, "wycofany", "Wycofany"),
    Check(3, 1, "Wypełnić ceną zakupu", "WypelnicCenaZak"),
    Check(4, 0, "Auto-numeracja", "AutoNum"),
    Digits(4, 1, "od numeru", "AutoNumOd", 10),
    Check(5, 0, "Wywołuje rejestr zakupu", "RejestrZakupu"),
    Check(5, 1, "Generuje f-rę wewnętrzną", "FakturaWew"),
    Check(6, 0, "Detal", "Detal"),
    Check(6, 1, "Ukryj nazwę kontrahenta", "UkryjNazweKontr"),
    Check(7, 0, "Produkcja", "Produkcja"),
    Check(7, 1, "Sprzedaż opakowań", "SprzedazOpakowan"),
    Check(8, 0, "Szybka faktura", "SzybkaFaktura"),
    Check(8, 1, "Opłata skarbowa", "OplataSk"),
    Check(9, 0, "Rozchód całego stanu", "RozchodCalegoStanu"),
    Check(9, 1, "Przenoś opis z przychodu", "PrzenosOpis"),
    Check(10, 0, "Numeruj palety logistyczne", "NumerujPaletyLog"),
    Check(10, 1, "Dostawa / nabycie wewnątrzwspólnotowe", "DNW"),
    Lookup(11, 0, "Kierunek rozchodu", "KierunekRozchodu", "kierunki", "Kod", "Nazwa", "TF_tsl_KierunkiRozchodu"),
    Digits(11, 1, "Rotacja zapasu", "RotacjaZapasu", 2),
    Edit(12, 0, "Nazwa raportu", "NazwaRaportu", 50),
    Lookup(12, 1, "Wymagany WK", "WymaganyWK", "kartMag", "WK", "Nazwa"),
    Digits(13, 0, "Numer rejestru", "NRej", 3),
    Lookup(13, 1, "WK dla zaliczki", "WKzaliczki", "wkZaliczki", "WK", "Nazwa"),
    Lookup(14, 0, "VAT ryczałt", "VatRyczalt", "vat", "VAT", "VAT"),
    Own(14, 1, "Typ", "Typ"),
    Digits(15, 0, "ID klienta", "IDOdbiorcy", 10),
    Lookup(16, 0, "Typ dok. sprz.", "TypDokSprz", "typySprz", "VAR_Name", "VAR_ValueT"),
};

// Fields that make sense in one direction only; refreshDirectionBoxes enables their boxes by it.
// Each name has to match a Check row of kKod, because the boxes are looked up by field name and an
// unknown one is skipped silently.
const char* const kIssueOnly[] = {"RozchodCalegoStanu", "SzybkaFaktura", "SprzedazOpakowan", "PrzenosOpis"};
const char* const kReceiptOnly[] = {"OplataSk", "RejestrZakupu", "FakturaWew"};

} // namespace

TF_tsl_KodyDok::TF_tsl_KodyDok(QWidget* parent)
    : TMDWindow(QStringLiteral("F_tsl_KodyDok"), QStringLiteral("KODY DOKUMENTÓW"), parent) {
    // The mode bar above the list.
    auto* bar = new QHBoxLayout;
    m_btnR = new QToolButton(this);
    m_btnR->setObjectName(QStringLiteral("btnRozchod"));
    m_btnR->setText(QStringLiteral("&A. Rozchód"));
    m_btnR->setCheckable(true);
    m_btnP = new QToolButton(this);
    m_btnP->setObjectName(QStringLiteral("btnPrzychod"));
    m_btnP->setText(QStringLiteral("&B. Przychód"));
    m_btnP->setCheckable(true);
    m_btnKopiuj = new QToolButton(this);
    m_btnKopiuj->setObjectName(QStringLiteral("btnKopiowanieKodow"));
    m_btnKopiuj->setText(QStringLiteral("Kopiowanie kodów"));
    m_btnKopiuj->setPopupMode(QToolButton::InstantPopup);
    m_cbWycofane = new QCheckBox(QStringLiteral("Wycofane"), this);
    m_cbWycofane->setObjectName(QStringLiteral("cbWycofane"));
    bar->addWidget(m_btnR);
    bar->addWidget(m_btnP);
    bar->addSpacing(16);
    bar->addWidget(m_btnKopiuj);
    bar->addWidget(m_cbWycofane);
    bar->addStretch(1);
    MainLayout()->addLayout(bar);
    // These use clicked, which setChecked does not send, so UstawTryb can set both buttons without
    // being called again.
    connect(m_btnR, &QToolButton::clicked, this, [this] { Try([this] { UstawTryb(true); }); });
    connect(m_btnP, &QToolButton::clicked, this, [this] { Try([this] { UstawTryb(false); }); });
    connect(m_cbWycofane, &QCheckBox::toggled, this, [this](bool on) { Try([this, on] { UstawWycofane(on); }); });

    Build(QStringLiteral("q_KodyDok"), false);
    DbConnection* c = MyDB ? &MyDB->AdoConn1() : nullptr;
    // These lookup datasets belong to this window alone, so the direction filter set on the
    // functions does not reach other windows. They have to exist before buildPages, where
    // listSource wraps them into data sources.
    auto local = [this, c](const char* name, const QString& sql) {
        auto* ds = new TDataSet(c, this);
        ds->setObjectName(QString::fromLatin1(name));
        ds->setSQL(sql);
        return ds;
    };
    m_funkcje = local("FnDok", KodyDok::FunkcjeSql());
    m_kierunki = local("Kierunki", KodyDok::KierunkiSql());
    m_wkZaliczki = local("ListaWKDlaZaliczki", KodyDok::KartotekiZaliczekSql());
    m_typySprz = local("ListaDokSprz", KodyDok::TypyDokSprzedazySql());
    m_vat = local("Vat", KodyDok::StawkiVatSql());
    m_kartMag = local("KartMag", KartMagSql());
    buildPages();
    buildMenu();
    if (TDataSet* ds = DataSet()) {
        // Nr_Mag and Rodzaj get the same two values LoadKody queries by, so a new code belongs to
        // the list on screen and is still found after a reload.
        SetEvent(ds, &TDataSet::OnNewRecord, [this](TDataSet& d) {
            d.fieldByName(QStringLiteral("Nr_Mag")).setValue(G().CurrentMag);
            d.fieldByName(QStringLiteral("Rodzaj")).setValue(rodzajDok(m_rozchod));
            d.fieldByName(QStringLiteral("AutoNum")).setValue(true);
            d.fieldByName(QStringLiteral("AutoNumOd")).setValue(1);
            d.fieldByName(QStringLiteral("SprzedazOpakowan")).setValue(true);
            d.fieldByName(QStringLiteral("Typ")).setValue(0);
            for (const char* f : {"WypelnicCenaZak", "RejestrZakupu", "Detal", "Produkcja", "SzybkaFaktura",
                                  "RozchodCalegoStanu", "Wycofany", "DNW"})
                d.fieldByName(QString::fromLatin1(f)).setValue(false);
            d.fieldByName(QStringLiteral("DefDokHead")).setValue(QString());
            d.fieldByName(QStringLiteral("DefDokFoot")).setValue(QString());
        });
        // During an edit the lists may hold moves that are not yet in the fields, and refilling
        // them would lose those moves.
        SetEvent(ds, &TDataSet::AfterScroll, [this](TDataSet& d) {
            if (!d.isEditing()) {
                PokazDefinicje();
                refreshClient();
            }
        });
    }
    // Packs the lists into the row before it is saved; if that fails, the outcome of Try holds the
    // save back.
    Navigator()->OnBeforeClick = [this](QObject*, int button, bool& cont) {
        if (button == navbUPDATE)
            cont = Try([this] { rebuildDefinitions(); });
    };
    resize(860, 620);
}

TF_tsl_KodyDok::~TF_tsl_KodyDok() {}

// The order in which tabs are added is relied on elsewhere: EditStateChanged and the tab handler
// address them by index, 0 for the list, 1 for the code, 2 and 3 for the definitions.
void TF_tsl_KodyDok::buildPages() {
    m_pages = new QTabWidget(Panel());
    m_pages->setObjectName(QStringLiteral("pcKody"));
    PanelLayout()->addWidget(m_pages, 0, 0);
    MainLayout()->setStretchFactor(Panel(), 1);
    TDataSource* src = Source();

    // Page 1: the list.
    QTableView* grid = MakeBrowseGrid(m_pages, QStringLiteral("dbGrid"));
    if (src) {
        auto* model = new TDataSetModel(src, grid);
        grid->setModel(model);
        FollowCurrentRow(grid, model);
        // Run again whenever the source opens or changes its layout, since a reopened query may
        // bring its columns back unhidden and with plain labels. Field names are compared in lower
        // case, so the keys of the map must be lower case too. A column without a field gets an
        // empty key and is hidden.
        auto shown = [grid, model] {
            static const QHash<QString, QString> cols = {
                {QStringLiteral("koddok"), QStringLiteral("Kod")},
                {QStringLiteral("symbol"), QStringLiteral("Symbol")},
                {QStringLiteral("nazwa"), QStringLiteral("Nazwa")},
                {QStringLiteral("fndok"), QStringLiteral("Funkcja")},
                {QStringLiteral("autonum"), QStringLiteral("Auto-numeracja")},
                {QStringLiteral("wypelniccenazak"), QStringLiteral("Cena zakupu")}};
            for (int i = 0; i < model->columnCount(); ++i) {
                TField* f = model->fieldOfColumn(i);
                const QString key = f ? f->FieldName.toLower() : QString();
                grid->setColumnHidden(i, !cols.contains(key));
                if (f && cols.contains(key))
                    f->DisplayLabel = cols.value(key);
            }
        };
        connect(src, &TDataSource::activeChanged, grid, shown);
        connect(src, &TDataSource::layoutChanged, grid, shown);
    }
    m_pages->addTab(grid, QStringLiteral("&1. Lista"));

    buildCodePage();

    // Pages 3 and 4: the definitions.
    for (int which = 0; which < 2; ++which) {
        auto* page = new QWidget(m_pages);
        auto* pg = new QGridLayout(page);
        auto* all = new TDefList(page, this);
        auto* chosen = new TDefList(page, this);
        all->partner = chosen;
        chosen->partner = all;
        const QString suffix = which == 0 ? QStringLiteral("Naglowka") : QStringLiteral("Zawartosci");
        all->setObjectName(QStringLiteral("lbWszystkie") + suffix);
        chosen->setObjectName(QStringLiteral("lbWybrane") + suffix);
        // First index: 0 for the header, 1 for the contents. Second index: 0 for the fields on
        // offer, 1 for the chosen ones. Lista, Wybrane and Wszystkie use the same numbering.
        m_lists[which][0] = all;
        m_lists[which][1] = chosen;
        pg->addWidget(new QLabel(QStringLiteral("WSZYSTKIE POLA"), page), 0, 0);
        pg->addWidget(new QLabel(QStringLiteral("WYBRANE"), page), 0, 1);
        pg->addWidget(all, 1, 0);
        pg->addWidget(chosen, 1, 1);
        if (which == 0) {
            m_kopiujDef = new QLineEdit(page);
            m_kopiujDef->setObjectName(QStringLiteral("edKopiujDefinicje"));
            m_kopiujDef->setToolTip(QStringLiteral("Podaj kod i wciśnij ENTER"));
            // Three characters, the same length the code field itself allows.
            m_kopiujDef->setMaxLength(3);
            connect(m_kopiujDef, &QLineEdit::returnPressed, this,
                    [this] { Try([this] { KopiujDefinicje(m_kopiujDef->text()); }); });
            auto* h = new QHBoxLayout;
            h->addWidget(new QLabel(QStringLiteral("Skopiuj definicję z kodu"), page));
            h->addWidget(m_kopiujDef);
            h->addStretch(1);
            pg->addLayout(h, 2, 0, 1, 2);
        }
        m_pages->addTab(page, which == 0 ? QStringLiteral("&3. Definicja nagłówka")
                                         : QStringLiteral("&4. Definicja zawartości"));
    }
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            refreshClient();
        if (i == 2 && m_kopiujDef)
            m_kopiujDef->clear();
    });
}

// Turns a list name used in kKod into a data source on the matching dataset, owned by the window.
// The table holds pointers to members, so the dataset is read at the time of the call. An unknown
// name gives null.
TDataSource* TF_tsl_KodyDok::listSource(const char* list) {
    const struct {
        const char* name;
        TDataSet* TF_tsl_KodyDok::*set;
    } own[] = {{"funkcje", &TF_tsl_KodyDok::m_funkcje}, {"kierunki", &TF_tsl_KodyDok::m_kierunki},
               {"kartMag", &TF_tsl_KodyDok::m_kartMag}, {"wkZaliczki", &TF_tsl_KodyDok::m_wkZaliczki},
               {"vat", &TF_tsl_KodyDok::m_vat},         {"typySprz", &TF_tsl_KodyDok::m_typySprz}};
    for (const auto& o : own)
        if (qstrcmp(list, o.name) == 0)
            return new TDataSource(this->*o.set, this);
    return nullptr;
}

// Page 2: the code.
void TF_tsl_KodyDok::buildCodePage() {
    TDataSource* src = Source();
    auto* p2 = new QWidget(m_pages);
    auto* g = new QGridLayout(p2);
    // The first callback supplies the lists of the lookup rows, the second the editor of the Own
    // row. The second ignores its argument and builds the Typ list, so another Own row in kKod
    // would need a distinction here.
    MDRows(
        p2, g, kKod, src, [this](const char* l) { return listSource(l); },
        [p2, src](const char*) { return MDIntList(p2, QStringLiteral("Typ"), src, KodyDok::Typy()); });
    // Works only after MDRows, because the boxes are found by the object names it gave them: "cb"
    // plus the field, such as cbAutoNum.
    for (const TMDRowDef& r : kKod)
        if (r.editor == TMDEditor::Check)
            m_boxes.insert(QString::fromLatin1(r.field),
                           FormWidget<TZorv_DBCheckBox>(p2, QStringLiteral("cb") + QString::fromLatin1(r.field)));
    m_funkcja = FormWidget<TZorv_DBLookupComboBox>(p2, "lkpFnDok");
    // A cleared choice has no valid key and is passed on as -1, which WybierzFunkcje takes as no
    // function.
    connect(m_funkcja, &QComboBox::activated, this, [this] {
        Try([this] { WybierzFunkcje(m_funkcja->KeyValue().isValid() ? m_funkcja->KeyValue().toInt() : -1); });
    });
    m_boxes.value(QStringLiteral("AutoNum"))->OnCBClick = [this](QObject*) { autoNumClick(); };
    m_panelOdNumeru = FormWidget<TZorv_DBEdit>(p2, "edAutoNumOd");
    connect(FormWidget<TZorv_DBLookupComboBox>(p2, "lkpVatRyczalt"), &QComboBox::activated, this, [this] {
        // An internal invoice and a flat-rate VAT exclude each other.
        TDataSet* ds = DataSet();
        if (ds && ds->isEditing() && !ds->fieldByName(QStringLiteral("VatRyczalt")).isNull())
            ds->fieldByName(QStringLiteral("FakturaWew")).setValue(false);
    });
    // The other half of the exclusion: ticking the internal invoice empties the flat rate, so
    // whichever was set last stays.
    m_boxes.value(QStringLiteral("FakturaWew"))->OnCBClick = [this](QObject*) {
        TDataSet* ds = DataSet();
        if (ds && ds->isEditing() && ds->fieldByName(QStringLiteral("FakturaWew")).asBoolean())
            ds->fieldByName(QStringLiteral("VatRyczalt")).clear();
    };
    connect(FormWidget<TZorv_DBEdit>(p2, "edIDOdbiorcy"), &QLineEdit::editingFinished, this,
            [this] { refreshClient(); });
    m_klient = new QLabel(p2);
    m_klient->setObjectName(QStringLiteral("lblNazwaKlienta"));
    // Row 15 is the row of the client's number in kKod and the stretch row lies below the last
    // one, 16. Rows moved or added in that table require both numbers to follow.
    g->addWidget(m_klient, 15, 2, 1, 2);
    g->setRowStretch(17, 1);
    m_pages->addTab(p2, QStringLiteral("&2. Kod"));
}

// The menu is filled once, when the window is built, for the warehouse current at that moment.
// Each entry carries its own copy of the warehouse number.
void TF_tsl_KodyDok::buildMenu() {
    m_menuKopiuj = new QMenu(m_btnKopiuj);
    m_menuKopiuj->setObjectName(QStringLiteral("pmKopiowanieKodow"));
    m_btnKopiuj->setMenu(m_menuKopiuj);
    if (!MyDB)
        return;
    const DbRows rows = InneMagazyny(MyDB->AdoConn1(), G().CurrentMag);
    for (const DbRow& r : rows) {
        const int nr = int(r.integer(QStringLiteral("Nr_mag")));
        QAction* a = m_menuKopiuj->addAction(QStringLiteral("%1. %2").arg(nr).arg(r.str(QStringLiteral("Nazwa"))));
        a->setData(nr);
        connect(a, &QAction::triggered, this, [this, nr] { Try([this, nr] { KopiujKody(nr); }); });
    }
}

// The direction is stored first because both refreshDirectionBoxes and LoadKody read it. The
// buttons are set explicitly, so exactly one is down even if the user clicks the one already
// pressed.
void TF_tsl_KodyDok::UstawTryb(bool rozchod) {
    m_rozchod = rozchod;
    m_btnR->setChecked(rozchod);
    m_btnP->setChecked(!rozchod);
    // Only the functions of this direction are offered.
    m_funkcje->setFilter(rozchod ? QStringLiteral("R = 1") : QStringLiteral("P = 1"));
    m_funkcje->setFiltered(true);
    refreshDirectionBoxes();
    LoadKody();
}

void TF_tsl_KodyDok::UstawWycofane(bool on) {
    m_wycofane = on;
    // Setting the box sends toggled, which calls this method again; by then the box agrees with
    // the value, so the calls end there.
    if (m_cbWycofane->isChecked() != on)
        m_cbWycofane->setChecked(on);
    LoadKody();
}

// Leaves an open edit alone, since reopening the query would discard it. The parameters must stay
// in this order: warehouse, then direction.
void TF_tsl_KodyDok::LoadKody() {
    TDataSet* ds = DataSet();
    if (!ds || IsEditing(ds))
        return;
    const int rodzaj = rodzajDok(m_rozchod);
    ReopenQuery(ds, KodyDok::KodyMagazynuSql(m_wycofane), {G().CurrentMag, rodzaj});
    // Called directly, so that the definitions and the client's name are also brought up to date
    // when the query returns no rows.
    PokazDefinicje();
    refreshClient();
}

void TF_tsl_KodyDok::refreshDirectionBoxes() {
    for (const char* f : kIssueOnly)
        if (auto* b = m_boxes.value(QString::fromLatin1(f)))
            b->setEnabled(m_rozchod);
    for (const char* f : kReceiptOnly)
        if (auto* b = m_boxes.value(QString::fromLatin1(f)))
            b->setEnabled(!m_rozchod);
    if (QWidget* r = findChild<QWidget*>(QStringLiteral("lkpVatRyczalt")))
        r->setEnabled(!m_rozchod);
}

// Applies what a chosen function demands of the other fields. Two functions are special, and the
// settings may give them other numbers: FD1 is normally 1 and FD16 normally 16, also when the
// setting is missing or not positive.
void TF_tsl_KodyDok::WybierzFunkcje(int kod) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->isEditing())
        return;
    const int fd1 = SysVars && SysVars->GetValueI(QStringLiteral("FD"), QStringLiteral("FD1")) > 0
                        ? SysVars->GetValueI(QStringLiteral("FD"), QStringLiteral("FD1"))
                        : 1;
    const int fd16 = SysVars && SysVars->GetValueI(QStringLiteral("FD"), QStringLiteral("FD16")) > 0
                         ? SysVars->GetValueI(QStringLiteral("FD"), QStringLiteral("FD16"))
                         : 16;
    // Written only when it differs, so choosing the same function again does not touch the field.
    if (kod >= 0 && ds->fieldByName(QStringLiteral("FnDok")).asInteger() != kod)
        ds->fieldByName(QStringLiteral("FnDok")).setValue(kod);
    const bool zakup = kod >= 0 && kod == fd1;
    const bool zmianaCeny = kod >= 0 && kod == fd16;
    // The purchase price flag follows the function both ways. With FD1 at 1, choosing function 1
    // ticks and locks the box, while choosing 5 unticks and unlocks it, even if the user had
    // ticked it before.
    ds->fieldByName(QStringLiteral("WypelnicCenaZak")).setValue(zakup);
    m_boxes.value(QStringLiteral("WypelnicCenaZak"))->ReadOnly = zakup;
    // A price change is always numbered; any other function keeps the numbering the user chose.
    if (zmianaCeny)
        ds->fieldByName(QStringLiteral("AutoNum")).setValue(true);
    m_boxes.value(QStringLiteral("AutoNum"))->ReadOnly = zmianaCeny;
    // AutoNum may just have been set by code and not by a click, so the starting number is
    // adjusted here.
    autoNumClick();
}

// The starting number is shown only for codes that number themselves. Switching numbering off
// during an edit also resets it to 1: a start of 500 is not restored when the box is ticked again.
// Outside an edit no field is written.
void TF_tsl_KodyDok::autoNumClick() {
    TDataSet* ds = DataSet();
    const bool on = ds && ds->active() && ds->findField(QStringLiteral("AutoNum")) &&
                    ds->fieldByName(QStringLiteral("AutoNum")).asBoolean();
    m_panelOdNumeru->setVisible(on);
    if (ds && ds->isEditing() && !on) {
        static_cast<QLineEdit*>(m_panelOdNumeru)->setReadOnly(true);
        ds->fieldByName(QStringLiteral("AutoNumOd")).setValue(1);
    } else {
        static_cast<QLineEdit*>(m_panelOdNumeru)->setReadOnly(false);
    }
}

void TF_tsl_KodyDok::refreshClient() {
    TDataSet* ds = DataSet();
    // Cleared before the checks, so every early return leaves a blank label and not the previous
    // client's name.
    m_klient->clear();
    if (!ds || !ds->active() || !MyDB || !ds->findField(QStringLiteral("IDOdbiorcy")))
        return;
    const TField& f = ds->fieldByName(QStringLiteral("IDOdbiorcy"));
    if (f.isNull())
        return;
    // The namespace is needed: the member function of the same name would otherwise hide the free
    // one that queries the database.
    m_klient->setText(kalvero::NazwaKlienta(MyDB->AdoConn1(), int(f.asInteger())));
}

QString TF_tsl_KodyDok::NazwaKlienta() const {
    return m_klient->text();
}

QListWidget* TF_tsl_KodyDok::Lista(int which, bool wybrane) const {
    return m_lists[which][wybrane ? 1 : 0];
}

QStringList TF_tsl_KodyDok::Wybrane(int which) const {
    return namesOf(m_lists[which][1]);
}

QStringList TF_tsl_KodyDok::Wszystkie(int which) const {
    return namesOf(m_lists[which][0]);
}

// Moves the current entry of one list to the end of the other, and only while the row is edited,
// because otherwise the lists would show something the row does not hold. takeItem releases the
// entry and addItem takes it over, so nothing is to be deleted here.
void TF_tsl_KodyDok::PrzeniesPole(QListWidget* from, QListWidget* to) {
    if (!from || !to || !from->currentItem())
        return;
    TDataSet* ds = DataSet();
    if (!ds || !ds->isEditing())
        return;
    QListWidgetItem* it = from->takeItem(from->row(from->currentItem()));
    to->addItem(it);
}

// Rebuilds all four lists from the fields of the current row. Moves not yet packed by
// rebuildDefinitions are lost, so it must not be called between a move and the save.
void TF_tsl_KodyDok::PokazDefinicje() {
    TDataSet* ds = DataSet();
    for (auto& pair : m_lists)
        for (QListWidget* l : pair)
            l->clear();
    if (!ds || !ds->active() || !MyDB)
        return;
    // The columns a document can offer are read once and kept for the life of the window; an empty
    // header list means they have not been read yet.
    if (m_kolumnyNaglowka.isEmpty()) {
        m_kolumnyNaglowka = KolumnyDokumentu(MyDB->AdoConn1(), false);
        m_kolumnyPozycji = KolumnyDokumentu(MyDB->AdoConn1(), true);
    }
    // A row being inserted into an empty list counts as a row; without any row both definitions
    // are taken as empty.
    const bool hasRow = !ds->isEmpty() || ds->isEditing();
    const QString head = hasRow ? ds->fieldByName(QStringLiteral("DefDokHead")).asString() : QString();
    const QString foot = hasRow ? ds->fieldByName(QStringLiteral("DefDokFoot")).asString() : QString();
    // Names are shown as the offered lists spell them; the query's own columns come back in lower case.
    const QStringList spelled[2] = {
        KodyDok::Pozostale(KodyDok::PolaNaglowka(), {}, m_kolumnyNaglowka) + m_kolumnyNaglowka,
        KodyDok::Pozostale(KodyDok::PolaZawartosci(), {}, m_kolumnyPozycji) + m_kolumnyPozycji};
    const QStringList chosen[2] = {KodyDok::Rozbierz(head, spelled[0]), KodyDok::Rozbierz(foot, spelled[1])};
    const QStringList* offered[2] = {&KodyDok::PolaNaglowka(), &KodyDok::PolaZawartosci()};
    const QStringList* available[2] = {&m_kolumnyNaglowka, &m_kolumnyPozycji};
    for (int w = 0; w < 2; ++w) {
        for (const QString& n : chosen[w])
            m_lists[w][1]->addItem(entry(n));
        // The names already chosen are passed along so that a field is offered on the left only
        // while it is not on the right.
        for (const QString& n : KodyDok::Pozostale(*offered[w], chosen[w], *available[w]))
            m_lists[w][0]->addItem(entry(n));
    }
}

// Overwrites both fields with what the lists hold, so any code that changes the fields directly
// has to refresh the lists before the save.
void TF_tsl_KodyDok::rebuildDefinitions() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->isEditing())
        return;
    ds->fieldByName(QStringLiteral("DefDokHead")).setValue(KodyDok::Zloz(Wybrane(0)));
    ds->fieldByName(QStringLiteral("DefDokFoot")).setValue(KodyDok::Zloz(Wybrane(1)));
}

// Takes both definitions, header and contents, from another code of the same warehouse into the
// row being edited; they reach the database only when that row is saved.
void TF_tsl_KodyDok::KopiujDefinicje(const QString& kodText) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->isEditing() || !MyDB)
        return;
    bool ok = false;
    // Surrounding spaces are allowed: " 12 " gives 12. Empty text or letters leave ok false and
    // end in the error message.
    const int kod = kodText.trimmed().toInt(&ok);
    if (!ok) {
        ShowDialog(dkBlad, GetMsg(QStringLiteral("MSGDLG_34")), dbZamknij, nullptr, 1, QStringLiteral("8"), true);
        return;
    }
    const std::optional<DbRow> row = KodDoKopiiDefinicji(MyDB->AdoConn1(), kod, G().CurrentMag);
    if (!row) {
        ShowDialog(dkUwaga, GetMsg(QStringLiteral("MSGDLG_35")), dbZamknij, nullptr, 1, QStringLiteral("2"), true);
        return;
    }
    PlaySoundCode(QStringLiteral("3"));
    ds->fieldByName(QStringLiteral("DefDokHead")).setValue(row->str(QStringLiteral("DefDokHead")));
    ds->fieldByName(QStringLiteral("DefDokFoot")).setValue(row->str(QStringLiteral("DefDokFoot")));
    // Needed before the save: rebuildDefinitions reads the lists, and stale ones would overwrite
    // the definitions just copied.
    PokazDefinicje();
}

// Copies from the given warehouse into the current one, after a confirmation. It is refused during
// an edit and without write access, both checked before the question is asked.
void TF_tsl_KodyDok::KopiujKody(int zMagazynu) {
    TDataSet* ds = DataSet();
    if (!MyDB || (ds && IsEditing(ds)) || !CheckWriteAccess())
        return;
    const QString q = QStringLiteral("Czy chcesz wykonać kopiowanie kodów\r\nz wybranego magazynu (%1) do bieżącego ?")
                          .arg(zMagazynu);
    if (ShowDialog(dkInformacja, q, dbTak | dbNie, nullptr, 3, QStringLiteral("NO BEEP"), true) != mrYes)
        return;
    KopiujKodyDok(MyDB->AdoConn1(), zMagazynu, G().CurrentMag);
    // The copy goes through the connection and not through the dataset, so the list has to be read
    // again to show it.
    LoadKody();
}

// The lookup lists are opened before UstawTryb loads the first codes, which are the receipts. The
// closing call puts buttons, tabs and boxes into browse state.
void TF_tsl_KodyDok::FormCreateData() {
    m_funkcje->open();
    m_kierunki->open();
    m_wkZaliczki->open();
    m_typySprz->open();
    m_vat->open();
    m_kartMag->open();
    UstawTryb(false);
    m_pages->setCurrentIndex(0);
    EditStateChanged(false);
}

void TF_tsl_KodyDok::FormActivate() {
    for (TDataSet* d : {m_funkcje, m_kierunki, m_wkZaliczki, m_typySprz, m_vat, m_kartMag})
        if (d->active())
            d->requery();
    PokazDefinicje();
}

// The panel holds all the tabs, the list included, so it stays enabled and the pages are switched
// one by one. While editing, the list tab and the mode bar are locked, because either could move
// away from the row; while browsing, the other pages can be opened but not changed.
void TF_tsl_KodyDok::EditStateChanged(bool inEdit) {
    Panel()->setEnabled(true);
    m_btnR->setEnabled(!inEdit);
    m_btnP->setEnabled(!inEdit);
    m_btnKopiuj->setEnabled(!inEdit);
    m_cbWycofane->setEnabled(!inEdit);
    m_pages->setTabEnabled(0, !inEdit);
    for (int i = 1; i < 4; ++i)
        m_pages->widget(i)->setEnabled(inEdit);
    if (inEdit) {
        // Only an edit begun on the list jumps to the code page; one begun on a definition page
        // stays there.
        if (m_pages->currentIndex() == 0)
            m_pages->setCurrentIndex(1);
        // The scroll handler skips rows in edit, so after Add the lists still show the previous
        // code's definitions; this refills them from the new row's empty ones.
        if (DataSet() && DataSet()->state() == DataSetState::Insert)
            PokazDefinicje();
    } else {
        m_pages->setCurrentIndex(0);
    }
    refreshDirectionBoxes();
    // Brings the visibility of the starting number in line with the row, as no box was clicked
    // here.
    autoNumClick();
}

} // namespace kalvero
