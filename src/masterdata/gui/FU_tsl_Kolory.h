#pragma once

#include "U_DataWindow.h"

class QLineEdit;
class QTreeWidget;

namespace kalvero {

// "KOLORY": the colours items are kept in, with the total quantity of each over all colour rows.
class TF_tsl_Kolory : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_tsl_Kolory(QWidget* parent = nullptr);
    // Lists the colours whose symbol or name holds the filter text (all for an empty text).
    void Filtruj();
    QLineEdit* FiltrEdit() const { return m_filtr; }

protected:
    void AfterShowData() override;

private:
    QLineEdit* m_filtr = nullptr;
    QWidget* m_filtrPanel = nullptr;
};

// "Wybierz pozycje do dodania": ticks colours and adds a colour row (quantity 0) for each to the current item of
// the windows that asked for it.
class TF_SelectKolory : public TDataWindow {
    Q_OBJECT
public:
    explicit TF_SelectKolory(QWidget* parent = nullptr);
    // Where a ticked colour goes: the receiver adds it to its current item.
    using Odbiorca = std::function<void(const QString& kolor)>;
    void PokazWybierzKolory(QList<Odbiorca> odbiorcy, std::function<void()> poZapisie);
    void Zapisz();
    QTreeWidget* Lista() const { return m_list; }

private:
    QTreeWidget* m_list = nullptr;
    QWidget* m_buttons = nullptr;
    QList<Odbiorca> m_odbiorcy;
    std::function<void()> m_poZapisie;
};

} // namespace kalvero
