#pragma once

#include "U_DataWindow.h"

class QLabel;
class QTabWidget;

namespace kalvero {

class TDataSource;
class TIndeksSzukaj;
class TZorv_DBNav;

// Items with their component items: in components mode ("SKŁADOWE INDEKSU") each component carries its
// percentage share, in recipe mode ("RECEPTURA") the item a yield and each component a warehouse and a code.
class TF_tsl_SkladoweIndeksu : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tsl_SkladoweIndeksu(QWidget* parent = nullptr);

    // The mode the next window opens in: true components, false recipe. It starts in recipe mode.
    static bool& TrybSkladowych();
    bool Skladowe() const { return m_skladowe; }
    QString SumaProcent() const;
    // The main menu's command opens the window in components mode.
    void OpenedFromMenu(const QString& menuItem) override;
    void UstawTryb(bool skladowe);
    TDataSet* Indeksy() const { return m_items; }
    TDataSet* Szczegoly() const { return m_parts; }
    QTabWidget* Strony() const { return m_pages; }
    // The document codes offered for the current component: the issue codes of its warehouse.
    QStringList KodyDoWyboru() const;
    TIndeksSzukaj* SzukanieSzczegolu() const { return m_szukajSzcz; }

protected:
    void AfterShowData() override;

private:
    void pokazIndeks();
    void pokazSume();
    void ograniczKody();

    bool m_skladowe = false;
    int m_id = -1;
    TDataSet* m_items = nullptr;
    TDataSet* m_parts = nullptr;
    TZorv_DBNav* m_partsNav = nullptr;
    QTabWidget* m_pages = nullptr;
    QLabel* m_nazwa = nullptr;
    QLabel* m_suma = nullptr;
    TDataSource* m_kody = nullptr;
    QWidget* m_kodBox = nullptr;
    TIndeksSzukaj* m_szukajSzcz = nullptr;
    QList<QWidget*> m_tylkoSkladowe, m_tylkoReceptura;
};

} // namespace kalvero
