#pragma once

#include "U_DataWindow.h"
#include "U_KursyWalutUi.h"

class QGroupBox;
class QPushButton;
class QSpinBox;

namespace kalvero {

// The rates dictionary ("KURSY WALUT"): rates browsed by year, typed in, and downloaded from the bank.
class TF_tsl_KursyWalut : public TDataWindow, public IKursyWidok {
    Q_OBJECT
public:
    explicit TF_tsl_KursyWalut(QWidget* parent = nullptr);
    TDataSet* Table() const { return MainDataSet(); }
    QSpinBox* seRok() const { return m_rok; }
    QPushButton* btnWykonaj() const { return m_wykonaj; }
    QPushButton* btnWybierzWaluty() const { return m_wybierz; }
    // The year the list shows.
    void UstawRok(int rok);

    void EtykietaPobierania(const QString& tekst) override;
    void PoPobraniu() override;

protected:
    void AfterShowData() override;

private:
    void applyFilter();
    QSpinBox* m_rok = nullptr;
    QGroupBox* m_pobieranie = nullptr;
    QPushButton* m_wykonaj = nullptr;
    QPushButton* m_wybierz = nullptr;
    QWidget* m_panel = nullptr;
};

} // namespace kalvero
