#pragma once

#include <QDate>
#include <QVariant>

namespace kalvero {

// A date handed to a routine as a bound value: a null date goes as SQL NULL of type date, never as text.
inline QVariant DateArg(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

} // namespace kalvero
