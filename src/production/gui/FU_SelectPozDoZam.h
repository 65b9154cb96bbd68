#pragma once

#include "U_DataWindow.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace kalvero {

// "Wybierz pozycje do zamówienia": the goods and materials a customer order needs, exploded through the recipes,
// with stock, last purchase price and supplier, for viewing and CSV export. Rows of materials made by a recipe
// cannot be ticked.
class TF_SelectPozDoZam : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_SelectPozDoZam(QWidget* parent = nullptr);

    void UstawZamowienie(const QString& uid, int nr);
    void Odswiez();
    void WybierzWszystko(bool odwroc);
    QString ZapiszDoCSV(const std::function<QString(const QString&, const QString&)>& wybierzPlik = {});

    QTableWidget* Grid() const { return m_grid; }
    QComboBox* Magazyn() const { return m_magazyn; }

private:
    QString m_zrodloUID;
    int m_nrZrodla = 0;
    QLabel* m_lblNr;
    QComboBox* m_magazyn;
    QTableWidget* m_grid;
};

// The customer-orders window's button calls this for its current order.
void PokazMaterialyZamowienia(const QString& uid, int nr);

} // namespace kalvero
