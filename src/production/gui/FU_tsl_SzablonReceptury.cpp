/*
 * Builds a two-page window for recipe templates: the first page edits the template rows, the
 * second the items of the template picked there. The two datasets are tied together by
 * m_szablonUID, which the template dataset's events set and which both the item query and each new
 * item row use. The Pobierz methods load the data, and opening the second page reloads the items.
 * While a row is edited on one page, its grid and the other page are disabled, so the picked
 * template stays put until the edit ends.
 */
#include "FU_tsl_SzablonReceptury.h"

#include "FU_DBNav.h"
#include "FU_Search.h"
#include "U_MainConnection.h"
#include "U_MyDB.h"
#include "U_NavDispatch.h"
#include "U_ProdukcjaDb.h"
#include "U_Sounds.h"
#include "ZorvEditors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

TF_tsl_SzablonReceptury::TF_tsl_SzablonReceptury(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tsl_SzablonReceptury"), QStringLiteral("Szablony receptur"), parent) {
    // Rows of both datasets are keyed by UID. The AfterInsert handlers below fill it in, so a new
    // row has its key before it is saved.
    m_sz = UseDataSet(QStringLiteral("q_SzablonReceptury"), Refresh::None, Refresh::None);
    m_sz->setUpdateTable(QStringLiteral("tslSzablonReceptury"));
    m_sz->setKeyFields({QStringLiteral("UID")});
    m_poz = UseDataSet(QStringLiteral("q_SzablonRecepturySzcz"), Refresh::None, Refresh::None);
    m_poz->setUpdateTable(QStringLiteral("tslSzablonReceptury_Szcz"));
    m_poz->setKeyFields({QStringLiteral("UID")});
    SetColumns(m_sz, {{QStringLiteral("Nazwa"), QStringLiteral("Nazwa szablonu"), 30}}, true);
    SetColumns(m_poz,
               {{QStringLiteral("WK"), QStringLiteral("WK"), 3},
                {QStringLiteral("Indeks"), QStringLiteral("Indeks"), 14},
                {QStringLiteral("NazwaIndeksu"), QStringLiteral("Nazwa"), 30},
                {QStringLiteral("Ilosc"), QStringLiteral("Ilość"), 10, QStringLiteral("0.000")},
                {QStringLiteral("JM"), QStringLiteral("JM"), 4},
                {QStringLiteral("Wydajnosc"), QStringLiteral("Wydajność"), 6}},
               true);
    auto* v = new QVBoxLayout(this);
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    v->addWidget(m_pages);
    QWidget* strona2 = nullptr;
    QTableView* gridMain = nullptr;
    {
        auto* p = new QWidget;
        p->setObjectName(QStringLiteral("TabSheet1"));
        auto* pv = new QVBoxLayout(p);
        gridMain = MakeGrid(QStringLiteral("dbGridMain"), m_sz);
        pv->addWidget(gridMain, 1);
        auto* ed = new QWidget;
        ed->setObjectName(QStringLiteral("CtrlPanel"));
        auto* g = new QGridLayout(ed);
        TZorv_DBEdit* nazwa =
            MakeDBEdit(ed, QStringLiteral("edNazwaSzablonu"), SourceOf(m_sz), QStringLiteral("Nazwa"));
        nazwa->setMaxLength(10);
        g->addWidget(new QLabel(QStringLiteral("Nazwa szablonu")), 0, 0);
        g->addWidget(nazwa, 0, 1);
        pv->addWidget(ed);
        TZorv_DBNav* nav = MakeNavigator(m_sz, QStringLiteral("dbNavMain"));
        nav->EditEnable = ed;
        nav->EditFocus = nazwa;
        pv->addWidget(nav);
        m_pages->addTab(p, QStringLiteral("&1. Szablon"));
        // Besides holding the grid still, this keeps the items page shut until a new template is
        // saved or cancelled, so no items are entered for a template that may yet be dropped.
        nav->OnChangeState = [this, gridMain](QObject*, bool inEdit) {
            gridMain->setEnabled(!inEdit);
            m_pages->setTabEnabled(1, !inEdit);
        };
        // A cancelled insert leaves m_szablonUID with the identifier made for the dropped row.
        // Going to the first row lets the AfterScroll handler take the identifier of a stored
        // template again. The isEditing test skips the move when the row is still in edit after
        // the click.
        nav->OnAfterClick = [this](QObject*, int b) {
            if ((b == navbUPDATE || b == navbCANCEL) && !m_sz->isEditing() && m_sz->active() && !m_sz->isEmpty())
                m_sz->first();
        };
    }
    {
        strona2 = new QWidget;
        strona2->setObjectName(QStringLiteral("TabSheet2"));
        auto* pv = new QVBoxLayout(strona2);
        QTableView* grid = MakeGrid(QStringLiteral("dbGridDetail"), m_poz);
        pv->addWidget(grid, 1);
        auto* ed = new QWidget;
        ed->setObjectName(QStringLiteral("CtrlPanelDetail"));
        auto* g = new QGridLayout(ed);
        TDataSource* src = SourceOf(m_poz);
        m_edWK = new QComboBox;
        m_edWK->setObjectName(QStringLiteral("edWK"));
        auto* szukaj = new QPushButton(QStringLiteral("Szukaj"));
        szukaj->setObjectName(QStringLiteral("btnSzukaj"));
        TZorv_DBEdit* indeks = MakeDBEdit(ed, QStringLiteral("edIndeks"), src, QStringLiteral("Indeks"));
        m_nazwa = new QLabel;
        m_nazwa->setObjectName(QStringLiteral("panNazwa"));
        m_jm = new QLabel;
        m_jm->setObjectName(QStringLiteral("lblJM"));
        g->addWidget(new QLabel(QStringLiteral("WK")), 0, 0);
        g->addWidget(m_edWK, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Indeks")), 1, 0);
        g->addWidget(szukaj, 1, 1);
        g->addWidget(indeks, 1, 2);
        g->addWidget(m_nazwa, 1, 3);
        g->addWidget(new QLabel(QStringLiteral("Ilość")), 2, 0);
        g->addWidget(MakeDBEdit(ed, QStringLiteral("edIlosc"), src, QStringLiteral("Ilosc")), 2, 1);
        g->addWidget(m_jm, 2, 2);
        g->addWidget(new QLabel(QStringLiteral("Wydajność")), 3, 0);
        g->addWidget(MakeDBEdit(ed, QStringLiteral("edWydajnosc"), src, QStringLiteral("Wydajnosc")), 3, 1);
        g->addWidget(new QLabel(QStringLiteral("%")), 3, 2);
        pv->addWidget(ed);
        TZorv_DBNav* nav = MakeNavigator(m_poz, QStringLiteral("dbNavDetail"));
        nav->EditEnable = ed;
        nav->EditFocus = m_edWK;
        pv->addWidget(nav);
        m_pages->addTab(strona2, QStringLiteral("&2. Szczegóły szablonu"));
        nav->OnChangeState = [this, grid](QObject*, bool inEdit) {
            grid->setEnabled(!inEdit);
            m_pages->setTabEnabled(0, !inEdit);
        };
        // editingFinished comes on Enter as well as on loss of focus, so one entry can be checked
        // more than once.
        connect(indeks, &QLineEdit::editingFinished, this, [this] { Guarded([this] { SprawdzIndeks(); }); });
        connect(szukaj, &QPushButton::clicked, this, [this, szukaj] {
            if (!F_Search)
                return;
            F_Search->ShowSearch(QStringLiteral("tblKartOp"), false, szukaj);
            // Fixed after the search lays out the keys of its table, which would drop it.
            F_Search->SetKeyValue(QStringLiteral("WK"),
                                  m_poz->active() ? m_poz->fieldByName(QStringLiteral("WK")).asString() : QString(),
                                  true);
        });
        // activated is emitted for a choice by the user and not for setCurrentIndex, so the
        // AfterScroll handler can set the list without writing to the row.
        connect(m_edWK, &QComboBox::activated, this, [this] {
            if (m_poz->isEditing())
                m_poz->fieldByName(QStringLiteral("WK")).setValue(m_edWK->currentData());
        });
    }
    // The identifier is in QUuid's braced form in upper case. It goes to the member as well as to
    // the row, because AfterScroll ignores a row in edit and would not pick it up.
    SetEvent(m_sz, &TDataSet::AfterInsert, [this](TDataSet& ds) {
        m_szablonUID = QUuid::createUuid().toString().toUpper();
        ds.fieldByName(QStringLiteral("UID")).setValue(m_szablonUID);
    });
    SetEvent(m_sz, &TDataSet::AfterScroll, [this](TDataSet& ds) {
        if (ds.active() && !ds.isEmpty() && !ds.isEditing())
            m_szablonUID = ds.fieldByName(QStringLiteral("UID")).asString();
    });
    // A new item starts with a yield of 100 %, is linked to the current template through
    // UID_MainTab and takes the WK still selected in the list, usually that of the item last
    // shown. With nothing selected (index -1) WK is left unset.
    SetEvent(m_poz, &TDataSet::AfterInsert, [this](TDataSet& ds) {
        ds.fieldByName(QStringLiteral("Wydajnosc")).setValue(100);
        ds.fieldByName(QStringLiteral("UID")).setValue(QUuid::createUuid().toString().toUpper());
        ds.fieldByName(QStringLiteral("UID_MainTab")).setValue(m_szablonUID);
        if (m_edWK->currentIndex() >= 0)
            ds.fieldByName(QStringLiteral("WK")).setValue(m_edWK->currentData());
    });
    // Rows in edit are skipped, so the name and unit found by SprawdzIndeks are not overwritten
    // with the row's stored ones. A WK missing from the list gives findData -1, which clears the
    // selection.
    SetEvent(m_poz, &TDataSet::AfterScroll, [this](TDataSet& ds) {
        if (!ds.active() || ds.isEmpty() || ds.isEditing())
            return;
        m_nazwa->setText(ds.fieldByName(QStringLiteral("NazwaIndeksu")).asString());
        m_jm->setText(ds.fieldByName(QStringLiteral("JM")).asString());
        m_edWK->setCurrentIndex(m_edWK->findData(ds.fieldByName(QStringLiteral("WK")).value()));
    });
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) {
            // Without a template there is nothing to show items for, so the window goes back to
            // page 0. That call emits currentChanged again, and the nested run with i = 0 takes
            // the refresh branch below.
            if (!m_sz->active() || m_sz->isEmpty()) {
                m_pages->setCurrentIndex(0);
                return;
            }
            Guarded([this] { PobierzPozycje(); });
        } else if (!m_sz->isEditing()) {
            Guarded([this] { RefreshQueryOnActivate(m_sz, nullptr); });
        }
    });
    Guarded([this] {
        if (!MyDB)
            return;
        // The text is for the user and the bare number is the item data: a wk of 3 named "X" shows
        // as "3 - X" and stores 3. The other handlers work with the data only.
        for (const KartaMag& k : ListaKartMag(MainConnection()))
            m_edWK->addItem(QString::number(k.wk) + QStringLiteral(" - ") + k.nazwa, k.wk);
    });
    RememberSize(460, 360);
}

// The explicit load is needed because setCurrentIndex emits nothing when page 0 is already
// current.
void TF_tsl_SzablonReceptury::AfterShowData() {
    m_pages->setCurrentIndex(0);
    PobierzSzablony();
}

// A template in edit stops the whole reload, items included. Otherwise the identifier is read from
// the current row right after the reopen, since PobierzPozycje builds its query from it.
void TF_tsl_SzablonReceptury::PobierzSzablony() {
    if (m_sz->isEditing())
        return;
    const TBoundSql q = ProdukcjaDb::SzablonyReceptur();
    ReopenQuery(m_sz, q.sql, q.params);
    if (!m_sz->isEmpty())
        m_szablonUID = m_sz->fieldByName(QStringLiteral("UID")).asString();
    PobierzPozycje();
}

// Does nothing while an item is edited or before any template has been identified; the item
// dataset then stays as it was.
void TF_tsl_SzablonReceptury::PobierzPozycje() {
    if (m_poz->isEditing() || m_szablonUID.isEmpty())
        return;
    const TBoundSql q = ProdukcjaDb::SzablonReceptury(m_szablonUID);
    ReopenQuery(m_poz, q.sql, q.params);
}

// Looks the item up by the WK and Indeks fields of the row, not by the edit's text, so the typed
// code must already be in the dataset. Spaces around the code are ignored in the lookup: " A1 " is
// searched as "A1". A hit changes only the two labels and leaves the row alone.
void TF_tsl_SzablonReceptury::SprawdzIndeks() {
    if (!m_poz->active())
        return;
    const std::optional<ProdukcjaDb::TIndeks> i =
        ProdukcjaDb::Indeks(MainConnection(), int(m_poz->fieldByName(QStringLiteral("WK")).asInteger()),
                            m_poz->fieldByName(QStringLiteral("Indeks")).asString().trimmed());
    if (!i) {
        m_nazwa->setText(QStringLiteral("indeks nieznaleziony"));
        m_jm->setText(QStringLiteral("????"));
        PlaySoundCode(QStringLiteral("2"));
        // An unknown code is removed from a row in edit so that it is not saved with it. A row
        // that is only being viewed keeps its code.
        if (m_poz->isEditing())
            m_poz->fieldByName(QStringLiteral("Indeks")).clear();
        return;
    }
    m_nazwa->setText(i->nazwa);
    m_jm->setText(i->jm);
    PlaySoundCode(QStringLiteral("3"));
}

} // namespace kalvero
