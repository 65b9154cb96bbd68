#pragma once

#include "U_DataWindow.h"

class QLabel;
class QTabWidget;

namespace kalvero {

class TIndeksSzukaj;
class TZorv_DBNav;

// "PROMOCJE": the promotions of the current warehouse and the items of the current promotion, each with its base
// price, discount and the price after it, to the grosz.
class TF_tsl_Promocje : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tsl_Promocje(QWidget* parent = nullptr);
    TDataSet* Promocje() const { return m_promo; }
    TDataSet* Pozycje() const { return m_items; }
    TIndeksSzukaj* Szukanie() const { return m_szukaj; }
    QTabWidget* Strony() const { return m_pages; }
    TZorv_DBNav* NawigatorPozycji() const { return m_itemsNav; }
    QString Tytul() const;

protected:
    void AfterShowData() override;

private:
    void pokazPromocje();
    void przeliczCene(TDataSet& ds);
    // The checks of the typed client, item and dates.
    void sprawdzajPola();

    int m_id = -1;
    TDataSet* m_promo = nullptr;
    TDataSet* m_items = nullptr;
    TIndeksSzukaj* m_szukaj = nullptr;
    TZorv_DBNav* m_itemsNav = nullptr;
    QTabWidget* m_pages = nullptr;
    QLabel* m_tytul = nullptr;
    QLabel* m_klient = nullptr;
    bool m_recalc = false;
    int m_setup = 0;
};

} // namespace kalvero
