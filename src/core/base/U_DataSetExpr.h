#pragma once

#include "U_DataSetTypes.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace kalvero {

// Compares two values of one field kind: nulls first, numbers exactly, text in Polish order without
// regard to case. Returns <0, 0 or >0.
int CompareValues(const QVariant& a, const QVariant& b, FieldKind kind);
// A literal of a filter or a Locate value made comparable with a field of `kind`.
QVariant CoerceValue(const QVariant& v, FieldKind kind);

// A parsed client-side filter: comparisons "Field op value" joined by AND and OR, with parentheses.
// Operators =, <>, <, >, <=, >= and LIKE ('*' or '%' as wildcards); values 'text', numbers, #date#, NULL.
struct FilterNode {
    enum Kind { And, Or, Compare } kind = Compare;
    std::shared_ptr<FilterNode> left, right;
    int field = -1;
    QString op;
    QVariant literal;
};

// Throws EDataSetError with the position of a syntax error.
std::shared_ptr<FilterNode> ParseFilter(const QString& text, const std::function<int(const QString&)>& fieldIndex);
bool EvalFilter(const FilterNode& node, const std::function<QVariant(int)>& value,
                const std::function<FieldKind(int)>& kind);

} // namespace kalvero
