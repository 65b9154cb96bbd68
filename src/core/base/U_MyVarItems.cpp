#include "U_MyVarItems.h"

#include <limits>

namespace kalvero {

void TMyVarItems::SetValue(const QString& name, const QVariant& value) {
    const int i = IndexOf(name);
    if (i >= 0)
        m_items[i].Value = value;
    else
        m_items.append({name, value});
}

QVariant TMyVarItems::GetValue(const QString& name) const {
    const int i = IndexOf(name);
    return i >= 0 ? m_items[i].Value : QVariant();
}

int TMyVarItems::GetInteger(const QString& name, int defaultValue) const {
    const QVariant v = GetValue(name);
    if (!v.isValid() || v.isNull())
        return defaultValue;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return v.toInt();
    case QMetaType::ULongLong:
        return v.toULongLong() <= qulonglong(std::numeric_limits<int>::max()) ? v.toInt() : defaultValue;
    case QMetaType::LongLong:
    case QMetaType::UInt: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? int(n)
                                                                                                  : defaultValue;
    }
    default: {
        // Texts and other values: only a whole number converts.
        bool ok = false;
        const int n = v.toString().trimmed().toInt(&ok);
        return ok ? n : defaultValue;
    }
    }
}

Currency TMyVarItems::GetCurrency(const QString& name, Currency defaultValue) const {
    const QVariant v = GetValue(name);
    if (!v.isValid() || v.isNull())
        return defaultValue;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    // Other values convert through their decimal text, never through binary arithmetic.
    try {
        const auto c = Currency::fromVariant(v);
        return c ? *c : defaultValue;
    } catch (const EConvertError&) {
        return defaultValue; // not a number
    } catch (const ERangeError&) {
        return defaultValue; // beyond what an amount holds
    }
}

QString TMyVarItems::GetString(const QString& name, const QString& defaultValue) const {
    const QVariant v = GetValue(name);
    if (!v.isValid() || v.isNull() || !v.canConvert<QString>())
        return defaultValue;
    const QString s = v.toString();
    return s.trimmed().isEmpty() ? defaultValue : s;
}

int TMyVarItems::IndexOf(const QString& name) const {
    const QString key = name.toUpper();
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].Name.toUpper() == key)
            return i;
    }
    return -1;
}

void TMyVarItems::GetItem(int index, TMyVarItem& item) const {
    if (index >= 0 && index < m_items.size())
        item = m_items[index];
}

void TMyVarItems::AddFrom(const TMyVarItems& other) {
    for (const TMyVarItem& item : other.m_items)
        SetValue(item.Name, item.Value);
}

} // namespace kalvero
