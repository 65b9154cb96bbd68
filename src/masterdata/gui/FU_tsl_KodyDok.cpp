#include "FU_tsl_KodyDok.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "U_DataSet.h"
#include "U_DataSetModel.h"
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
    void dropEvent(QDropEvent* e) override {
        if (e->source() == partner)
            m_owner->PrzeniesPole(partner, this);
        e->ignore();
    }

private:
    TF_tsl_KodyDok* m_owner;
};

QListWidgetItem* entry(const QString& name) {
    auto* it = new QListWidgetItem(QStringLiteral("%1  (%2)").arg(KodyDok::EtykietaPola(name), name));
    it->setData(Qt::UserRole, name);
    return it;
}

QStringList namesOf(const QListWidget* l) {
    QStringList out;
    for (int i = 0; l && i < l->count(); ++i)
        out << l->item(i)->data(Qt::UserRole).toString();
    return out;
}

QStringList columnsOf(DbConnection& c, const QString& table) {
    TDataSet q(&c);
    // The table name is one of two fixed names.
    q.setSQL(QStringLiteral("SELECT * FROM %1 WHERE false").arg(table));
    q.open();
    QStringList out;
    for (int i = 0; i < q.fieldCount(); ++i)
        out << q.field(i).FieldName;
    return out;
}

// The direction values of receipts and issues, from the settings when they are loaded.
int rodzajDok(bool rozchod) {
    const int v = SysVars ? (rozchod ? SysVars->RD_R : SysVars->RD_P) : -1;
    return v > 0 ? v : (rozchod ? 2 : 1);
}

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
    connect(m_btnR, &QToolButton::clicked, this, [this] { Try([this] { UstawTryb(true); }); });
    connect(m_btnP, &QToolButton::clicked, this, [this] { Try([this] { UstawTryb(false); }); });
    connect(m_cbWycofane, &QCheckBox::toggled, this, [this](bool on) { Try([this, on] { UstawWycofane(on); }); });

    Build(QStringLiteral("q_KodyDok"), false);
    DbConnection* c = MyDB ? &MyDB->AdoConn1() : nullptr;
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
        SetEvent(ds, &TDataSet::AfterScroll, [this](TDataSet& d) {
            if (!d.isEditing()) {
                PokazDefinicje();
                refreshClient();
            }
        });
    }
    Navigator()->OnBeforeClick = [this](QObject*, int button, bool& cont) {
        if (button == navbUPDATE)
            cont = Try([this] { rebuildDefinitions(); });
    };
    resize(860, 620);
}

TF_tsl_KodyDok::~TF_tsl_KodyDok() {}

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

    // Page 2: the code.
    auto* p2 = new QWidget(m_pages);
    auto* g = new QGridLayout(p2);
    auto* kod = MDEdit(p2, QStringLiteral("KodDok"), src, 3);
    kod->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), kod));
    MDRow(g, 0, 0, QStringLiteral("Kod dokumentu"), kod);
    MDRow(g, 0, 1, QStringLiteral("Symbol"), MDEdit(p2, QStringLiteral("Symbol"), src, 2));
    MDRow(g, 1, 0, QStringLiteral("Nazwa"), MDEdit(p2, QStringLiteral("Nazwa"), src, 40, true), 2);
    auto* srcFn = new TDataSource(m_funkcje, this);
    m_funkcja = MDLookup(p2, QStringLiteral("FnDok"), src, srcFn, QStringLiteral("Kod"), QStringLiteral("Nazwa"),
                         QStringLiteral("TF_tsl_FnDok"));
    connect(m_funkcja, &QComboBox::activated, this, [this] {
        Try([this] { WybierzFunkcje(m_funkcja->KeyValue().isValid() ? m_funkcja->KeyValue().toInt() : -1); });
    });
    MDRow(g, 2, 0, QStringLiteral("Funkcja"), m_funkcja, 2);
    auto box = [&](const char* field, const char* caption, int row, int pair) {
        TZorv_DBCheckBox* b = MDCheck(p2, QString::fromLatin1(field), src);
        m_boxes.insert(QString::fromLatin1(field), b);
        MDRow(g, row, pair, QString::fromUtf8(caption), b);
        return b;
    };
    box("Wycofany", "wycofany", 3, 0);
    box("WypelnicCenaZak", "Wypełnić ceną zakupu", 3, 1);
    TZorv_DBCheckBox* auto_ = box("AutoNum", "Auto-numeracja", 4, 0);
    auto_->OnCBClick = [this](QObject*) { autoNumClick(); };
    m_panelOdNumeru = MDEdit(p2, QStringLiteral("AutoNumOd"), src, 10);
    static_cast<QLineEdit*>(m_panelOdNumeru)
        ->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), m_panelOdNumeru));
    MDRow(g, 4, 1, QStringLiteral("od numeru"), m_panelOdNumeru);
    box("RejestrZakupu", "Wywołuje rejestr zakupu", 5, 0);
    TZorv_DBCheckBox* fw = box("FakturaWew", "Generuje f-rę wewnętrzną", 5, 1);
    box("Detal", "Detal", 6, 0);
    box("UkryjNazweKontr", "Ukryj nazwę kontrahenta", 6, 1);
    box("Produkcja", "Produkcja", 7, 0);
    box("SprzedazOpakowan", "Sprzedaż opakowań", 7, 1);
    box("SzybkaFaktura", "Szybka faktura", 8, 0);
    box("OplataSk", "Opłata skarbowa", 8, 1);
    box("RozchodCalegoStanu", "Rozchód całego stanu", 9, 0);
    box("PrzenosOpis", "Przenoś opis z przychodu", 9, 1);
    box("NumerujPaletyLog", "Numeruj palety logistyczne", 10, 0);
    box("DNW", "Dostawa / nabycie wewnątrzwspólnotowe", 10, 1);
    MDRow(g, 11, 0, QStringLiteral("Kierunek rozchodu"),
          MDLookup(p2, QStringLiteral("KierunekRozchodu"), src, new TDataSource(m_kierunki, this),
                   QStringLiteral("Kod"), QStringLiteral("Nazwa"), QStringLiteral("TF_tsl_KierunkiRozchodu")));
    auto* rot = MDEdit(p2, QStringLiteral("RotacjaZapasu"), src, 2);
    rot->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), rot));
    MDRow(g, 11, 1, QStringLiteral("Rotacja zapasu"), rot);
    MDRow(g, 12, 0, QStringLiteral("Nazwa raportu"), MDEdit(p2, QStringLiteral("NazwaRaportu"), src, 50));
    MDRow(g, 12, 1, QStringLiteral("Wymagany WK"),
          MDLookup(p2, QStringLiteral("WymaganyWK"), src, new TDataSource(m_kartMag, this), QStringLiteral("WK"),
                   QStringLiteral("Nazwa")));
    auto* nrej = MDEdit(p2, QStringLiteral("NRej"), src, 3);
    nrej->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), nrej));
    MDRow(g, 13, 0, QStringLiteral("Numer rejestru"), nrej);
    MDRow(g, 13, 1, QStringLiteral("WK dla zaliczki"),
          MDLookup(p2, QStringLiteral("WKzaliczki"), src, new TDataSource(m_wkZaliczki, this), QStringLiteral("WK"),
                   QStringLiteral("Nazwa")));
    auto* ryczalt = MDLookup(p2, QStringLiteral("VatRyczalt"), src, new TDataSource(m_vat, this), QStringLiteral("VAT"),
                             QStringLiteral("VAT"));
    connect(ryczalt, &QComboBox::activated, this, [this] {
        // An internal invoice and a flat-rate VAT exclude each other.
        TDataSet* ds = DataSet();
        if (ds && ds->isEditing() && !ds->fieldByName(QStringLiteral("VatRyczalt")).isNull())
            ds->fieldByName(QStringLiteral("FakturaWew")).setValue(false);
    });
    fw->OnCBClick = [this](QObject*) {
        TDataSet* ds = DataSet();
        if (ds && ds->isEditing() && ds->fieldByName(QStringLiteral("FakturaWew")).asBoolean())
            ds->fieldByName(QStringLiteral("VatRyczalt")).clear();
    };
    MDRow(g, 14, 0, QStringLiteral("VAT ryczałt"), ryczalt);
    MDRow(g, 14, 1, QStringLiteral("Typ"), MDIntList(p2, QStringLiteral("Typ"), src, KodyDok::Typy()));
    auto* idKlienta = MDEdit(p2, QStringLiteral("IDOdbiorcy"), src, 10);
    idKlienta->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), idKlienta));
    connect(idKlienta, &QLineEdit::editingFinished, this, [this] { refreshClient(); });
    MDRow(g, 15, 0, QStringLiteral("ID klienta"), idKlienta);
    m_klient = new QLabel(p2);
    m_klient->setObjectName(QStringLiteral("lblNazwaKlienta"));
    g->addWidget(m_klient, 15, 2, 1, 2);
    MDRow(g, 16, 0, QStringLiteral("Typ dok. sprz."),
          MDLookup(p2, QStringLiteral("TypDokSprz"), src, new TDataSource(m_typySprz, this), QStringLiteral("VAR_Name"),
                   QStringLiteral("VAR_ValueT")));
    g->setRowStretch(17, 1);
    m_pages->addTab(p2, QStringLiteral("&2. Kod"));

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
    if (m_cbWycofane->isChecked() != on)
        m_cbWycofane->setChecked(on);
    LoadKody();
}

void TF_tsl_KodyDok::LoadKody() {
    TDataSet* ds = DataSet();
    if (!ds || IsEditing(ds))
        return;
    const int rodzaj = rodzajDok(m_rozchod);
    ReopenQuery(ds, KodyDok::KodyMagazynuSql(m_wycofane), {G().CurrentMag, rodzaj});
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
    if (kod >= 0 && ds->fieldByName(QStringLiteral("FnDok")).asInteger() != kod)
        ds->fieldByName(QStringLiteral("FnDok")).setValue(kod);
    const bool zakup = kod >= 0 && kod == fd1;
    const bool zmianaCeny = kod >= 0 && kod == fd16;
    ds->fieldByName(QStringLiteral("WypelnicCenaZak")).setValue(zakup);
    m_boxes.value(QStringLiteral("WypelnicCenaZak"))->ReadOnly = zakup;
    // A price change is always numbered; any other function keeps the numbering the user chose.
    if (zmianaCeny)
        ds->fieldByName(QStringLiteral("AutoNum")).setValue(true);
    m_boxes.value(QStringLiteral("AutoNum"))->ReadOnly = zmianaCeny;
    autoNumClick();
}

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
    m_klient->clear();
    if (!ds || !ds->active() || !MyDB || !ds->findField(QStringLiteral("IDOdbiorcy")))
        return;
    const TField& f = ds->fieldByName(QStringLiteral("IDOdbiorcy"));
    if (f.isNull())
        return;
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

void TF_tsl_KodyDok::PrzeniesPole(QListWidget* from, QListWidget* to) {
    if (!from || !to || !from->currentItem())
        return;
    TDataSet* ds = DataSet();
    if (!ds || !ds->isEditing())
        return;
    QListWidgetItem* it = from->takeItem(from->row(from->currentItem()));
    to->addItem(it);
}

void TF_tsl_KodyDok::PokazDefinicje() {
    TDataSet* ds = DataSet();
    for (auto& pair : m_lists)
        for (QListWidget* l : pair)
            l->clear();
    if (!ds || !ds->active() || !MyDB)
        return;
    if (m_kolumnyNaglowka.isEmpty()) {
        m_kolumnyNaglowka = columnsOf(MyDB->AdoConn1(), QStringLiteral("tblDokTrans"));
        m_kolumnyPozycji = columnsOf(MyDB->AdoConn1(), QStringLiteral("tblDokTransSzcz"));
    }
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
        for (const QString& n : KodyDok::Pozostale(*offered[w], chosen[w], *available[w]))
            m_lists[w][0]->addItem(entry(n));
    }
}

void TF_tsl_KodyDok::rebuildDefinitions() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->isEditing())
        return;
    ds->fieldByName(QStringLiteral("DefDokHead")).setValue(KodyDok::Zloz(Wybrane(0)));
    ds->fieldByName(QStringLiteral("DefDokFoot")).setValue(KodyDok::Zloz(Wybrane(1)));
}

void TF_tsl_KodyDok::KopiujDefinicje(const QString& kodText) {
    TDataSet* ds = DataSet();
    if (!ds || !ds->isEditing() || !MyDB)
        return;
    bool ok = false;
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
    PokazDefinicje();
}

void TF_tsl_KodyDok::KopiujKody(int zMagazynu) {
    TDataSet* ds = DataSet();
    if (!MyDB || (ds && IsEditing(ds)) || !CheckWriteAccess())
        return;
    const QString q = QStringLiteral("Czy chcesz wykonać kopiowanie kodów\r\nz wybranego magazynu (%1) do bieżącego ?")
                          .arg(zMagazynu);
    if (ShowDialog(dkInformacja, q, dbTak | dbNie, nullptr, 3, QStringLiteral("NO BEEP"), true) != mrYes)
        return;
    KopiujKodyDok(MyDB->AdoConn1(), zMagazynu, G().CurrentMag);
    LoadKody();
}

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
        if (m_pages->currentIndex() == 0)
            m_pages->setCurrentIndex(1);
        if (DataSet() && DataSet()->state() == DataSetState::Insert)
            PokazDefinicje();
    } else {
        m_pages->setCurrentIndex(0);
    }
    refreshDirectionBoxes();
    autoNumClick();
}

} // namespace kalvero
