#pragma once

#include "U_DataSetModel.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QSet>
#include <QTableView>
#include <functional>
#include <vector>

namespace kalvero {

// Check-box states of a cell: 0 none, 1 ticked and locked, 2 ticked, 3 not ticked.
using TQM_CheckBoxState = int;

struct TQM_Caption {
    int HAlign = 0, VAlign = 1, HMargin = 2, VMargin = 2;
    QColor FontColor = Qt::black;
    QString Text;
    bool Bold = false, Italic = false, Underline = false;
};
struct TQM_CellCheckBox {
    int HAlign = 2, VAlign = 1, HMargin = 1, VMargin = 1;
    QColor BoxColor = Qt::white, FrameColor = Qt::black, MarkColor = QColor(255, 0, 0);
    TQM_CheckBoxState State = 0;
};
struct TQM_CellImage {
    int HAlign = 2, VAlign = 1, HMargin = 2, VMargin = 2;
    int ImageIndex = -1;
};
struct TQM_CheckBoxGridCell {
    QColor Color = Qt::white;
    TQM_Caption Caption;
    TQM_CellCheckBox CheckBox;
    TQM_CellImage Image;
    QString UserText;
    QVariant UserValue;
    int UserTag = 0;
};

// A drawn grid whose every cell is a small record kept in memory and filled by the window line by line.
class TQM_CheckBoxGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int MaxCols = 128;
    explicit TQM_CheckBoxGrid(QWidget* parent = nullptr);

    int GridRows() const { return m_rows; }
    void setGridRows(int n);
    int GridCols() const { return m_cols; }
    void setGridCols(int n); // more than 128: the message, nothing changes
    bool ReadOnly = false, ShowCaptions = true, ShowCheckBoxes = true, ShowImages = true;
    QList<QImage> ImageList;
    QColor SelectedColor = Qt::gray;
    bool DrawSelection = true, DrawSelectionFrame = false;
    std::function<void(QObject*, int line, int col, TQM_CheckBoxState state, bool& allow)> BeforeCheckBoxChange;
    std::function<void(QObject*, int line, int col, TQM_CheckBoxState state)> AfterCheckBoxChange;

    std::vector<std::vector<TQM_CheckBoxGridCell>> Lines;
    int LineCounter = 0;
    TQM_CheckBoxGridCell DefaultCell;

    void ResetDefaultCell() { DefaultCell = TQM_CheckBoxGridCell(); }
    void ClearCells();
    void SetColumnDefault(int col);
    void AddLine(const QStringList& captions);
    void ToggleCurrent();
    void Repaint();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    class Model;
    class Delegate;
    class Header;
    Model* m_model;
    int m_rows = 1, m_cols = 3;
};

// A grid over a dataset that marks and applies a sort column, keeps ticked rows as a list of keys, and
// lets each row carry its own look through the field Zorv_Eksporter_FORMAT.
class TZorv_ResultGrid : public QTableView {
    Q_OBJECT
public:
    explicit TZorv_ResultGrid(QWidget* parent = nullptr);
    void setDataSource(TDataSource* src);
    TDataSetModel* dataModel() const { return m_model; }
    QList<QImage> SortImages;
    bool CheckBoxes = false;
    QString KeyField;
    std::function<void(QObject*, const QString& key, bool checked)> OnCheckItem;

    void SetSortColumn(int col, bool ascending);
    int GetSortColumn() const { return m_sortCol; }
    bool GetSortAscending() const { return m_sortAsc; }
    void ApplySort();
    void SortByField(const QString& fieldName, bool ascending);
    QString GetKeyValue() const;
    void SetChecked(const QString& key, bool on);
    bool IsChecked(const QString& key) const { return CheckedKeys.contains(key); }
    void ToggleCheck();
    QSet<QString> CheckedKeys;

    struct RowFormat {
        QColor background, font;
        bool bold = false, italic = false, underline = false, lineUp = false;
        bool valid = false;
    };
    // Parses "color=C0C0C0;fontstyle=BI;line=up"; a value that is no hexadecimal colour is ignored.
    static RowFormat ParseFormat(const QString& text);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    class Delegate;
    QString keyAt(int row) const;
    TDataSetModel* m_model = nullptr;
    int m_sortCol = -1;
    bool m_sortAsc = true;
    bool m_titleClicked = false;
};

// A click on the title of a grid's column: sorts the dataset by that column's field, ascending, and descending when
// it is already sorted ascending by exactly that field; the title shows the order. An empty or closed list is told
// "Nie ma żadnych rekordów do sortowania!" and nothing changes. False when nothing was sorted.
bool SortujWgTytulu(QTableView* grid, TDataSet* ds, int kolumna);

} // namespace kalvero
