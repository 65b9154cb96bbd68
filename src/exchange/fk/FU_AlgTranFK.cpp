/*
 * Builds the window for editing the rules that post documents or payments to the accounting
 * program, as one class switched by a flag. The constructor picks the table, binds the panel's
 * editors to the current row through one data source and, for documents, adds further lookups, the
 * formula field and the sort menu. FormCreateData opens the tables, sets the first sort order and
 * filters the code list, which afterwards follows the current row's warehouse. Members created
 * only for documents stay null for payments, and the methods that use them test for that.
 */
#include "FU_AlgTranFK.h"

#include "FU_DBNav.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_WinManager.h"
#include "ZorvEditors.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace kalvero {

namespace {

// One entry of the formula menu: the menu shows the text, while the token is what goes into the
// formula.
struct Funkcja {
    // Plain ASCII, because it is read with fromLatin1, and ending in "()", because WstawFunkcje
    // puts the caret one character before the token's end.
    const char* token;
    // Read with fromUtf8, so Polish letters can stand here.
    const char* text;
};

// The order here is the order of the menu and of the list Funkcje() returns; a new entry appears
// in both.
const Funkcja kFunkcje[] = {
    {"NCE()", "NCE()  - kwota netto wg cen ewidencyjnych netto"},
    {"BCE()", "BCE()  - kwota brutto wg cen ewidencyjnych brutto"},
    {"VCE()", "VCE()  - kwota VAT wg cen ewidencyjnych"},
    {"NCS()", "NCS()  - kwota netto wg cen sprzedaży netto"},
    {"BCS()", "BCS()  - kwota brutto wg cen sprzedaży brutto"},
    {"VCS()", "VCS() - kwota VAT wg cen sprzedaży"},
    {"VCB()", "VCB() - kwota VAT liczona od brutta"},
    {"NCZ()", "NCZ() - kwota netto zaliczki  *"},
    {"BCZ()", "BCZ() - kwota brutto zaliczki  *"},
    {"VCZ()", "VCZ() - kwota VAT zaliczki  *"},
    {"NRZ()", "NRZ() - kwota netto z rejestru zakupu **"},
    {"BRZ()", "BRZ() - kwota brutto z rejestru zakupu **"},
    {"VRZ()", "VRZ() - kwota VAT z rejestru zakupu **"},
};

// Hands on a null source when the data module or the data set is missing, instead of dereferencing
// it.
TDataSource* source(TDataSet* ds) {
    return MyDB && ds ? MyDB->SourceOf(ds) : nullptr;
}

// A Wn / Ma list over a Boolean field: true shows "Wn", false "Ma".
TZorv_DBKeyList* stronaList(QWidget* parent, TDataSource* src) {
    auto* c = new TZorv_DBKeyList(parent);
    c->setObjectName(QStringLiteral("cmbStrona"));
    // The grid shows the same field through its own "Wn;Ma" column format, so a change of these
    // captions has to be made in both places.
    c->setItems({{true, QStringLiteral("Wn")}, {false, QStringLiteral("Ma")}});
    c->setDataSource(src);
    c->setDataField(QStringLiteral("Strona"));
    return c;
}

} // namespace

QStringList TF_AlgTranFK::Funkcje() {
    QStringList out;
    for (const Funkcja& f : kFunkcje)
        out << QString::fromLatin1(f.token);
    return out;
}

// The flag decides the form name, caption, table and editors once, at construction. The rule
// table's data set is requested before Build is given its name, and Grid, Panel, PanelLayout and
// Source are used only after Build.
TF_AlgTranFK::TF_AlgTranFK(bool platnosci, QWidget* parent)
    : TMDWindow(platnosci ? QStringLiteral("F_AlgTranFK_Wyc") : QStringLiteral("F_AlgTranFK"),
                platnosci ? QStringLiteral("Algorytmy transmisji zapłat")
                          : QStringLiteral("Algorytmy transmisji dokumentów"),
                parent),
      m_platnosci(platnosci) {
    const QString name = platnosci ? QStringLiteral("QTransmisjaFK_Wyc") : QStringLiteral("QTransmisjaFK");
    MasterDataSet(name, platnosci ? QStringLiteral("tblTransmisjaFK_Wyc") : QStringLiteral("tblTransmisjaFK"), false);
    TDataSet* mags = MasterDataSet(QStringLiteral("tsl_Magazyn"), QStringLiteral("tslMagazyn"));
    Build(name);
    Grid()->setObjectName(QStringLiteral("G_alg"));
    // Field names and formats are ASCII, but captions carry Polish letters and need fromUtf8;
    // fromLatin1 would garble "Sposób zapłaty".
    auto col = [](const char* f, const char* t, const char* fmt = "") {
        return FieldSetup(QString::fromLatin1(f), QString::fromUtf8(t), 0, QString::fromLatin1(fmt));
    };
    if (platnosci)
        SetColumns(DataSet(),
                   {col("ID", "Lp"), col("NrMag", "Magazyn"), col("Konto", "Konto"), col("Strona", "Strona", "Wn;Ma"),
                    col("Typ", "Typ")},
                   true);
    else
        SetColumns(DataSet(),
                   {col("ID", "Lp"), col("NrMag", "Magazyn"), col("KodDok", "Kod dok."),
                    col("StatusKlienta", "Status klienta"), col("WK", "WK"), col("Asortyment", "Asortyment"),
                    col("SposobZaplaty", "Sposób zapłaty"), col("Konto", "Konto"), col("Strona", "Strona", "Wn;Ma"),
                    col("Algorytm", "Algorytm"), col("IDKontrahenta", "ID kontrahenta")},
                   true);
    QWidget* p = Panel();
    QGridLayout* g = PanelLayout();
    TDataSource* src = Source();
    if (platnosci)
        p->setToolTip(QStringLiteral("Algorytmy transmisji wpłat"));
    m_id = MDEdit(p, QStringLiteral("ID"), src, 6);
    m_id->setObjectName(QStringLiteral("ID"));
    MDRow(g, 0, 0, QStringLiteral("Lp"), m_id);
    m_wMag = MDLookup(p, QStringLiteral("NrMag"), src, source(mags), QStringLiteral("Nr_Mag"), QStringLiteral("Nazwa"));
    m_wMag->setObjectName(QStringLiteral("W_mag"));
    m_wMag->setMinimumWidth(200);
    MDRow(g, 0, 1, QStringLiteral("Magazyn"), m_wMag);
    auto* konto = MDEdit(p, QStringLiteral("Konto"), src, 30);
    konto->setObjectName(QStringLiteral("xKonto"));
    MDRow(g, 1, 0, QStringLiteral("Konto"), konto);
    MDRow(g, 1, 1, QStringLiteral("Strona"), stronaList(p, src));
    if (platnosci) {
        // " Typ ": Zakup stores "Z", Sprzedaż "S".
        auto* typ = new QWidget(p);
        typ->setObjectName(QStringLiteral("rgTyp"));
        auto* h = new QHBoxLayout(typ);
        h->setContentsMargins(0, 0, 0, 0);
        auto* zakup = new QRadioButton(QStringLiteral("Zakup"), typ);
        zakup->setObjectName(QStringLiteral("rbZakup"));
        auto* sprzedaz = new QRadioButton(QStringLiteral("Sprzedaż"), typ);
        sprzedaz->setObjectName(QStringLiteral("rbSprzedaz"));
        h->addWidget(zakup);
        h->addWidget(sprzedaz);
        // The link ties both radio buttons to one text field: OnDataChange carries the field to
        // the buttons, and the clicked handler below carries a choice back.
        auto* link = new TFieldLink(typ);
        link->setDataSource(src);
        link->DataField = QStringLiteral("Typ");
        link->OnDataChange = [link, zakup, sprzedaz] {
            TField* f = link->field();
            // A missing field reads as empty text, and trimming lets "S " count as "S".
            const QString v = f ? f->asString().trimmed() : QString();
            zakup->setChecked(v == QLatin1String("Z"));
            sprzedaz->setChecked(v == QLatin1String("S"));
        };
        // A click emits clicked but setChecked does not, so showing another row writes nothing
        // into it. One handler serves both buttons: radio buttons of one parent exclude each
        // other, so Zakup unchecked means that Sprzedaż was clicked, and "S" is stored.
        for (QRadioButton* b : {zakup, sprzedaz})
            connect(b, &QRadioButton::clicked, typ, [link, zakup] {
                if (TField* f = link->field(); f && link->editing())
                    f->setValue(zakup->isChecked() ? QStringLiteral("Z") : QStringLiteral("S"));
            });
        MDRow(g, 2, 0, QStringLiteral(" Typ "), typ);
        // A new rule is a sale rule until the user says otherwise.
        SetEvent(DataSet(), &TDataSet::OnNewRecord,
                 [](TDataSet& d) { d.fieldByName(QStringLiteral("Typ")).setValue(QStringLiteral("S")); });
    } else {
        // Set only in this branch, so a non-null m_kody also tells FormCreateData and kodyMagazynu
        // that the window is for documents.
        m_kody = MasterDataSet(QStringLiteral("Q_Kod"), QStringLiteral("tslKodyDok"));
        m_kod = MDLookup(p, QStringLiteral("KodDok"), src, source(m_kody), QStringLiteral("KodDok"),
                         QStringLiteral("Nazwa"));
        m_kod->setObjectName(QStringLiteral("W_kod"));
        m_kod->setMinimumWidth(200);
        MDRow(g, 2, 0, QStringLiteral("Kod dok."), m_kod);
        // Builds one lookup row: the list's data set, the combo box bound to the rule's field, and
        // its place in the panel. It captures locals by reference, so it must not be kept for use
        // after the constructor.
        auto lookup = [&](const char* field, const char* name, const char* ds, const char* table, const char* key,
                          const char* list, int row, int pair, const char* caption) {
            TDataSet* l = MasterDataSet(QString::fromLatin1(ds), QString::fromLatin1(table));
            TZorv_DBLookupComboBox* c = MDLookup(p, QString::fromLatin1(field), src, source(l),
                                                 QString::fromLatin1(key), QString::fromLatin1(list));
            c->setObjectName(QString::fromLatin1(name));
            c->setMinimumWidth(200);
            MDRow(g, row, pair, QString::fromUtf8(caption), c);
        };
        lookup("StatusKlienta", "W_status", "tsl_StatusKlienta", "tslStatusKlienta", "Symbol", "Opis", 2, 1,
               "Status klienta");
        lookup("WK", "W_wk", "tsl_KartMag", "tslKartMag", "WK", "Nazwa", 3, 0, "WK");
        lookup("Asortyment", "w_as", "tsl_Asortyment", "tslAsortyment", "Asortyment", "Nazwa", 3, 1, "Asortyment");
        // Key and shown column are both Nazwa, so the rule holds the name of the payment method
        // itself.
        lookup("SposobZaplaty", "W_sz", "tsl_SposobyZap", "tslSposobyZaplat", "Nazwa", "Nazwa", 4, 0, "Sposób zapłaty");
        m_xAlg = MDEdit(p, QStringLiteral("Algorytm"), src, 300);
        m_xAlg->setObjectName(QStringLiteral("xAlg"));
        auto* fx = new QToolButton(p);
        fx->setObjectName(QStringLiteral("btnFunkcje"));
        fx->setText(QStringLiteral("f(x)"));
        fx->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(fx);
        menu->setObjectName(QStringLiteral("pmFunkcje"));
        for (const Funkcja& f : kFunkcje) {
            const QString token = QString::fromLatin1(f.token);
            menu->addAction(QString::fromUtf8(f.text), this, [this, token] { WstawFunkcje(token); });
        }
        menu->addSeparator();
        // These entries have no handler: they are notes at the foot of the menu, and choosing one
        // inserts nothing.
        for (const char* note : {"W nawiasie może być podana stawka VAT", "* - stosowanie ograniczone ",
                                 "** - zawsze całe kwoty z rejestru (tylko z uwzgl.stawki VAT) ",
                                 "       jeżeli nie ma rejestru: 0, w walucie zawsze: 0"})
            menu->addAction(QString::fromUtf8(note));
        fx->setMenu(menu);
        // The formula field and its button share a container so that MDRow can place them as one
        // editor; the stretch of 1 gives spare width to the field alone.
        auto* alg = new QWidget(p);
        auto* ah = new QHBoxLayout(alg);
        ah->setContentsMargins(0, 0, 0, 0);
        ah->addWidget(m_xAlg, 1);
        ah->addWidget(fx);
        m_xAlg->setMinimumWidth(320);
        MDRow(g, 5, 0, QStringLiteral("Algorytm"), alg, 2);
        auto* idk = MDEdit(p, QStringLiteral("IDKontrahenta"), src, 9);
        idk->setObjectName(QStringLiteral("W_IDKontrahenta"));
        MDRow(g, 6, 0, QStringLiteral("ID Kontrahenta w dekretach (numer z FK)"), idk);
        g->addWidget(new QLabel(QStringLiteral("puste - kontrahent z dokumentu"), p), 6, 2, 1, 2);
        // The code list offers the codes of the warehouse chosen in the row.
        m_wMag->OnClick = [this] { kodyMagazynu(); };
        // A null field is treated like a change of NrMag, so the code list is filtered again then
        // too. Changes of other fields are ignored, as the filter does not depend on them.
        connect(src, &TDataSource::recordChanged, this, [this](TField* f) {
            if (!f || f->FieldName.compare(QStringLiteral("NrMag"), Qt::CaseInsensitive) == 0)
                kodyMagazynu();
        });
        auto* sortMenu = new QMenu(Grid());
        sortMenu->setObjectName(QStringLiteral("pmSort"));
        sortMenu->addAction(QStringLiteral("Magazyn, Lp"), this, [this] { Guarded([this] { Sortuj(1); }); });
        sortMenu->addAction(QStringLiteral("Magazyn, Kod dok., Lp"), this, [this] { Guarded([this] { Sortuj(2); }); });
        Grid()->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scroll area reports this position in viewport coordinates, hence the mapping through
        // viewport(); mapping through the grid itself would shift the menu by the size of the
        // headers.
        connect(Grid(), &QWidget::customContextMenuRequested, this,
                [this, sortMenu](const QPoint& pt) { sortMenu->popup(Grid()->viewport()->mapToGlobal(pt)); });
    }
    auto* drukuj = new QPushButton(QStringLiteral("Drukuj"), this);
    drukuj->setObjectName(QStringLiteral("btnDrukuj"));
    MainLayout()->addWidget(drukuj, 0, Qt::AlignRight);
    // The handler reads m_platnosci because the constructor's argument no longer exists when the
    // button is clicked.
    connect(drukuj, &QPushButton::clicked, this, [this] {
        PreviewOwnReport(m_platnosci ? QStringLiteral("TAlgTranFK_Wyc_Wydr") : QStringLiteral("TAlgTranFK_Wydr"));
    });
    RememberSize(platnosci ? 520 : 860, 480);
}

// Opens the lookup tables before the base class does its part, each only if it exists and is still
// closed. The list of names serves both windows; for payments the constructor asks only for
// tsl_Magazyn, and a name without a data set is passed over.
void TF_AlgTranFK::FormCreateData() {
    for (const char* name : {"tsl_Magazyn", "tsl_StatusKlienta", "tsl_KartMag", "tsl_Asortyment", "tsl_SposobyZap"})
        if (TDataSet* d = MyDB->DataSet(QString::fromLatin1(name)); d && !d->active())
            OpenTable(d, false);
    TMDWindow::FormCreateData();
    // This has to be the order of Sortuj(1): m_sort starts at 1, and Sortuj returns at once when
    // asked for the order already set.
    DataSet()->setSort(QStringLiteral("NrMag, ID"));
    if (m_kody) {
        // Opened before the filter is set, because kodyMagazynu does nothing while the list is
        // closed.
        OpenTable(m_kody, false);
        kodyMagazynu();
    }
}

// The grid is disabled while a row is edited, so the user cannot pick another rule there in the
// middle of a change.
void TF_AlgTranFK::EditStateChanged(bool inEdit) {
    TMDWindow::EditStateChanged(inEdit);
    Grid()->setEnabled(!inEdit);
    if (inEdit)
        m_id->setFocus();
}

void TF_AlgTranFK::kodyMagazynu() {
    if (!m_kody || !m_kody->active())
        return;
    // Without a warehouse in the row the list stays empty.
    TField* mag = DataSet()->active() ? DataSet()->findField(QStringLiteral("NrMag")) : nullptr;
    // Warehouse 3 gives the filter "Nr_Mag = 3"; a null or missing field, or a closed rule table,
    // gives "Nr_Mag = -1".
    const QString nr = mag && !mag->isNull() ? QString::number(mag->asInteger()) : QStringLiteral("-1");
    m_kody->setFilter(QStringLiteral("Nr_Mag = ") + nr);
    m_kody->setFiltered(true);
}

// Keeps the user on the same rule by taking its UID before the sort and searching for it
// afterwards.
void TF_AlgTranFK::Sortuj(int order) {
    if (order == m_sort)
        return;
    m_sort = order;
    TDataSet* ds = DataSet();
    if (IsEditing(ds))
        return;
    // An empty table has no UID to read; the null value then skips the search.
    const QVariant uid = ds->recordCount() ? ds->value(QStringLiteral("UID")) : QVariant();
    ds->setSort(order == 1 ? QStringLiteral("NrMag, ID") : QStringLiteral("NrMag, KodDok, ID"));
    if (!uid.isNull())
        ds->locate({QStringLiteral("UID")}, {uid});
    kodyMagazynu();
}

// With the text "A+B", the caret at 2 and the token "NCE()", the text becomes "A+NCE()B" and the
// caret goes to 2 + 5 - 1 = 6, between the parentheses, where a VAT rate can be typed. The payment
// window has no formula field, so the call does nothing there.
void TF_AlgTranFK::WstawFunkcje(const QString& token) {
    if (!m_xAlg)
        return;
    // Read before setText, which moves the caret to the end of the text.
    const int pos = m_xAlg->cursorPosition();
    if (IsEditing(DataSet())) {
        const QString t = m_xAlg->text();
        m_xAlg->setText(t.left(pos) + token + t.mid(pos));
        // The field is set directly, since setText does not emit textEdited as typing does.
        if (TField* f = DataSet()->findField(QStringLiteral("Algorytm")))
            f->setValue(m_xAlg->text());
    }
    m_xAlg->setCursorPosition(pos + int(token.size()) - 1);
}

// Both entries create the same class and differ only in the flag; TF_AlgTranFK_Wyc is a registered
// name without a class of its own.
void InstallAlgTranFKWindows() {
    InstallFormClass(QStringLiteral("TF_AlgTranFK"), QStringLiteral("Algorytmy transmisji dokumentów"),
                     [] { return new TF_AlgTranFK(false); });
    InstallFormClass(QStringLiteral("TF_AlgTranFK_Wyc"), QStringLiteral("Algorytmy transmisji zapłat"),
                     [] { return new TF_AlgTranFK(true); });
}

} // namespace kalvero
