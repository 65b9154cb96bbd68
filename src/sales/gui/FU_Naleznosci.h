#pragma once

#include "U_DataWindow.h"
#include "U_SalesDb.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kalvero {

// The open receivables (or, for a supplier, the liabilities) of one client, read from the source the database's
// settings name, with the list written to a CSV file on request.
class TF_Naleznosci : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_Naleznosci(QWidget* parent = nullptr);

    int Tryb = 0;       // 1 receivables, 2 liabilities
    int IDOdbiorcy = 0; // the client shown
    int WWalucie = 0;   // 1: the calling document is in a foreign currency

    // Fills the window for Tryb and IDOdbiorcy.
    void PobierzDane();
    // Writes the list to a file; false (after the message) when there is nothing to write or writing failed.
    bool ZapiszCSV(const QString& fileName);
    // The CSV separator: the first character of the per-user setting, ";" when it cannot be read.
    static QChar SeparatorCSV();
    // Takes the client id typed in the edit: a number loads, anything else empties the edit.
    void ZmienOdbiorce();

    TDataSet* Lista() const { return m_lista; }
    QLineEdit* EdIdOdbiorcy() const { return m_edId; }
    QLabel* LabNazwa() const { return m_labNazwa; }
    QLabel* StatusBar() const { return m_status; }

protected:
    void Activated() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Uklad { Kalvero, Brantel, Veltrum };
    void zaladuj(const TBoundSql& q, Uklad uklad);
    int platnik(int id);
    void eksportujCSV();

    TDataSet* m_lista = nullptr;
    QLineEdit* m_edId = nullptr;
    QPushButton* m_btnSzukaj = nullptr;
    QLabel* m_labNazwa = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace kalvero
