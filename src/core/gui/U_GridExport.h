#pragma once

#include "U_Csv.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>

class QTableView;
class QWidget;

namespace kalvero {

// Writes the visible columns of a grid (selected rows in selection order, else all rows) to a CSV file the user
// picks. `chooseFile` stands for the save dialog in tests.
void ExportGridToCSV(QTableView* grid, const QString& fileName, QWidget* owner,
                     std::function<QString(const QString& folder, const QString& name)> chooseFile = {});
// The column of a grid showing that field (its header's user data, else its title); -1 when none does.
int FindGridColumn(const QString& fieldName, QTableView* grid);

} // namespace kalvero
