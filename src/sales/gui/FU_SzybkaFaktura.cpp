/*
 * Makes a sales document in three pages: a list of documents by kind, code and client, the lines
 * of the stock document, and the invoice or receipt made from it. The current row of the list
 * drives the rest: listaPrzewinieta copies its UIDs and state into members, and the datasets,
 * buttons and printing follow those members. Changing a filter reloads the list through
 * pelnePrzeladowanie. After a save or delete the navigator handlers reload the list and find the
 * new row by a UID made on insert. A dataset being edited is left alone by the reloads, and its
 * page is held.
 */
#include "FU_SzybkaFaktura.h"
#include "U_DecimalText.h"

#include "FU_DBNav.h"
#include "FU_Dialog.h"
#include "FU_MDI.h"
#include "FU_SelectPozycje.h"
#include "FU_tbl_DokSprzedazy.h"
#include "U_Common.h"
#include "U_DateText.h"
#include "U_FieldChecks.h"
#include "U_Globals.h"
#include "U_Languages.h"
#include "U_MyConfig.h"
#include "U_MyDB.h"
#include "U_NavButtons.h"
#include "U_RegPrefs.h"
#include "U_SalesBrowse.h"
#include "U_SalesDb.h"
#include "U_SalesKinds.h"
#include "U_SalesSideDialogs.h"
#include "U_Sounds.h"
#include "U_StockDb.h"
#include "U_SysExceptions.h"
#include "U_SysVars.h"
#include "U_WinManager.h"
#include "U_WinRegistrations.h"
#include "ZorvDBEditListBox.h"
#include "ZorvEditors.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvero {

namespace {

const QString kWinName = QStringLiteral("F_SzybkaFaktura");

// Without SysVars the code itself serves as the name, so the kind box is never left with blank
// entries for that reason.
QString nazwaTypu(const QString& code) {
    return SysVars ? SysVars->DokSpNazwa(code) : code;
}

// The reverse of nazwaTypu. SysVars is asked first; otherwise the text is matched against the
// known codes in any letter case, or against their names exactly. Text that matches nothing gives
// an empty code.
QString kodTypu(const QString& text) {
    if (SysVars) {
        const QString k = SysVars->DokSpKod(text.trimmed());
        if (!k.isEmpty())
            return k;
    }
    for (const QString& k : TypyDokSprz())
        if (k.compare(text.trimmed(), Qt::CaseInsensitive) == 0 || nazwaTypu(k) == text.trimmed())
            return k;
    return {};
}

// These three kinds turn the window to corrections: new lines get a change indicator of -1, the
// purchase price can be edited and the row for the reason of correction is shown.
bool typKorekty(const QString& typ) {
    return typ == QLatin1String("FaKor") || typ == QLatin1String("FaKorPar") || typ == QLatin1String("KorPar");
}

// Used wherever a document gives no currency of its own. "ZŁ" stands in when SysVars is absent or
// has no symbol set.
QString walutaKrajowa() {
    return SysVars && !SysVars->WAL.isEmpty() ? SysVars->WAL : QStringLiteral("ZŁ");
}

// A blank currency counts as the domestic one, and letter case and outer spaces make no
// difference, so " zł " is not foreign when the domestic symbol is "ZŁ".
bool walutaObca(const QString& w) {
    return !w.trimmed().isEmpty() && w.trimmed().compare(walutaKrajowa(), Qt::CaseInsensitive) != 0;
}

QLabel* panel(const QString& name) {
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(80);
    return l;
}

// Sets a value for the lifetime of the scope and puts the old one back, also when the scope is left by an error.
template <typename T> class Przywroc {
public:
    // The old value is copied into m_old by the initializer list, before the body overwrites the
    // variable. Copying is deleted because a second object would put the value back a second time,
    // at the wrong moment.
    Przywroc(T& ref, T value) : m_ref(ref), m_old(ref) { m_ref = value; }
    ~Przywroc() { m_ref = m_old; }
    Przywroc(const Przywroc&) = delete;
    Przywroc& operator=(const Przywroc&) = delete;

private:
    T& m_ref;
    T m_old;
};

// Reaches a neighbouring field of the same row from inside a change handler. The result is null
// when the query has no such field, which pisz accepts.
TField* d_findField(TField& f, const char* name) {
    return f.dataSet().findField(QString::fromLatin1(name));
}

void kolory(QWidget* w, const QColor& tlo, const QColor& tekst) {
    w->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(tlo.name(), tekst.name()));
}

// The main window reads the cash figures again and puts the cash desk in this window's label.
void pokazStanKasy() {
    // Does nothing when there is no main window.
    if (F_MDI)
        RunOptional(QStringLiteral("TF_SzybkaFaktura.KasaInfo"), [] { F_MDI->ShowKasaStatus(); });
}

} // namespace

// m_kontroler is built from m_linia, so m_linia has to be constructed first. The datasets are made
// before the pages because the grids, edits and navigators are bound to them while the pages are
// built.
TF_SzybkaFaktura::TF_SzybkaFaktura(QWidget* parent)
    : TDataWindow(kWinName, QStringLiteral("Wystaw fakturę / paragon"), parent),
      m_linia([]() -> DbConnection& { return MyDB->AdoConn1(); }), m_kontroler(m_linia) {
    m_lista = UseDataSet(QStringLiteral("q_SzFa_Lista"), Refresh::None);
    m_dok = UseDataSet(QStringLiteral("q_SzFa_DokTrans"), Refresh::None);
    m_poz = UseDataSet(QStringLiteral("q_SzFa_DokTransSzcz"), Refresh::None);
    // A net price taken shows its margin before the gross follows it.
    m_kontroler.Powiaz(*m_poz);
    m_kontroler.Opcje().PoCenie = [this] { pobierzMarze(); };
    m_fa = UseDataSet(QStringLiteral("q_SzFa_DokSprzedazy"), Refresh::None);
    m_pamietajUpust = SysVars && SysVars->GetValueI(QStringLiteral("SzFa"), QStringLiteral("Upust")) > 0;

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("pageCtrl"));
    auto* ts1 = new QWidget;
    ts1->setObjectName(QStringLiteral("TabSheet1"));
    auto* ts2 = new QWidget;
    ts2->setObjectName(QStringLiteral("TabSheet2"));
    auto* ts3 = new QWidget;
    ts3->setObjectName(QStringLiteral("TabSheet3"));
    m_pages->addTab(ts1, QStringLiteral("&1. Lista"));
    m_pages->addTab(ts2, QStringLiteral("&2. Dokument"));
    m_pages->addTab(ts3, QStringLiteral("&3. Faktura"));
    // Shown while the firm's own data an invoice prints as the seller is not filled in.
    m_labDaneFirmy = new QLabel(this);
    m_labDaneFirmy->setObjectName(QStringLiteral("labDaneFirmy"));
    m_labDaneFirmy->setWordWrap(true);
    m_labDaneFirmy->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; }"));
    m_labDaneFirmy->hide();
    root->addWidget(m_labDaneFirmy);
    root->addWidget(m_pages);
    buildPage1(ts1);
    buildPage2(ts2);
    buildPage3(ts3);
    hookFields();
    hookListy();
    m_slownikiF2.insert(m_edNazwaOdbiorcyEdit, QStringLiteral("TF_tbl_Klienci"));
    // An editable combo box passes its typing to an inner line edit, so the key filter goes on
    // both; otherwise F2 pressed while typing would not reach eventFilter with that edit as the
    // watched object.
    for (auto it = m_slownikiF2.cbegin(); it != m_slownikiF2.cend(); ++it) {
        it.key()->installEventFilter(this);
        if (auto* cb = qobject_cast<QComboBox*>(it.key()); cb && cb->lineEdit())
            cb->lineEdit()->installEventFilter(this);
    }
    const QString data = QLatin1String(kDateFormat);
    SetColumns(m_dok, {{QStringLiteral("Data_wystawienia"), QString(), 0, data},
                       {QStringLiteral("DokSprz_DataWyst"), QString(), 0, data},
                       {QStringLiteral("DokSprz_DataSprz"), QString(), 0, data}});
    SetColumns(m_fa, {{QStringLiteral("DataWystawienia"), QString(), 0, data},
                      {QStringLiteral("DataSprzedazy"), QString(), 0, data},
                      {QStringLiteral("TerminZaplaty"), QString(), 0, data}});
    // The documents' dates are held to the accounting period as they are typed, the typed text kept to be corrected:
    // the stock document's and the issue date, and the sale date of an invoice or a receipt from a week before it.
    SetFieldCheck(this, m_dok, QStringLiteral("Data_wystawienia"), DateInPeriod());
    SetFieldCheck(this, m_fa, QStringLiteral("DataWystawienia"), DateInPeriod());
    // The kind is read when the check runs, not when it is set up, so the rule follows a later
    // change of kind. An empty string means the date is accepted.
    SetFieldCheck(this, m_fa, QStringLiteral("DataSprzedazy"), [this](const QVariant& v) {
        return DataSprzedazyWOkresie(m_typDokSprz) ? DateInPeriod(true)(v) : QString();
    });

    // A page is not left while its document is being edited.
    m_pages->tabBar()->installEventFilter(this);
    // Each page loads what it shows when it is entered. Code that switches the page can therefore
    // count on the lines, or the amount to pay, having been read by the time setCurrentIndex
    // returns, provided the page really changed.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        Guarded([this, page] {
            if (page == 0) {
                ladujListe();
                m_gridLista->setFocus();
            } else if (page == 1) {
                ladujZlecenia();
                PrzeladujPozycje(QString());
                pozycjaPrzewinieta();
            } else {
                pokazDoZaplaty();
                ustawPrzyciskiFa();
                m_navFa->FocusExitButton();
            }
        });
    });
    // pozycjaPrzewinieta starts this timer again on each move. Restarting a single-shot timer puts
    // its end off, so the totals are queried once, half a second after the user stops, and not for
    // each row passed.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer_DokTransSzcz"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, [this] { Guarded([this] { OdswiezPodsumowanie(); }); });

    Guarded([this] {
        // Creation: the code list, the kinds, the remembered kind and row count, the client, the banks.
        ladujKody();
        m_cbTypDok->clear();
        for (const QString& k : TypyDokSprz())
            m_cbTypDok->addItem(nazwaTypu(k), k);
        QString typ = ReadRegValue(QStringLiteral("WinPrefs\\") + kWinName, QStringLiteral("TypDokSprz"));
        if (typ.isEmpty() || typ == PrefsOperationError)
            typ = QStringLiteral("FaVat");
        // A remembered kind that is not offered is not found, and the first entry is taken
        // instead.
        m_cbTypDok->setCurrentIndex(qMax(0, m_cbTypDok->findData(typ)));
        const QString ile = ReadRegValue(QStringLiteral("WinPrefs\\") + kWinName, QStringLiteral("ShowItems"));
        // The entry "wszystkie" is no number, so toInt gives 0 and the limit becomes -1. It is the
        // last entry, and is also what a missing or unknown remembered value falls back to. A
        // remembered "20" gives a limit of 20.
        const int idx = m_listShowItems->findText(ile);
        m_listShowItems->setCurrentIndex(idx >= 0 ? idx : m_listShowItems->count() - 1);
        m_ileDokumentow = m_listShowItems->currentText().toInt() > 0 ? m_listShowItems->currentText().toInt() : -1;
        m_pamietanyWK = ReadRegInteger(QStringLiteral("WinPrefs\\") + kWinName, QStringLiteral("WK"), -1);
        m_listBank->clear();
        m_listBank->addItem(QString(), QVariant());
        for (const DbRow& r : QuickSaleDb::BankiWlasne(conn(), G().CurrentMag)) {
            m_listBank->addItem(r.str(QStringLiteral("Nazwa")), r.value(QStringLiteral("ID")));
            // The first bank marked as default wins, because the member stops being negative once
            // it is set.
            if (m_domyslnyBank < 0 && r.boolean(QStringLiteral("Domyslny")))
                m_domyslnyBank = int(r.integer(QStringLiteral("ID")));
        }
        m_listSposobZaplaty->clear();
        m_listSposobZaplaty->addItem(QString());
        m_listSposobZaplaty->addItems(QuickSaleDb::SposobyZaplaty(conn()));
        // Reopened on the remembered kind, the window works with a code of that kind, not with the first code.
        m_typDokSprz = kodTypu(m_cbTypDok->currentText());
        pokazPierwszyKodTypu();
    });
    // Until here listaPrzewinieta only copied the row's values and left the document datasets
    // closed, and PrzeladujPozycje did nothing. From now on a move in the list opens them.
    m_tworzenie = false;
    // Esc goes back one page, from the invoice to the lines and from the lines to the list, but
    // not while that page's dataset is being edited.
    SetEscAction([this] {
        if (m_pages->currentIndex() == 1 && !edytowana(m_poz))
            m_pages->setCurrentIndex(0);
        else if (m_pages->currentIndex() == 2 && !edytowana(m_fa))
            m_pages->setCurrentIndex(1);
    });
    RememberSize(960, 640);
}

// The field handlers capture this window. Taking them off the datasets here keeps a dataset that
// is opened later from calling into a window that is gone.
TF_SzybkaFaktura::~TF_SzybkaFaktura() {
    for (const auto& [ds, id] : m_fieldSetups)
        if (ds)
            ds->removeFieldSetup(id);
}

DbConnection& TF_SzybkaFaktura::conn() const {
    return MyDB->AdoConn1();
}

// A null or closed dataset counts as not edited, so the callers need no checks of their own.
bool TF_SzybkaFaktura::edytowana(TDataSet* ds) const {
    return ds && ds->active() && ds->isEditing();
}

bool TF_SzybkaFaktura::korekta() const {
    return typKorekty(m_typDokSprz);
}

// --- page 1 --------------------------------------------------------------------------------------------------

void TF_SzybkaFaktura::buildPage1(QWidget* host) {
    auto* v = new QVBoxLayout(host);
    m_panFilter = new QWidget;
    m_panFilter->setObjectName(QStringLiteral("panTabSheet1_Filter"));
    auto* f = new QGridLayout(m_panFilter);
    f->setContentsMargins(0, 0, 0, 0);
    m_cbTypDok = new QComboBox;
    m_cbTypDok->setObjectName(QStringLiteral("cbTypDok"));
    m_cbTypDok->setMinimumWidth(200);
    m_listKodDok = new QComboBox;
    m_listKodDok->setObjectName(QStringLiteral("listKodDok"));
    m_listKodDok->setMinimumWidth(220);
    m_cbWycofane = new QCheckBox(QStringLiteral("wycofane"));
    m_cbWycofane->setObjectName(QStringLiteral("cbWycofane"));
    m_edIDOdbiorcy = new QLineEdit;
    m_edIDOdbiorcy->setObjectName(QStringLiteral("edIDOdbiorcy"));
    m_edIDOdbiorcy->setFixedWidth(70);
    m_edNazwaOdbiorcyEdit = new QLineEdit;
    m_edNazwaOdbiorcyEdit->setObjectName(QStringLiteral("edNazwaOdbiorcyEdit"));
    m_edNazwaOdbiorcyEdit->setPlaceholderText(QStringLiteral("nazwa, miasto, ulica lub NIP + Enter"));
    m_edNazwaOdbiorcyList = new QComboBox;
    m_edNazwaOdbiorcyList->setObjectName(QStringLiteral("edNazwaOdbiorcyList"));
    m_edNazwaOdbiorcyList->hide();
    m_panKlientNazwa = panel(QStringLiteral("panKlient_NazwaFirmy"));
    m_panKlientDane = panel(QStringLiteral("panKlient_DaneFirmy"));
    m_listShowItems = new QComboBox;
    m_listShowItems->setObjectName(QStringLiteral("listShowItems"));
    // The numbers are row limits. The last entry has to stay one that is no number, as both the
    // constructor and the handler below read that as no limit.
    m_listShowItems->addItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50"),
                               QStringLiteral("100"), QStringLiteral("wszystkie")});
    m_edFindNrDokSprz = new QLineEdit;
    m_edFindNrDokSprz->setObjectName(QStringLiteral("edFindNrDokSprz"));
    m_edFindNrDokSprz->setFixedWidth(80);
    auto* labTyp = new QLabel(QStringLiteral("&Typ dokumentu"));
    labTyp->setBuddy(m_cbTypDok);
    auto* labKod = new QLabel(QStringLiteral("&Kod dokumentu"));
    labKod->setBuddy(m_listKodDok);
    auto* labKl = new QLabel(QStringLiteral("&Odbiorca"));
    labKl->setBuddy(m_edIDOdbiorcy);
    f->addWidget(labTyp, 0, 0);
    f->addWidget(m_cbTypDok, 0, 1);
    f->addWidget(labKod, 0, 2);
    f->addWidget(m_listKodDok, 0, 3);
    f->addWidget(m_cbWycofane, 0, 4);
    f->addWidget(labKl, 1, 0);
    auto* kl = new QHBoxLayout;
    kl->addWidget(m_edIDOdbiorcy);
    kl->addWidget(m_edNazwaOdbiorcyEdit, 1);
    kl->addWidget(m_edNazwaOdbiorcyList, 1);
    f->addLayout(kl, 1, 1, 1, 4);
    f->addWidget(m_panKlientNazwa, 2, 1, 1, 2);
    f->addWidget(m_panKlientDane, 2, 3, 1, 2);
    auto* lst = new QHBoxLayout;
    m_labListInfo = new QLabel(QStringLiteral("Lista"));
    m_labListInfo->setObjectName(QStringLiteral("labDokSprzListInfo"));
    QFont bold = m_labListInfo->font();
    bold.setBold(true);
    m_labListInfo->setFont(bold);
    lst->addWidget(m_labListInfo, 1);
    lst->addWidget(new QLabel(QStringLiteral("Pokaż")));
    lst->addWidget(m_listShowItems);
    lst->addWidget(new QLabel(QStringLiteral("Szukaj nr")));
    lst->addWidget(m_edFindNrDokSprz);
    m_btnWplata = new QPushButton(QStringLiteral("&A. Wp"));
    m_btnWplata->setObjectName(QStringLiteral("btnWplata"));
    m_btnWplata->setToolTip(QStringLiteral("Wpłata"));
    // listaPrzewinieta shows it for a row that has a sales document and whose state is 0.
    m_btnWplata->hide();
    lst->addWidget(m_btnWplata);
    f->addLayout(lst, 3, 0, 1, 5);
    f->setColumnStretch(3, 1);
    v->addWidget(m_panFilter);
    m_gridLista = MakeGrid(QStringLiteral("gridDokSprzList"), m_lista);
    SetColumns(m_lista,
               {{QStringLiteral("Done"), QStringLiteral("Stan"), 12},
                {QStringLiteral("NrDokText"), QStringLiteral("Nr dokumentu"), 16},
                {QStringLiteral("DataWystawienia"), QStringLiteral("Data wyst."), 10, QLatin1String(kDateFormat)},
                {QStringLiteral("DataSprzedazy"), QStringLiteral("Data sprz."), 10, QLatin1String(kDateFormat)},
                {QStringLiteral("SposobZaplaty"), QStringLiteral("Sposób zapłaty"), 12},
                {QStringLiteral("TerminZaplaty"), QStringLiteral("Termin zap."), 10, QLatin1String(kDateFormat)},
                {QStringLiteral("Suma"), QStringLiteral("Suma"), 10, QStringLiteral("0.00")},
                {QStringLiteral("DrukarkaFiskalna"), QStringLiteral("DF"), 4},
                {QStringLiteral("PP"), QStringLiteral("PP"), 4},
                {QStringLiteral("FK"), QStringLiteral("FK"), 4},
                {QStringLiteral("Drukowano"), QStringLiteral("DR"), 4}},
               true);
    v->addWidget(m_gridLista, 1);
    m_panDokTrans = new QWidget;
    m_panDokTrans->setObjectName(QStringLiteral("panTabSheet1_DokTrans"));
    // Enabled by dokTransZmianaStanu for the time of an edit, while the filters and the list are
    // disabled.
    m_panDokTrans->setEnabled(false);
    auto* dokBox = new QVBoxLayout(m_panDokTrans);
    dokBox->setContentsMargins(0, 0, 0, 0);
    auto* h = new QHBoxLayout;
    dokBox->addLayout(h);
    TDataSource* ds = SourceOf(m_dok);
    buildWaluta(h, ds);
    h->addWidget(new QLabel(QStringLiteral("Data")));
    auto* edData =
        MakeDBEdit(m_panDokTrans, QStringLiteral("edDataWystawieniaDok"), ds, QStringLiteral("Data_wystawienia"));
    edData->setFixedWidth(150);
    h->addWidget(edData);
    h->addWidget(new QLabel(QStringLiteral("Opis")));
    h->addWidget(MakeDBEdit(m_panDokTrans, QStringLiteral("edOpisDok"), ds, QStringLiteral("Opis")), 1);
    buildKorekta(dokBox, ds);
    v->addWidget(m_panDokTrans);
    m_navDok = MakeNavigator(m_dok, QStringLiteral("dbNav_DokTrans"));
    m_navDok->setButtonLabels({QStringLiteral("&Dodaj"), QStringLiteral("&Zapisz"), QStringLiteral("P&opraw"),
                               QStringLiteral("&Porzuć"), QStringLiteral("&Usuń"), QStringLiteral("&Zakończ")});
    m_labKasaInfo = new QLabel;
    m_labKasaInfo->setObjectName(QStringLiteral("labKasaInfo"));
    ShowKasaInfoIn(m_labKasaInfo);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_navDok, 1);
    bottom->addWidget(m_labKasaInfo);
    v->addLayout(bottom);

    // activated comes for the user's choice and not for setCurrentIndex. Code that changes either
    // box must therefore call cbTypDokChange or listKodDokClick itself, as pokazPierwszyKodTypu
    // and PokazDokument do.
    connect(m_cbTypDok, &QComboBox::activated, this, [this](int) { Guarded([this] { cbTypDokChange(); }); });
    connect(m_listKodDok, &QComboBox::activated, this, [this](int) { Guarded([this] { listKodDokClick(); }); });
    connect(m_cbWycofane, &QCheckBox::clicked, this, [this] { Guarded([this] { ladujKody(); }); });
    // editingFinished comes on Enter and again on leaving. The modified flag makes one lookup of
    // them, and a number set by code is not looked up a second time from here.
    connect(m_edIDOdbiorcy, &QLineEdit::editingFinished, this, [this] {
        if (m_edIDOdbiorcy->isModified()) {
            m_edIDOdbiorcy->setModified(false);
            Guarded([this] { edIDOdbiorcyExit(); });
        }
    });
    connect(m_edNazwaOdbiorcyEdit, &QLineEdit::returnPressed, this, [this] { Guarded([this] { klientZNazwy(); }); });
    // The chosen entry's data is the client's number. It goes through edIDOdbiorcyExit, so the
    // terms and the list are loaded as for a typed number, and the focus then returns to the name.
    connect(m_edNazwaOdbiorcyList, &QComboBox::activated, this, [this](int i) {
        Guarded([this, i] {
            m_edNazwaOdbiorcyEdit->setText(m_edNazwaOdbiorcyList->itemText(i));
            m_edIDOdbiorcy->setText(m_edNazwaOdbiorcyList->itemData(i).toString());
            m_edNazwaOdbiorcyList->hide();
            m_edNazwaOdbiorcyEdit->show();
            edIDOdbiorcyExit();
            m_edNazwaOdbiorcyEdit->setFocus();
        });
    });
    connect(m_listShowItems, &QComboBox::activated, this, [this](int) {
        Guarded([this] {
            const int n = m_listShowItems->currentText().toInt();
            m_ileDokumentow = n > 0 ? n : -1;
            WriteRegString(QStringLiteral("WinPrefs\\") + kWinName, QStringLiteral("ShowItems"),
                           m_listShowItems->currentText());
            pelnePrzeladowanie();
        });
    });
    connect(m_edFindNrDokSprz, &QLineEdit::returnPressed, this, [this] {
        Guarded([this] {
            // Text that is no number is told and stays to be corrected.
            std::optional<int> nr;
            if (!ReadTypedWhole(m_edFindNrDokSprz, QStringLiteral("Szukaj nr"), nr) || !nr)
                return;
            if (!m_lista->active() || m_lista->isEmpty())
                return;
            // The number is looked for among the rows loaded, so the chosen row limit and the
            // filters apply. When it is not there the list goes to its last row, and the sound
            // tells the two cases apart.
            const bool found = m_lista->locate({QStringLiteral("NrDok")}, {*nr});
            if (!found)
                m_lista->last();
            PlaySoundCode(found ? QStringLiteral("3") : QStringLiteral("2"));
        });
    });
    connect(m_btnWplata, &QPushButton::clicked, this, [this] { Guarded([this] { btnWplataClick(); }); });
    // Goes to the furthest step the row has reached: the invoice when there is one, otherwise the
    // stock document's lines. Enter in the list does the same in eventFilter.
    connect(m_gridLista, &QTableView::doubleClicked, this, [this] {
        if (m_maFakture)
            m_pages->setCurrentIndex(2);
        else if (m_maDokument) {
            m_pages->setCurrentIndex(1);
            m_gridPoz->setFocus();
        }
    });
    m_gridLista->installEventFilter(this);
    m_cbTypDok->installEventFilter(this);

    // Opening is handled as well as scrolling, so a list that opens empty also clears the UIDs and
    // flags left by the previous row.
    SetEvent(m_lista, &TDataSet::AfterScroll, [this](TDataSet&) { listaPrzewinieta(); });
    SetEvent(m_lista, &TDataSet::AfterOpen, [this](TDataSet&) { listaPrzewinieta(); });
    SetEvent(m_dok, &TDataSet::AfterInsert, [this](TDataSet&) { nowyDokTrans(); });
    // The currency panel is visible only for a document in a foreign currency. The remembered
    // discount is dropped here, so it is not carried from one stock document to another.
    SetEvent(m_dok, &TDataSet::AfterScroll, [this](TDataSet& d) {
        const QString w =
            d.findField(QStringLiteral("Waluta")) ? d.fieldByName(QStringLiteral("Waluta")).asString() : QString();
        m_walutaPan->setVisible(!w.isEmpty() && w.compare(walutaKrajowa(), Qt::CaseInsensitive) != 0);
        m_pamietanyUpust.clear();
        pokazWyborKorekty();
    });
    m_navDok->OnChangeState = [this](QObject*, bool inEdit) { dokTransZmianaStanu(inEdit); };
    m_navDok->OnAfterClick = [this](QObject*, int b) { Guarded([this, b] { dokTransPoKliknieciu(b); }); };
}

void TF_SzybkaFaktura::ladujKody() {
    // The chosen code is remembered by its value, because the positions change when withdrawn
    // codes are added to or taken from the list.
    const QVariant was = m_listKodDok->currentData();
    m_listKodDok->clear();
    for (const DbRow& r : QuickSaleDb::KodyDok(conn(), G().CurrentMag, m_cbWycofane->isChecked())) {
        m_listKodDok->addItem(
            QStringLiteral("%1; %2; %3")
                .arg(r.str(QStringLiteral("KodDok")), r.str(QStringLiteral("Symbol")), r.str(QStringLiteral("Nazwa"))),
            r.value(QStringLiteral("KodDok")));
        const int i = m_listKodDok->count() - 1;
        // Besides the code, an entry carries its report name (+1), the WK it requires (+2) and its
        // kind (+3). listKodDokClick reads the first two and pokazPierwszyKodTypu the third, by
        // the same offsets.
        m_listKodDok->setItemData(i, r.value(QStringLiteral("NazwaRaportu")), Qt::UserRole + 1);
        m_listKodDok->setItemData(i, r.value(QStringLiteral("WymaganyWK")), Qt::UserRole + 2);
        m_listKodDok->setItemData(i, r.str(QStringLiteral("TypDokSprz")), Qt::UserRole + 3);
    }
    // The earlier code is selected again if it is still listed, and none is if it is not. With
    // nothing selected before, the first code is taken, or none from an empty list.
    m_listKodDok->setCurrentIndex(was.isValid() ? m_listKodDok->findData(was) : (m_listKodDok->count() ? 0 : -1));
}

// Stores the kind for the next opening of the window and moves on to a code of that kind, which
// reloads the list.
void TF_SzybkaFaktura::cbTypDokChange() {
    m_typDokSprz = kodTypu(m_cbTypDok->currentText());
    WriteRegString(QStringLiteral("WinPrefs\\") + kWinName, QStringLiteral("TypDokSprz"), m_typDokSprz);
    pokazPierwszyKodTypu();
}

// The box shows the first code of the kind, and that code is the one in use: a kind without a code of its own
// leaves none, so nothing is issued under the code of another kind.
void TF_SzybkaFaktura::pokazPierwszyKodTypu() {
    m_listKodDok->setCurrentIndex(-1);
    for (int i = 0; i < m_listKodDok->count(); ++i)
        if (m_listKodDok->itemData(i, Qt::UserRole + 3).toString().compare(m_typDokSprz, Qt::CaseInsensitive) == 0) {
            m_listKodDok->setCurrentIndex(i);
            break;
        }
    // Called also when no code matched: the index is then -1, m_kodDok becomes -1 and
    // ustawPrzyciskiDok leaves out the button for adding.
    listKodDokClick();
}

// Runs from eventFilter when the kind box loses the focus, not on each change, so passing over
// "Paragon" on the way to another kind leaves the client as it was.
void TF_SzybkaFaktura::cbTypDokExit() {
    if (kodTypu(m_cbTypDok->currentText()) != QLatin1String("Paragon"))
        return;
    // A receipt is sold to the firm's receipt client.
    m_edIDOdbiorcy->setText(QStringLiteral("1"));
    edIDOdbiorcyExit();
}

// Copies what the code's entry carries into the members that new documents, new lines and printing
// use. With no code selected they get -1, an empty name and an invalid value, so nothing of the
// previous code stays.
void TF_SzybkaFaktura::listKodDokClick() {
    const int i = m_listKodDok->currentIndex();
    m_kodDok = i >= 0 ? m_listKodDok->itemData(i).toInt() : -1;
    m_dokNazwaRaportu = i >= 0 ? m_listKodDok->itemData(i, Qt::UserRole + 1).toString() : QString();
    m_wymaganyWK = i >= 0 ? m_listKodDok->itemData(i, Qt::UserRole + 2) : QVariant();
    pelnePrzeladowanie();
}

// Looks up the typed client, shows its name and address, and keeps its payment method, days,
// statement date and bank for nowyDokSprz. An unknown or empty number resets them all and sets the
// client to -1, so an invoice cannot take over the previous client's terms. Either way the list is
// reloaded, since it is filtered by client.
void TF_SzybkaFaktura::edIDOdbiorcyExit() {
    bool ok = false;
    const int id = m_edIDOdbiorcy->text().trimmed().toInt(&ok);
    const auto k = ok ? KlientSprz(conn(), id) : std::nullopt;
    if (k) {
        m_idOdbiorcy = id;
        m_panKlientNazwa->setText(k->nazwa.trimmed());
        QStringList adres;
        if (!k->ulica.isEmpty())
            adres << k->ulica + QStringLiteral(". ");
        if (!k->kodPocztowy.isEmpty())
            adres << k->kodPocztowy + QStringLiteral(" ");
        if (!k->miasto.isEmpty())
            adres << k->miasto;
        // The missing parts are left out together with their separators. Street "Polna 5", postal
        // code "81-001" and town "Gdynia" with no NIP give "Adres: Polna 5. 81-001 Gdynia".
        m_panKlientDane->setText(
            QStringLiteral("%1Adres: %2")
                .arg(k->nip.isEmpty() ? QString() : QStringLiteral("NIP: ") + k->nip + QStringLiteral(". "),
                     adres.join(QString())));
        m_klientSposobZaplaty = k->sposobZaplaty;
        m_klientDniZaplaty = k->dniDoZaplaty;
        m_klientDataOswiadczenia = k->dataOswiadczenia;
        m_klientBank = k->bankWlasny;
        PlaySoundCode(QStringLiteral("3"));
    } else {
        // A number that names no client stays typed to be corrected, and the user is told why it is not taken.
        m_idOdbiorcy = -1;
        if (const QString t = m_edIDOdbiorcy->text().trimmed(); !t.isEmpty())
            TellRefused(m_edIDOdbiorcy, QStringLiteral("Odbiorca"),
                        QStringLiteral("podany odbiorca (nr %1) nie istnieje").arg(t));
        m_panKlientNazwa->setText(QStringLiteral("-"));
        m_panKlientDane->setText(QStringLiteral("-"));
        m_klientSposobZaplaty.clear();
        m_klientDniZaplaty = 0;
        m_klientDataOswiadczenia = QDate();
        m_klientBank = 0;
        PlaySoundCode(QStringLiteral("2"));
    }
    // The flag works for one lookup: when it is set, the text in the name edit is left as it
    // stands and the flag is taken off. Otherwise the edit gets the client's name, or is emptied
    // when there is no client.
    if (m_edIDOdbiorcy->property("zNazwy").toBool())
        m_edIDOdbiorcy->setProperty("zNazwy", false);
    else
        m_edNazwaOdbiorcyEdit->setText(k ? k->nazwa.trimmed() : QString());
    m_edNazwaOdbiorcyList->hide();
    m_edNazwaOdbiorcyEdit->show();
    pelnePrzeladowanie();
}

// The helper gets the edits and the list it works on, and the function given to it builds the text
// of one entry. The name is cut to 50 characters so that the NIP, street and town stay in view.
void TF_SzybkaFaktura::klientZNazwy() {
    KlienciZNazwy(conn(), m_edNazwaOdbiorcyEdit, m_edIDOdbiorcy, m_edNazwaOdbiorcyList, [](const DbRow& r) {
        return QStringLiteral("%1  %2  %3  %4")
            .arg(r.str(QStringLiteral("Nazwa_Firmy")).left(50), r.str(QStringLiteral("NIP")),
                 r.str(QStringLiteral("Ulica")), r.str(QStringLiteral("Miasto")));
    });
}

// The one way to refresh after a change of kind, code or client, or after a document is saved. The
// list comes first because the buttons and the correction panels depend on the row it ends on.
void TF_SzybkaFaktura::pelnePrzeladowanie() {
    if (m_tworzenie && !m_lista)
        return;
    ladujListe();
    ustawPrzyciskiDok();
    const bool kor = korekta();
    if (m_formFa)
        m_formFa->setRowVisible(m_panPrzyczyna, kor);
    pokazKorekte();
    ladujOdbiorcow();
}

// Reads the list for the current warehouse, code, kind, client, period and row limit. It does
// nothing while a stock document is being edited, since a reload would move the row from under the
// edit.
void TF_SzybkaFaktura::ladujListe() {
    if (edytowana(m_dok))
        return;
    const QString okres = SysVars ? SysVars->OkresSpraw.Symbol : QString();
    const auto q =
        QuickSaleDb::ListaDokumentow(G().CurrentMag, m_kodDok, m_typDokSprz, m_idOdbiorcy, okres, m_ileDokumentow);
    // The current row is remembered by its stock document's UID, which stays the same across a
    // reload, unlike a position. When that document is no longer listed, the row the dataset
    // opened on is kept.
    const QString keep = m_lista->active() && !m_lista->isEmpty()
                             ? m_lista->fieldByName(QStringLiteral("UID_DokTrans")).asString()
                             : QString();
    m_lista->disableControls();
    m_lista->close();
    m_lista->setSQL(q.sql, q.params);
    m_lista->open();
    if (!keep.isEmpty())
        m_lista->locate({QStringLiteral("UID_DokTrans")}, {keep});
    m_lista->enableControls();
    // Called directly so that the members match the row the list has settled on after locate.
    listaPrzewinieta();
    const int n = m_lista->recordCount();
    m_labListInfo->setText(!m_lista->active() ? QStringLiteral("Lista")
                           : n == 0           ? QStringLiteral("Lista pusta")
                                              : QStringLiteral("Lista (pozycji: %1)").arg(n));
}

// Copies the current row into the members that the rest of the window goes by, then opens the
// stock and sales document of that row. With no row the UIDs are empty, so m_maFakture and
// m_maDokument turn false and the buttons that need a document go away.
void TF_SzybkaFaktura::listaPrzewinieta() {
    const bool row = m_lista->active() && !m_lista->isEmpty();
    auto val = [this, row](const char* f) {
        return row ? m_lista->fieldByName(QString::fromLatin1(f)).value() : QVariant();
    };
    m_dokSprzUID = val("UID_DokSprz").toString();
    m_dokTransUID = val("UID_DokTrans").toString();
    // An empty list gives the state -2, which is also one of the conditions for editing a row.
    // ustawPrzyciskiDok therefore asks for m_maDokument as well, which is false here.
    m_stanDokumentu = row ? val("DoneAsInt").toInt() : -2;
    m_przeniesionyDoFK = row ? val("FKAsInt").toInt() : 0;
    m_maFakture = !m_dokSprzUID.isEmpty();
    m_maDokument = !m_dokTransUID.isEmpty();
    // The m_fa and m_dok copies are what FillReportParams prints from, so printing does not depend
    // on a dataset being open.
    m_faTyp = m_typDokSprz;
    m_faNrDok = val("NrDok").toInt();
    m_faUID = m_dokSprzUID;
    m_dokNrDok = val("NrDokTrans").toInt();
    m_dokUID = m_dokTransUID;
    if (!m_tworzenie) {
        // A dataset being edited is not reopened, because closing it would lose what the user has
        // typed. The same holds for the two below.
        if (!edytowana(m_dok)) {
            const auto q = QuickSaleDb::DokTrans(m_dokTransUID);
            m_dok->close();
            m_dok->setSQL(q.sql, q.params);
            m_dok->open();
        }
        if (!edytowana(m_fa)) {
            const auto q = QuickSaleDb::DokSprzedazy(m_dokSprzUID);
            m_fa->close();
            m_fa->setSQL(q.sql, q.params);
            m_fa->open();
        }
        // The lines belong to the previous row now. They are read again when the second page is
        // entered.
        if (!edytowana(m_poz))
            m_poz->close();
    }
    ustawPrzyciskiDok();
    m_btnWplata->setVisible(row && m_maFakture && m_stanDokumentu == 0);
    m_pamietanyUpust.clear();
}

// Walks the loaded rows comparing the UIDs without regard to letter case. Controls are disabled so
// the grid does not follow the walk. False means the document is not among the rows listed, in
// which case the walk has gone to the end of the list.
bool TF_SzybkaFaktura::WskazDokumentSprzedazy(const QString& uid) {
    if (!m_lista->active() || m_lista->isEditing())
        return false;
    m_lista->disableControls();
    bool found = false;
    for (m_lista->first(); !m_lista->eof(); m_lista->next())
        if (m_lista->fieldByName(QStringLiteral("UID_DokSprz")).asString().compare(uid, Qt::CaseInsensitive) == 0) {
            found = true;
            break;
        }
    m_lista->enableControls();
    listaPrzewinieta();
    if (found)
        m_gridLista->setFocus();
    return found;
}

// Sets the filters as a user would and looks for the document. The order matters: cbTypDokChange
// selects the first code of the kind, so the wanted code has to be set after it. False comes back
// when the kind is not offered or the document is not in the resulting list.
bool TF_SzybkaFaktura::PokazDokument(const QString& typ, int kodDok, int idOdbiorcy, const QString& uid) {
    m_pages->setCurrentIndex(0);
    const int t = m_cbTypDok->findData(typ);
    if (t < 0)
        return false;
    m_cbTypDok->setCurrentIndex(t);
    cbTypDokChange();
    m_listKodDok->setCurrentIndex(m_listKodDok->findData(kodDok));
    listKodDokClick();
    m_edIDOdbiorcy->setText(QString::number(idOdbiorcy));
    edIDOdbiorcyExit();
    const bool found = WskazDokumentSprzedazy(uid);
    pokazStanKasy(); // a sale made elsewhere shows here with the cash it took
    return found;
}

// Works out the navigator's buttons from the client, the code and the row. With the client or the
// code at -1 only the exit button is left. Editing and deleting are added for a row that has a
// stock document and the state -2.
void TF_SzybkaFaktura::ustawPrzyciskiDok() {
    if (!m_navDok)
        return;
    TZorvNavButtons b = 1u << navbEXIT;
    if (m_idOdbiorcy != -1 && m_kodDok != -1) {
        b |= (1u << navbADD) | (1u << navbUPDATE) | (1u << navbCANCEL) | (1u << navbFIRST) | (1u << navbPREV) |
             (1u << navbNEXT) | (1u << navbLAST);
        if (m_maDokument && m_stanDokumentu == -2)
            b |= (1u << navbEDIT) | (1u << navbDELETE);
    }
    m_navDok->setButtons(b);
    // A greyed Dodaj says what is missing.
    QString brak;
    // A missing code is told before a missing client. An empty list of codes and a kind without a
    // code of its own get different advice, as the first concerns the warehouse and the second the
    // kind.
    if (m_kodDok == -1)
        brak = m_listKodDok->count() == 0
                   ? QStringLiteral("Brak kodu dokumentu do szybkiej faktury w tym magazynie - dodaj go w oknie "
                                    "\"Kody dokumentów\" (znacznik \"Szybka faktura\")")
                   : QStringLiteral("Rodzaj \"%1\" nie ma kodu dokumentu - dodaj go w oknie \"Kody dokumentów\" "
                                    "(kod rozchodowy, znacznik \"Szybka faktura\", typ dok. sprz. \"%1\")")
                         .arg(m_cbTypDok->currentText().trimmed());
    else if (m_idOdbiorcy == -1)
        brak = QStringLiteral("Wpisz numer odbiorcy");
    m_navDok->Frame()->button(navbADD)->setToolTip(brak.isEmpty() ? QStringLiteral("Dodaj nową pozycję") : brak);
    // While a document is being edited, the navigator's own text is left in place.
    if (!edytowana(m_dok))
        m_navDok->setText(brak.isEmpty() ? QStringLiteral("OK") : brak);
}

// Fills a new stock document from the filters. The UID is made here and kept in m_nowyDokTransUID,
// so that dokTransPoKliknieciu can find the row after the save has reloaded the list.
void TF_SzybkaFaktura::nowyDokTrans() {
    m_nowyDokTransUID = NowyUid();
    const QDate dzis = Clock::today();
    const QDate od = SysVars ? SysVars->OkresSpraw.DataOd : QDate();
    const QDate doo = SysVars ? SysVars->OkresSpraw.DataDo : QDate();
    m_dok->fieldByName(QStringLiteral("UID")).setValue(m_nowyDokTransUID);
    m_dok->fieldByName(QStringLiteral("Nr_mag")).setValue(G().CurrentMag);
    m_dok->fieldByName(QStringLiteral("KodDok")).setValue(m_kodDok);
    m_dok->fieldByName(QStringLiteral("Nr_dokum")).setValue(0);
    m_dok->fieldByName(QStringLiteral("IDOdbiorcy")).setValue(m_idOdbiorcy);
    m_dok->fieldByName(QStringLiteral("Data_wystawienia"))
        .setValue(QDateTime(DataNowegoDokumentu(dzis, od, doo), QTime(0, 0)));
    m_dok->fieldByName(QStringLiteral("Waluta")).setValue(walutaKrajowa());
    m_listDokKorWybor->setCurrentIndex(-1);
}

// Switches the first page between choosing and editing: the filter and the list are disabled while
// the document's panel is enabled, so the row and the client cannot change under an edit.
void TF_SzybkaFaktura::dokTransZmianaStanu(bool inEdit) {
    m_panFilter->setEnabled(!inEdit);
    m_gridLista->setEnabled(!inEdit);
    m_panDokTrans->setEnabled(inEdit);
    m_edWalutaDzien->setVisible(inEdit);
    m_labDzienTabeli->setVisible(!inEdit);
    // The rates are loaded on entering an edit, and only for a foreign currency.
    if (inEdit && walutaObca(m_dok->fieldByName(QStringLiteral("Waluta")).asString()))
        ladujKursy(m_dok->fieldByName(QStringLiteral("Waluta")).asString());
    if (!inEdit)
        pokazWyborKorekty();
    if (inEdit) {
        // Notes whether the edit is an insert (3) or a change (2). Once the document is saved the
        // dataset no longer tells, and dokTransPoKliknieciu needs to know.
        m_ostatniStanDokTrans = m_dok->state() == DataSetState::Insert ? 3 : 2;
        if (QWidget* w = findChild<QWidget*>(QStringLiteral("edWaluta")))
            w->setFocus();
    }
}

// Runs after a save, cancel or delete. It reloads the list, returns to the new document if there
// was one, and leads a newly added document on to its lines.
void TF_SzybkaFaktura::dokTransPoKliknieciu(int button) {
    if (button != navbUPDATE && button != navbCANCEL && button != navbDELETE)
        return;
    // Still editing means the button did not finish the edit, so there is nothing to reload yet.
    if (edytowana(m_dok))
        return;
    // The note is taken and reset at once, so a later delete or cancel is not mistaken for the end
    // of this insert.
    const int stan = m_ostatniStanDokTrans;
    m_ostatniStanDokTrans = 1;
    pelnePrzeladowanie();
    // After a cancelled insert the UID is not in the list either, and the first row is taken.
    if (!m_nowyDokTransUID.isEmpty()) {
        if (!m_lista->locate({QStringLiteral("UID_DokTrans")}, {m_nowyDokTransUID}))
            m_lista->first();
        m_nowyDokTransUID.clear();
        listaPrzewinieta();
    }
    if (button != navbCANCEL && stan == 3 && m_maDokument) {
        // A new stock document goes straight on to its first line.
        m_pages->setCurrentIndex(1);
        // The page change has already read the new document's lines through currentChanged. The
        // test of m_poz below depends on that, since the dataset was closed when the list moved.
        m_gridPoz->setFocus();
        // A correction of a document taken from the register starts from that document's lines.
        if (korekta() && m_dok->active() && !m_dok->isEmpty() &&
            !m_dok->fieldByName(QStringLiteral("DokSprz_UID")).asString().isEmpty())
            OtworzPozycjeDoKorekty(m_dokTransUID);
        else if (m_poz->active() && !m_poz->isEditing() && m_navPoz->Buttons() & (1u << navbADD))
            m_navPoz->BtnClick(navbADD);
        return;
    }
    m_gridLista->setFocus();
}

// --- page 2 --------------------------------------------------------------------------------------------------

void TF_SzybkaFaktura::buildPage2(QWidget* host) {
    auto* v = new QVBoxLayout(host);
    m_labPozInfo = new QLabel(QStringLiteral("Lista"));
    m_labPozInfo->setObjectName(QStringLiteral("labDokTransSzczListInfo"));
    m_labPozInfo->setMargin(3);
    kolory(m_labPozInfo, QColor(150, 150, 150), Qt::white);
    v->addWidget(m_labPozInfo);
    m_gridPoz = MakeGrid(QStringLiteral("gridDokTransSzczList"), m_poz);
    SetColumns(m_poz,
               {{QStringLiteral("BW"), QStringLiteral("BW"), 3},
                {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 30},
                {QStringLiteral("JM"), QStringLiteral("JM"), 4},
                {QStringLiteral("IloscBrutto"), QStringLiteral("Ilość"), 10, QStringLiteral("0.000")},
                {QStringLiteral("Cena"), QStringLiteral("Cena netto"), 11, QStringLiteral("0.00")},
                {QStringLiteral("VAT"), QStringLiteral("VAT"), 4},
                {QStringLiteral("CenaBrutto"), QStringLiteral("Cena brutto"), 11, QStringLiteral("0.00")},
                {QStringLiteral("Zatwierdzone"), QStringLiteral("Zatw."), 5}},
               true);
    v->addWidget(m_gridPoz, 1);

    m_panPoz = new QWidget;
    m_panPoz->setObjectName(QStringLiteral("panTabSheet2_DokTransSzcz"));
    m_panPoz->setEnabled(false);
    auto* g = new QGridLayout(m_panPoz);
    g->setContentsMargins(0, 0, 0, 0);
    TDataSource* ds = SourceOf(m_poz);
    DBEditOptions plain;
    // Codes, quantities and prices are taken as typed. The description edit below keeps the
    // default options.
    plain.ucase1stLetter = false;
    m_edWK = MakeDBEdit(m_panPoz, QStringLiteral("edWK"), ds, QStringLiteral("WK"), plain);
    m_edWK->setFixedWidth(40);
    m_edIndeks = new QLineEdit(m_panPoz);
    m_edIndeks->setObjectName(QStringLiteral("edIndeks"));
    m_edIndeks->installEventFilter(this);
    m_edIndeksList = new QComboBox(m_panPoz);
    m_edIndeksList->setObjectName(QStringLiteral("edIndeksList"));
    m_edIndeksList->hide();
    m_btnTryb = new QToolButton(m_panPoz);
    m_btnTryb->setObjectName(QStringLiteral("btnIndeksSearchType"));
    m_btnTryb->setText(QStringLiteral("Indeks"));
    m_pmTryb = new QMenu(QStringLiteral("Szukaj indeksu wg"), m_btnTryb);
    m_pmTryb->setObjectName(QStringLiteral("pmIndeksSearchType"));
    // The position in this table is the search mode passed to UstawTrybSzukania and stored in the
    // registry. The names there stand in the same order, so an entry added in the middle would
    // change the meaning of a remembered number.
    const char* tryby[][2] = {{"miIndeks", "Indeks"},
                              {"miIndeks_wgNazwy", "Nazwa"},
                              {"miIndeks_wg_serii", "Indeks wg serii"},
                              {"miIndeks_wg_kodukr", "Indeks wg kodu kr."}};
    for (int t = 0; t < 4; ++t) {
        QAction* a = m_pmTryb->addAction(QString::fromUtf8(tryby[t][1]));
        a->setObjectName(QString::fromLatin1(tryby[t][0]));
        connect(a, &QAction::triggered, this, [this, t] { UstawTrybSzukania(t, true); });
    }
    m_btnTryb->setMenu(m_pmTryb);
    m_btnTryb->setPopupMode(QToolButton::InstantPopup);
    m_edIlosc = MakeDBEdit(m_panPoz, QStringLiteral("edIlosc"), ds, QStringLiteral("IloscBrutto"), plain);
    buildDostawy(ds);
    m_edCenaBrutto = MakeDBEdit(m_panPoz, QStringLiteral("edCenaBrutto"), ds, QStringLiteral("CenaBrutto"), plain);
    m_edUpPr = MakeDBEdit(m_panPoz, QStringLiteral("edUpPr"), ds, QStringLiteral("UpustProcent"), plain);
    m_edVAT = MakeDBEdit(m_panPoz, QStringLiteral("edVAT"), ds, QStringLiteral("VAT"), plain);
    m_edVAT->setFixedWidth(40);
    m_edMarzaR = new QLineEdit(m_panPoz);
    m_edMarzaR->setObjectName(QStringLiteral("edMarzaR"));
    m_edMarzaR->setFixedWidth(70);
    m_edMarzaR->installEventFilter(this);
    m_labJM = new QLabel(m_panPoz);
    m_labJM->setObjectName(QStringLiteral("labJM"));
    m_labJM->setMinimumWidth(30);
    m_labBW = new QLabel(QStringLiteral("BW"), m_panPoz);
    m_labBW->setObjectName(QStringLiteral("labBW"));
    m_btnCeny = new QPushButton(QStringLiteral("&Cena netto"), m_panPoz);
    m_btnCeny->setObjectName(QStringLiteral("btnCeny"));
    auto* edOpis = MakeDBEdit(m_panPoz, QStringLiteral("edOpisPoz"), ds, QStringLiteral("Opis"));
    g->addWidget(new QLabel(QStringLiteral("WK")), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Indeks")), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Ilość")), 0, 4);
    g->addWidget(new QLabel(QStringLiteral("JM")), 0, 5);
    g->addWidget(new QLabel(QStringLiteral("VAT")), 0, 6);
    g->addWidget(new QLabel(QStringLiteral("Upust %")), 0, 7);
    g->addWidget(m_edWK, 1, 0);
    g->addWidget(m_edIndeks, 1, 1);
    g->addWidget(m_btnTryb, 1, 2);
    g->addWidget(m_edIndeksList, 1, 3);
    g->addWidget(m_edIlosc, 1, 4);
    g->addWidget(m_labJM, 1, 5);
    g->addWidget(m_edVAT, 1, 6);
    g->addWidget(m_edUpPr, 1, 7);
    g->addWidget(m_btnCeny, 2, 0, 1, 2);
    g->addWidget(m_edCenaNetto, 2, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Cena brutto")), 2, 4);
    g->addWidget(m_edCenaBrutto, 2, 5, 1, 2);
    auto* marza = new QLabel(QStringLiteral("Marża %"));
    marza->setObjectName(QStringLiteral("labMarzaRTitle"));
    g->addWidget(marza, 2, 7);
    g->addWidget(m_edMarzaR, 2, 8);
    g->addWidget(m_labBW, 1, 8);
    g->addWidget(new QLabel(QStringLiteral("Opis")), 3, 0);
    g->addWidget(edOpis, 3, 1, 1, 3);
    g->addWidget(m_labCenaZakupu, 3, 4);
    g->addWidget(m_edCenaZakupu, 3, 5, 1, 2);
    buildListyPozycji(g, 4, ds);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 1);
    v->addWidget(m_panPoz);

    auto* sumy = new QHBoxLayout;
    // Adds a title and a right-aligned panel to the row of totals and returns the panel, which
    // OdswiezPodsumowanie fills by its member.
    auto lab = [&](const QString& name, const QString& title) {
        sumy->addWidget(new QLabel(title));
        auto* l = panel(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sumy->addWidget(l);
        return l;
    };
    m_labPodsIlosc = lab(QStringLiteral("labPodsIlosc"), QStringLiteral("Ilość"));
    m_labNetto = lab(QStringLiteral("labdbW_Netto"), QStringLiteral("Netto"));
    m_labVat = lab(QStringLiteral("labdbW_Vat"), QStringLiteral("VAT"));
    m_labBrutto = lab(QStringLiteral("labdbW_Brutto"), QStringLiteral("Brutto"));
    m_labWaluta = new QLabel;
    m_labWaluta->setObjectName(QStringLiteral("labdbW_Waluta"));
    sumy->addWidget(m_labWaluta);
    sumy->addStretch(1);
    buildOpcje(sumy);
    v->addLayout(sumy);
    m_navPoz = MakeNavigator(m_poz, QStringLiteral("dbNav_DokTransSzcz"));
    m_navPoz->setButtonLabels({QStringLiteral("&Dodaj"), QStringLiteral("&Zapisz"), QStringLiteral("P&opraw"),
                               QStringLiteral("&Porzuć"), QStringLiteral("&Usuń"), QStringLiteral("&Zakończ")});
    v->addWidget(m_navPoz);

    connect(m_edIndeksList, &QComboBox::activated, this, [this](int i) {
        Guarded([this, i] {
            // The list has to be hidden before the index is written: the index's change handler
            // loads the item's data only when the list is not visible.
            m_edIndeksList->hide();
            if (edytowana(m_poz)) {
                // WK goes in first and through pisz. Written directly, it would count as the
                // user's change, and its handler would empty the index.
                pisz(&m_poz->fieldByName(QStringLiteral("WK")), m_edIndeksList->itemData(i, Qt::UserRole + 1));
                m_poz->fieldByName(QStringLiteral("Indeks")).setValue(m_edIndeksList->itemData(i).toString());
            }
            m_edIlosc->setFocus();
        });
    });
    connect(m_edIndeks, &QLineEdit::editingFinished, this, [this] { Guarded([this] { indeksWpisany(); }); });
    connect(m_edMarzaR, &QLineEdit::editingFinished, this, [this] { Guarded([this] { MarzaWpisana(); }); });
    // textEdited comes for typing and not for values shown by code, so only a discount the user
    // typed replaces the remembered one. Clearing the edit leaves the remembered one as it is.
    connect(m_edUpPr, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (edytowana(m_poz) && !t.trimmed().isEmpty())
            m_pamietanyUpust = t.trimmed();
    });
    connect(m_btnCeny, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (!m_poz->active() || (m_poz->isEmpty() && !m_poz->isEditing()))
                return;
            QMenu menu(this);
            menu.setObjectName(QStringLiteral("pmCennik"));
            const QStringList ceny =
                StockLinesDb::CennikIndeksu(conn(), int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                                            m_poz->fieldByName(QStringLiteral("Indeks")).asString());
            if (ceny.isEmpty())
                menu.addAction(QStringLiteral("Brak pozycji cennika"))->setEnabled(false);
            for (const QString& c : ceny)
                menu.addAction(c);
            QAction* a = menu.exec(m_btnCeny->mapToGlobal(QPoint(0, m_btnCeny->height())));
            // The menu also opens on a line that is only being viewed, so the edit state is
            // checked before writing. The price is the part before the first colon: an entry
            // reading "12.50: A" would give 12.50.
            if (a && a->isEnabled() && edytowana(m_poz))
                m_poz->fieldByName(QStringLiteral("Cena"))
                    .setValue(a->text().section(QLatin1Char(':'), 0, 0).trimmed());
        });
    });
    m_gridPoz->installEventFilter(this);

    SetEvent(m_poz, &TDataSet::AfterInsert, [this](TDataSet&) { pozycjaWstawiona(); });
    SetEvent(m_poz, &TDataSet::AfterScroll, [this](TDataSet&) { pozycjaPrzewinieta(); });
    // This handler can stop a click by setting cont to false, before the navigator acts on the
    // button; the one for after the click sees the result.
    m_navPoz->OnBeforeClick = [this](QObject*, int b, bool& cont) { pozycjaPrzedKliknieciem(b, cont); };
    m_navPoz->OnChangeState = [this](QObject*, bool inEdit) { pozycjaZmianaStanu(inEdit); };
    m_navPoz->OnAfterClick = [this](QObject*, int b) { Guarded([this, b] { pozycjaPoKliknieciu(b); }); };
}

// Registers functions that put the change handlers on the fields of m_poz and m_fa. Their numbers
// are kept in m_fieldSetups, from which the destructor takes them off again.
void TF_SzybkaFaktura::hookFields() {
    m_fieldSetups.append({m_poz, m_poz->addFieldSetup([this](TDataSet& d) {
                              // A field the query does not return is skipped, so its handler is
                              // simply not set.
                              auto hook = [&d](const char* name, std::function<void(TField&)> fn) {
                                  if (TField* f = d.findField(QString::fromLatin1(name)))
                                      f->OnChange = std::move(fn);
                              };
                              hook("IloscBrutto", [this](TField& f) { iloscZmieniona(f); });
                              hook("Cena", [this](TField&) { m_kontroler.CenaZmieniona(); });
                              hook("CenaBrutto", [this](TField&) { m_kontroler.CenaBruttoZmieniona(); });
                              hook("VAT", [this](TField&) { m_kontroler.VatZmieniony(); });
                              // The edit follows the field on every change, but the item's data is
                              // loaded only for an index that did not come through pisz. While the
                              // list of matches is open the loading waits for a choice.
                              hook("Indeks", [this](TField& f) {
                                  pokazIndeks();
                                  if (piszeKod(f.FieldName))
                                      return;
                                  m_kontroler.IndeksZmieniony();
                                  if (!m_edIndeksList->isVisible())
                                      wczytajDanePozycji();
                              });
                              // A WK changed by the user empties the index, since an index belongs
                              // to its WK. That goes through pisz, so the index's handler does not
                              // try to load an empty item. The new WK is remembered for the next
                              // lines and for the next opening of the window.
                              hook("WK", [this](TField& f) {
                                  m_kontroler.KartotekaZmieniona();
                                  m_pamietanyWK = m_linia.Dane().WK;
                                  if (!piszeKod(f.FieldName))
                                      pisz(d_findField(f, "Indeks"), QVariant());
                                  // Items kept without quantities have no deliveries: the line is its own.
                                  if (G().MetodaRozchodu == 3 && !m_linia.Dane().Magazynowy && f.dataSet().isEditing())
                                      if (TField* w = d_findField(f, "WybranaDostawaUID"))
                                          w->setValue(f.dataSet().fieldByName(QStringLiteral("UID")).value());
                              });
                              // -1 marks a reversing line and is shown as "B"; other values are
                              // shown as "W". nowyDokTrans does not set it: pozycjaWstawiona does,
                              // from the kind of document.
                              hook("WskaznikZmiany", [this](TField& f) {
                                  m_labBW->setText(f.asInteger() == -1 ? QStringLiteral("B") : QStringLiteral("W"));
                              });
                          })});
    m_fieldSetups.append({m_fa, m_fa->addFieldSetup([this](TDataSet& d) {
                              if (TField* f = d.findField(QStringLiteral("TerminZaplaty")))
                                  f->OnChange = [this](TField&) { pokazDniTerminu(); };
                          })});
}

void TF_SzybkaFaktura::pisz(TField* f, const QVariant& v) {
    if (!f)
        return;
    m_kontroler.Pisz(f, v); // a field already being written by code is left alone
}

// Reads the lines of the given stock document, or of the current one when the UID is empty, and
// returns to the line that was current. It does nothing while a line is being edited.
void TF_SzybkaFaktura::PrzeladujPozycje(const QString& dokUid) {
    if (m_tworzenie || edytowana(m_poz))
        return;
    const auto q = StockLinesDb::PozycjeZMarza(dokUid.isEmpty() ? m_dokTransUID : dokUid);
    const QString keep =
        m_poz->active() && !m_poz->isEmpty() ? m_poz->fieldByName(QStringLiteral("UID")).asString() : QString();
    m_poz->disableControls();
    m_poz->close();
    m_poz->setSQL(q.sql, q.params);
    m_poz->open();
    if (!keep.isEmpty())
        m_poz->locate({QStringLiteral("UID")}, {keep});
    m_poz->enableControls();
    const QString waluta = m_dok->active() && !m_dok->isEmpty()
                               ? m_dok->fieldByName(QStringLiteral("Waluta")).asString().toUpper()
                               : walutaKrajowa();
    // The currency is added to the display format and left out of the edit mask. For a document in
    // EUR the grid uses "0.00 EUR" while the user types into a plain "0.00".
    for (const char* n : {"Cena", "CenaBrutto"})
        if (TField* f = m_poz->findField(QString::fromLatin1(n))) {
            f->DisplayFormat = QStringLiteral("0.00 ") + waluta;
            f->EditMask = QStringLiteral("0.00");
        }
}

// Adding a line needs a client and a stock document to put it in; the other buttons are left to
// the navigator.
void TF_SzybkaFaktura::ustawPrzyciskiPoz() {
    TZorvNavButtons b = AllNavButtons;
    if (m_idOdbiorcy == -1 || !m_maDokument)
        b &= ~(1u << navbADD);
    m_navPoz->setButtons(b);
}

// Writes the edit only when the text differs, because setText would move the cursor to the end
// while the user is typing.
void TF_SzybkaFaktura::pokazIndeks() {
    const QString t = m_poz->active() && (m_poz->isEditing() || !m_poz->isEmpty())
                          ? m_poz->fieldByName(QStringLiteral("Indeks")).asString()
                          : QString();
    if (m_edIndeks->text() != t)
        m_edIndeks->setText(t);
}

// Passes the typed index to the field when the edit is left, which starts the loading of the item
// through the change handler. An unchanged index is not written, so the item is not loaded twice,
// and an empty one is written as null. While the list of matches is open the text is still a
// search phrase and is not taken.
void TF_SzybkaFaktura::indeksWpisany() {
    if (!edytowana(m_poz) || m_edIndeksList->isVisible())
        return;
    const QString t = m_edIndeks->text().trimmed();
    if (t != m_poz->fieldByName(QStringLiteral("Indeks")).asString())
        m_poz->fieldByName(QStringLiteral("Indeks")).setValue(t.isEmpty() ? QVariant() : QVariant(t));
}

// Refreshes what depends on the current line. The totals are emptied at once and come back with
// the timer, so figures from before a change are not left on view meanwhile.
void TF_SzybkaFaktura::pozycjaPrzewinieta() {
    pokazIndeks();
    ustawPrzyciskiPoz();
    m_labNetto->clear();
    m_labVat->clear();
    m_labBrutto->clear();
    m_labPodsIlosc->clear();
    m_timer->start();
    ladujOpakowania();
    if (m_poz->active() && !m_poz->isEmpty() && !m_poz->isEditing())
        m_labBW->setText(m_poz->fieldByName(QStringLiteral("WskaznikZmiany")).asInteger() == -1 ? QStringLiteral("B")
                                                                                                : QStringLiteral("W"));
    liniaBiezacegoWiersza();
    etykietaPozycji();
    ustawPrzyciskiFa();
}

void TF_SzybkaFaktura::liniaBiezacegoWiersza() {
    // During an edit the line data belongs to what the user is entering and must not be replaced
    // from the database.
    if (!m_poz->active() || m_poz->isEditing())
        return;
    // The row shown tells its own item and that item's stock as the database holds it now, not what was read when
    // some line was typed (a sale saved since has lowered it).
    m_kontroler.ZapomnijNazwe();
    if (m_poz->isEmpty())
        return;
    m_kontroler.KartotekaZmieniona();
    m_kontroler.WczytajWiersz(m_dokTransUID);
}

// Builds the caption from the number of lines and, when an item is known, its name. The stock is
// added only for items that keep one.
void TF_SzybkaFaktura::etykietaPozycji() {
    QString t = !m_poz->active()   ? QStringLiteral("Lista")
                : m_poz->isEmpty() ? QStringLiteral("Lista pusta")
                                   : QStringLiteral("Lista (pozycji: %1)").arg(m_poz->recordCount());
    if (!m_linia.Dane().Nazwa.isEmpty()) {
        t += QStringLiteral(". Indeks: ") + m_linia.Dane().Nazwa;
        if (m_linia.Dane().Magazynowy)
            t += QStringLiteral(". Stan: %1 %2")
                     .arg(DecimalComma(ObetnijIlosc(m_linia.Dane().Stan, 3)), m_linia.Dane().Jm);
    }
    m_labPozInfo->setText(t);
}

void TF_SzybkaFaktura::OdswiezPodsumowanie() {
    if (m_timerBusy)
        return;
    // Stays set until the scope ends, also after an error, so a call that arrives while the totals
    // are being read returns at once and a failed query does not block later ones.
    Przywroc<bool> busy(m_timerBusy, true);
    {
        if (!m_dokTransUID.isEmpty())
            // Summed as the kind chosen will state it: a receipt's panel shows the receipt's gross, not net plus VAT.
            if (const auto p = StockDb::Podsumowanie(conn(), m_dokTransUID, m_typDokSprz)) {
                m_labPodsIlosc->setText(ObetnijIlosc(p->ilosc.isEmpty() ? QStringLiteral("0") : p->ilosc, 3));
                m_labNetto->setText(FormatNumber(p->netto, 2));
                m_labVat->setText(FormatNumber(p->vat, 2));
                m_labBrutto->setText(FormatNumber(p->brutto, 2));
                m_labWaluta->setText(m_dok->active() && !m_dok->isEmpty()
                                         ? m_dok->fieldByName(QStringLiteral("Waluta")).asString()
                                         : walutaKrajowa());
            }
    }
}

// Prepares a new line. What the previous line left behind (item data, margin, deliveries, the
// client's indexes) is cleared first, then the fields get their starting values, and the item data
// is read last, when the WK is known.
void TF_SzybkaFaktura::pozycjaWstawiona() {
    m_linia.Wyczysc();
    m_indeksyKlientaOtwarte = false;
    m_linia.WyczyscIndeksyKlienta();
    m_edIndeksKlienta->clear();
    m_labJM->clear();
    m_edMarzaR->clear();
    m_dostawy->close();
    const QString uid = TLiniaDokumentu::ZacznijPozycje(*m_poz, m_dokTransUID);
    // A WK required by the document code goes before the one last used. With neither there is -1,
    // and the field is left empty.
    const int wk = m_wymaganyWK.isValid() && !m_wymaganyWK.isNull() ? m_wymaganyWK.toInt() : m_pamietanyWK;
    if (wk > 0)
        pisz(&m_poz->fieldByName(QStringLiteral("WK")), wk);
    // Under method 3 an item kept by quantity gets no delivery yet, so one has to be chosen. In
    // the other cases the line points to its own UID.
    m_poz->fieldByName(QStringLiteral("WybranaDostawaUID"))
        .setValue(G().MetodaRozchodu == 3 && m_linia.KartotekaIlosciowa(wk, true) ? QVariant() : uid);
    // Lines of a correction start as reversing ones, with -1, and other lines with 1.
    m_poz->fieldByName(QStringLiteral("WskaznikZmiany")).setValue(korekta() ? -1 : 1);
    if (m_dok->active() && !m_dok->isEmpty())
        m_poz->fieldByName(QStringLiteral("WazneOd"))
            .setValue(m_dok->fieldByName(QStringLiteral("Data_wystawienia")).value());
    m_poz->fieldByName(QStringLiteral("OpakDef_ilosc")).setValue(0);
    m_kontroler.Kartoteka(wk);
    pokazIndeks();
}

// Decides whether an existing line may be edited or deleted. A locked line gives a message with
// its reason and stops the click by setting cont to false; other buttons and an empty list pass
// unchecked.
void TF_SzybkaFaktura::pozycjaPrzedKliknieciem(int button, bool& cont) {
    if ((button != navbEDIT && button != navbDELETE) || !m_poz->active() || m_poz->isEmpty())
        return;
    auto blad = [&cont](const char* key) {
        ShowDialog(dkBlad, GetMsg(QString::fromLatin1(key)), dbZamknij, nullptr, dbLastShown, QStringLiteral("8"),
                   true);
        cont = false;
    };
    // A correction's reversing line stays as it is once the sales document is numbered.
    const bool numerowany =
        m_dok->active() && !m_dok->isEmpty() && !m_dok->fieldByName(QStringLiteral("DokSprz_NrDok")).isNull();
    // BlokadaLinii gets the line's fiscal and approval flags, its change indicator, whether the
    // button is edit rather than delete, and whether the sales document has a number. A separate
    // message follows for each answer.
    switch (BlokadaLinii(m_poz->fieldByName(QStringLiteral("DrukarkaFiskalna")).asBoolean(),
                         m_poz->fieldByName(QStringLiteral("Zatwierdzone")).asBoolean(),
                         int(m_poz->fieldByName(QStringLiteral("WskaznikZmiany")).asInteger()), button == navbEDIT,
                         numerowany)) {
    case TBlokadaLinii::DrukarkaFiskalna:
        blad("MSGDLG_57a");
        break;
    case TBlokadaLinii::Zatwierdzona:
        blad("MSGDLG_57");
        break;
    case TBlokadaLinii::Odwracajaca:
        blad("MSGDLG_58");
        break;
    case TBlokadaLinii::Brak:
        break;
    }
}

// Switches the second page between the list and the line editor. On entering, the focus goes to WK
// if the user may choose it, or straight to the index when the document code prescribes a WK.
void TF_SzybkaFaktura::pozycjaZmianaStanu(bool inEdit) {
    m_linia.ZapomnijOdczyty();
    m_panPoz->setEnabled(inEdit);
    m_gridPoz->setEnabled(!inEdit);
    if (inEdit)
        kolory(m_labPozInfo, QColor(255, 255, 225), QColor(147, 73, 0));
    else
        kolory(m_labPozInfo, QColor(150, 150, 150), Qt::white);
    if (inEdit) {
        // Only an existing line has values to load. An inserted one was prepared by
        // pozycjaWstawiona.
        if (m_poz->state() == DataSetState::Edit) {
            m_labJM->setText(m_poz->fieldByName(QStringLiteral("JM")).asString());
            m_edMarzaR->setText(DecimalComma(m_poz->fieldByName(QStringLiteral("Marza")).asString()));
            // The item's name, unit, precision and stock become the line's.
            m_kontroler.WczytajWiersz(m_dokTransUID);
            ladujDostawy();
        }
        m_edCenaZakupu->setEnabled(korekta());
        m_labCenaZakupu->setEnabled(korekta());
        const QString tryb =
            ReadRegValue(QStringLiteral("WinPrefs\\") + kWinName, QStringLiteral("btnIndeksSearchType"));
        // A remembered mode outside 0 to 3 is read as 0. Passing false keeps this from being
        // stored again as a choice.
        UstawTrybSzukania(tryb.toInt() >= 0 && tryb.toInt() <= 3 ? tryb.toInt() : 0, false);
        m_btnTryb->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
        (m_edWK->isEnabled() && !m_wymaganyWK.isValid() ? static_cast<QWidget*>(m_edWK)
                                                        : static_cast<QWidget*>(m_edIndeks))
            ->setFocus();
    } else {
        m_btnTryb->setStyleSheet(QString());
        // The button goes back to "Indeks" without touching the registry, so the mode the user
        // chose returns with the next edit.
        UstawTrybSzukania(0, false);
        m_edIndeks->setStyleSheet(QString());
        m_edIndeksList->hide();
    }
}

// After a finished save, cancel or delete the list goes to its first line, and pozycjaPrzewinieta
// refreshes the item, the buttons and the totals. If the line is still being edited, nothing is
// moved.
void TF_SzybkaFaktura::pozycjaPoKliknieciu(int button) {
    if (button != navbUPDATE && button != navbCANCEL && button != navbDELETE)
        return;
    if (edytowana(m_poz))
        return;
    if (m_poz->active() && !m_poz->isEmpty())
        m_poz->first();
    pozycjaPrzewinieta();
    m_gridPoz->setFocus();
}

void TF_SzybkaFaktura::UstawTrybSzukania(int tryb, bool zapamietaj) {
    static const char* nazwy[] = {"Indeks", "Nazwa", "Indeks wg serii", "Indeks wg kodu kr."};
    // Keeps the index into the names within bounds whatever number comes in.
    m_trybSzukania = qBound(0, tryb, 3);
    m_btnTryb->setText(QString::fromUtf8(nazwy[m_trybSzukania]));
    if (zapamietaj)
        WriteRegString(QStringLiteral("WinPrefs\\") + kWinName, QStringLiteral("btnIndeksSearchType"),
                       QString::number(m_trybSzukania));
}

// Searches by the chosen mode within the line's WK. No match gives a sound and leaves the text,
// one match is taken at once and the focus goes to the quantity, and several are offered in a
// list.
void TF_SzybkaFaktura::SzukajIndeksu() {
    m_edIndeks->setStyleSheet(QStringLiteral("background-color: white;"));
    const QString t = m_edIndeks->text().trimmed();
    if (t.isEmpty() || !edytowana(m_poz))
        return;
    const int wk = int(m_poz->fieldByName(QStringLiteral("WK")).asInteger());
    const auto rows = m_linia.Szukaj(G().CurrentMag, wk, t, m_trybSzukania);
    if (rows.isEmpty()) {
        PlaySoundCode(QStringLiteral("2"));
        m_edIndeksList->hide();
        return;
    }
    PlaySoundCode(QStringLiteral("3"));
    if (rows.size() == 1) {
        m_edIndeksList->hide();
        // WK is written before the index and through pisz, so that its handler does not clear the
        // index and the item is loaded under the right WK.
        pisz(&m_poz->fieldByName(QStringLiteral("WK")), rows.first().wk);
        m_poz->fieldByName(QStringLiteral("Indeks")).setValue(rows.first().indeks);
        m_edIlosc->setFocus();
        m_edIlosc->selectAll();
        return;
    }
    m_edIndeksList->clear();
    // When searching by series or by bar code, the entry begins with the value found, since
    // several entries may otherwise show the same index and name.
    const QString pierwsza = m_trybSzukania == 2   ? QStringLiteral("Nr serii: ")
                             : m_trybSzukania == 3 ? QStringLiteral("Kod kreskowy: ")
                                                   : QString();
    for (const auto& r : rows) {
        m_edIndeksList->addItem(
            (pierwsza.isEmpty() ? QString() : pierwsza + r.x + QStringLiteral("  ")) +
                QStringLiteral("%1  %2  stan %3 %4").arg(r.indeks, r.nazwa, ObetnijIlosc(r.stan, 3), r.jm),
            r.indeks);
        m_edIndeksList->setItemData(m_edIndeksList->count() - 1, r.wk, Qt::UserRole + 1);
    }
    // The list is shown before it takes the focus. Leaving the edit sends editingFinished, and
    // indeksWpisany ignores it only because the list is visible by then; otherwise the search
    // phrase would be written as the index.
    m_edIndeksList->show();
    m_edIndeksList->setFocus();
    // The popup is opened only in a window on the screen; in a hidden one the list is just filled.
    if (isVisible())
        m_edIndeksList->showPopup();
}

// Loads the item for the WK and index in the line. When it is found, the data goes into the line,
// and the deliveries, the client's indexes and the packages are read for it. When it is not, the
// caption and the edit turn red and the typed index stays, so the user can correct it.
void TF_SzybkaFaktura::wczytajDanePozycji() {
    if (!edytowana(m_poz))
        return;
    // The delivery chosen earlier belongs to the item that stood in the line before, so it is
    // dropped when that item is changed under method 3.
    if (m_poz->state() == DataSetState::Edit && G().MetodaRozchodu == 3)
        m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).clear();
    const auto d = m_kontroler.PobierzDane(m_dokTransUID);
    if (d) {
        zastosujDanePozycji(*d);
        ladujDostawy();
        ladujIndeksyKlienta();
        ladujOpakowania();
        if (!m_poz->fieldByName(QStringLiteral("IloscBrutto")).isNull())
            iloscKlientaPrzelicz();
        kolory(m_labPozInfo, QColor(255, 255, 225), QColor(147, 73, 0));
        m_edIndeks->setStyleSheet(QStringLiteral("background-color: white;"));
    } else {
        PlaySoundCode(QStringLiteral("2"));
        kolory(m_labPozInfo, QColor(255, 204, 204), Qt::red);
        m_edIndeks->setStyleSheet(QStringLiteral("background-color: rgb(255, 128, 128);"));
        m_kontroler.ZapomnijNazwe();
        m_dostawy->close();
    }
    etykietaPozycji();
}

// Puts the item's data into the line, with the discount in place before PrzyjmijDane takes over
// the rest.
void TF_SzybkaFaktura::zastosujDanePozycji(const TDanePozycji& d) {
    m_labJM->setText(d.jm);
    if (!m_pamietajUpust)
        m_poz->fieldByName(QStringLiteral("UpustProcent")).setValue(d.upust);
    else {
        // With remembering on, the first item's discount is kept for the lines that follow. If the
        // first item comes with 5 and the next with 10, the next line also gets 5, until the user
        // types another or the stock document changes.
        if (m_pamietanyUpust.isEmpty())
            m_pamietanyUpust = d.upust;
        m_poz->fieldByName(QStringLiteral("UpustProcent")).setValue(m_pamietanyUpust);
    }
    m_kontroler.PrzyjmijDane(d);
    // A quantity typed before the item was known is checked against its stock now.
    if (!m_poz->fieldByName(QStringLiteral("IloscBrutto")).isNull())
        iloscZmieniona(m_poz->fieldByName(QStringLiteral("IloscBrutto")));
}

// Has the typed quantity checked and cut by the controller, then copies it to the client's
// quantity and converts that. No result, or an empty quantity, leaves the other fields alone.
void TF_SzybkaFaktura::iloscZmieniona(TField& f) {
    const auto il = m_kontroler.IloscWpisana(G().MetodaRozchodu != 4);
    if (!il || il->ilosc.ilosc.isEmpty())
        return;
    // Going over the stock is signalled by a sound here; the quantity is kept.
    if (il->ilosc.ponadStan)
        PlaySoundCode(QStringLiteral("0"));
    // The edit being typed in shows the quantity as it was cut once the keystroke is done.
    if (il->zmieniona)
        QTimer::singleShot(0, this, [this] {
            // The call is delayed, so the edit may have been saved or dropped in the meantime; the
            // line is checked again before its field is read.
            if (edytowana(m_poz))
                m_edIlosc->setText(DecimalComma(m_poz->fieldByName(QStringLiteral("IloscBrutto")).asString()));
        });
    if (TField* k = f.dataSet().findField(QStringLiteral("IloscKlienta")))
        k->setValue(il->ilosc.ilosc);
    iloscKlientaPrzelicz();
}

// Called by the controller after a net price has been taken. It shows the margin that price gives
// on the item and delivery in the line, with a pink background when it is negative. No price or no
// margin leaves the display as it was.
void TF_SzybkaFaktura::pobierzMarze() {
    if (!edytowana(m_poz) || m_poz->fieldByName(QStringLiteral("Cena")).isNull())
        return;
    const QString m = m_linia.Marza(int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                                    m_poz->fieldByName(QStringLiteral("Indeks")).asString(), m_linia.Dane().Cena,
                                    m_dokTransUID, m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).asString());
    if (m.isEmpty())
        return;
    // Shown with the decimal comma; kept as the edit's text reads once typed over (the point form), so leaving the
    // edit untouched finds it unchanged.
    m_edMarzaR->setText(FormatDecimal(Currency::parse(m), 2));
    // The fetched margin describes the price: it is not turned back into a price.
    m_linia.Dane().MarzaTekst = m_edMarzaR->text().replace(QLatin1Char(','), QLatin1Char('.'));
    m_linia.Dane().Marza = m;
    m_edMarzaR->setStyleSheet(m.startsWith(QLatin1Char('-')) ? QStringLiteral("background-color: rgb(255, 196, 225);")
                                                             : QStringLiteral("background-color: white;"));
}

// Turns a typed margin into a price. A margin of 12.5 fetched by pobierzMarze is shown as "12,50"
// and kept as "12.50"; leaving the edit reads "12.50" again, finds it equal and stops, so the
// price is not recalculated without the user's wish.
void TF_SzybkaFaktura::MarzaWpisana() {
    const QString t = m_edMarzaR->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    if (t == m_linia.Dane().MarzaTekst)
        return;
    m_linia.Dane().MarzaTekst = t;
    const auto m = Currency::tryParse(t);
    if (!m) {
        m_edMarzaR->setStyleSheet(QStringLiteral("background-color: white;"));
        m_edMarzaR->setText(FormatDecimal(Currency::tryParse(m_linia.Dane().Marza).value_or(Currency()), 2));
        return;
    }
    m_linia.Dane().Marza = m->toString();
    m_edMarzaR->setText(FormatDecimal(*m, 2));
    m_linia.Dane().MarzaTekst = m_edMarzaR->text().replace(QLatin1Char(','), QLatin1Char('.'));
    m_edMarzaR->setStyleSheet(*m < Currency() ? QStringLiteral("background-color: rgb(255, 196, 225);")
                                              : QStringLiteral("background-color: white;"));
    // The margin is kept and shown in any case, but a price is worked out from it only for an item
    // with stock, and only in a line being edited.
    if (!m_linia.Dane().Magazynowy || !edytowana(m_poz))
        return;
    const auto cena = m_linia.CenaWgMarzy(G().CurrentMag, int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                                          m_poz->fieldByName(QStringLiteral("Indeks")).asString(), m->toString(),
                                          m_poz->fieldByName(QStringLiteral("WybranaDostawaUID")).asString());
    // When no price can be worked out the field is emptied. The write goes through the field's
    // change handler, as a typed price would.
    m_poz->fieldByName(QStringLiteral("Cena")).setValue(cena ? QVariant(cena->toString()) : QVariant());
}

// --- page 3 --------------------------------------------------------------------------------------------------

void TF_SzybkaFaktura::buildPage3(QWidget* host) {
    auto* v = new QVBoxLayout(host);
    m_panFa = new QWidget;
    m_panFa->setObjectName(QStringLiteral("panTabSheet3_Edit"));
    m_panFa->setEnabled(false);
    auto* form = new QFormLayout(m_panFa);
    TDataSource* ds = SourceOf(m_fa);
    auto* nr = new QHBoxLayout;
    nr->addWidget(MakeDBEdit(m_panFa, QStringLiteral("edPrefix"), ds, QStringLiteral("Prefix")));
    auto* edNr = MakeDBEdit(m_panFa, QStringLiteral("edNrDok"), ds, QStringLiteral("NrDokumentu"));
    edNr->setFixedWidth(80);
    nr->addWidget(edNr);
    nr->addWidget(MakeDBEdit(m_panFa, QStringLiteral("edSuffix"), ds, QStringLiteral("Suffix")));
    form->addRow(QStringLiteral("Numer"), nr);
    auto* daty = new QHBoxLayout;
    auto* edWyst = MakeDBEdit(m_panFa, QStringLiteral("edDataWystawienia"), ds, QStringLiteral("DataWystawienia"));
    auto* edSprz = MakeDBEdit(m_panFa, QStringLiteral("edDataSprzedazy"), ds, QStringLiteral("DataSprzedazy"));
    edWyst->setFixedWidth(150);
    edSprz->setFixedWidth(150);
    daty->addWidget(edWyst);
    // For a period beginning in 2013 or later the label of the sale date reads "dostawy", for
    // earlier ones or an unknown period "sprzedaży".
    const bool dostawy = SysVars && SysVars->OkresSpraw.DataOd.isValid() && SysVars->OkresSpraw.DataOd.year() > 2012;
    auto* labSprz = new QLabel(dostawy ? QStringLiteral("dostawy") : QStringLiteral("sprzedaży"));
    labSprz->setObjectName(QStringLiteral("lblDataSprz"));
    daty->addWidget(labSprz);
    daty->addWidget(edSprz);
    daty->addStretch(1);
    form->addRow(QStringLiteral("Data wystawienia"), daty);
    auto* plat = new QHBoxLayout;
    m_listSposobZaplaty = new QComboBox;
    m_listSposobZaplaty->setObjectName(QStringLiteral("listSposobZaplaty"));
    m_listSposobZaplaty->setMinimumWidth(160);
    plat->addWidget(m_listSposobZaplaty);
    plat->addWidget(new QLabel(QStringLiteral("termin")));
    auto* edTermin = MakeDBEdit(m_panFa, QStringLiteral("edTerminZaplaty"), ds, QStringLiteral("TerminZaplaty"));
    edTermin->setFixedWidth(150);
    plat->addWidget(edTermin);
    m_edTerminDni = new QLineEdit;
    m_edTerminDni->setObjectName(QStringLiteral("edTerminDni"));
    m_edTerminDni->setFixedWidth(50);
    plat->addWidget(m_edTerminDni);
    plat->addWidget(new QLabel(QStringLiteral("dni")));
    plat->addStretch(1);
    form->addRow(QStringLiteral("Sposób zapłaty"), plat);
    m_listBank = new QComboBox;
    m_listBank->setObjectName(QStringLiteral("listBank"));
    form->addRow(QStringLiteral("Bank"), m_listBank);
    buildOdbiorcy(form, ds);
    form->addRow(QStringLiteral("Opis"), MakeDBEdit(m_panFa, QStringLiteral("edOpisFa"), ds, QStringLiteral("Opis")));
    m_panPrzyczyna = MakeDBEdit(m_panFa, QStringLiteral("panPrzyczynaKorekty"), ds, QStringLiteral("PrzyczynaKorekty"));
    form->addRow(QStringLiteral("Przyczyna korekty"), m_panPrzyczyna);
    // The form is kept so that pelnePrzeladowanie can hide the whole row, label included, when the
    // kind is not a correction.
    m_formFa = form;
    form->addRow(QStringLiteral("Notatka"),
                 MakeDBEdit(m_panFa, QStringLiteral("DBMNotatka"), ds, QStringLiteral("OpisDokum")));
    v->addWidget(m_panFa);
    auto* sum = new QHBoxLayout;
    auto* labDo = new QLabel(QStringLiteral("Do zapłaty:"));
    QFont big = labDo->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    labDo->setFont(big);
    m_labDoZap = new QLabel;
    m_labDoZap->setObjectName(QStringLiteral("labDoZap"));
    m_labDoZap->setFont(big);
    sum->addWidget(labDo);
    sum->addWidget(m_labDoZap);
    sum->addStretch(1);
    m_btnRozliczenie = new QPushButton(QStringLiteral("Rozliczenie"));
    m_btnRozliczenie->setObjectName(QStringLiteral("btnRozliczenieZaliczek"));
    auto* btnNote = new QPushButton(QStringLiteral("Skopiuj notatkę"));
    btnNote->setObjectName(QStringLiteral("btnCopyNote"));
    sum->addWidget(btnNote);
    sum->addWidget(m_btnRozliczenie);
    v->addLayout(sum);
    v->addStretch(1);
    m_navFa = MakeNavigator(m_fa, QStringLiteral("dbNav_DokSprz"));
    m_navFa->setButtonLabels({QStringLiteral("&Dodaj"), QStringLiteral("&Zapisz"), QStringLiteral("P&opraw"),
                              QStringLiteral("&Porzuć"), QStringLiteral("&Usuń"), QStringLiteral("&Zakończ")});
    v->addWidget(m_navFa);

    connect(m_edTerminDni, &QLineEdit::textEdited, this, [this] { Guarded([this] { dniZmienione(); }); });
    // Days that are no number are told when the edit is left, and stay to be corrected.
    connect(m_edTerminDni, &QLineEdit::editingFinished, this, [this] {
        std::optional<int> dni;
        // The days box is not bound to a field, so its text is checked here and only during an
        // edit.
        if (edytowana(m_fa))
            ReadTypedWhole(m_edTerminDni, QStringLiteral("termin"), dni);
    });
    // This box and the bank box are not bound to the dataset. The choice is written to the field
    // here during an edit, and pokazDniTerminu sets the boxes from the fields when nothing is
    // being edited.
    connect(m_listSposobZaplaty, &QComboBox::activated, this, [this](int) {
        if (edytowana(m_fa))
            m_fa->fieldByName(QStringLiteral("SposobZaplaty")).setValue(m_listSposobZaplaty->currentText());
    });
    connect(m_listBank, &QComboBox::activated, this, [this](int) {
        if (edytowana(m_fa))
            m_fa->fieldByName(QStringLiteral("IDBanku")).setValue(m_listBank->currentData());
    });
    connect(edSprz, &QLineEdit::editingFinished, this, [this] {
        Guarded([this] {
            // A sale dated in the month after the stock document's goes back to the stock document's day.
            if (!edytowana(m_fa) || !m_dok->active() || m_dok->isEmpty())
                return;
            // With a stock document of 30 April, a sale date of 2 May is put back to 30 April,
            // while 28 April stays. An invalid date on either side changes nothing.
            const QDate dok = m_dok->fieldByName(QStringLiteral("Data_wystawienia")).asDate();
            const QDate sprz = m_fa->fieldByName(QStringLiteral("DataSprzedazy")).asDate();
            if (dok.isValid() && sprz.isValid() && IsNextMonth(sprz, dok))
                m_fa->fieldByName(QStringLiteral("DataSprzedazy")).setValue(QDateTime(dok, QTime(0, 0)));
        });
    });
    connect(m_btnRozliczenie, &QPushButton::clicked, this, [this] {
        if (!m_dokSprzUID.isEmpty())
            PokazRozliczenieZaliczek(m_dokSprzUID);
    });
    connect(btnNote, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (!edytowana(m_fa))
                return;
            // An empty result means no note was chosen, and the text already in the document is
            // kept.
            if (auto n = WybierzNotatkeKlienta(this, int(m_fa->fieldByName(QStringLiteral("IDOdbiorcy")).asInteger())))
                m_fa->fieldByName(QStringLiteral("OpisDokum")).setValue(*n);
        });
    });
    SetEvent(m_fa, &TDataSet::AfterInsert, [this](TDataSet&) { nowyDokSprz(); });
    SetEvent(m_fa, &TDataSet::AfterScroll, [this](TDataSet&) { pokazDniTerminu(); });
    SetEvent(m_fa, &TDataSet::AfterOpen, [this](TDataSet&) { pokazDniTerminu(); });
    m_navFa->OnChangeState = [this](QObject*, bool inEdit) { dokSprzZmianaStanu(inEdit); };
    m_navFa->OnAfterClick = [this](QObject*, int b) { Guarded([this, b] { dokSprzPoKliknieciu(b); }); };
}

// Without a sales document one can be added to a stock document, unless its lines are loaded and
// there are none. With one, it can be edited and deleted until it has been passed on to FK. Exit
// is there in each case.
void TF_SzybkaFaktura::ustawPrzyciskiFa() {
    if (!m_navFa)
        return;
    TZorvNavButtons b = 0;
    if (!m_maFakture) {
        if (m_maDokument) {
            b = (1u << navbADD) | (1u << navbUPDATE) | (1u << navbCANCEL);
            if (m_poz->active() && m_poz->isEmpty())
                b &= ~(1u << navbADD);
        }
    } else {
        b = (1u << navbUPDATE) | (1u << navbEDIT) | (1u << navbCANCEL) | (1u << navbDELETE);
        if (m_przeniesionyDoFK != 0)
            b &= ~((1u << navbEDIT) | (1u << navbDELETE));
    }
    m_navFa->setButtons(b | (1u << navbEXIT));
}

// Fills a new sales document from the stock document, the filters and the client's terms kept by
// edIDOdbiorcyExit. The UID is made here and remembered, so dokSprzPoKliknieciu can find the row
// after the save.
void TF_SzybkaFaktura::nowyDokSprz() {
    const QDate okresOd = SysVars ? SysVars->OkresSpraw.DataOd : QDate();
    const QDate dzis = Clock::today();
    // Puts today's day and month into the period's year, for choosing the prefix and suffix. The
    // day is limited to the month's length: on 29 February 2024 with a period of 2023 it gives 28
    // February 2023, where the 29th would be an invalid date. The document's own dates come from
    // the stock document below.
    const QDate data = okresOd.isValid() ? QDate(okresOd.year(), dzis.month(),
                                                 qMin(dzis.day(), QDate(okresOd.year(), dzis.month(), 1).daysInMonth()))
                                         : dzis;
    const auto ps = PodpowiedzPrefixSuffix(conn(), G().CurrentMag, data, m_typDokSprz);
    m_fa->fieldByName(QStringLiteral("Prefix")).setValue(ps.prefix);
    m_fa->fieldByName(QStringLiteral("Suffix")).setValue(ps.suffix);
    m_nowyDokSprzUID = NowyUid();
    m_fa->fieldByName(QStringLiteral("UID")).setValue(m_nowyDokSprzUID);
    m_fa->fieldByName(QStringLiteral("NrDokumentu")).setValue(0);
    m_fa->fieldByName(QStringLiteral("NrMag")).setValue(G().CurrentMag);
    m_fa->fieldByName(QStringLiteral("Typ")).setValue(m_typDokSprz);
    m_fa->fieldByName(QStringLiteral("ZmienNaTyp")).setValue(m_typDokSprz);
    const QVariant dataDok = m_dok->active() && !m_dok->isEmpty()
                                 ? m_dok->fieldByName(QStringLiteral("Data_wystawienia")).value()
                                 : QVariant(QDateTime(dzis, QTime(0, 0)));
    m_fa->fieldByName(QStringLiteral("DataWystawienia")).setValue(dataDok);
    m_fa->fieldByName(QStringLiteral("DataSprzedazy")).setValue(dataDok);
    if (G().CentrumSprzedazy > 0)
        m_fa->fieldByName(QStringLiteral("ID_CentraSprz")).setValue(G().CentrumSprzedazy);
    // The client's bank goes before the default one, 0 meaning the client has none. If there is no
    // default either, the value is -1, which is written as null and shown as the blank entry.
    const int bank = m_klientBank != 0 ? m_klientBank : m_domyslnyBank;
    m_fa->fieldByName(QStringLiteral("IDBanku")).setValue(bank > 0 ? QVariant(bank) : QVariant());
    m_listBank->setCurrentIndex(qMax(0, m_listBank->findData(bank)));
    // The client's own terms are offered.
    m_fa->fieldByName(QStringLiteral("SposobZaplaty"))
        .setValue(m_klientSposobZaplaty.isEmpty() ? QVariant() : QVariant(m_klientSposobZaplaty));
    m_listSposobZaplaty->setCurrentIndex(
        qMax(0, m_listSposobZaplaty->findText(m_klientSposobZaplaty, Qt::MatchFixedString)));
    // The days are counted from the stock document's date, not from today: a document of 10 March
    // with 14 days is due on 24 March.
    m_fa->fieldByName(QStringLiteral("TerminZaplaty"))
        .setValue(QDateTime(QDateTime(dataDok.toDateTime()).date().addDays(m_klientDniZaplaty), QTime(0, 0)));
    m_fa->fieldByName(QStringLiteral("IDOdbiorcy")).setValue(m_idOdbiorcy);
    m_fa->fieldByName(QStringLiteral("DlaPlatnika")).setValue(false);
    // For invoices and receipts the client's statement, when it has a valid date, fills the field
    // for who received the invoice. Corrections leave it out.
    if (!korekta())
        m_fa->fieldByName(QStringLiteral("FaktureOdebral"))
            .setValue(
                m_klientDataOswiadczenia.isValid()
                    ? QVariant(QStringLiteral("Wg oświadczenia z dnia: %1").arg(DateText(m_klientDataOswiadczenia)))
                    : QVariant());
    m_fa->fieldByName(QStringLiteral("OkresSprawVAT")).clear();
    // Called already during the insert, with the new UID and the stock document's UID, so it runs
    // before the user has saved the sales document itself.
    QuickSaleDb::ZapiszDokumentDlaFaktury(conn(), m_nowyDokSprzUID, G().CurrentMag, m_typDokSprz, m_idOdbiorcy,
                                          m_dokTransUID);
}

// The settlement window works on a saved document, so its button is off for the time of the edit.
void TF_SzybkaFaktura::dokSprzZmianaStanu(bool inEdit) {
    m_panFa->setEnabled(inEdit);
    m_btnRozliczenie->setEnabled(!inEdit);
    if (inEdit) {
        if (QWidget* w = findChild<QWidget*>(QStringLiteral("edPrefix")))
            w->setFocus();
    }
}

// Runs after a save, cancel or delete of the sales document: reloads the list, finds the new
// document by its UID, goes back to the first page, refreshes the cash figures and prints a saved
// receipt.
void TF_SzybkaFaktura::dokSprzPoKliknieciu(int button) {
    if (button != navbUPDATE && button != navbCANCEL && button != navbDELETE)
        return;
    if (edytowana(m_fa))
        return;
    const QString typ = m_typDokSprz;
    pelnePrzeladowanie();
    if (!m_nowyDokSprzUID.isEmpty()) {
        if (!m_lista->locate({QStringLiteral("UID_DokSprz")}, {m_nowyDokSprzUID}))
            m_lista->first();
        m_nowyDokSprzUID.clear();
        listaPrzewinieta();
    }
    // Entering the first page reloads the list once more, and ladujListe returns to the same row
    // by its stock document's UID. FillReportParams also goes by the page, and on this one it
    // takes the row's sales document.
    m_pages->setCurrentIndex(0);
    m_gridLista->setFocus();
    if (button != navbCANCEL)
        pokazStanKasy(); // the document saved or deleted changes the day's takings
    IPrintService* druk = PrintService();
    // Printing by itself is for receipts just saved. It also needs a row with a sales document
    // after the reload, and a print service to send it to.
    if (button != navbUPDATE || typ != QLatin1String("Paragon") || !m_maFakture || !druk)
        return;
    // A receipt already sent to the fiscal printer (any of its lines) is printed again on paper only: the fiscal
    // printer never gets the same receipt twice.
    TReportRequest r = TReportRequest::ForOwner(QStringLiteral("TF_SzybkaFaktura"));
    r.Fiscal = !m_lista->fieldByName(QStringLiteral("DrukarkaFiskalna")).asBoolean();
    druk->Print(r);
}

// Shows the due date as days from the date of issue, or 0 when either date is invalid. Outside an
// edit it also sets the payment and bank boxes from the row; during an edit they are left to the
// user's choice.
void TF_SzybkaFaktura::pokazDniTerminu() {
    if (!m_edTerminDni || !m_fa->active() || (m_fa->isEmpty() && !m_fa->isEditing()))
        return;
    const QDate w = m_fa->fieldByName(QStringLiteral("DataWystawienia")).asDate();
    const QDate t = m_fa->fieldByName(QStringLiteral("TerminZaplaty")).asDate();
    m_edTerminDni->setText(QString::number(w.isValid() && t.isValid() ? w.daysTo(t) : 0));
    if (!m_fa->isEditing()) {
        m_listSposobZaplaty->setCurrentIndex(
            qMax(0, m_listSposobZaplaty->findText(m_fa->fieldByName(QStringLiteral("SposobZaplaty")).asString(),
                                                  Qt::MatchFixedString)));
        m_listBank->setCurrentIndex(
            qMax(0, m_listBank->findData(m_fa->fieldByName(QStringLiteral("IDBanku")).value())));
    }
}

// Turns typed days into a due date counted from the date of issue. With an issue date of 1 June,
// "7" gives 8 June and an empty box gives 1 June, while "7x" leaves the date alone. The busy
// property stops the handler from being entered again while the date it writes is shown back as
// days.
void TF_SzybkaFaktura::dniZmienione() {
    if (m_edTerminDni->property("busy").toBool())
        return;
    m_edTerminDni->setProperty("busy", true);
    // No days is payment on the day of issue; days that are no number change nothing and stay as typed.
    const QString t = m_edTerminDni->text().trimmed();
    bool ok = false;
    const int dni = t.isEmpty() ? 0 : t.toInt(&ok);
    if (edytowana(m_fa) && (ok || t.isEmpty())) {
        const QDate w = m_fa->fieldByName(QStringLiteral("DataWystawienia")).asDate();
        if (w.isValid())
            m_fa->fieldByName(QStringLiteral("TerminZaplaty")).setValue(QDateTime(w.addDays(dni), QTime(0, 0)));
    }
    m_edTerminDni->setProperty("busy", false);
}

// Adds up the gross amounts of the document's rows, counting a null amount as 0. Without a sales
// document the sum is zero and is still shown, in the stock document's currency or the domestic
// one.
void TF_SzybkaFaktura::pokazDoZaplaty() {
    Currency suma;
    if (!m_dokSprzUID.isEmpty())
        for (const DbRow& r : DokSprzedazySuma(conn(), m_dokSprzUID))
            suma += r.money(QStringLiteral("WartoscBrutto")).value_or(Currency());
    const QString waluta = m_dok->active() && !m_dok->isEmpty()
                               ? m_dok->fieldByName(QStringLiteral("Waluta")).asString()
                               : walutaKrajowa();
    m_labDoZap->setText(FormatMoney(suma, waluta));
}

// Gives the text as last shown, so it is current only after pokazDoZaplaty has run, which happens
// on entering the third page.
QString TF_SzybkaFaktura::DoZaplaty() const {
    return m_labDoZap->text();
}

void TF_SzybkaFaktura::btnWplataClick() {
    // The state is checked here too, although the button is hidden for other rows, because the
    // handler goes by the members and not by what is visible.
    if (m_dokSprzUID.isEmpty() || m_stanDokumentu != 0 || edytowana(m_fa))
        return;
    // The same checks as the sales-documents window: a user working with a cash desk must have one chosen.
    if (F_MDI && F_MDI->KasaNieWybrana(this))
        return;
    // The payment window is reached through a function held by TF_tbl_DokSprzedazy. When none is
    // set, the click does nothing.
    if (TF_tbl_DokSprzedazy::OtworzWplate)
        TF_tbl_DokSprzedazy::OtworzWplate(m_dokSprzUID, m_typDokSprz, m_faNrDok);
}

void TF_SzybkaFaktura::PrzygotujEksport() {
    // The document shown, by its UID: the window keeps no dataset row of it.
    TF_tbl_DokSprzedazy::TEksportDokumentu holder;
    holder.klasa = QStringLiteral("TF_SzybkaFaktura");
    holder.uid = m_dokSprzUID;
    if (TF_tbl_DokSprzedazy::OtworzEksport)
        TF_tbl_DokSprzedazy::OtworzEksport(holder);
}

bool TF_SzybkaFaktura::ImportEksportDokumentu() {
    PrzygotujEksport();
    return true;
}

bool TF_SzybkaFaktura::EksportDoWorda() {
    // The same export as the sales-documents window's, of the document shown; nothing before one is saved.
    if (m_dokSprzUID.isEmpty())
        return true;
    if (TF_tbl_DokSprzedazy::EksportujDoWorda)
        TF_tbl_DokSprzedazy::EksportujDoWorda(m_dokSprzUID, G().CurrentMag);
    return true;
}

// --- window ----------------------------------------------------------------------------------------------------

void TF_SzybkaFaktura::FillReportParams(TReportRequest& r) const {
    // The list page prints the row's sales document when it has one, else its stock document; the document page
    // the stock document; the invoice page the sales document.
    const int page = m_pages->currentIndex();
    // The first page prefers the sales document, the second prints the stock document even when an
    // invoice exists, and the third has only the sales document to print. At most one of the two
    // flags is true.
    const bool drukujFa = m_maFakture && (page == 0 || page == 2);
    const bool drukujDok = !drukujFa && m_maDokument && (page == 0 || page == 1);
    const bool faEdytowana = edytowana(m_fa);
    const bool dokEdytowany = edytowana(m_dok) || edytowana(m_poz);
    r.AddWindowParam();
    r.Kierunek = 2;
    r.Params.SetValue(QStringLiteral("SzFa_DrukujFa"), drukujFa);
    r.Params.SetValue(QStringLiteral("SzFa_DrukujDok"), drukujDok);
    // A document being edited is not printed, since its saved state and what the screen shows may
    // differ. The request then falls through to the refusal text.
    if (drukujFa && !faEdytowana) {
        r.SalesUid = m_faUID;
        r.SalesType = m_faTyp;
        r.Params.SetValue(QStringLiteral("NrMag"), TReportRequest::Mag4(r.CurrentMag));
        r.Params.SetValue(QStringLiteral("Faktura1_TypDok"), m_faTyp);
        r.Params.SetValue(QStringLiteral("NrDok"), m_faNrDok);
        r.Params.SetValue(QStringLiteral("DokSprz_UID"), m_faUID);
    } else if (drukujDok && !dokEdytowany) {
        r.Params.SetValue(QStringLiteral("NrMag"), TReportRequest::Mag4(r.CurrentMag));
        r.Params.SetValue(QStringLiteral("Rodzaj"), 2);
        r.Params.SetValue(QStringLiteral("KodDokP"), -1);
        r.Params.SetValue(QStringLiteral("KodDokR"), m_kodDok);
        r.Params.SetValue(QStringLiteral("NrDok"), m_dokNrDok);
        r.Params.SetValue(QStringLiteral("KodDok.NazwaRaportu"), m_dokNazwaRaportu);
    } else {
        r.Refusal = QStringLiteral("Brak dokumentu do druku / błąd pobrania parametrów.");
    }
    // The template is chosen by the same rule, but it also needs a UID to be stored under. Without
    // one the request carries a refusal for choosing a template, separately from the refusal to
    // print.
    if (drukujFa && !faEdytowana && !m_faUID.isEmpty()) {
        r.Template.Dokument = QStringLiteral("F");
        r.Template.UID = m_faUID;
        r.Template.TypFa = m_faTyp;
    } else if (drukujDok && !dokEdytowany && !m_dokUID.isEmpty()) {
        r.Template.Dokument = QStringLiteral("D");
        r.Template.UID = m_dokUID;
    } else {
        r.Template.Dokument = QStringLiteral("F");
        r.Template.Refusal = TemplateRefusalPick;
    }
}

// An empty message means nothing is missing, and the label is then hidden and takes no space.
void TF_SzybkaFaktura::pokazBrakiDanychFirmy() {
    const QString tekst = KomunikatBrakowDanychFirmy(BrakiDanychFirmy(conn()));
    m_labDaneFirmy->setText(tekst);
    m_labDaneFirmy->setVisible(!tekst.isEmpty());
}

void TF_SzybkaFaktura::AfterShowData() {
    Guarded([this] { pokazBrakiDanychFirmy(); });
    pokazStanKasy();
    m_pages->setCurrentIndex(0);
    m_cbTypDok->setFocus();
}

void TF_SzybkaFaktura::Activated() {
    // Back from the search window opened for the corrected document: its chosen row is taken.
    if (focusWidget() == m_btnDokSprzSearch && edytowana(m_dok))
        Guarded([this] {
            m_listDokKorWybor->setCurrentIndex(0);
            listDokKorWyborChange();
        });
    // The first activation is left out because the constructor has just read the list. Later ones
    // read it again, as documents may have changed while another window was in use, but not during
    // an edit.
    if (!m_pierwszaAktywacja && m_pages->currentIndex() == 0 && !edytowana(m_dok))
        Guarded([this] { ladujListe(); });
    // The user may come back from filling in the firm's data.
    if (!m_pierwszaAktywacja)
        Guarded([this] { pokazBrakiDanychFirmy(); });
    m_pierwszaAktywacja = false;
}

// The timer is stopped so that the totals are not queried for a window being closed. The WK last
// used is stored here and read back by the constructor.
void TF_SzybkaFaktura::closeEvent(QCloseEvent* e) {
    m_timer->stop();
    WriteRegInteger(QStringLiteral("WinPrefs\\") + kWinName, QStringLiteral("WK"), m_pamietanyWK);
    TDataWindow::closeEvent(e);
}

bool TF_SzybkaFaktura::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == m_pages->tabBar()) {
        const int cur = m_pages->currentIndex();
        // A mouse press on the tabs is swallowed, with a sound, while the current page's own
        // dataset is being edited. The user has to save or drop the edit first.
        const bool lock =
            (cur == 0 && edytowana(m_dok)) || (cur == 1 && edytowana(m_poz)) || (cur == 2 && edytowana(m_fa));
        if (lock) {
            PlaySoundCode(QStringLiteral("8"));
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == m_cbTypDok)
        Guarded([this] { cbTypDokExit(); });
    // The reason tells a return from another window apart from moving to the button within this
    // one. Only the return means that the search may have brought back a document to take over.
    if (event->type() == QEvent::FocusIn && watched == m_btnDokSprzSearch && edytowana(m_dok) &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
        Guarded([this] {
            m_listDokKorWybor->setCurrentIndex(0);
            listDokKorWyborChange();
        });
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && klawiszF2(watched))
        return true;
    if (event->type() != QEvent::KeyPress)
        return TDataWindow::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Enter is used up here and in the branches below. Passed on, it would also reach the edit or
    // the grid, and the edit would send its own editingFinished on top of the search.
    if (watched == m_edIndeks && enter) {
        Guarded([this] { SzukajIndeksu(); });
        return true;
    }
    if (watched == m_edMarzaR && enter) {
        Guarded([this] { MarzaWpisana(); });
        return true;
    }
    if (watched == m_gridLista && enter) {
        if (m_maFakture)
            m_pages->setCurrentIndex(2);
        else if (m_maDokument) {
            m_pages->setCurrentIndex(1);
            m_gridPoz->setFocus();
        }
        return true;
    }
    // Enter in the lines moves on to the invoice page, with the focus on the exit button, so a
    // further Enter does not start a new document by itself.
    if (watched == m_gridPoz && enter) {
        m_pages->setCurrentIndex(2);
        m_navFa->FocusExitButton();
        return true;
    }
    return TDataWindow::eventFilter(watched, event);
}

} // namespace kalvero
