#pragma once

#include "U_DataWindow.h"
#include "U_WybraneStany.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace kalvero {

// "Wybierz pozycje do wydruku": the current stock of the items under a warehouse, card file, assortment and a
// fragment of the name, each line ticked for the statement "Wybrane stany indeksów". The ticks live in the
// connection's own list in the database, so the statement prints exactly what is ticked here.
class TF_SelectStanyMag : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_SelectStanyMag(QWidget* parent = nullptr);

    // Reads the list afresh, every line ticked.
    bool LoadPositions();
    // Ticks or unticks one line (a row of the grid).
    void TogglePrintFlag(int row);
    // "Wybierz wszystko" ticks every line, "Odwróć" inverts every line, wherever the current row is.
    void SelectAll();
    void Invert();

    QTableWidget* Lista() const { return m_grid; }
    QComboBox* Magazyn() const { return m_mag; }
    QComboBox* Kartoteka() const { return m_wk; }
    QLineEdit* Asortyment() const { return m_as; }
    QLineEdit* Nazwa() const { return m_nazwa; }
    // The filters the list was read under, for the statement's header.
    void FillReportParams(TReportRequest& request) const override;

private:
    void showRows(const DbRows& rows);
    void asortymentChanged();

    QComboBox* m_mag;
    QComboBox* m_wk;
    QLineEdit* m_as;
    QLabel* m_asLabel;
    QLineEdit* m_nazwa;
    QTableWidget* m_grid;
    std::vector<int> m_ids;
    statements::TWybraneStanyFiltr m_filtr;
};

// Registers the window with the window manager.
void InstallStockStatementWindows();

} // namespace kalvero
