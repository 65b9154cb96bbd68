#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace kalvero {

// One searchable register: which window and dataset it serves, which table it searches (aliased TAB), the
// keys offered, the result columns, an optional joined table (aliased TAB1) with keys of its own, and how
// the result is ordered and positioned. Lists are names separated by commas without blanks.
struct TZorv_SearchInfoItem {
    QString FormClass;
    QString DataSetName;
    QString Table;
    QString KeyFields;
    QString ResultFields; // may hold the macros ^[STAN]^, ^[STANZAM]^, ^[WYMIAR]^, ^[RECEPTURA]^
    QString FixedFields;  // used only when the search serves the active window
    QString JoinFmt;      // one %s for JoinTable
    QString JoinTable;
    QString JoinKeyFields;
    QString JoinLabels;
    QString JoinTypes; // "T": text, matched with LIKE; anything else with "="
    QString JoinSubqueryFmt;
    bool UseOkresSpraw = false;
    bool UseActive = false;
    QString OrderBy;
    QString LocateKey;
    QString ListKeyField;

    QStringList keyFields() const { return split(KeyFields); }
    QStringList resultFields() const { return split(ResultFields); }
    QStringList fixedFields() const { return split(FixedFields); }
    QStringList joinKeyFields() const { return split(JoinKeyFields); }
    QStringList joinLabels() const { return split(JoinLabels); }
    QStringList joinTypes() const { return split(JoinTypes); }
    static QStringList split(const QString& list);
};

constexpr int SearchInfoCount = 11;
const std::array<TZorv_SearchInfoItem, SearchInfoCount>& SearchInfoItems();

// The first definition whose window class equals `formClass` or whose table equals `table`, ignoring case;
// null when none does. An empty argument matches nothing.
const TZorv_SearchInfoItem* FindSearchInfo(const QString& formClass, const QString& table);

// The four result-column macros and whether an entry is exactly one of them.
bool IsSearchMacro(const QString& entry);

// The caption a user reads for a key or result field of the searched tables when the target window gives the field
// none of its own (it is not open, or shows no such column); the field's name when there is no caption.
QString SearchFieldCaption(const QString& field);
// Whether a field of the searched tables holds a day (an issue, a sale, a term, a start): it reads as a date when
// the target window gives the field no form of its own, never with the midnight its column keeps.
bool SearchFieldIsDay(const QString& field);

} // namespace kalvero
