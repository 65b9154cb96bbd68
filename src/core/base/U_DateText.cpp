#include "U_DateText.h"

namespace kalvero {

QString DateText(const QDate& d) {
    return d.isValid() ? d.toString(QLatin1String(kDateFormat)) : QString();
}

QString DateText(const QVariant& v) {
    if (v.isNull())
        return QString();
    return DateText(v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate());
}

QDate DateFromText(const QString& text) {
    return QDate::fromString(text, QLatin1String(kDateFormat));
}

} // namespace kalvero
