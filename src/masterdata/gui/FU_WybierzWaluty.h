#pragma once

#include "U_DataWindow.h"
#include "U_KursyPobieranie.h"

class QPushButton;
class QTreeWidget;

namespace kalvero {

// "Wybierz waluty do dodania": which currencies of the bank's table a download stores and the desktop shows.
// The list is the current table, downloaded when the window is shown, with the chosen ones checked.
class TF_WybierzWaluty : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_WybierzWaluty(QWidget* parent = nullptr);

    // Fills the list from a newly downloaded table; a failed download leaves it empty (after its message).
    void PobierzListeKursow();
    // The codes checked now, in list order.
    QStringList Zaznaczone() const;
    // Saves the choice; false (after the message) when nothing is checked.
    bool Zapisz();

    QTreeWidget* lstWaluty() const { return m_lista; }
    QPushButton* btnZapisz() const { return m_zapisz; }
    QPushButton* btnWszystko() const { return m_wszystko; }
    QPushButton* btnOdwroc() const { return m_odwroc; }
    TZorv_KursyWalut& Pobieranie() { return m_kw; }

protected:
    void AfterShowData() override;

private:
    TZorv_KursyWalut m_kw;
    QTreeWidget* m_lista = nullptr;
    QPushButton* m_wszystko = nullptr;
    QPushButton* m_odwroc = nullptr;
    QPushButton* m_zapisz = nullptr;
    QPushButton* m_anuluj = nullptr;
    bool m_pobrane = false;
};

} // namespace kalvero
