#pragma once

#include <QString>

class QLabel;

namespace kalvero {

// What the subsystems tell core of their windows when they install them, so that core names none of them.

// A window that opens without a warehouse chosen (the dictionaries of warehouses and countries, the notes, the
// parameter window). Every other window needs one.
void SetFormOpensWithoutWarehouse(const QString& cls);
// The window that shows a stock document when another window asks for one (`ShowDocInDokList`); it is positioned on
// the document through `IWorkWindow::ShowDocument`.
void SetStockDocumentWindow(const QString& cls);
// A window's label that shows the cash desk chosen, as the main window words it whenever it shows it.
void ShowKasaInfoIn(QLabel* label);

} // namespace kalvero
