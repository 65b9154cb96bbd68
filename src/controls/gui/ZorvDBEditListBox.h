#pragma once

#include "U_DataSetModel.h"
#include "ZorvEditors.h"

#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace kalvero {

// The small button of the list editor; it paints its arrow after its own painting.
class TZorv_PaintButton : public QToolButton {
    Q_OBJECT
public:
    explicit TZorv_PaintButton(QWidget* parent = nullptr) : QToolButton(parent) {}
    std::function<void(QPainter&)> OnAfterPaint;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The drop-down grid of the list editor.
class TZorv_PopupDataList : public QTableView {
    Q_OBJECT
public:
    explicit TZorv_PopupDataList(QWidget* parent = nullptr);
    std::function<void(int row)> OnRowClicked;
    std::function<void()> OnRightClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// An edit for a key field with a drop-down list over a second data source: Down opens the list and takes
// its rows one by one; the chosen row's key is written into the edited field at once.
class TZorv_DBEditListBox : public QWidget {
    Q_OBJECT
public:
    explicit TZorv_DBEditListBox(QWidget* parent = nullptr);
    ~TZorv_DBEditListBox() override;

    void setDataSource(TDataSource* ds);
    void setDataField(const QString& f);
    void setListSource(TDataSource* list);
    TDataSource* ListSource() const { return m_list; }
    QString KeyField;
    bool Titles = false;
    int ListWidth = -1;
    int ListLeftOffset = 0;
    int ShowRows = 12;
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    bool ListSelectOnly() const { return m_listSelectOnly; }
    void setListSelectOnly(bool on);
    bool WriteKeyValue = true;

    std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)> OnKeyClick;
    std::function<void(QObject*)> OnListOpen, OnListClose, OnButtonClick;
    std::function<void(QObject*, TDataSet* ds, TDataSet* list)> OnDataChange;

    QString GetText() const;
    void SetText(const QString& t);
    QVariant GetKeyValue() const;
    void SelectListRow(int move); // 0 stay, 1 first, 2 last, 3 prior, 4 next
    void SelectFirstRow() { SelectListRow(1); }
    void ShowList(bool open);
    void DropDown();
    bool ListOpen() const { return m_listOpen; }
    TZorv_DBEdit* Edit() const { return m_edit; }
    TZorv_PaintButton* Button() const { return m_button; }
    TZorv_PopupDataList* List() const { return m_grid; }
    QSize ListSize() const;
    QPoint ListPosition(const QSize& size, const QRect& screen) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool EditKeyDown(int key, Qt::KeyboardModifiers mods, QObject* sender);
    TDataSet* listDs() const { return m_list ? m_list->dataSet() : nullptr; }

    TZorv_DBEdit* m_edit;
    TZorv_PaintButton* m_button;
    TZorv_PopupDataList* m_grid;
    QPointer<TDataSource> m_list;
    TDataSetModel* m_model = nullptr;
    bool m_listOpen = false;
    bool m_readOnly = false;
    bool m_listSelectOnly = false;
};

// The right-click menu of item editors that chooses what a typed text is matched against, remembered
// per window.
class EPopUpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIndeksFindPopUpMenu : public QMenu {
    Q_OBJECT
public:
    explicit TIndeksFindPopUpMenu(QWidget* parent = nullptr);
    QPointer<QWidget> Form;
    QString PrefName;
    QString SymbolValue, NazwaValue, SeriaValue, KodKrValue, NrPartiiValue;
    std::function<void(QAction*)> OnChoice;

    void Attach(QWidget* form, const QString& prefName);
    void CheckSetup();
    QString GetValue() const;
    void ShowSeria();
    QAction* Choice(int n) const { return m_choices[n - 1]; }
    void LoadChoice();

private:
    void click(int n);
    void SaveChoice();
    QAction* m_choices[5] = {};
};

} // namespace kalvero
