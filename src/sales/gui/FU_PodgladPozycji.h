#pragma once

#include "U_DataWindow.h"
#include "U_DbConnection.h"

class QTableWidget;

namespace kalvero {

// A read-only grid of a statement's rows (the shortages of an invoice, for one), one column per answer field.
class TF_PodgladPozycji : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_PodgladPozycji(QWidget* parent = nullptr);
    // Shows the rows the caller's typed database call returned.
    void PokazPozycje(const DbRows& rows);
    QTableWidget* Grid() const { return m_grid; }

private:
    QTableWidget* m_grid;
};

} // namespace kalvero
