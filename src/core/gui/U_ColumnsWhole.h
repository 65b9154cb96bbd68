#pragma once

class QAbstractItemView;
class QWidget;

namespace kalvero {

// `form` opens as wide as the columns of `grid` need to read without scrolling sideways, as far as the main window's
// area (the screen for a window of its own) allows, and grows again when rows come that need more; it never becomes
// smaller. The growth waits until the events that showed the window or brought the rows are done, so that a size
// the window takes as it is shown does not undo it and a list filled row by row grows it once.
void ShowColumnsWhole(QWidget* form, QAbstractItemView* grid);

} // namespace kalvero
