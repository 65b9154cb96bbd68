#pragma once

#include "U_DataWindow.h"

class QComboBox;
class QLabel;
class QTabWidget;

namespace kalvero {

class TZorv_DBNav;

// "Szablony receptur": recipe templates, a name and a list of items with quantity and yield.
class TF_tsl_SzablonReceptury : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tsl_SzablonReceptury(QWidget* parent = nullptr);

    void PobierzSzablony();
    void PobierzPozycje();
    // The index check on leaving the index edit.
    void SprawdzIndeks();

    TDataSet* Szablony() const { return m_sz; }
    TDataSet* Pozycje() const { return m_poz; }
    QTabWidget* Pages() const { return m_pages; }
    QLabel* NazwaIndeksu() const { return m_nazwa; }
    QLabel* LblJM() const { return m_jm; }

protected:
    void AfterShowData() override;

private:
    TDataSet* m_sz;
    TDataSet* m_poz;
    QString m_szablonUID;
    QTabWidget* m_pages;
    QComboBox* m_edWK;
    QLabel* m_nazwa;
    QLabel* m_jm;
};

} // namespace kalvero
