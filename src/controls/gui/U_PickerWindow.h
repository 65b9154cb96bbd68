#pragma once

#include "U_DataWindow.h"

#include <QList>
#include <functional>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;

namespace kalvero {

// A window that lists rows to tick, one row a line of the grid with its mark in the first column: the panels above
// the grid, then the button bar, where "Wybierz wszystko" ticks every row from the current one on, "Odwróć" turns
// the marks over, "Anuluj" and Esc close the window and the grid's menu saves it as CSV.
class TPickerWindow : public TDataWindow {
    Q_OBJECT
public:
    using TDataWindow::TDataWindow;
    // Ticks the rows from the current one on (or turns their marks over), then goes to the first row.
    void WybierzWszystko(bool odwroc);

protected:
    // A row whose mark the user cannot change.
    virtual bool StalyZnacznik(const QTableWidgetItem&) const { return false; }
    // What differs between pickers below their panels.
    struct TPickerBody {
        QString gridName;
        // Buttons before "Wybierz wszystko" and "Odwróć" at the left, and before "Anuluj" at the right.
        QList<QPushButton*> lead;
        QList<QPushButton*> actions;
        // What the grid's menu "Zapisz do CSV" does.
        std::function<void()> saveCsv;
    };
    // Adds the grid and the button bar to `column` under the panels the window put there, and connects the common
    // buttons; returns the grid.
    QTableWidget* BuildPickerBody(QVBoxLayout* column, const TPickerBody& body);
    // A button of the bar, named and captioned.
    static QPushButton* PickerButton(const char* name, const QString& text);

private:
    QTableWidget* m_pickerGrid = nullptr;
};

} // namespace kalvero
