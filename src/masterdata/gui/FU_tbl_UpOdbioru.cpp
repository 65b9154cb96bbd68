/*
 * Keeps a client's collection rights in three lists on tabs: persons, vehicles and trailers.
 * UstawOdbiorce is the one way to change the client: it checks the number, sets m_klient and
 * reloads all three lists, whether the number comes from the box or from PokazUprawnieniaOdbioru.
 * The search window only fills the box. Editing in a list locks the client row, and changing the
 * tab drops unsaved changes in the lists left behind.
 */
#include "FU_tbl_UpOdbioru.h"
#include "U_Globals.h"

#include "FU_DBNav.h"
#include "FU_Search.h"
#include "U_DataSet.h"
#include "U_KlienciDb.h"
#include "U_KlientDetail.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_Sounds.h"
#include "U_SysExceptions.h"
#include "U_WinManager.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// Vehicles and trailers differ only in TypPoj, false for a vehicle and true for a trailer. It has
// to match the flag given to UpPojazdy in the list's query, or a new row would not appear in its
// own list after a reload.
void nowyPojazd(TDataSet& d, const QVariant& klient, bool naczepa) {
    d.fieldByName(QStringLiteral("TypPoj")).setValue(naczepa);
    d.fieldByName(QStringLiteral("IDOdbiorcy")).setValue(klient);
    d.fieldByName(QStringLiteral("Domyslny")).setValue(false);
    d.fieldByName(QStringLiteral("Wazne")).setValue(true);
}

// The order here is the tab order, and with it the meaning of the zakladka argument: 0 persons, 1
// vehicles, 2 trailers. The static vector is built once and lives to the end of the program, so
// references to its entries stay valid.
const std::vector<TKlientDetailDef>& UpOdbioruDefs() {
    static const std::vector<TKlientDetailDef> defs{
        {"&1. Osoby",
         "q_UpOsoby",
         &KlienciSql::UpOsoby,
         "IDOdbiorcy",
         {"Nazwisko=Nazwisko", "Imie=Imię", "DataUp=Data upoważnienia", "TerminWaznosci=Termin ważności up.",
          "RodzajUp=Rodzaj up.", "Wazne=ważne", "Domyslny=Domyślnie"},
         {"Imie=Imię", "Nazwisko=Nazwisko", "DataUp=Data upoważnienia", "TerminWaznosci=Termin ważności up.",
          "UpWystawil=Up. wystawił", "RodzajUp=Rodzaj up. (F, T, M)", "!Wazne=ważne", "!Domyslny=Domyślnie"},
         "Imie",
         [](TDataSet& d, const QVariant& klient, const QString&) {
             // Both the authorisation date and its expiry start as today, so a new right covers a
             // single day until the expiry is changed.
             const QDateTime today(Clock::today(), QTime(0, 0));
             d.fieldByName(QStringLiteral("IDOdbiorcy")).setValue(klient);
             d.fieldByName(QStringLiteral("Domyslny")).setValue(false);
             d.fieldByName(QStringLiteral("Wazne")).setValue(true);
             d.fieldByName(QStringLiteral("DataUp")).setValue(today);
             d.fieldByName(QStringLiteral("TerminWaznosci")).setValue(today);
         }},
        {"&2. Pojazdy",
         "q_UpPojazdy",
         [] { return KlienciSql::UpPojazdy(false); },
         "IDOdbiorcy",
         {"NrRej=Nr rejestracyjny", "Wazne=ważne", "Domyslny=Domyślnie"},
         {"NrRej=Nr rejestracyjny", "!Wazne=ważne", "!Domyslny=Domyślnie"},
         "NrRej",
         [](TDataSet& d, const QVariant& klient, const QString&) { nowyPojazd(d, klient, false); }},
        {"&2.Naczepy",
         "q_UpNaczepy",
         [] { return KlienciSql::UpPojazdy(true); },
         "IDOdbiorcy",
         {"NrRej=Nr rejestracyjny", "Wazne=ważne", "Domyslny=Domyślnie"},
         {"NrRej=Nr rejestracyjny", "!Wazne=ważne", "!Domyslny=Domyślnie"},
         "NrRej",
         [](TDataSet& d, const QVariant& klient, const QString&) { nowyPojazd(d, klient, true); }},
    };
    return defs;
}

} // namespace

TF_tbl_UpOdbioru::TF_tbl_UpOdbioru(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tbl_UpOdbioru"), QStringLiteral("UPRAWNIENIA ODBIORU"), parent) {
    DeclareKlienciDataSets();
    UseDataSet(QStringLiteral("q_UpOsoby"), Refresh::None, Refresh::None);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    m_panKlient = new QWidget(this);
    m_panKlient->setObjectName(QStringLiteral("panKlient"));
    auto* kh = new QHBoxLayout(m_panKlient);
    kh->setContentsMargins(0, 0, 0, 0);
    kh->addWidget(new QLabel(QStringLiteral("ID odbiorcy"), m_panKlient));
    m_edKlient = new QLineEdit(m_panKlient);
    m_edKlient->setObjectName(QStringLiteral("edIDOdbiorcy"));
    m_edKlient->setMaxLength(10);
    m_edKlient->setFixedWidth(90);
    m_edKlient->installEventFilter(this);
    connect(m_edKlient, &QLineEdit::editingFinished, this, [this] {
        // Text that gives no number becomes -1, which clears the client and the lists.
        const std::optional<int> id = ParseNumerKlienta(m_edKlient->text());
        UstawOdbiorce(id ? *id : -1);
    });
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
    v->addWidget(m_panKlient);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcUpOdbioru"));
    for (const TKlientDetailDef& def : UpOdbioruDefs()) {
        auto* list = new TKlientDetail(def, this);
        list->setObjectName(QStringLiteral("tab") + QString::fromLatin1(def.dataSet));
        m_lists << list;
        m_pages->addTab(list, QString::fromUtf8(def.zakladka));
        TZorv_DBNav* nav = list->Navigator();
        // The handler found on the navigator is kept and called first, so the list's own reaction
        // to editing is not lost when the window adds the lock on the client row.
        auto previous = nav->OnChangeState;
        nav->OnChangeState = [this, previous](QObject* s, bool inEdit) {
            if (previous)
                previous(s, inEdit);
            m_panKlient->setEnabled(!inEdit);
        };
    }
    v->addWidget(m_pages, 1);
    // Connected after the pages were added: a tab widget already reports a change when it gets its
    // first page, and tabShown would then run during construction.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int tab) { tabShown(tab); });
    // Starts without a client, which also cuts each navigator down to Exit.
    UstawOdbiorce(-1);
    RememberSize(460, 360);
}

// A focused line edit can send editingFinished while it is being destroyed. The child widgets go
// after this destructor's body, so without the block the handler could call UstawOdbiorce on a
// window already partly gone.
TF_tbl_UpOdbioru::~TF_tbl_UpOdbioru() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->blockSignals(true);
}

bool TF_tbl_UpOdbioru::eventFilter(QObject* o, QEvent* e) {
    // Entering the client box takes the client found in the search window.
    if (o == m_edKlient && e->type() == QEvent::FocusIn && F_Search)
        RunOptional(QStringLiteral("TF_tbl_UpOdbioru.GetResultValue"), [this] {
            // Only the text is filled in; the client changes when editing of the box finishes.
            // With no search result the box keeps its number.
            const QVariant v = F_Search->GetResultValue(QStringLiteral("IDOdbiorcy"));
            if (v.isValid() && !v.isNull())
                m_edKlient->setText(v.toString());
        });
    return TDataWindow::eventFilter(o, e);
}

// Takes over a client only if its number is found in the database. A found number sets m_klient,
// shows the name and plays code 3; an unknown positive number plays code 2 and empties box and
// label; 0 or less clears them silently.
void TF_tbl_UpOdbioru::UstawOdbiorce(int idOdbiorcy) {
    // Reset before the look-up, so a failed query leaves no client instead of the previous one.
    m_klient = -1;
    std::optional<QString> name;
    if (idOdbiorcy > 0 && MyDB)
        Guarded([&] { name = SprawdzIDOdbiorcy(MyDB->AdoConn1(), idOdbiorcy); });
    if (name) {
        m_klient = idOdbiorcy;
        PlaySoundCode(QStringLiteral("3"));
    } else if (idOdbiorcy > 0) {
        PlaySoundCode(QStringLiteral("2"));
    }
    // Writing the text from code does not send editingFinished, so this does not call the method
    // again.
    m_edKlient->setText(m_klient > 0 ? QString::number(m_klient) : QString());
    m_lblKlient->setText(name.value_or(QString()));
    for (TKlientDetail* l : m_lists) {
        // Rows need a client to belong to: without one only Exit remains, and the lists are loaded
        // with -1.
        l->Navigator()->setButtons(m_klient > 0 ? AllNavButtons : TZorvNavButtons(1 << navbEXIT));
        Guarded([&] { l->Load(m_klient); });
    }
}

// Meant to be called from a key handler: keys other than F2 return null and open nothing. The
// client is set before the tab, so the lists are already loaded when tabShown runs.
TF_tbl_UpOdbioru* TF_tbl_UpOdbioru::PokazUprawnieniaOdbioru(int key, int idOdbiorcy, int zakladka) {
    if (key != Qt::Key_F2)
        return nullptr;
    // The cast gives null when no window of this type came back, and a window that is not visible
    // is returned without taking the client or the tab.
    auto* w = dynamic_cast<TF_tbl_UpOdbioru*>(ShowMyForm(QStringLiteral("TF_tbl_UpOdbioru")));
    if (w && w->isVisible()) {
        w->UstawOdbiorce(idOdbiorcy);
        // An out-of-range tab is moved to the nearest one, for example 7 to 2 and -1 to 0.
        w->m_pages->setCurrentIndex(qBound(0, zakladka, 2));
    }
    return w;
}

void TF_tbl_UpOdbioru::tabShown(int tab) {
    // Only the visible list may hold changes: the others drop theirs and are read again.
    for (int i = 0; i < m_lists.size(); ++i)
        if (i != tab)
            Guarded([&] {
                TKlientDetail* l = m_lists.at(i);
                // The row being edited is given up first; changes already posted to the batch are
                // dealt with after that.
                NavCancelAndRefresh(l->Navigator(), l->DataSet());
                // Reloading is needed only where a batch was dropped, and it uses m_klient, so the
                // list stays with the same client.
                if (l->DataSet()->active() && l->DataSet()->updatesPending()) {
                    l->DataSet()->cancelBatch();
                    l->Load(m_klient);
                }
            });
}

} // namespace kalvero
