#pragma once

#include "U_DataWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace kalvero {

// A read-only browser of the sales documents of the current warehouse for one accounting period: invoices or
// receipts, of one client or all, by payment state; the lines of the current document below, and its amount due,
// payments and remaining debt once the user stops moving in the list.
class TF_PrzegladSprz : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_PrzegladSprz(QWidget* parent = nullptr);

    // Loads the list with the filters as they stand; false (with a message) when the client filter is no number.
    bool Wczytaj();
    // Computes the summary of the current row now (what the 250 ms timer does).
    void Podsumowanie();
    void PokazFakture();
    void PokazWplaty();
    bool PokazNaleznosciKontrahenta() override;

    QComboBox* CbTypDok() const { return m_typ; }
    QLineEdit* WOdb() const { return m_odb; }
    QComboBox* ListWCo() const { return m_wco; }
    QComboBox* LcbRokObr() const { return m_okres; }
    QTableWidget* DbgList() const { return m_list; }
    QTableWidget* GridDetails() const { return m_details; }
    QLabel* LabBrutto() const { return m_labBrutto; }
    QLabel* LabNiezaks() const { return m_labNiezaks; }
    QLabel* LabDetails() const { return m_labDetails; }
    QLabel* LabListTitle() const { return m_labTitle; }
    QTimer* TimerPodsumowanie() const { return m_timer; }
    // The current document's UID, kind, number and issue date (empty when none).
    QString CurrentUID() const;
    QString CurrentValue(const QString& field) const;

protected:
    void AfterShowData() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scrolled();
    void title();

    QComboBox* m_typ;
    QLineEdit* m_odb;
    QPushButton* m_szukaj;
    QComboBox* m_wco;
    QComboBox* m_okres;
    QLabel* m_labTitle;
    QTableWidget* m_list;
    QLabel* m_labBrutto;
    QLabel* m_labNiezaks;
    QLabel* m_labDetails;
    QTableWidget* m_details;
    QTimer* m_timer;
    int m_liczbaPozycji = 0;
    bool m_shown = false;
    bool m_loading = false;
};

// The payments of the browser's current document.
class TF_PrzegladSprz_f : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_PrzegladSprz_f(QWidget* parent = nullptr);
    void Odswiez(const QString& uid, const QString& typ, const QString& nr, const QString& data);
    QLabel* PanDokument() const { return m_pan; }
    QTableWidget* Grid() const { return m_grid; }

private:
    QLabel* m_pan;
    QTableWidget* m_grid;
};

} // namespace kalvero
