#pragma once

#include <QString>
#include <QVariant>
#include <functional>

class QObject;

namespace kalvero {

class TDataSet;

// Why a value typed for a field cannot be its value (a date outside the accounting period, say); empty when it can.
// Given the value as the field would hold it (a date, a number's text with the decimal point, a text).
using TFieldCheck = std::function<QString(const QVariant&)>;

// Gives the field `field` of `ds` a check of typed values for as long as `owner` lives (the window that edits it).
// The house editor asks it before the value is written: a refused value is not written, the typed text stays in
// the edit, and the refusal names the field by the caption the window shows beside it.
void SetFieldCheck(QObject* owner, TDataSet* ds, const QString& field, TFieldCheck check);
// The refusal of `value` for the field, or empty when it has no check or the check takes it.
QString FieldRefusal(const TDataSet* ds, const QString& field, const QVariant& value);
// The words refusing a value typed for a field: Pole "<caption>": <why>.
QString FieldRefusalText(const QString& caption, const QString& why);

} // namespace kalvero
