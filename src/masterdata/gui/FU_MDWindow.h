#pragma once

#include "U_DataWindow.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <span>

class QTableView;
class QVBoxLayout;
class QGridLayout;
class QComboBox;
class QLabel;
class QLineEdit;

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

// Takes digits only, `digits` at most.
void MDDigits(QLineEdit* e, int digits);

// What stands beside a caption on a master window's page.
enum class TMDEditor {
    Edit,   // a line editor of the field, `size` characters at most (0: any)
    Upper,  // the same, its first letter capitalised as typed
    Digits, // a line editor taking `size` digits at most
    Check,  // a check box of the field
    Lookup, // a look-up over the list named `list`: shows `shown`, stores `key`; F2 opens the window `f2`, if any
    Own,    // the editor the window makes for the row
};

// One caption and its editor on a master window's page: its grid row, the pair of columns it stands in and how many
// pairs it spans.
struct TMDRowDef {
    int row;
    int pair;
    const char* caption;
    TMDEditor editor;
    const char* field;
    int size = 0;
    int span = 1;
    const char* list = nullptr;
    const char* key = nullptr;
    const char* shown = nullptr;
    const char* f2 = nullptr;
};

// The rows of a page table, one call a row.
namespace mdrow {
constexpr TMDRowDef Edit(int row, int pair, const char* caption, const char* field, int size, int span = 1) {
    return {row, pair, caption, TMDEditor::Edit, field, size, span};
}
constexpr TMDRowDef Upper(int row, int pair, const char* caption, const char* field, int size, int span = 1) {
    return {row, pair, caption, TMDEditor::Upper, field, size, span};
}
constexpr TMDRowDef Digits(int row, int pair, const char* caption, const char* field, int size) {
    return {row, pair, caption, TMDEditor::Digits, field, size};
}
constexpr TMDRowDef Check(int row, int pair, const char* caption, const char* field) {
    return {row, pair, caption, TMDEditor::Check, field};
}
constexpr TMDRowDef Lookup(int row, int pair, const char* caption, const char* field, const char* list, const char* key,
                           const char* shown, const char* f2 = nullptr, int span = 1) {
    return {row, pair, caption, TMDEditor::Lookup, field, 0, span, list, key, shown, f2};
}
constexpr TMDRowDef Own(int row, int pair, const char* caption, const char* field, int span = 1) {
    return {row, pair, caption, TMDEditor::Own, field, 0, span};
}
} // namespace mdrow

// Makes the rows' editors on `page` and lays them out in `g` in table order, which is the order Tab walks. `lists`
// gives a look-up's list by its name; `own` makes the editor of an Own row, by the row's field.
void MDRows(QWidget* page, QGridLayout* g, std::span<const TMDRowDef> rows, TDataSource* src,
            const std::function<TDataSource*(const char* list)>& lists,
            const std::function<QWidget*(const char* field)>& own = {});

// The data module's dataset of that name, declared over `table` (a dictionary) when the module has none yet.
TDataSet* MasterDataSet(const QString& name, const QString& table, bool dictionary = true);

} // namespace kalvero
