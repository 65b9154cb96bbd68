/*
 * Shows the colour list as an editable grid and lets several colours be ticked and handed to other
 * code. In the first window Filtruj sets the query and opens the set, both on showing and on each
 * filter request, and the navigator's state decides whether the filter or the record fields are
 * enabled. The second window gets its receivers through PokazWybierzKolory, which also fills the
 * list, and Zapisz then passes each ticked colour number to each receiver. The two classes share
 * no state.
 */
#include "FU_tsl_Kolory.h"

#include "FU_DBNav.h"
#include "U_CenyUi.h"
#include "U_ColumnsWhole.h"
#include "U_DataSet.h"
#include "U_MasterDataDb.h"
#include "U_SysExceptions.h"
#include "U_WinPrefs.h"
#include "ZorvEditors.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvero {

TF_tsl_Kolory::TF_tsl_Kolory(QWidget* parent)
    : TDataWindow(QStringLiteral("F_tsl_Kolory"), QStringLiteral("KOLORY"), parent) {
    // No query is given here; Filtruj supplies it once AfterShowData runs.
    TDataSet* ds = UseDataSet(QStringLiteral("q_Kolory"), Refresh::None);
    TDataSource* src = MainSource();
    SetColumns(ds,
               {{QStringLiteral("NrKoloru"), QStringLiteral("Nr koloru"), 10},
                {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 25},
                {QStringLiteral("Aktualny"), QStringLiteral("Aktualny"), 6},
                {QStringLiteral("Stan"), QStringLiteral("Ilość ogółem"), 12, QStringLiteral("0.000")}},
               true);
    auto* root = new QVBoxLayout(this);
    // The filter controls sit in a widget of their own so that one setEnabled call can lock them
    // together.
    m_filtrPanel = new QWidget(this);
    auto* fl = new QHBoxLayout(m_filtrPanel);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(new QLabel(QStringLiteral("&Filtruj"), m_filtrPanel));
    m_filtr = new QLineEdit(m_filtrPanel);
    m_filtr->setObjectName(QStringLiteral("edFiltr"));
    fl->addWidget(m_filtr, 1);
    auto* all = new QPushButton(QStringLiteral("Pokaż wszystkie"), m_filtrPanel);
    all->setObjectName(QStringLiteral("btnWszystkie"));
    fl->addWidget(all);
    root->addWidget(m_filtrPanel);
    root->addWidget(MakeGrid(QStringLiteral("dbgKolory")), 1);
    auto* panel = new QWidget(this);
    auto* f = new QFormLayout(panel);
    f->addRow(QStringLiteral("Nr koloru"),
              MakeDBEdit(panel, QStringLiteral("edNrKoloru"), src, QStringLiteral("NrKoloru")));
    f->addRow(QStringLiteral("Nazwa"), MakeDBEdit(panel, QStringLiteral("edNazwa"), src, QStringLiteral("Nazwa")));
    f->addRow(QStringLiteral("aktualny"),
              MakeDBCheckBox(panel, QStringLiteral("cbAktualny"), src, QStringLiteral("Aktualny")));
    root->addWidget(panel);
    root->addWidget(MakeNavigator());
    connect(m_filtr, &QLineEdit::returnPressed, this, [this] { Filtruj(); });
    connect(all, &QPushButton::clicked, this, [this] {
        // Clearing the text does not emit returnPressed, so the query has to be rerun explicitly.
        m_filtr->clear();
        Filtruj();
    });
    SetEvent(ds, &TDataSet::OnNewRecord, [](TDataSet& d) { d.fieldByName(QStringLiteral("Aktualny")).setValue(true); });
    // Exactly one of the two panels is enabled after a state change: the record fields during an
    // edit, the filter otherwise.
    Navigator()->OnChangeState = [this, panel](QObject*, bool inEdit) {
        panel->setEnabled(inEdit);
        m_filtrPanel->setEnabled(!inEdit);
    };
    // The callback above acts only on a state change, so the starting browse state is set by hand.
    panel->setEnabled(false);
    RememberSize(400, 300);
}

void TF_tsl_Kolory::AfterShowData() {
    Filtruj();
}

// Reruns the query with the current filter text; during an edit it does nothing, so the set is not
// closed under the open record.
void TF_tsl_Kolory::Filtruj() {
    TDataSet* ds = MainDataSet();
    if (ds->isEditing())
        return;
    const QString t = m_filtr->text().trimmed();
    // A blank filter becomes a null of string type rather than an empty string. Typing "  12 "
    // gives "12", which fills all three parameters of the query.
    const QVariant v = t.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(t);
    Guarded([&] {
        ds->setSQL(KoloryZeStanemSql(), {v, v, v});
        ds->setUpdateTable(QStringLiteral("tslKolory"));
        // An already open set is closed first, so that open() runs the new query.
        if (ds->active())
            ds->close();
        ds->open();
    });
}

TF_SelectKolory::TF_SelectKolory(QWidget* parent)
    : TDataWindow(QStringLiteral("F_SelectKolory"), QStringLiteral("Wybierz pozycje do dodania"), parent) {
    auto* root = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvKolory"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("Wybierz"), QStringLiteral("Symbol"), QStringLiteral("Nazwa")});
    root->addWidget(m_list, 1);
    // As wide as its columns need, within the main window, so its rows read without scrolling sideways.
    ShowColumnsWhole(this, m_list);
    m_buttons = new QWidget(this);
    auto* b = new QHBoxLayout(m_buttons);
    auto* all = new QPushButton(QStringLiteral("&Wybierz wszystko"), m_buttons);
    auto* inv = new QPushButton(QStringLiteral("Odwróć"), m_buttons);
    auto* save = new QPushButton(QStringLiteral("&Zapisz"), m_buttons);
    save->setObjectName(QStringLiteral("btnZapisz"));
    auto* cancel = new QPushButton(QStringLiteral("&Anuluj"), m_buttons);
    b->addWidget(all);
    b->addWidget(inv);
    b->addStretch();
    b->addWidget(save);
    b->addWidget(cancel);
    root->addWidget(m_buttons);
    connect(all, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            m_list->topLevelItem(i)->setCheckState(0, Qt::Checked);
    });
    connect(inv, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* it = m_list->topLevelItem(i);
            it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
    connect(save, &QPushButton::clicked, this, [this] { Zapisz(); });
    connect(cancel, &QPushButton::clicked, this, [this] { CloseWindow(); });
    SetEnterButton(save);
    SetEscAction([this] { CloseWindow(); });
    RememberSize(408, 346);
}

// Keeps the receivers and the final callback for Zapisz, then refills the list with no row ticked.
// The callbacks are stored before the query, so they are replaced even if no colours come back.
void TF_SelectKolory::PokazWybierzKolory(QList<Odbiorca> odbiorcy, std::function<void()> poZapisie) {
    m_odbiorcy = std::move(odbiorcy);
    m_poZapisie = std::move(poZapisie);
    Guarded([&] {
        const DbRows rows = ListaKolorow(Conn());
        if (rows.isEmpty())
            return;
        // At least one row exists from here on, so topLevelItem(0) below is a real item.
        m_list->clear();
        for (const DbRow& r : rows) {
            auto* it = new QTreeWidgetItem(m_list);
            it->setCheckState(0, Qt::Unchecked);
            it->setText(1, r.str(QStringLiteral("NrKoloru")));
            it->setText(2, r.str(QStringLiteral("Nazwa")));
        }
        m_list->setFocus();
        m_list->setCurrentItem(m_list->topLevelItem(0));
    });
}

// Sends the ticked rows in list order, using the rows themselves as a progress display. With
// nothing ticked the loop sends nothing, but the final callback still runs and the window closes.
void TF_SelectKolory::Zapisz() {
    if (!CheckWriteAccess(this))
        return;
    // processEvents below lets user input through, so the buttons and list are locked to keep a
    // click from starting a second save or changing ticks midway.
    m_buttons->setEnabled(false);
    m_list->setEnabled(false);
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = m_list->topLevelItem(i);
        if (it->checkState(0) != Qt::Checked)
            continue;
        // The number must be read before the cells are blanked, since the row text is its only
        // source here.
        const QString kolor = it->text(1);
        it->setText(0, QStringLiteral("..."));
        it->setText(1, QString());
        it->setText(2, QString());
        setWindowTitle(kolor);
        // The loop blocks the event loop, so pending paints are processed here to show the row's
        // new text and the title.
        QApplication::processEvents();
        bool ok = true;
        // Guarded stands left of && so that each receiver is called even after an earlier one
        // failed. If the first returns false and the second true, ok ends as true && false, and
        // the row shows no "Ok".
        for (const Odbiorca& o : m_odbiorcy)
            ok = Guarded([&] { o(kolor); }) && ok;
        it->setText(0, ok ? QStringLiteral("Ok") : QString());
        QApplication::processEvents();
    }
    m_buttons->setEnabled(true);
    m_list->setEnabled(true);
    if (m_poZapisie)
        m_poZapisie();
    CloseWindow();
}

} // namespace kalvero
