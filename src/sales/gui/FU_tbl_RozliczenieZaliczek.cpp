/*
 * Lets the user tie advance documents to one sales document, one row per advance. UstawDokument
 * comes first: it stores the document's UID, which OnNewRecord stamps into each added row, and
 * loads the rows already there. The advance itself enters the row through Pobierz and leaves it
 * through Wyczysc, and both write UID_DokSprzItem only while the data set is being edited. In the
 * other direction, scrolling copies the current row into the info label, so the label follows the
 * grid.
 */
#include "FU_tbl_RozliczenieZaliczek.h"

#include "FU_DBNav.h"
#include "FU_Search.h"
#include "U_Globals.h"
#include "U_MyDB.h"
#include "U_SalesDb.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QUuid>
#include <QVBoxLayout>

namespace kalvero {

TF_tbl_RozliczenieZaliczek::TF_tbl_RozliczenieZaliczek(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tbl_RozliczenieZaliczek"), QStringLiteral("Rozliczenie zaliczek"), parent) {
    TDataSet* ds = UseDataSet(QStringLiteral("q_RozliczenieZaliczek"), Refresh::None, Refresh::None);
    ds->setUpdateTable(QStringLiteral("tblRozliczenieZaliczek"));
    ds->setKeyFields({QStringLiteral("UID")});
    SetColumns(ds, {{QStringLiteral("Info"), QStringLiteral("Dokument"), 60}}, true);
    auto* v = new QVBoxLayout(this);
    QTableView* grid = MakeGrid(QStringLiteral("DBGrid1"));
    v->addWidget(grid, 1);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Dokument sprzedaży")), 0, 0);
    m_main = new QLabel;
    m_main->setObjectName(QStringLiteral("labDokSprzMain"));
    g->addWidget(m_main, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Dokument sprzedaży")), 1, 0);
    auto* szukaj = new QPushButton(QStringLiteral("Szukaj"));
    szukaj->setObjectName(QStringLiteral("btnDokSprzSearch"));
    auto* pobierz = new QPushButton(QStringLiteral("Pobierz"));
    pobierz->setObjectName(QStringLiteral("btnGet"));
    auto* wyczysc = new QPushButton(QStringLiteral("Wyczyść"));
    wyczysc->setObjectName(QStringLiteral("btnClear"));
    g->addWidget(szukaj, 1, 1);
    g->addWidget(pobierz, 1, 2);
    g->addWidget(wyczysc, 1, 3);
    m_info = new QLabel;
    m_info->setObjectName(QStringLiteral("labDokSprzInfo"));
    g->addWidget(m_info, 2, 0, 1, 4);
    v->addLayout(g);
    TZorv_DBNav* nav = MakeNavigator(ds, QStringLiteral("dbNav"));
    // Clears the Edit bit from the full button set, so the navigator offers no way to alter a
    // stored row.
    nav->setButtons(AllNavButtons & ~(1u << navbEDIT));
    nav->EditFocus = szukaj;
    nav->BrowseFocus = grid;
    v->addWidget(nav);
    // A new row gets its key and its settled document here, while UID_DokSprzItem stays unset
    // until Pobierz fills it.
    SetEvent(ds, &TDataSet::OnNewRecord, [this](TDataSet& d) {
        d.fieldByName(QStringLiteral("UID")).setValue(QUuid::createUuid().toString().toUpper());
        d.fieldByName(QStringLiteral("UID_DokSprz")).setValue(m_uid);
    });
    SetEvent(ds, &TDataSet::AfterScroll, [this](TDataSet& d) {
        m_zaliczka = d.isEmpty() ? QString() : d.fieldByName(QStringLiteral("UID_DokSprzItem")).asString();
        m_info->setText(d.isEmpty() ? QString() : d.fieldByName(QStringLiteral("Info")).asString());
    });
    // The grid is disabled during an edit so that a click on another row cannot move the data set
    // away from the unsaved one.
    connect(ds, &TDataSet::editingChanged, grid, [grid, ds] { grid->setEnabled(!ds->isEditing()); });
    connect(szukaj, &QPushButton::clicked, this, [szukaj] {
        if (!F_Search)
            return;
        F_Search->ShowSearch(QStringLiteral("tblDokSprzedazy"), false, szukaj);
        F_Search->SetKeyValue(QStringLiteral("NrMag"), QString::number(G().CurrentMag), false);
    });
    connect(pobierz, &QPushButton::clicked, this, [this] {
        if (F_Search)
            Pobierz(F_Search->GetResultValue(QStringLiteral("UID")).toString());
    });
    connect(wyczysc, &QPushButton::clicked, this, [this] { Wyczysc(); });
    RememberSize(400, 300);
}

void TF_tbl_RozliczenieZaliczek::UstawDokument(const QString& uid) {
    m_uid = uid;
    m_zaliczka.clear();
    m_main->setText(DokSprzedazyInfo(MyDB->AdoConn1(), uid));
    TDataSet* ds = MainDataSet();
    // The query is not reopened during an edit, because closing the data set would drop the
    // unsaved row.
    if (!ds->isEditing()) {
        ds->close();
        ds->setSQL(RozliczeniaZaliczek(uid));
        ds->open();
    }
    if (Navigator())
        Navigator()->RefreshState();
}

void TF_tbl_RozliczenieZaliczek::Pobierz(const QString& uidZaliczki) {
    // An empty UID arrives when the search window has no result to give; the earlier choice is
    // then kept.
    if (uidZaliczki.isEmpty())
        return;
    m_zaliczka = uidZaliczki;
    m_info->setText(DokSprzedazyInfo(MyDB->AdoConn1(), uidZaliczki));
    // Outside an edit only the label and m_zaliczka change, and the next scroll replaces both with
    // the values of the current row.
    if (MainDataSet()->isEditing())
        MainDataSet()->fieldByName(QStringLiteral("UID_DokSprzItem")).setValue(uidZaliczki);
}

void TF_tbl_RozliczenieZaliczek::Wyczysc() {
    m_zaliczka.clear();
    m_info->clear();
    if (MainDataSet()->isEditing())
        MainDataSet()->fieldByName(QStringLiteral("UID_DokSprzItem")).clear();
}

} // namespace kalvero
