#pragma once

#include "U_DataWindow.h"

class QLabel;
class QTableWidget;

namespace kalvero {

// One recipe exploded down to its materials, level by level, as the database computes it; read-only.
class TF_RozwiniecieReceptury : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_RozwiniecieReceptury(QWidget* parent = nullptr);
    void Pokaz(const QString& uid, int wk, const QString& indeks, const QString& nazwa);
    void Wczytaj();
    QTableWidget* Lista() const { return m_grid; }

private:
    QString m_uid, m_indeks, m_nazwa;
    int m_wk = 0;
    QLabel* m_label = nullptr;
    QLabel* m_status = nullptr;
    QTableWidget* m_grid = nullptr;
};

} // namespace kalvero
