#pragma once

#include "U_Currency.h"
#include "U_DataWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kalvero {

class TF_tbl_DokSprzedazy;

// One declared discount of the client in the list, with its row's controls.
struct TPozycjaUpustuKlienta {
    int IDUpustu = 0;
    QString Nazwa;
    QLineEdit* EdU = nullptr;
    QLabel* LabMP = nullptr;
    QLabel* LabK = nullptr;
    Currency Procent, Limit, MaxProcent, Kwota;
};

// Spreads the client's declared discounts over the current sales document: a percent per discount, the largest
// percent its limit allows, the amount each takes off, and the summary; "Aktualizuj" applies them to the lines.
class TF_ListaUpustowKlienta : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_ListaUpustowKlienta(TF_tbl_DokSprzedazy* owner, QWidget* parent = nullptr);
    void Wczytaj();
    // Leaving a percent edit.
    void UstawProcent(int row, const QString& text);
    void Aktualizuj();
    const QList<TPozycjaUpustuKlienta>& Pozycje() const { return m_items; }
    QLabel* LabPodUpust() const { return m_sumU; }
    QLabel* LabPodUpustKwota() const { return m_sumK; }
    QLabel* LabPodUpustMax() const { return m_sumMax; }

private:
    void summary();
    QPointer<TF_tbl_DokSprzedazy> m_owner;
    QString m_uid;
    int m_klient = -1;
    Currency m_wartosc;
    QList<TPozycjaUpustuKlienta> m_items;
    QLabel* m_klientLab;
    QVBoxLayout* m_list;
    QWidget* m_listHost;
    QLabel* m_sumU;
    QLabel* m_sumMax;
    QLabel* m_sumK;
    QLabel* m_status;
    QPushButton* m_close;
};

} // namespace kalvero
