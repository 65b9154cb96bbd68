#pragma once

#include "U_DataWindow.h"

class QTabWidget;

namespace kalvero {

class TKlientDetail;

// The sales representatives ("PRZEDSTAWICIELE HANDLOWI") and the delivery routes each one serves: tab 1 the
// representatives, tab 2 the routes of the current one. One level at a time can hold changes: while one is
// edited the other tab cannot be entered.
class TF_tsl_Akwizytorzy : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tsl_Akwizytorzy(QWidget* parent = nullptr);
    QTabWidget* Pages() const { return m_pages; }
    TDataSet* Akwizytorzy() const { return MainDataSet(); }
    TKlientDetail* Trasy() const { return m_trasy; }
    QString Biezacy() const { return m_kod; }
    // Re-reads the routes of the current representative (nothing while a route is edited).
    void PobierzTrasy();

protected:
    void AfterShowData() override;
    void Activated() override;

private:
    QTabWidget* m_pages = nullptr;
    QWidget* m_panel = nullptr;
    TKlientDetail* m_trasy = nullptr;
    QString m_kod;
};

} // namespace kalvero
