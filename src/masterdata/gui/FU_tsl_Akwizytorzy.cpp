/*
 * Edits the sales representatives on one tab and, on a second tab, the routes of the
 * representative whose row is current. The main dataset feeds the grid and the edit fields. When
 * its row changes outside an edit, PobierzTrasy copies the row's IDAkwizytora into m_kod and loads
 * the route panel with it. Showing the data and returning to the window lead to the same call. The
 * two navigators lock each other's tab through OnChangeState.
 */
#include "FU_tsl_Akwizytorzy.h"

#include "FU_DBNav.h"
#include "FU_MDWindow.h"
#include "U_DataSet.h"
#include "U_KlienciDb.h"
#include "U_KlientDetail.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_SysExceptions.h"
#include "ZorvEditors.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {

// Built on the first call and then shared, so the panel and the caption of its tab read the same
// definition.
const TKlientDetailDef& TrasyDef() {
    static const TKlientDetailDef def{"&2. Szczegóły",
                                      "q_AkwizytorzySzcz",
                                      &KlienciSql::AkwizytorzySzcz,
                                      "MainID",
                                      {"Trasa=Trasa", "Nazwa=Nazwa"},
                                      {"+Trasa=Trasa"},
                                      "Trasa",
                                      [](TDataSet& d, const QVariant& kod, const QString&) {
                                          // MainID is not among the listed columns, so the link to
                                          // the representative can only come from the key handed
                                          // in here.
                                          d.fieldByName(QStringLiteral("MainID")).setValue(kod);
                                      }};
    return def;
}

} // namespace

TF_tsl_Akwizytorzy::TF_tsl_Akwizytorzy(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tsl_Akwizytorzy"), QStringLiteral("PRZEDSTAWICIELE HANDLOWI"), parent) {
    DeclareKlienciDataSets();
    TDataSet* ds = UseDataSet(QStringLiteral("tsl_Akwizytorzy"), Refresh::Open, Refresh::Requery);
    SetColumns(ds,
               {FieldSetup(QStringLiteral("IDAkwizytora"), QStringLiteral("ID")),
                FieldSetup(QStringLiteral("Nazwisko"), QStringLiteral("Nazwisko")),
                FieldSetup(QStringLiteral("Imie"), QStringLiteral("Imię"))},
               true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcAkwizytorzy"));
    auto* p1 = new QWidget(m_pages);
    auto* v1 = new QVBoxLayout(p1);
    v1->addWidget(MakeGrid(QStringLiteral("dbgAkwizytorzy")), 1);
    m_panel = new QWidget(p1);
    m_panel->setObjectName(QStringLiteral("panEdit"));
    auto* g = new QGridLayout(m_panel);
    TZorv_DBEdit* id = MDEdit(m_panel, QStringLiteral("IDAkwizytora"), MainSource(), 4);
    id->UCase1stLetter = false;
    // textEdited fires for typing but not for setText, so the rewrite does not call this handler
    // again. setText moves the cursor to the end, hence the saved position: a letter typed into
    // the middle of the code leaves the cursor right after it.
    connect(id, &QLineEdit::textEdited, id, [id](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = id->cursorPosition();
            id->setText(t.toUpper());
            id->setCursorPosition(pos);
        }
    });
    MDRow(g, 0, 0, QStringLiteral("ID"), id);
    MDRow(g, 1, 0, QStringLiteral("Nazwisko"), MDEdit(m_panel, QStringLiteral("Nazwisko"), MainSource(), 30, true));
    MDRow(g, 2, 0, QStringLiteral("Imię"), MDEdit(m_panel, QStringLiteral("Imie"), MainSource(), 30, true));
    v1->addWidget(m_panel);
    TZorv_DBNav* nav = MakeNavigator();
    nav->OnChangeState = [this, id](QObject*, bool inEdit) {
        m_panel->setEnabled(inEdit);
        m_pages->setTabEnabled(1, !inEdit);
        if (inEdit)
            id->setFocus();
    };
    v1->addWidget(nav);
    m_pages->addTab(p1, QStringLiteral("&1. Pozycje"));
    m_trasy = new TKlientDetail(TrasyDef(), this);
    // Assigning OnChangeState replaces the handler already there, so it is kept and called first;
    // otherwise the panel would lose its own reaction to the edit state.
    auto previous = m_trasy->Navigator()->OnChangeState;
    m_trasy->Navigator()->OnChangeState = [this, previous](QObject* s, bool inEdit) {
        if (previous)
            previous(s, inEdit);
        m_pages->setTabEnabled(0, !inEdit);
    };
    m_pages->addTab(m_trasy, QString::fromUtf8(TrasyDef().zakladka));
    v->addWidget(m_pages, 1);
    m_panel->setEnabled(false);
    // A scroll during an edit is ignored, so the routes stay those of the last browsed row.
    SetEvent(ds, &TDataSet::AfterScroll, [this](TDataSet& d) {
        if (!d.isEditing())
            PobierzTrasy();
    });
    m_pages->setCurrentIndex(0);
    resize(520, 420);
}

void TF_tsl_Akwizytorzy::PobierzTrasy() {
    TDataSet* ds = Akwizytorzy();
    // With a closed or empty dataset the key becomes an empty string and Load still runs, so m_kod
    // never keeps the key of a row that is gone.
    m_kod =
        ds && ds->active() && !ds->isEmpty() ? ds->fieldByName(QStringLiteral("IDAkwizytora")).asString() : QString();
    Guarded([this] { m_trasy->Load(m_kod); });
}

void TF_tsl_Akwizytorzy::AfterShowData() {
    if (MyDB)
        if (TDataSet* t = MyDB->DataSet(QStringLiteral("tsl_Trasy")))
            OpenTable(t, false);
    PobierzTrasy();
}

// The check for an edited route is made here, before the call, because PobierzTrasy itself loads
// without asking.
void TF_tsl_Akwizytorzy::Activated() {
    if (!IsEditing(m_trasy->DataSet()))
        PobierzTrasy();
}

} // namespace kalvero
