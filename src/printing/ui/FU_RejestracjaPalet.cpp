/*
 * Lists the pallets registered for one document line and lets the user add one row at a time, save
 * it, cancel it or delete a stored one. PokazRejestracjePalet rebuilds the grid from the database
 * at the start and after a save or delete, so the rows then show what was stored. m_editRow holds
 * the row being typed, or -1 when there is none, and UstawPrzyciskiPalet derives the buttons from
 * it, m_registers and the row count, so it has to run after each of these changes. Label printing
 * stands apart: it looks the line up and opens the label window.
 */
#include "FU_RejestracjaPalet.h"

#include "FU_Dialog.h"
#include "FU_DrukEtykiet.h"
#include "U_DbError.h"
#include "U_LabelsDb.h"
#include "U_MainConnection.h"
#include "U_SysExceptions.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvero {

namespace {
// The values are grid column numbers, so their order must match the header labels and the list of
// cells built in PokazRejestracjePalet.
enum Col { ColEAN, ColIlosc, ColNrSer, ColWaga };
} // namespace

TF_RejestracjaPalet::TF_RejestracjaPalet(const QString& docUid, const QString& lineUid, QWidget* parent)
    : TDataWindow(QStringLiteral("F_RejestracjaPalet"), QStringLiteral("Rejestracja palet"), parent), m_docUid(docUid),
      m_lineUid(lineUid) {
    m_page = new QGroupBox(QStringLiteral("Rejestracja palet"), this);
    m_page->setObjectName(QStringLiteral("TabSheet2"));
    m_grid = new QTableWidget(0, 4, m_page);
    m_grid->setObjectName(QStringLiteral("gridRejestracjaPalet"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Nr palety"), QStringLiteral("Ilość opak."),
                                       QStringLiteral("Nr Serii"), QStringLiteral("Waga")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, m_page);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_btnAdd = button("btnRejPaletAdd", QStringLiteral("dodaj"));
    m_btnSave = button("btnRejPaletUpdate", QStringLiteral("zapisz"));
    m_btnDelete = button("btnRejPaletDelete", QStringLiteral("usuń"));
    m_btnCancel = button("btnRejPaletCancel", QStringLiteral("anuluj"));
    m_btnLabel = button("btnDrukujEtykiete", QStringLiteral("&E"));
    m_btnLabel->setToolTip(QStringLiteral("Drukuj etykietę"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_btnAdd, m_btnSave, m_btnDelete, m_btnCancel})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_btnLabel);
    auto* pageLayout = new QVBoxLayout(m_page);
    pageLayout->addWidget(m_grid);
    pageLayout->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_page);
    connect(m_btnAdd, &QPushButton::clicked, this, [this] { btnRejPaletAddClick(); });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { btnRejPaletUpdateClick(); });
    // Delete and label printing have no error handling of their own and so run inside Guarded;
    // saving catches a refusal itself because it has to keep the typed row.
    connect(m_btnDelete, &QPushButton::clicked, this, [this] { Guarded([this] { btnRejPaletDeleteClick(); }); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { btnRejPaletCancelClick(); });
    connect(m_btnLabel, &QPushButton::clicked, this,
            [this] { Guarded([this] { PrintLineLabel(m_docUid, m_lineUid); }); });
    resize(460, 260);
    // Comes last, since it fills the grid and sets the buttons created above.
    PokazRejestracjePalet();
}

void TF_RejestracjaPalet::PokazRejestracjePalet() {
    // Everything is reset before the first query, so if one throws, the grid is left empty and
    // disabled and no row counts as being edited.
    m_grid->setRowCount(0);
    m_editRow = -1;
    m_grid->setEnabled(false);
    m_registers = false;
    const int nrMag = DocumentWarehouse(MainConnection(), m_docUid);
    // Without a warehouse number or a line the second query is skipped and registration stays off.
    if (nrMag != 0 && !m_lineUid.isEmpty())
        m_registers = WarehouseRegistersPallets(MainConnection(), nrMag);
    if (m_registers) {
        const DbRows rows = PalletRegistrations(MainConnection(), m_lineUid);
        m_grid->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const DbRow& row = rows[r];
            const QStringList cells = {row.str(QStringLiteral("EAN")), row.str(QStringLiteral("IloscOpakowan")),
                                       row.str(QStringLiteral("NrSer")).trimmed(), row.str(QStringLiteral("Waga"))};
            for (int c = 0; c < 4; ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // Stored registrations are read-only; a change means deleting the row and adding a
                // new one.
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                // The first cell shows the EAN but also carries NrPalety, the number by which
                // btnRejPaletDeleteClick deletes the registration.
                if (c == 0)
                    item->setData(Qt::UserRole, row.integer(QStringLiteral("NrPalety")));
                m_grid->setItem(r, c, item);
            }
        }
        m_grid->setEnabled(true);
    }
    UstawPrzyciskiPalet();
}

void TF_RejestracjaPalet::UstawPrzyciskiPalet() {
    m_page->setTitle(QStringLiteral("Rejestracja palet"));
    // Everything starts disabled, which is also the final state when the warehouse does not
    // register pallets.
    for (QPushButton* b : {m_btnAdd, m_btnSave, m_btnDelete, m_btnCancel})
        b->setEnabled(false);
    if (!m_registers)
        return;
    // The row being typed is not registered yet and is left out: three stored rows and one new one
    // give 4 - 1 = 3.
    m_page->setTitle(QStringLiteral("Rejestracja palet (%1)").arg(m_grid->rowCount() - (editing() ? 1 : 0)));
    m_btnAdd->setEnabled(!editing());
    m_btnSave->setEnabled(editing());
    m_btnCancel->setEnabled(editing());
    m_btnDelete->setEnabled(!editing() && m_grid->rowCount() > 0);
}

void TF_RejestracjaPalet::btnRejPaletAddClick() {
    // The method is public, so it checks the state itself and does not rely on the button being
    // disabled. A second new row would lose track of the first.
    if (!m_registers || editing())
        return;
    // Rows count from 0, so with three rows the new one gets index 3, which is the row count
    // before the insertion.
    m_editRow = m_grid->rowCount();
    m_grid->insertRow(m_editRow);
    // Each cell needs an item, because a cell without one gives a null pointer and saving reads
    // the text without a check.
    m_grid->setItem(m_editRow, ColEAN, new QTableWidgetItem);
    m_grid->setItem(m_editRow, ColIlosc, new QTableWidgetItem(QStringLiteral("1")));
    // Series and weight are not passed to RegisterPallet, so they stay blank and locked until the
    // reload shows what the database holds.
    for (int c : {ColNrSer, ColWaga}) {
        auto* item = new QTableWidgetItem;
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(m_editRow, c, item);
    }
    m_grid->setFocus();
    m_grid->setCurrentCell(m_editRow, ColEAN);
    UstawPrzyciskiPalet();
}

bool TF_RejestracjaPalet::btnRejPaletUpdateClick() {
    if (!editing())
        return false;
    // A value still in the cell editor is taken as typed.
    if (QWidget* ed = QApplication::focusWidget(); ed && m_grid->isAncestorOf(ed))
        QMetaObject::invokeMethod(m_grid, "commitData", Q_ARG(QWidget*, ed));
    const QString ean = m_grid->item(m_editRow, ColEAN)->text().trimmed();
    if (ean.isEmpty())
        return false;
    bool ok = false;
    // Text that is not a whole number, such as "2 szt" or an empty cell, is passed on as 0.
    const int packages = m_grid->item(m_editRow, ColIlosc)->text().trimmed().toInt(&ok);
    try {
        RegisterPallet(MainConnection(), m_lineUid, ean, ok ? packages : 0);
    } catch (const EDatabaseError& e) {
        // The registration was refused: the row stays for the user to correct or cancel.
        ShowError(DbErrorText(e), QStringLiteral("0"));
        return false;
    }
    // The reload replaces the typed row with the stored one and sets m_editRow back to -1, which
    // ends the editing.
    PokazRejestracjePalet();
    return true;
}

void TF_RejestracjaPalet::btnRejPaletDeleteClick() {
    // The button is enabled whenever there are rows, even with none chosen; currentRow is then -1.
    if (editing() || m_grid->currentRow() < 0)
        return;
    const int nr = m_grid->item(m_grid->currentRow(), ColEAN)->data(Qt::UserRole).toInt();
    DeleteRegistration(MainConnection(), nr);
    PokazRejestracjePalet();
}

void TF_RejestracjaPalet::btnRejPaletCancelClick() {
    if (!editing())
        return;
    // The new row exists only in the grid, so cancelling needs no database call. m_editRow has to
    // be cleared before the buttons are set, since they depend on editing().
    m_grid->removeRow(m_editRow);
    m_editRow = -1;
    UstawPrzyciskiPalet();
}

void TF_RejestracjaPalet::keyPressEvent(QKeyEvent* e) {
    // Esc while a registration is being entered cancels it and goes no further.
    if (e->key() == Qt::Key_Escape && editing()) {
        btnRejPaletCancelClick();
        return;
    }
    TDataWindow::keyPressEvent(e);
}

// Returns at once with the window open. The window deletes itself when closed, so the pointer must
// not be used after that; the window flag makes it stand alone even with a parent.
TF_RejestracjaPalet* ShowPalletRegistration(const QString& docUid, const QString& lineUid, QWidget* parent) {
    auto* w = new TF_RejestracjaPalet(docUid, lineUid, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowFlag(Qt::Window);
    w->show();
    return w;
}

void PrintLineLabel(const QString& docUid, const QString& lineUid) {
    const DbRows rows = LineLabelSource(MainConnection(), docUid, lineUid);
    // A line that is not found opens no label window. Otherwise the first row supplies the name
    // for the title, and its warehouse and document code decide the numbering.
    if (rows.isEmpty())
        return;
    const DbRow& r = rows.first();
    const bool numbering = CodeNumbersPallets(MainConnection(), int(r.integer(QStringLiteral("Nr_Mag"))),
                                              int(r.integer(QStringLiteral("KodDok"))));
    ShowLabelWindow(lineUid, 0, QStringLiteral("DokMagSzcz"), numbering,
                    QStringLiteral("Etykieta: ") + r.str(QStringLiteral("Nazwa")).trimmed(), true);
}

} // namespace kalvero
