#pragma once

#include "U_CenyDb.h"
#include "U_DataWindow.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kalvero {

// The price-change picker ("Wybierz pozycje cennika"): the rows the price-list editor lists, ticked and changed
// by a percentage of the current price and/or of the price of another price-list type.
class TF_SelectIndeksyCennika : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_SelectIndeksyCennika(QWidget* parent = nullptr);
    ~TF_SelectIndeksyCennika() override;

    // Lists the editor's rows (the filter it loaded them with) unticked; `poZmianie` reloads the editor's list
    // after a change.
    void PokazZmianeCen(const FiltrCennika& filtr, std::function<void()> poZmianie = {});
    void WczytajPozycje();
    // Changes the ticked rows in one transaction, all or nothing; every processed line reads "Ok" until the list is
    // loaded again.
    void Wykonaj();
    void WybierzWszystko();
    void Odwroc();

    QTreeWidget* Lista() const { return m_list; }
    QLineEdit* Procent() const { return m_procent; }
    QLineEdit* ProcentWgTypu() const { return m_procentTyp; }
    QComboBox* Typ() const { return m_typ; }

private:
    void normalizuj(QLineEdit* e);
    // Applies `zmiana` to `linie` (to every line when empty) and repaints the list once.
    void naWszystkichLiniach(const std::function<void(QTreeWidgetItem*)>& zmiana,
                             const QList<QTreeWidgetItem*>& linie = {});

    FiltrCennika m_filtr;
    std::function<void()> m_poZmianie;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_procent = nullptr;
    QLineEdit* m_procentTyp = nullptr;
    QComboBox* m_typ = nullptr;
    QWidget* m_buttons = nullptr;
};

} // namespace kalvero
