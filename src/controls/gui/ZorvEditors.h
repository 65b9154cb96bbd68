#pragma once

#include "U_DataSet.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <functional>

class QPaintEvent;

class QAbstractItemView;

namespace kalvero {

class TDataSetModel;

// Three short tones (3000, 5000, 3000 Hz, 30 ms each): a value was emptied with the Delete key.
void ClearBeep();

// Follows one field of a data source's current row.
class TFieldLink : public QObject {
    Q_OBJECT
public:
    explicit TFieldLink(QObject* parent = nullptr) : QObject(parent) {}
    void setDataSource(TDataSource* ds);
    TDataSource* dataSource() const { return m_source; }
    QString DataField;
    TField* field() const;
    TDataSet* dataSet() const { return m_source ? m_source->dataSet() : nullptr; }
    bool editing() const { return dataSet() && dataSet()->isEditing(); }
    std::function<void()> OnDataChange;   // the record or the field changed: show the value
    std::function<void()> OnUpdateRecord; // before a post: write what the control holds

private:
    QPointer<TDataSource> m_source;
    QList<QMetaObject::Connection> m_links;
    // Where the field was found last, so a control shown again finds it without a look-up by name.
    mutable const TDataSet* m_fieldDs = nullptr;
    mutable int m_fieldIndex = -1;
};

// A data-aware edit that capitalises the first letter typed and clears date fields with Delete.
class TZorv_DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TZorv_DBEdit(QWidget* parent = nullptr);
    TFieldLink* Link() const { return m_link; }
    void setDataSource(TDataSource* ds) { m_link->setDataSource(ds); }
    void setDataField(const QString& f) {
        m_link->DataField = f;
        showValue();
    }
    bool UCase1stLetter = true;
    bool NullFieldOnDeleteKey = false; // the windows' forms set it; created at run time it is off

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void showValue();
    void writeValue();
    void finishTyping();
    // The text shown is a value proposed for a new row, not typed by the user: entering the edit selects it.
    bool m_proposed = false;
    TFieldLink* m_link;
    bool m_showing = false;
    // The text typed is no value for the field (a letter in a number): told once, when the editor is left.
    std::exception_ptr m_badValue;
};

// A combo box that the Delete key empties (no item selected).
class TZorv_ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TZorv_ComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}
    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// A data-aware lookup combo box: shows the rows of a list data source and writes the chosen row's key
// into the field; Delete empties the key and the field.
class TZorv_DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TZorv_DBLookupComboBox(QWidget* parent = nullptr);
    TFieldLink* Link() const { return m_link; }
    void setDataSource(TDataSource* ds) { m_link->setDataSource(ds); }
    void setDataField(const QString& f) { m_link->DataField = f; }
    void setListSource(TDataSource* list, const QString& keyField, const QString& listField);
    QVariant KeyValue() const { return m_key; }
    void setKeyValue(const QVariant& v);
    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void fillList();
    TFieldLink* m_link;
    QPointer<TDataSource> m_list;
    QString m_keyField, m_listField;
    QVariantList m_keys;
    QVariant m_key;
    bool m_filling = false;
};

// A drop-down list bound to one field: each item stands for a key; the list shows the item whose key is the
// field's value (none for an empty field or a key it does not hold) and picking an item writes its key while
// the row is edited (or, with StartsEdit, starts the edit of a browsed row). Integer keys are compared as
// numbers, text keys without regard to case.
class TZorv_DBKeyList : public QComboBox {
    Q_OBJECT
public:
    explicit TZorv_DBKeyList(QWidget* parent = nullptr);
    TFieldLink* Link() const { return m_link; }
    void setDataSource(TDataSource* ds) { m_link->setDataSource(ds); }
    void setDataField(const QString& f) { m_link->DataField = f; }
    // The items as (key, text); the field's item is shown again. An item added with addItem(text, key) is one
    // too.
    void setItems(const QList<QPair<QVariant, QString>>& items);
    QVariant key(int i) const { return itemData(i); }
    int indexOfKey(const QVariant& k) const;
    // Writes the key of item i when the row can take it; the list then shows the field again.
    void choose(int i);
    void showValue();
    bool StartsEdit = false;
    std::function<void()> OnChosen;

private:
    int indexOfField() const;
    bool keyMatches(int i, const QVariant& value, qint64 number, bool isNumber) const;
    TFieldLink* m_link;
};

// A date editor that can hold no value: an empty edit, or a date-time picker.
class TZorv_DateTime : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Date, Time };
    explicit TZorv_DateTime(QWidget* parent = nullptr);
    QLineEdit* EmptyEdit() const { return m_edit; }
    QDateTimeEdit* Picker() const { return m_picker; }
    bool HasValue() const { return m_hasValue; }
    void setKind(Kind k);
    Kind kind() const { return m_kind; }
    QDate CtrlDate() const { return m_picker->date(); }
    void setCtrlDate(const QDate& d);
    QTime CtrlTime() const { return m_picker->time(); }
    void setCtrlTime(const QTime& t);
    QString ValueAsString() const;
    void setValueAsString(const QString& s);
    QVariant ValueAsVariant() const;
    void setValueAsVariant(const QVariant& v);
    void FocusInside();
    std::function<void(QObject*)> OnChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void SetHasValue(bool hasValue);
    void change() {
        if (OnChange)
            OnChange(this);
    }
    QLineEdit* m_edit;
    QDateTimeEdit* m_picker;
    bool m_hasValue = false;
    Kind m_kind = Kind::Date;
};

enum class TCheckState { Unchecked, Checked, Grayed };

// A painted data-aware check box that changes only while its dataset is edited.
class TZorv_DBCheckBox : public QWidget {
    Q_OBJECT
public:
    explicit TZorv_DBCheckBox(QWidget* parent = nullptr);
    TFieldLink* Link() const { return m_link; }
    void setDataSource(TDataSource* ds) { m_link->setDataSource(ds); }
    void setDataField(const QString& f) {
        m_link->DataField = f;
        readField();
    }
    QString ValueChecked = QStringLiteral("1"), ValueUnchecked = QStringLiteral("0");
    TCheckState State() const { return m_state; }
    void setState(TCheckState s);
    bool ReadOnly = false;
    QColor ColorOfBorder = Qt::black, ColorOfMark = Qt::green, ColorOfMarkBrd = Qt::black, Color = Qt::white;
    std::function<void(QObject*)> OnCBClick;
    void Toggle();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void readField();
    void setStateInternal(TCheckState s);
    TFieldLink* m_link;
    TCheckState m_state = TCheckState::Grayed;
};

// A data-aware label with a vertical layout.
class TZorv_DBText : public QLabel {
    Q_OBJECT
public:
    explicit TZorv_DBText(QWidget* parent = nullptr);
    TFieldLink* Link() const { return m_link; }
    void setDataSource(TDataSource* ds) { m_link->setDataSource(ds); }
    void setDataField(const QString& f) { m_link->DataField = f; }
    void setLayoutAlignment(Qt::Alignment vertical);

private:
    TFieldLink* m_link;
};

// What a built house edit does beyond the platform's edit. Both are on by default, as for an edit placed on a
// window's form; a field that wants neither says so.
struct DBEditOptions {
    bool ucase1stLetter = true;       // a letter typed at the start is upper-cased
    bool nullFieldOnDeleteKey = true; // Delete clears a date field to null
};

// Builders for the editing panels of data windows: a control bound to a field of a data source (unbound when
// there is no source), and the read-only row grid that browses the dataset.
TZorv_DBEdit* MakeDBEdit(QWidget* parent, const QString& name, TDataSource* source, const QString& field,
                         DBEditOptions options = {});
TZorv_DBCheckBox* MakeDBCheckBox(QWidget* parent, const QString& name, TDataSource* source, const QString& field);
QTableView* MakeBrowseGrid(QWidget* parent, const QString& name);
// Keeps the view's current row and the dataset's current record one: the row the user clicks or keys to
// becomes the record the navigator and the window's commands act on, and a move of the cursor shows in the
// view. While the record is edited the view stays on it.
void FollowCurrentRow(QAbstractItemView* view, TDataSetModel* model);

} // namespace kalvero
