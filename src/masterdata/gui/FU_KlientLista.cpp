/*
 * Shows and edits the rows belonging to one client, with a single window class serving several
 * lists that differ only in their TKlientListaDef. The definition supplies dataset, columns,
 * editors and new-row defaults, and the constructor builds from it just the controls that list
 * needs. Choosing a client, WK or month changes m_klient, m_wk or m_miesiac. Pokaz then narrows
 * the data to that choice and sets the navigator buttons, while stateChanged switches the controls
 * between browsing and editing. The choice stays fixed during an edit, because new rows take their
 * key values from those members.
 */
#include "FU_KlientLista.h"
#include "U_Globals.h"
#include "U_NewRow.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_MDWindow.h"
#include "FU_Search.h"
#include "U_DataSet.h"
#include "U_KlienciDb.h"
#include "U_KlientEditors.h"
#include "U_Languages.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_RegPrefs.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "ZorvEditors.h"

#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// A field the dataset doesn't have is skipped without an error, so a default for a missing column
// is simply not set.
void setIf(TDataSet& d, const char* field, const QVariant& v) {
    if (TField* f = d.findField(QString::fromLatin1(field)))
        f->setValue(v);
}

// The position gives the month: index i is month i + 1, and both the constructor and UstawMiesiac
// depend on that order.
const char* const kMiesiace[] = {"1. Styczeń",  "2. Luty",         "3. Marzec",    "4. Kwiecień",
                                 "5. Maj",      "6. Czerwiec",     "7. Lipiec",    "8. Sierpień",
                                 "9. Wrzesień", "10. Październik", "11. Listopad", "12. Grudzień"};

} // namespace

// The list is built once, on the first call, and never changes afterwards. Windows keep a
// reference to their entry and KlientListaKlasy hands out pointers into it, so the vector must not
// be altered once built.
const std::vector<TKlientListaDef>& KlientListaDefs() {
    static const std::vector<TKlientListaDef> defs = [] {
        std::vector<TKlientListaDef> d;
        TKlientListaDef upusty;
        upusty.klasa = "TF_tbl_UpustyKlienta";
        upusty.tytul = "UPUSTY KLIENTA";
        upusty.dataSet = "q_UpustyKlienta";
        // A definition with sql is a query that Pokaz reopens with the client number as its
        // parameter. One without it is a table that Pokaz narrows with a filter.
        upusty.sql = &KlienciSql::UpustyKlienta;
        upusty.kolumny = {"Nazwa=Nazwa", "WK=WK", "Indeks=Indeks", "UpustProcent=Upust %"};
        upusty.edytory = {"@Asortyment=Asortyment", "$WK=WK", "#Indeks=Indeks", "UpustProcent=Upust %"};
        upusty.fokusNowy = "Asortyment";
        upusty.fokusIstn = "UpustProcent";
        // Fields named here can be entered on a new row but are locked when an existing row is
        // edited. That is why fokusIstn names a field outside this list.
        upusty.stale = {"Asortyment", "WK", "Indeks"};
        upusty.parametrKlienta = "AnUpusty_Odbiorca";
        upusty.nowy = [](TDataSet& r, int klient, int, int) {
            setIf(r, "IDOdbiorcy", klient);
            setIf(r, "Asortyment", QVariant());
        };
        d.push_back(upusty);

        TKlientListaDef szcz;
        szcz.klasa = "TF_tbl_UpustyKlientaSzcz";
        szcz.tytul = "UPUSTY DEKLAROWANE";
        szcz.dataSet = "tbl_UpustyKlientaSzcz";
        szcz.kolumny = {"IDUpustu=Upust", "L_BO=BO"};
        for (int m = 1; m <= 12; ++m)
            szcz.kolumny << QStringLiteral("L_%1=Limit %1").arg(m) << QStringLiteral("W_%1=Wyk. %1").arg(m);
        // The L_ and W_ fields of the months have no entry here. The constructor adds one pair of
        // edits for them, and UstawMiesiac points that pair at the chosen month.
        szcz.edytory = {"^IDUpustu=Upust", "L_BO=Bilans otwarcia"};
        szcz.fokusNowy = szcz.fokusIstn = "IDUpustu";
        szcz.miesiace = true;
        szcz.nowy = [](TDataSet& r, int klient, int, int miesiac) {
            setIf(r, "IDOdbiorcy", klient);
            // The used amount starts at zero because stateChanged disables its edit on a new row.
            // For month 3 the field is W_3. The temporary byte array lives until the call ends, so
            // the pointer stays valid for setIf.
            setIf(r, QStringLiteral("W_%1").arg(miesiac).toLatin1().constData(), QStringLiteral("0"));
            setIf(r, "L_BO", QStringLiteral("0"));
        };
        d.push_back(szcz);

        TKlientListaDef zezw;
        zezw.klasa = "TF_tsl_ZezwoleniaKlienta";
        zezw.tytul = "ZEZWOLENIA KLIENTA";
        zezw.dataSet = "tsl_ZezwoleniaKlienta";
        zezw.kolumny = {"NrZezwolenia=Nr zezwolenia", "DataWydania=Data wydania", "DataWaznosci=Data ważności",
                        "Asortyment=Asortyment"};
        zezw.edytory = {"@Asortyment=Asortyment", "NrZezwolenia=Nr zezwolenia", "DataWydania=Data wydania zezwolenia",
                        "DataWaznosci=Data ważności"};
        zezw.fokusNowy = "Asortyment";
        zezw.fokusIstn = "NrZezwolenia";
        zezw.nowy = [](TDataSet& r, int klient, int, int) {
            setIf(r, "IDOdbiorcy", klient);
            setIf(r, "Asortyment", QVariant());
        };
        d.push_back(zezw);

        TKlientListaDef aut;
        aut.klasa = "TF_tbl_AutoryzacjaKredytu";
        aut.tytul = "Autoryzacja kredytu";
        aut.dataSet = "q_AutoryzacjaKredytu";
        aut.sql = &KlienciSql::Autoryzacje;
        aut.kolumny = {"KwotaMax=Kwota max", "DniMax=Dni max", "TerminWaznosci=Termin ważności", "DokNr=Dokument",
                       "Aktualizacja=Zmieniono"};
        aut.edytory = {"KwotaMax=Kwota max", "DniMax=Dni max", "TerminWaznosci=Termin ważności"};
        aut.fokusNowy = aut.fokusIstn = "KwotaMax";
        // Button set passed to the navigator while no client is chosen; once one is, Pokaz
        // switches to AllNavButtons.
        aut.bezKlienta = 32;
        // An empty pamiec makes prefs() empty, so this list neither restores a client when shown
        // nor stores one on closing.
        aut.pamiec.clear();
        aut.nowy = [](TDataSet& r, int klient, int, int) {
            setIf(r, "IDOdbiorcy", klient);
            setIf(r, "DniMax", 0);
        };
        d.push_back(aut);

        TKlientListaDef obce;
        obce.klasa = "TF_tsl_ObceIndeksy";
        obce.tytul = "INDEKSY KLIENTA";
        obce.dataSet = "tsl_ObceIndeksy";
        obce.kolumny = {"NaszIndeks=Nasz indeks", "ObcyIndeks=Obcy indeks",        "ObcyIndeksNazwa=Nazwa",
                        "ObcyIndeksJM=JM",        "ObcyPrzelicznikJM=Przelicznik", "ObcyMianownikJM=Mianownik",
                        "Aktualny=Aktualny"};
        obce.edytory = {"#NaszIndeks=Nasz indeks",
                        "ObcyIndeks=Obcy indeks",
                        "ObcyIndeksNazwa=Nazwa",
                        "~ObcyIndeksJM=JM",
                        "ObcyPrzelicznikJM=Przelicznik",
                        "ObcyMianownikJM=Mianownik",
                        "!Aktualny=Aktualny",
                        "!PrzenIloscNetto=przenoś ilość z pola Ilość netto (przy partiach i kolektorze)",
                        "!EANOpak=EAN opak. nadrzędny"};
        obce.fokusNowy = obce.fokusIstn = "NaszIndeks";
        // With kartoteka set, the window needs a WK as well as a client before Pokaz offers all
        // the buttons, and the filter covers both.
        obce.kartoteka = true;
        obce.kopiowanie = true;
        obce.nowy = [](TDataSet& r, int klient, int wk, int) {
            setIf(r, "Aktualny", true);
            setIf(r, "IDOdbiorcy", klient);
            setIf(r, "WK", wk);
        };
        d.push_back(obce);
        return d;
    }();
    return defs;
}

// Finds the definition by exact, case-sensitive class name and returns null when there is none.
// The pointer leads into the static list, so the caller must not delete it.
const TKlientListaDef* KlientListaKlasy(const QString& klasa) {
    for (const TKlientListaDef& d : KlientListaDefs())
        if (klasa == QLatin1String(d.klasa))
            return &d;
    return nullptr;
}

// Builds the window from the definition, dropping the first letter of the class name to get the
// object name: TF_tsl_ObceIndeksy becomes F_tsl_ObceIndeksy. That name is also part of the key
// under which prefs() stores the last choice, so renaming a class loses its stored values.
TF_KlientLista::TF_KlientLista(const TKlientListaDef& def, QWidget* parent)
    : TDataWindow(QString::fromLatin1(def.klasa).mid(1), QString::fromUtf8(def.tytul), parent), m_def(def) {
    DeclareKlienciDataSets();
    // A query isn't refreshed on activation, since it is opened by Pokaz with a client number. A
    // table is opened here and requeried when the window is activated.
    const Refresh onActivate = def.sql ? Refresh::None : Refresh::Requery;
    TDataSet* ds = UseDataSet(QString::fromLatin1(def.dataSet), def.sql ? Refresh::None : Refresh::Open, onActivate);
    TDataSource* src = MainSource();
    QList<FieldSetup> cols;
    // Field and caption split at the first equals sign, so "UpustProcent=Upust %" gives the field
    // UpustProcent and the caption "Upust %".
    for (const QString& k : def.kolumny)
        cols << FieldSetup(k.section(QLatin1Char('='), 0, 0), k.section(QLatin1Char('='), 1));
    SetColumns(ds, cols, true);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    m_panKlient = new QWidget(this);
    m_panKlient->setObjectName(QStringLiteral("panKlient"));
    auto* kh = new QHBoxLayout(m_panKlient);
    kh->setContentsMargins(0, 0, 0, 0);
    kh->addWidget(new QLabel(QStringLiteral("ID klienta"), m_panKlient));
    m_edKlient = new QLineEdit(m_panKlient);
    m_edKlient->setObjectName(QStringLiteral("edIDKlienta"));
    m_edKlient->setMaxLength(10);
    m_edKlient->setFixedWidth(90);
    kh->addWidget(m_edKlient);
    auto* szukaj = new QPushButton(QStringLiteral("Szukaj"), m_panKlient);
    szukaj->setObjectName(QStringLiteral("btnSzukajKlienta"));
    connect(szukaj, &QPushButton::clicked, this, [this, szukaj] {
        if (F_Search)
            Guarded([szukaj] { F_Search->ShowSearch(QStringLiteral("tblKlienci"), false, szukaj); });
    });
    kh->addWidget(szukaj);
    m_lblKlient = new QLabel(m_panKlient);
    m_lblKlient->setObjectName(QStringLiteral("lblNazwaKlienta"));
    kh->addWidget(m_lblKlient, 1);
    connect(m_edKlient, &QLineEdit::editingFinished, this, [this] { KlientWpisany(m_edKlient->text()); });
    m_edKlient->installEventFilter(this);
    if (def.kartoteka) {
        kh->addWidget(new QLabel(QStringLiteral("WK"), m_panKlient));
        m_cbWK = new QComboBox(m_panKlient);
        m_cbWK->setObjectName(QStringLiteral("cbWK"));
        if (MyDB)
            RunOptional(QStringLiteral("TF_KlientLista.PobierzListeWK"), [this] {
                for (const auto& [wk, text] : ListaWK(MyDB->AdoConn1()))
                    m_cbWK->addItem(text, wk);
            });
        // Adding items to an empty combo box selects the first one, so the selection is cleared to
        // avoid showing a WK nobody has chosen.
        m_cbWK->setCurrentIndex(-1);
        // The activated signal comes from a user's choice only, so setting the index in code, as
        // AfterShowData does, doesn't call UstawWK.
        connect(m_cbWK, &QComboBox::activated, this,
                [this](int i) { UstawWK(i >= 0 ? m_cbWK->itemData(i).toInt() : -1); });
        kh->addWidget(m_cbWK);
    }
    if (def.miesiace) {
        kh->addWidget(new QLabel(QStringLiteral("Miesiąc"), m_panKlient));
        m_cbMiesiac = new QComboBox(m_panKlient);
        m_cbMiesiac->setObjectName(QStringLiteral("cbMiesiac"));
        for (const char* m : kMiesiace)
            m_cbMiesiac->addItem(QString::fromUtf8(m));
        connect(m_cbMiesiac, &QComboBox::activated, this, [this](int i) { UstawMiesiac(i + 1); });
        kh->addWidget(m_cbMiesiac);
    }
    v->addWidget(m_panKlient);
    if (def.kopiowanie) {
        auto* kop = new QWidget(this);
        kop->setObjectName(QStringLiteral("panKopiuj"));
        auto* ch = new QHBoxLayout(kop);
        ch->setContentsMargins(0, 0, 0, 0);
        ch->addWidget(new QLabel(QStringLiteral("Kopiuj od"), kop));
        m_edKopiuj = new QLineEdit(kop);
        m_edKopiuj->setObjectName(QStringLiteral("edKopiujOd"));
        m_edKopiuj->setMaxLength(10);
        m_edKopiuj->setFixedWidth(90);
        m_edKopiuj->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), m_edKopiuj));
        // Checks the source client as soon as its number is entered, and clears the box when the
        // client is not found. An empty box is left alone, so passing through it makes no sound.
        connect(m_edKopiuj, &QLineEdit::editingFinished, this, [this] {
            if (m_edKopiuj->text().trimmed().isEmpty() || !MyDB)
                return;
            const std::optional<int> id = ParseNumerKlienta(m_edKopiuj->text());
            std::optional<QString> name;
            if (id)
                Guarded([&] { name = SprawdzIDOdbiorcy(MyDB->AdoConn1(), *id); });
            PlaySoundCode(name ? QStringLiteral("3") : QStringLiteral("2"));
            if (!name)
                m_edKopiuj->clear();
        });
        ch->addWidget(m_edKopiuj);
        m_btnKopiuj = new QPushButton(QStringLiteral("Wykonaj"), kop);
        m_btnKopiuj->setObjectName(QStringLiteral("btnWykonaj"));
        connect(m_btnKopiuj, &QPushButton::clicked, this, [this] { Kopiuj(); });
        ch->addWidget(m_btnKopiuj);
        ch->addStretch(1);
        v->addWidget(kop);
    }
    v->addWidget(MakeGrid(QStringLiteral("dbGrid")), 1);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panEdit"));
    auto* g = new QGridLayout(m_panel);
    m_editors = new TKlientEditors(m_panel, g, src, objectName());
    m_editors->Build(def.edytory);
    if (def.miesiace) {
        // Taken after Build has placed its editors, so the month's two edits land on a row below
        // them.
        const int row = g->rowCount();
        // L_1 and W_1 are only starting fields; UstawMiesiac binds both edits to the chosen month.
        m_limit = MakeDBEdit(m_panel, QStringLiteral("edLimit"), src, QStringLiteral("L_1"));
        m_wyk = MakeDBEdit(m_panel, QStringLiteral("edWykorzystanie"), src, QStringLiteral("W_1"));
        MDRow(g, row, 0, QStringLiteral("Limit"), m_limit);
        MDRow(g, row, 1, QStringLiteral("Wykorzystanie"), m_wyk);
    }
    if (def.kartoteka)
        // Our item typed on a new mapping fills the client's code and name while they are empty.
        m_editors->OnItemChecked = [this](bool found) {
            TDataSet* d = Lista();
            if (!d->isEditing())
                return;
            TField& nasz = d->fieldByName(QStringLiteral("NaszIndeks"));
            // An item that fails the check is removed from the record, so a mapping can't keep an
            // unknown index of ours.
            if (!found) {
                nasz.clear();
                return;
            }
            if (d->fieldByName(QStringLiteral("ObcyIndeks")).asString().trimmed().isEmpty())
                d->fieldByName(QStringLiteral("ObcyIndeks")).setValue(nasz.asString());
            if (d->fieldByName(QStringLiteral("ObcyIndeksNazwa")).asString().trimmed().isEmpty() && MyDB)
                if (const auto item = PobierzDaneIndeksu(MyDB->AdoConn1(), m_wk, nasz.asString()))
                    d->fieldByName(QStringLiteral("ObcyIndeksNazwa")).setValue(item->Nazwa);
        };
    v->addWidget(m_panel);
    TZorv_DBNav* nav = MakeNavigator();
    nav->OnChangeState = [this](QObject*, bool inEdit) { stateChanged(inEdit); };
    v->addWidget(nav);
    // The handler reads the members when a row is inserted, not when it is set, so new rows get
    // the client, WK and month chosen at that moment.
    SetEvent(ds, &TDataSet::OnNewRecord, [this](TDataSet& d) { m_def.nowy(d, m_klient, m_wk, m_miesiac); });
    if (!def.sql) {
        // Until Pokaz sets the real filter, the table is held to client -1, the value used here
        // for no client, so it doesn't show other clients' rows.
        ds->setFilter(QStringLiteral("IDOdbiorcy = -1"));
        ds->setFiltered(true);
    }
    m_panel->setEnabled(false);
    nav->setButtons(def.bezKlienta);
    if (m_cbMiesiac) {
        m_miesiac = Clock::today().month();
        m_cbMiesiac->setCurrentIndex(m_miesiac - 1);
    }
    resize(640, 460);
}

TF_KlientLista::~TF_KlientLista() {
    // Closing moves the focus out of the edits; their leave-checks must not run on a window being destroyed.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->blockSignals(true);
}

// An empty result means this window remembers nothing; callers test for it before reading or
// writing.
QString TF_KlientLista::prefs() const {
    return m_def.pamiec.isEmpty() ? QString() : m_def.pamiec + objectName();
}

// isVisible is also false while the window itself is hidden, so the name comes back empty then, as
// it does while no client is accepted.
QString TF_KlientLista::NazwaKlienta() const {
    return m_lblKlient->isVisible() ? m_lblKlient->text() : QString();
}

void TF_KlientLista::AfterShowData() {
    if (MyDB)
        for (const char* name : {"tsl_KartMag", "tsl_Waluta", "tsl_Upusty", "tsl_JM"})
            if (TDataSet* d = MyDB->DataSet(QString::fromLatin1(name)))
                Guarded([d] { OpenTable(d, false); });
    // WK is restored before the client because KlientWpisany ends in Pokaz, which needs both. A
    // stored WK that isn't on the list gives index -1, and m_wk becomes -1 to match the empty box.
    if (!prefs().isEmpty()) {
        const QString wk = ReadRegValue(prefs(), QStringLiteral("WK"));
        if (m_cbWK && wk != PrefsOperationError) {
            const int i = m_cbWK->findData(wk.trimmed().toInt());
            m_cbWK->setCurrentIndex(i);
            m_wk = i >= 0 ? wk.trimmed().toInt() : -1;
        }
        const QString id = ReadRegValue(prefs(), QStringLiteral("IDKlienta"));
        // A client set before the window was shown takes precedence over the remembered one.
        if (m_klient <= 0 && id != PrefsOperationError) {
            m_edKlient->setText(id);
            KlientWpisany(id);
            // KlientWpisany has already led to Pokaz, so calling it again below would only repeat
            // the load.
            return;
        }
    }
    Pokaz();
}

void TF_KlientLista::closeEvent(QCloseEvent* e) {
    if (!prefs().isEmpty()) {
        // The text is stored as it stands in the box. It needs no check here, since AfterShowData
        // passes it through KlientWpisany next time.
        WriteRegValue(prefs(), QStringLiteral("IDKlienta"), m_edKlient->text());
        if (m_cbWK)
            WriteRegValue(prefs(), QStringLiteral("WK"), m_wk > 0 ? QString::number(m_wk) : QString());
    }
    TDataWindow::closeEvent(e);
}

bool TF_KlientLista::eventFilter(QObject* o, QEvent* e) {
    // Entering the client box takes the client found in the search window.
    if (o == m_edKlient && e->type() == QEvent::FocusIn) {
        // The name is hidden until the number has been checked again, so a name never stands
        // beside a number being changed. Setting the text below doesn't emit editingFinished; the
        // check follows when the user presses Enter or leaves the box.
        m_lblKlient->hide();
        if (F_Search)
            RunOptional(QStringLiteral("TF_KlientLista.GetResultValue"), [this] {
                const QVariant v = F_Search->GetResultValue(QStringLiteral("IDOdbiorcy"));
                if (v.isValid() && !v.isNull())
                    m_edKlient->setText(v.toString());
            });
    }
    return TDataWindow::eventFilter(o, e);
}

// Text that isn't a client number becomes -1, which clears the current client instead of keeping
// the previous one.
void TF_KlientLista::KlientWpisany(const QString& text) {
    const std::optional<int> id = ParseNumerKlienta(text);
    UstawKlienta(id ? *id : -1);
}

// Makes a client current only after the database has returned its name. During an edit the call
// does nothing, so the record being edited keeps its client.
void TF_KlientLista::UstawKlienta(int idOdbiorcy) {
    if (IsEditing(Lista()))
        return;
    // Cleared before the lookup, so an unknown number or a failed query leaves no client rather
    // than the old one.
    m_klient = -1;
    std::optional<QString> name;
    if (idOdbiorcy > 0 && MyDB)
        Guarded([&] { name = SprawdzIDOdbiorcy(MyDB->AdoConn1(), idOdbiorcy); });
    if (name) {
        m_klient = idOdbiorcy;
        m_edKlient->setText(QString::number(idOdbiorcy));
        m_lblKlient->setText(*name);
        m_lblKlient->show();
        PlaySoundCode(QStringLiteral("3"));
    } else {
        m_lblKlient->clear();
        m_lblKlient->hide();
        PlaySoundCode(QStringLiteral("2"));
    }
    // Runs for a rejected client too, so the previous client's rows leave the grid.
    Pokaz();
}

void TF_KlientLista::UstawWK(int wk) {
    m_wk = wk;
    Pokaz();
}

// Moves the edits, the box and the column colours to one month together. The value is held within
// 1 to 12: 13 becomes 12, which selects index 11 and binds L_12 and W_12.
void TF_KlientLista::UstawMiesiac(int miesiac) {
    m_miesiac = qBound(1, miesiac, 12);
    if (m_cbMiesiac)
        m_cbMiesiac->setCurrentIndex(m_miesiac - 1);
    if (m_limit) {
        m_limit->setDataField(QStringLiteral("L_%1").arg(m_miesiac));
        m_wyk->setDataField(QStringLiteral("W_%1").arg(m_miesiac));
    }
    monthColumns(IsEditing(Lista()));
}

// Brings the grid in line with the current client and WK. It leaves a dataset in edit untouched,
// because a new filter or a reopened query would pull the record from under the user.
void TF_KlientLista::Pokaz() {
    TDataSet* ds = Lista();
    if (!ds || IsEditing(ds))
        return;
    const bool ready = m_klient > 0 && (!m_def.kartoteka || m_wk > 0);
    Guarded([&] {
        if (m_def.sql) {
            ReopenQuery(ds, m_def.sql(), {m_klient});
        } else {
            // For client 7 and WK 3 this gives "(IDOdbiorcy = 7) AND (WK = 3)". Without a client
            // the number is -1, so the same line also empties the view.
            ds->setFilter(m_def.kartoteka ? QStringLiteral("(IDOdbiorcy = %1) AND (WK = %2)").arg(m_klient).arg(m_wk)
                                          : QStringLiteral("(IDOdbiorcy = %1)").arg(m_klient));
            ds->setFiltered(true);
            if (!ds->active())
                OpenTable(ds, false);
        }
    });
    if (Navigator())
        Navigator()->setButtons(ready ? AllNavButtons : m_def.bezKlienta);
    if (m_def.miesiace)
        UstawMiesiac(m_miesiac);
}

// Only lists that name a parametrKlienta take part. The client is added as a parameter when one is
// chosen and no edit is under way.
void TF_KlientLista::FillReportParams(TReportRequest& r) const {
    if (!m_def.parametrKlienta)
        return;
    r.AddWindowParam();
    if (RefusePrintWhileEditing(r, Lista()) || m_klient <= 0)
        return;
    r.Params.SetValue(QString::fromLatin1(m_def.parametrKlienta), m_klient);
}

// Copies another client's item mappings to the current client within the chosen WK. Returns true
// only when the copy itself succeeded; a refusal or an error gives false.
bool TF_KlientLista::Kopiuj() {
    if (!m_btnKopiuj || !MyDB)
        return false;
    if (ReadOnly()) {
        ShowDialog(dkInformacja, GetMsg(QStringLiteral("MSGBOX_2")), dbZamknij, nullptr, 1, QStringLiteral("NO BEEP"),
                   true);
        return false;
    }
    // The rows go to the client chosen and checked in this window, never to what the box holds now.
    const std::optional<int> zrodlo = ParseNumerKlienta(m_edKopiuj->text());
    if (m_klient <= 0 || m_wk <= 0 || !zrodlo) {
        ShowDialog(dkInformacja, QStringLiteral("Wybierz klienta, kartotekę i klienta, od którego kopiować."),
                   dbZamknij, nullptr, 1, QStringLiteral("2"), true);
        return false;
    }
    // The button is off while the copy runs, so a second click can't start another, and it comes
    // back whether or not the copy succeeded.
    m_btnKopiuj->setEnabled(false);
    const bool ok = Guarded([&] { CloneAlienIndexes(MyDB->AdoConn1(), *zrodlo, m_klient, m_wk); });
    m_btnKopiuj->setEnabled(true);
    if (ok)
        Guarded([this] {
            // An open table has to be requeried to show the copied rows, because Pokaz sets the
            // filter but opens only a closed table.
            if (Lista()->active())
                RequeryKeepRow(Lista());
            Pokaz();
        });
    return ok;
}

// While browsing, all twelve months are visible; during an edit only the chosen one is. With March
// chosen, an edit leaves L_3 and W_3 beside the two fixed columns. Lists without months return at
// once.
void TF_KlientLista::monthColumns(bool inEdit) {
    if (!m_def.miesiace)
        return;
    TDataSet* ds = Lista();
    // The chosen month's limit in light green, its used amount in light blue; the other months plain.
    const QColor limit(0xC0, 0xFF, 0xC0), wykorzystanie(0xC0, 0xE0, 0xFF);
    for (int m = 1; m <= 12; ++m) {
        const bool chosen = m == m_miesiac;
        SetColumnVisible(ds, QStringLiteral("L_%1").arg(m), chosen || !inEdit);
        SetColumnVisible(ds, QStringLiteral("W_%1").arg(m), chosen || !inEdit);
        SetColumnColor(ds, QStringLiteral("L_%1").arg(m), chosen ? limit : QColor());
        SetColumnColor(ds, QStringLiteral("W_%1").arg(m), chosen ? wykorzystanie : QColor());
    }
    SetColumnVisible(ds, QStringLiteral("L_BO"), true);
    SetColumnVisible(ds, QStringLiteral("IDUpustu"), true);
}

// Called by the navigator whenever editing starts or ends. The client panel and grid are locked
// during an edit, so neither the choice nor the current row can change under the record.
void TF_KlientLista::stateChanged(bool inEdit) {
    TDataSet* ds = Lista();
    m_panKlient->setEnabled(!inEdit);
    m_panel->setEnabled(inEdit);
    if (Grid())
        Grid()->setEnabled(!inEdit);
    const bool inserting = ds && IsNewRow(ds);
    // Key fields open only for a new row. Outside an edit they are enabled again, but the disabled
    // panel around them still blocks typing.
    for (const QString& f : m_def.stale)
        if (QWidget* w = m_editors->Editor(f))
            w->setEnabled(!inEdit || inserting);
    if (m_wyk)
        m_wyk->setEnabled(!inserting);
    // Focus comes last because a disabled widget can't take it: the panel and the key fields must
    // already be in their new state.
    if (inEdit) {
        if (QWidget* w = m_editors->Editor(QString::fromLatin1(inserting ? m_def.fokusNowy : m_def.fokusIstn)))
            w->setFocus();
    } else if (F_Search) {
        RunOptional(QStringLiteral("TF_KlientLista.CloseResult"), [] { F_Search->CloseResult(); });
    }
    monthColumns(inEdit);
}

} // namespace kalvero
