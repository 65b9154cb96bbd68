#pragma once

#include "U_DbConnection.h"
#include "U_SearchInfo.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QVariantList>
#include <stdexcept>

namespace kalvero {

// A typed key value the column cannot take (text in a number field, a date that is no date). The text is
// the Polish message the user reads; nothing reaches the server.
class ESearchValueError : public std::runtime_error {
public:
    explicit ESearchValueError(const QString& message) : std::runtime_error(message.toStdString()), m_msg(message) {}
    QString message() const { return m_msg; }

private:
    QString m_msg;
};

// The column types of a table as the server's catalogue gives them: lower-cased name -> type name
// ("integer", "numeric", "character varying", "citext", "timestamp without time zone", ...).
using ColumnTypes = QHash<QString, QString>;
ColumnTypes ReadColumnTypes(DbConnection& db, const QString& table);

// How a search reads the stock and the ordered quantity of the items it finds. The rows are the same either way.
enum class SearchSums {
    PerRow,    // each found item's own deliveries and order lines, through their indexes: for a few items
    Warehouse, // the warehouse's open deliveries and order lines summed once, joined by the code: for many items
    Either,    // both in one statement: the server counts the items found and runs the one the count calls for
};

// Everything one search is built from. Values are as typed (trimmed here); names come from the definition.
struct SearchRequest {
    const TZorv_SearchInfoItem* def = nullptr;
    QList<QPair<QString, QString>> keys; // the key fields in order (the locate key may follow once more)
    QStringList joinValues;              // one per join key field
    QStringList fixedKeys;               // field names whose values are fixed by the target window
    bool andKeys = true;                 // cbTyp: all typed keys must match, else any
    bool anywhere = true;                // cbInKey: text anywhere in the value, else at its start
    bool activeOnly = true;              // cbAktywne
    QString periodSymbol;                // used when the definition filters by period
    int stockNrMag = -1;                 // warehouse of the stock columns
    bool onlyInStock = false;
    QString orderBy;                // empty: the definition's own
    QHash<QString, QString> labels; // lower-cased field -> the label shown in the key grid (for messages)
    SearchSums sums = SearchSums::PerRow;
    double perRowBelow = 0; // Either: fewer items found than this are read per item, the rest summed
};

// A statement with its values bound in order of the '?' marks.
struct SearchStatement {
    QString sql;
    QVariantList params;
    QString windowSql; // the statement handed to the target window; empty without a subquery format
    QVariantList windowParams;
    SearchSums sums = SearchSums::PerRow; // how the stock columns are read
};

// Builds the search of a definition. Column types decide how each typed value is matched: text with ILIKE
// (typed % and _ match themselves), numbers parsed first, dates as a whole day, Booleans from 1/0/tak/nie.
// Throws ESearchValueError for a value the column cannot take.
SearchStatement BuildSearchStatement(const SearchRequest& r, const ColumnTypes& table, const ColumnTypes& joinTable);

// The planner's counts of a warehouse's open deliveries and order lines, against which the found items are weighed.
// A window keeps them while it is shown: they change slowly, and asking for them with every search would cost each
// search half as much again as its own estimate.
struct SearchWarehouseRows {
    bool known = false;
    int nrMag = 0;
    double deliveries = 0;
    double orderLines = 0;
};

// The search as the window runs it, one statement and one round trip: its stock columns summed over the warehouse
// when the items it finds are many for the warehouse's deliveries and order lines, else read per found item. The
// server counts the items found and runs the form the count calls for (SearchSums::Either; the request's own `sums`
// is not looked at). The warehouse's counts are the planner's, asked once without running anything; `kept`, when
// given, holds them from one search to the next, so only a window's first search of a warehouse asks.
SearchStatement PlanSearchStatement(DbConnection& db, const SearchRequest& r, const ColumnTypes& table,
                                    const ColumnTypes& joinTable, SearchWarehouseRows* kept = nullptr);

// The column a result macro stands for in the search statement; the stock columns name the subqueries that
// compute them, read as `sums` says.
QString SearchMacroColumn(const QString& macro, SearchSums sums = SearchSums::PerRow);

// "Indeks ASC, WK DESC" -> "TAB.Indeks ASC, TAB.WK DESC" (names already qualified stay as they are).
QString QualifyOrderBy(const QString& order);

// The LIKE pattern that matches `text` literally: at the start, or anywhere.
QString LikePattern(const QString& text, bool anywhere);

} // namespace kalvero
