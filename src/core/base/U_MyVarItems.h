#pragma once

#include "U_Currency.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace kalvero {

struct TMyVarItem {
    QString Name;
    QVariant Value;
};

// A small ordered bag of named values (the parameters of a report, the last saved values of a window).
// Names are compared ignoring case and occur once; items keep the order their names were first set in.
class TMyVarItems {
public:
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }

    // Replaces the value of the name, or appends a new item.
    void SetValue(const QString& name, const QVariant& value);
    // The value, or a null variant when the name is absent.
    QVariant GetValue(const QString& name) const;
    // The value as a whole number; the default when absent or not a whole number.
    int GetInteger(const QString& name, int defaultValue) const;
    // The value as an amount; the default when absent or not a number.
    Currency GetCurrency(const QString& name, Currency defaultValue) const;
    // The value as text (not trimmed); the default when absent, null, not text, or blank.
    QString GetString(const QString& name, const QString& defaultValue) const;
    int IndexOf(const QString& name) const;
    // Copies the item at the index; nothing happens outside the list.
    void GetItem(int index, TMyVarItem& item) const;
    // Sets every item of the other bag, in its order; nothing is removed first.
    void AddFrom(const TMyVarItems& other);

private:
    QList<TMyVarItem> m_items;
};

} // namespace kalvero
