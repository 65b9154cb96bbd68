/*
 * Writes what a QTableView shows to a CSV file and finds a grid column by its field name. The
 * export reads its separator from the user's settings, asks for a target path, gathers the lines
 * in memory and opens the file only as its last step, so a cancelled dialog touches no file.
 * Titles and rows are built from the same list of visible columns, which keeps them aligned.
 */
#include "U_GridExport.h"

#include "FU_Dialog.h"
#include "U_UserPrefs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QStandardPaths>
#include <QTableView>

namespace kalvero {

void ExportGridToCSV(QTableView* grid, const QString& fileName, QWidget* owner,
                     std::function<QString(const QString&, const QString&)> chooseFile) {
    QAbstractItemModel* model = grid ? grid->model() : nullptr;
    if (!model || model->rowCount() == 0) {
        ShowInformation(QStringLiteral("Nie ma żadnych rekordów do wyeksportowania!"));
        return;
    }
    const QString sepText = prefs::Read(QStringLiteral("Config"), QStringLiteral("Separator CSV"));
    // Only the first character of the setting counts; an empty setting gives a semicolon.
    const QChar sep = sepText.isEmpty() ? QLatin1Char(';') : sepText.at(0);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Eksporty");
    // mkpath also succeeds when the folder is already there. The folder is only where the dialog
    // starts, so a failure falls back to its parent instead of stopping the export.
    if (!QDir().mkpath(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString target;
    if (chooseFile) {
        target = chooseFile(folder, fileName);
    } else {
        target = ChooseFileToSave(owner, QString(), folder + QLatin1Char('/') + fileName,
                                  QStringLiteral("Pliki tekstowe (*.csv *.txt)"));
        // "stany" becomes "stany.csv", while "stany.txt" keeps its suffix. A path from chooseFile
        // is taken exactly as given.
        if (!target.isEmpty() && QFileInfo(target).suffix().isEmpty())
            target += QStringLiteral(".csv");
    }
    if (target.isEmpty())
        return;
    QList<int> columns;
    // These are the model's column numbers, so columns the user has dragged elsewhere are still
    // written in the model's order.
    for (int c = 0; c < model->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            columns << c;
    auto rowValues = [&](int row) {
        QStringList vals;
        for (int c : columns)
            vals << model->index(row, c).data(Qt::DisplayRole).toString();
        return vals;
    };
    QStringList lines;
    QStringList titles;
    for (int c : columns)
        titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    lines << CsvLine(titles, sep);
    grid->setUpdatesEnabled(false);
    // selectedRows() lists only fully selected rows; with just single cells selected it is empty
    // and the whole grid is exported.
    const QModelIndexList selected =
        grid->selectionModel() ? grid->selectionModel()->selectedRows() : QModelIndexList();
    const QModelIndex current = grid->currentIndex();
    if (selected.isEmpty()) {
        for (int r = 0; r < model->rowCount(); ++r)
            lines << CsvLine(rowValues(r), sep);
        grid->setCurrentIndex(current);
    } else {
        for (const QModelIndex& i : selected)
            lines << CsvLine(rowValues(i.row()), sep);
    }
    grid->setUpdatesEnabled(true);
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowMessage(dkBladLokalny, QStringLiteral("Nie można zapisać pliku %1").arg(target), QStringLiteral("0"));
        return;
    }
    // The join puts CRLF between lines and the next write ends the last one. The text is UTF-8
    // without a byte order mark.
    f.write(lines.join(QStringLiteral("\r\n")).toUtf8());
    f.write("\r\n");
}

int FindGridColumn(const QString& fieldName, QTableView* grid) {
    if (!grid || !grid->model())
        return -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        // A header with user data is matched by that data alone; its title is looked at only when
        // there is none. The comparison is case-sensitive.
        const QVariant field = grid->model()->headerData(c, Qt::Horizontal, Qt::UserRole);
        const QString name = field.isValid() ? field.toString()
                                             : grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (name == fieldName)
            return c;
    }
    return -1;
}

} // namespace kalvero
