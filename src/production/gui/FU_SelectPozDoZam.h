#pragma once

#include "U_PickerWindow.h"

#include <functional>

class QComboBox;
class QLabel;
class QTableWidget;
class QTableWidgetItem;

namespace kalvero {

// A ticked row of the materials list: what to order from whom (exact decimals).
struct TPozycjaDoZamowienia {
    int wk = 0;
    QString indeks, ilosc, cena;
    int idDostawcy = -1;
};

// "Wybierz pozycje do zamówienia": the goods and materials a customer order needs, exploded through the recipes,
// with stock, last purchase price and supplier, for viewing and CSV export; "Zamówienie tow./mater." orders the
// ticked rows from their suppliers. Rows of materials made by a recipe cannot be ticked.
class TF_SelectPozDoZam : public TPickerWindow {
    Q_OBJECT
public:
    explicit TF_SelectPozDoZam(QWidget* parent = nullptr);

    void UstawZamowienie(const QString& uid, int nr);
    void Odswiez();
    QString ZapiszDoCSV(const std::function<QString(const QString&, const QString&)>& wybierzPlik = {});

    QTableWidget* Grid() const { return m_grid; }
    // The ticked rows without a recipe, the order's number and the chosen warehouse.
    QList<TPozycjaDoZamowienia> Wybrane() const;
    int NrZrodla() const { return m_nrZrodla; }
    int WybranyMagazyn() const;
    // Orders the ticked rows (set by the own orders when the program has them; the button stays disabled otherwise).
    static std::function<void(TF_SelectPozDoZam&)>& ZamowTowary();
    QComboBox* Magazyn() const { return m_magazyn; }

protected:
    // A row of a material made by a recipe keeps its mark.
    bool StalyZnacznik(const QTableWidgetItem& it) const override;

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
