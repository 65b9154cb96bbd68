#pragma once

#include "U_DataWindow.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace kalvero {

class TKlientDetail;

// Who may collect goods or invoices for a client ("UPRAWNIENIA ODBIORU"): its authorised persons, vehicles and
// trailers, each on a tab of its own. Only the visible tab may hold unsaved rows: showing a tab drops what the
// others held. Without a client the lists are empty and only Close is offered.
class TF_tbl_UpOdbioru : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tbl_UpOdbioru(QWidget* parent = nullptr);
    ~TF_tbl_UpOdbioru() override;
    int IDOdbiorcy() const { return m_klient; }
    QTabWidget* Pages() const { return m_pages; }
    TKlientDetail* Lista(int i) const { return m_lists.value(i); }
    // Sets the client (-1: none) as a calling window hands it over; the number is checked in the database.
    void UstawOdbiorce(int idOdbiorcy);
    // What F2 in a calling field does: opens the window on the client, on the vehicles (1) or trailers (2) tab.
    static TF_tbl_UpOdbioru* PokazUprawnieniaOdbioru(int key, int idOdbiorcy, int zakladka = 0);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void tabShown(int tab);
    int m_klient = -1;
    QLineEdit* m_edKlient = nullptr;
    QLabel* m_lblKlient = nullptr;
    QWidget* m_panKlient = nullptr;
    QTabWidget* m_pages = nullptr;
    QList<TKlientDetail*> m_lists;
};

} // namespace kalvero
