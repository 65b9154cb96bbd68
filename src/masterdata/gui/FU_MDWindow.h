#pragma once

#include "U_DataWindow.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QTableView;
class QVBoxLayout;
class QGridLayout;
class QComboBox;
class QLabel;

namespace kalvero {

// A master-data work window over one dataset of the data module: a read-only grid of its rows, an editing panel
// enabled only while the row is edited, and the record navigator whose buttons the data module's handler
// performs. On the data-window base it adds only the master windows' loader protocol: FormCreateData when the
// window is first shown (the main dataset opened), FormActivate whenever it becomes the active window again
// (the main dataset re-read on the same row), EditStateChanged when the navigator enters or leaves editing.
class TMDWindow : public TDataWindow {
    Q_OBJECT
public:
    explicit TMDWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
    ~TMDWindow() override;

    TDataSet* DataSet() const { return MainDataSet(); }
    TDataSource* Source() const { return MainSource(); }
    QWidget* Panel() const { return m_panel; }
    // Changes outside the navigator ask this first: a read-only user gets "MSGBOX_2" and false.
    bool CheckWriteAccess();
    // Runs a step and hands its error to the exception handler; false when it failed.
    bool Try(const std::function<void()>& step) { return Guarded(step); }

protected:
    // Puts the grid, the panel (given a grid layout for its editors) and the navigator in place over `dataSetName`
    // of the data module; a name the module does not hold fails here (EWindowSetup).
    void Build(const QString& dataSetName, bool withGrid = true);
    QGridLayout* PanelLayout() const { return m_panelLayout; }
    QVBoxLayout* MainLayout() const { return m_layout; }
    // The grid shows only these fields, in this order, titled by the labels given and as wide as `widths` says
    // (in characters; 0 or none: the field's own width).
    void SetGridColumns(const QStringList& fields, const QStringList& labels, const QList<int>& widths = {});
    // The grid's columns set again (after the window changed a field's title itself).
    void ApplyGridColumns();
    // The steps of the window's life; the defaults open the table and re-read it on activation.
    virtual void FormCreateData();
    virtual void FormActivate();
    virtual void EditStateChanged(bool inEdit);

    void RefreshData(bool activation) override;

    // The label names the groups of the current row's "Grupy" mask; `scrolled` runs when another row becomes
    // current while nothing is edited.
    void ShowGroupsOfRow(QLabel* label, std::function<void()> scrolled);
    // The navigator saves only after `check` agrees.
    void CheckBeforeUpdate(std::function<bool()> check);

private:
    QWidget* m_panel = nullptr;
    QGridLayout* m_panelLayout = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QList<FieldSetup> m_gridColumns;
    bool m_created = false;
};

class TZorv_DBEdit;
class TZorv_DBCheckBox;
class TZorv_DBLookupComboBox;

// Editors of the master windows' panels, bound to a field of a data source.
TZorv_DBEdit* MDEdit(QWidget* parent, const QString& field, TDataSource* src, int maxLength = 0, bool ucase = false);
TZorv_DBCheckBox* MDCheck(QWidget* parent, const QString& field, TDataSource* src);
// A drop-down list of (value, text) bound to an integer field.
QComboBox* MDIntList(QWidget* parent, const QString& field, TDataSource* src, const QList<QPair<int, QString>>& items);
// A look-up over a list data source: shows `listField`, stores `keyField`.
// F2 in it opens the dictionary window `f2Class` when one is given.
TZorv_DBLookupComboBox* MDLookup(QWidget* parent, const QString& field, TDataSource* src, TDataSource* list,
                                 const QString& keyField, const QString& listField, const QString& f2Class = QString());
// A caption and its editor in a grid row (two columns per pair).
void MDRow(QGridLayout* g, int row, int pair, const QString& caption, QWidget* editor, int span = 1);

// The data module's dataset of that name, declared over `table` (a dictionary) when the module has none yet.
TDataSet* MasterDataSet(const QString& name, const QString& table, bool dictionary = true);

} // namespace kalvero
