#pragma once

#include "U_DataWindow.h"

class QLabel;

namespace kalvero {

// The advance invoices a final sales document settles: one row per settled advance, chosen through the search
// window ("Szukaj", then "Pobierz") or cleared ("Wyczyść").
class TF_tbl_RozliczenieZaliczek : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tbl_RozliczenieZaliczek(QWidget* parent = nullptr);
    void UstawDokument(const QString& uid);
    // Takes an advance document into the row being edited (what "Pobierz" does with the search result).
    void Pobierz(const QString& uidZaliczki);
    void Wyczysc();
    QLabel* LabDokSprzMain() const { return m_main; }
    QLabel* LabDokSprzInfo() const { return m_info; }

private:
    QString m_uid, m_zaliczka;
    QLabel* m_main;
    QLabel* m_info;
};

} // namespace kalvero
