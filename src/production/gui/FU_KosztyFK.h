#pragma once

#include "U_DataWindow.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;

namespace kalvero {

class TZorv_DBNav;

// "Algorytmy przeniesienia kosztów z FK": named sets of formula lines that say how the overheads of types 5, 7 and 9
// of a cost calculation are taken from the accounts of the accounting database.
class TF_KosztyFK : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_KosztyFK(QWidget* parent = nullptr);

    // Puts a function ("Wn()") into the formula at the cursor, the cursor after its "(".
    void WstawFunkcje(const QString& funkcja);
    void PokazLinie();

    TDataSet* Zestawy() const { return m_alg; }
    TDataSet* Linie() const { return m_alg1; }
    QTabWidget* Pages() const { return m_pages; }
    QLineEdit* XAlg() const { return m_xAlg; }
    QMenu* MenuFunkcji() const { return m_pmp; }

private:
    TDataSet* m_alg;
    TDataSet* m_alg1;
    int m_nrLinii = -1;
    QTabWidget* m_pages;
    QLabel* m_nazwa;
    QLineEdit* m_xAlg;
    QButtonGroup* m_typ;
    QMenu* m_pmp;
};

} // namespace kalvero
