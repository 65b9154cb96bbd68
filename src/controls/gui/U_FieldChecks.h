#pragma once

#include "U_DataSetTypes.h"
#include "U_TypedDate.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class QObject;
class QLineEdit;
class QWidget;

namespace kalvero {

class TDataSet;

// Why a value typed for a field cannot be its value (a date outside the accounting period, say); empty when it can.
// Given the value as the field would hold it (a date, a number's text with the decimal point, a text).
using TFieldCheck = std::function<QString(const QVariant&)>;

// Gives the field `field` of `ds` a check of typed values for as long as `owner` lives (the window that edits it).
// The house editor asks it before the value is written: a refused value is not written, the typed text stays in
// the edit, and the refusal names the field by the caption the window shows beside it.
void SetFieldCheck(QObject* owner, TDataSet* ds, const QString& field, TFieldCheck check);
// The refusal of `value` for the field by its check, else by the rules of its column in the database (a CHECK
// constraint, a number never below zero: TDataSet::columnRefusal); empty when both take it.
QString FieldRefusal(const TDataSet* ds, const QString& field, const QVariant& value);

// A window's own check refusing a row before it is written (a field left empty that the row needs): the text names
// the field by its caption. The navigator shows it as the program's own refusal, leaves the row in editing and puts
// the focus on `editor`, else on the control bound to `field`.
class ERowRefused : public EDataSetError {
public:
    ERowRefused(const QString& text, const QString& field, QWidget* editor = nullptr);
    const QString& field() const { return m_field; }
    QWidget* editor() const { return m_editor; }

private:
    QString m_field;
    QPointer<QWidget> m_editor;
};

// A check of a typed key that must name a row (a client's number, an item's index): `exists` is asked of the number
// (of the trimmed text for ExistingText), and a key that names nothing is refused with `why`, whose %1 is the key.
// Text that is no whole number is left to the field's own refusal. A look-up that fails refuses nothing (it is
// logged): the save meets the database's own check.
TFieldCheck ExistingNumber(std::function<bool(int)> exists, const QString& why);
TFieldCheck ExistingText(std::function<bool(const QString&)> exists, const QString& why);

// A check of a document's date against the session's accounting period (from a week before its start when
// `weekBefore`), as every date field a document is dated by has it (PeriodCheck in U_DateField.h).
TFieldCheck DateInPeriod(bool weekBefore = false);

// Refuses the row when its field `field` is empty: 'Pole "<caption>" musi mieć wartość.'.
void RequireField(const TDataSet& ds, const QString& field, const QString& caption, QWidget* editor = nullptr);

// Tells the refusal of what was typed into a plain edit (not bound to a field) in the words of a field's refusal,
// and gives the edit the focus back; the typed text stays.
void TellRefused(QLineEdit* edit, const QString& caption, const QString& why);
// Reads a whole number typed into a plain edit into `value` (empty for an empty edit); false when the text is no
// whole number, which is then told as above, the text kept.
bool ReadTypedWhole(QLineEdit* edit, const QString& caption, std::optional<int>& value);

} // namespace kalvero
