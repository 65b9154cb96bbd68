#pragma once

class QAbstractItemView;
class QComboBox;
class QWidget;

namespace kalvero {

// `form` opens as wide as the columns of `grid` need to read without scrolling sideways, as far as the main window's
// area (the screen for a window of its own) allows, and grows again when rows come that need more or the grid's page
// is shown; it never becomes smaller. The growth waits until the events that showed the window or brought the rows are
// done, so that a size the window takes as it is shown does not undo it and a list filled row by row grows it once.
void ShowColumnsWhole(QWidget* form, QAbstractItemView* grid);

// `box` is never narrower than its widest entry needs, whichever entry is chosen, however its window sized it and
// whenever its entries come (a look-up fills its list after the window is shown); it is never made narrower.
void ShowEntriesWhole(QComboBox* box);

} // namespace kalvero
