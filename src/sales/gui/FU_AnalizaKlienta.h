#pragma once

#include "U_DataWindow.h"

#include <functional>

class QCheckBox;
class QLabel;
class QTabWidget;
class QTableWidget;

namespace kalvero {

// One client at a glance: name, tax number and address, the open receivables with their total, the portfolio of
// customer orders with its value and the production orders run for the client with the value still to realise.
class TF_AnalizaKlienta : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_AnalizaKlienta(QWidget* parent = nullptr);

    int IDOdbiorcy = -1;
    // Loads the header and the three lists for IDOdbiorcy.
    void Wczytaj();
    // Saves the grid that has the focus to CSV; returns the proposed file name (empty when no grid has the focus).
    QString ZapiszDoCSV();

    QTabWidget* Pages() const { return m_pages; }
    QLabel* NazwaFirmy() const { return m_nazwa; }
    QLabel* DaneFirmy() const { return m_dane; }
    QCheckBox* CbWaluta() const { return m_waluta; }
    QTableWidget* DgNalez() const { return m_nalez; }
    QTableWidget* GridZamowienia() const { return m_zam; }
    QTableWidget* GridZlecenia() const { return m_zlec; }
    QLabel* LblDoZaplaty() const { return m_doZaplaty; }
    QLabel* LblWartoscZam() const { return m_wartoscZam; }
    QLabel* LblZlecDoReal() const { return m_zlecDoReal; }

private:
    QTabWidget* m_pages;
    QLabel* m_nazwa;
    QLabel* m_dane;
    QCheckBox* m_waluta;
    QTableWidget* m_nalez;
    QTableWidget* m_zam;
    QTableWidget* m_zlec;
    QLabel* m_doZaplaty;
    QLabel* m_wartoscZam;
    QLabel* m_zlecDoReal;
};

// Opens the analysis for a client, or reloads the open one for it.
void PokazAnalizeKlienta(int idOdbiorcy);

} // namespace kalvero
