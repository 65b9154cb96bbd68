#pragma once

#include "U_DbConnection.h"
#include "U_SalesFilter.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kalvero::statements {

// Turns the parameters typed in the parameter window into the typed values the routines take, keeping the first
// value that cannot be one; the statement then refuses to run with that text.
class TTypedArgs {
public:
    // A whole number: NULL when empty.
    QVariant number(const QString& text, const QString& what);
    // A range list ("1-5, 9, 12-"): empty when nothing is typed.
    TRangeList ranges(const QString& text);
    const QString& error() const { return m_error; }

private:
    QString m_error;
};

// A range list as the two arrays of ends (NULL for an open end) the routines take; two NULLs for no list.
void AppendRanges(QVariantList& args, const TRangeList& list);
// The group mask as the routines take it: NULL for no mask.
QVariant MaskArg(qint64 mask);
// "(WK)name" of the card index, or "Wszystkie kartoteki" for none or one without a row.
QString CardFileLine(DbConnection& c, const QVariant& wk, const QString& typed);

} // namespace kalvero::statements
