#pragma once

#include <QString>
#include <QVariantList>

namespace kalvero {

// A statement and the values bound to its '?' marks, in order. Every typed unit hands its statements out in
// this shape, so no value a user typed ever becomes SQL text.
struct TBoundSql {
    QString sql;
    QVariantList params;
    bool isEmpty() const { return sql.isEmpty(); }
};

} // namespace kalvero
