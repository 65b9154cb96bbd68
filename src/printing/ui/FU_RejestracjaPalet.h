#pragma once

#include "U_DataWindow.h"

#include <QAbstractButton>

#include <QString>

class QPushButton;
class QTableWidget;
class QGroupBox;

namespace kalvero {

// Pallets issued with one stock-document line: the user types or scans a pallet number and the packages taken
// from it; the database books the issue from that pallet and stores the registration, or refuses it with the
// reason. Deleting a registration gives its packages back to the pallet.
class TF_RejestracjaPalet : public TDataWindow {
    Q_OBJECT
public:
    TF_RejestracjaPalet(const QString& docUid, const QString& lineUid, QWidget* parent = nullptr);

    // Loads the registrations of the line (nothing when the warehouse does not register pallets).
    void PokazRejestracjePalet();
    void UstawPrzyciskiPalet();
    void btnRejPaletAddClick();
    // Saves the row being entered; false when it was refused (the reason is shown) or there is nothing to save.
    bool btnRejPaletUpdateClick();
    void btnRejPaletDeleteClick();
    void btnRejPaletCancelClick();

    bool Registers() const { return m_registers; }
    QTableWidget* GridRejestracjaPalet() const { return m_grid; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool editing() const { return m_editRow >= 0; }

    QString m_docUid, m_lineUid;
    bool m_registers = false;
    int m_editRow = -1;
    QGroupBox* m_page;
    QTableWidget* m_grid;
    QPushButton *m_btnAdd, *m_btnSave, *m_btnDelete, *m_btnCancel, *m_btnLabel;
};

// The typed entry points of the stock-documents window: the pallet registration of a line of a stock document,
// shown as a window of its own, and the label of that line in the label window.
TF_RejestracjaPalet* ShowPalletRegistration(const QString& docUid, const QString& lineUid, QWidget* parent = nullptr);
void PrintLineLabel(const QString& docUid, const QString& lineUid);

} // namespace kalvero
