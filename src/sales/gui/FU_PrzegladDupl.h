#pragma once

#include "U_DataWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvero {

// The twin read-only browsers of the invoice duplicates and the correcting notes issued in one accounting period
// for the current warehouse: open the invoice behind a row, delete a row with a reason that is logged. One class,
// configured by its kind; the window manager opens it as TF_PrzegladDupl or TF_PrzegladNot.
class TF_PrzegladWystawionych : public TDataWindow {
    Q_OBJECT
public:
    enum class Rodzaj { Duplikaty, Noty };
    explicit TF_PrzegladWystawionych(Rodzaj rodzaj, QWidget* parent = nullptr);

    Rodzaj RodzajListy() const { return m_rodzaj; }
    // Loads the list; false (with a message) when a filter holds no number.
    bool Wczytaj();
    // Deletes the current row after the traced-change dialog; false when refused or nothing was deleted.
    bool Usun();
    void PokazFakture();
    void FillReportParams(TReportRequest& request) const override;

    QLineEdit* WOdb() const { return m_odb; }
    QLineEdit* EdNrFa() const { return m_nrFa; }
    QComboBox* LcbRokObr() const { return m_okres; }
    QTableWidget* DbgList() const { return m_list; }

protected:
    void AfterShowData() override;

private:
    Rodzaj m_rodzaj;
    QLineEdit* m_odb;
    QPushButton* m_szukaj;
    QLineEdit* m_nrFa = nullptr;
    QComboBox* m_okres;
    QTableWidget* m_list;
};

} // namespace kalvero
