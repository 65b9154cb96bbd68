#pragma once

#include <QString>
#include <QWidget>
#include <span>

class QGridLayout;

namespace kalvero {

class TDataSource;

// What a cell of an editor page holds.
enum class TCell {
    Caption, // a plain label showing the text
    Label,   // a named label, the text its first contents (often none)
    Button,  // a push button with the text
    DBEdit,  // a line editor bound to the field named by the text
    DBCheck, // a check box bound to the field named by the text
    Combo,   // a plain list
    Edit,    // a plain line editor, the text its first contents
    Check,   // a plain check box with the text
};

// Extras of a cell.
enum TCellFlag : unsigned {
    CellReadOnly = 1,  // a line editor the user cannot type in
    CellBold = 2,      // a label in bold
    CellFlat = 4,      // a button without a frame
    CellFilter = 8,    // the window watches the widget's events
    CellBox = 16,      // stands in a row of widgets at its cell, with the other cells at that place
    CellStretch = 32,  // takes the spare width of its row of widgets
    CellLeft = 64,     // kept at the left of its cell
    CellRight = 128,   // kept at the right of its cell
    CellChecked = 256, // a check box ticked at first
    CellAsTyped = 512, // a data editor that leaves the first letter as typed
};

// One cell of an editor page: the widget's kind and object name, its text (or data field), its place in the page's
// grid and, in a row of widgets, its position there. The cells of a table are made in table order, which is the
// order the Tab key walks; their places in the grid say where they stand.
struct TFormCell {
    TCell kind;
    const char* name;
    const char* text;
    int row = 0;
    int col = 0;
    int colSpan = 1;
    unsigned flags = 0;
    int boxPos = 0;
};

// Lays the cells out in `grid` of `panel`; data editors are bound to `source`, and `filter` watches the widgets
// flagged so.
void BuildFormGrid(QWidget* panel, QGridLayout* grid, std::span<const TFormCell> cells, TDataSource* source,
                   QObject* filter = nullptr);

// A panel named `name` with the cells laid out in a grid (the panel's layout).
QWidget* MakeFormPanel(const QString& name, std::span<const TFormCell> cells, TDataSource* source,
                       QObject* filter = nullptr);

// A widget of a built page by its object name; a name the page does not hold is a programming error.
template <class T> T* FormWidget(const QWidget* panel, const QString& name) {
    T* w = panel->findChild<T*>(name);
    Q_ASSERT_X(w, "FormWidget", qPrintable(name));
    return w;
}
template <class T> T* FormWidget(const QWidget* panel, const char* name) {
    return FormWidget<T>(panel, QString::fromLatin1(name));
}

} // namespace kalvero
