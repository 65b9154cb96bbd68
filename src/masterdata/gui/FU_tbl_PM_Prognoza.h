#pragma once

#include "U_DataWindow.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace kalvero {

// "Prognoza": forecast quantities of items for a period; a tree of card files with the items that have forecasts,
// and one forecast row edited beside it.
class TF_tbl_PM_Prognoza : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tbl_PM_Prognoza(QWidget* parent = nullptr);
    void ZbudujDrzewo();
    // Lists a card's forecasts and its items below its node.
    void RozwinKarte(QTreeWidgetItem* node);
    int BiezacaWK() const { return m_wk; }
    QTreeWidget* Drzewo() const { return m_tree; }

protected:
    void AfterShowData() override;

private:
    void wybierz(QTreeWidgetItem* node);

    int m_wk = -1;
    QTreeWidget* m_tree = nullptr;
    QWidget* m_panel = nullptr;
};

} // namespace kalvero
