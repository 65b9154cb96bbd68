#pragma once

#include "U_DataWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace kalvero {

class TDateField;

// "Zmiana ceny ewidencyjnej": changes an item's book price from a date in the current warehouse and, on request,
// in every warehouse valued at fixed prices (each once), through change documents of document function 16.
class TF_ZmianaCenyEW : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_ZmianaCenyEW(QWidget* parent = nullptr);

    void OdswiezInformacje();
    void Zmien();
    void Usun();
    void UstawPrzyciski();
    // Leaving the price: rounded half-up to two decimals; text that is no number empties it.
    void NormalizujCene();

    QComboBox* WKBox() const { return m_wk; }
    QComboBox* KodBox() const { return m_kod; }
    QLineEdit* IndeksEdit() const { return m_indeks; }
    QLineEdit* CenaEdit() const { return m_cena; }
    TDateField* DataEdit() const { return m_data; }
    QCheckBox* Magazyny() const { return m_magazyny; }
    QPushButton* ZmienButton() const { return m_zmien; }
    QPushButton* UsunButton() const { return m_usun; }
    QStringList Log() const;

protected:
    void AfterShowData() override;

private:
    // One warehouse; false when the run must end.
    bool zmienWMagazynie(int nrMag);
    bool wykonaj(int nrMag, bool pominTest);
    void log(const QString& line);

    QComboBox* m_wk = nullptr;
    QComboBox* m_kod = nullptr;
    QLineEdit* m_indeks = nullptr;
    QLineEdit* m_cena = nullptr;
    TDateField* m_data = nullptr;
    QCheckBox* m_magazyny = nullptr;
    QPushButton* m_zmien = nullptr;
    QPushButton* m_usun = nullptr;
    QPushButton* m_zamknij = nullptr;
    QTabWidget* m_pages = nullptr;
    QLabel* m_nrDok = nullptr;
    QLabel* m_ostCena = nullptr;
    QLabel* m_ostData = nullptr;
    QLabel* m_nazwa = nullptr;
    QLabel* m_status = nullptr;
    QTableWidget* m_historia = nullptr;
    QPlainTextEdit* m_log = nullptr;
    bool m_niePytaj = false;
    bool m_pomin = false;
};

} // namespace kalvero
