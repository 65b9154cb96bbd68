#pragma once

#include "U_DataWindow.h"

class QLabel;
class QTabWidget;

namespace kalvero {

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

protected:
    void AfterShowData() override;

private:
    void pokazIndeks();
    void pokazSume();

    bool m_skladowe = false;
    int m_id = -1;
    TDataSet* m_items = nullptr;
    TDataSet* m_parts = nullptr;
    TZorv_DBNav* m_partsNav = nullptr;
    QTabWidget* m_pages = nullptr;
    QLabel* m_nazwa = nullptr;
    QLabel* m_suma = nullptr;
    QList<QWidget*> m_tylkoSkladowe, m_tylkoReceptura;
};

} // namespace kalvero
