#pragma once

#include "U_DbConnection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kalvero::statements {

// One item of a range list: a value (both ends equal), "-n" (up to n), "n-" (from n) or "a-b".
struct TRange {
    std::optional<qint64> lo, hi;
    bool operator==(const TRange&) const = default;
};
using TRangeList = QList<TRange>;

// Splits a range list at commas; blank items are skipped. An item that is no whole number (or range of them)
// gives an error text naming it and no list.
std::optional<TRangeList> ParseRangeList(const QString& text, QString* error);
// A comma list of whole numbers; the same refusal.
std::optional<QList<qint64>> ParseIntList(const QString& text, QString* error);
// The item mask as typed ("AB*1?") turned into a LIKE pattern ("AB%1_"), the pattern's own wildcards taken
// literally.
QString ItemMaskPattern(const QString& mask);

// The sales filters as the parameter window gives them (texts as typed).
struct TSalesFilterInput {
    QString nrMag, wk, odbiorcy, platnicy, kodyDok, nip, status, segment, dostawca, akwizytorzy, trasa, region, maska,
        bezMag;
    qint64 grupy = 0;
    int uklad = 0; // 1 clients, 2 payers, other none
    int typ = 0;   // 1 all invoices, 2 invoices without receipts, 3 retail
};

// The same filters as typed values, in the order the report routines take them.
struct TSalesFilter {
    std::optional<int> nrMag, wk, dostawca, trasa;
    TRangeList odbiorcy, platnicy, kodyDok;
    QString nip, status, segment, region;
    QStringList akwizytorzy;
    qint64 grupy = 0;
    QString maska; // a LIKE pattern, empty for none
    QList<qint64> bezMag;
    int uklad = 0, typ = 0;

    // p_NrMag, p_WK, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo, p_KodOd, p_KodDo, p_NIP, p_Status, p_Segment,
    // p_Dostawca, p_Akwizytorzy, p_Trasa, p_Region, p_Grupy, p_Maska, p_BezMag.
    void appendArgs(QVariantList& args) const;
};

// Builds the typed filter and the memo lines "Wybrane opcje:" in the canonical order (grouping, kind, card index,
// clients, payers, codes, tax number, status, segment, supplier, representatives, route, region, groups, mask,
// excluded warehouses). Look-ups for the memo go through `c` when given. Returns an error text for a value that
// cannot be a filter (a list item that is no number), empty when built.
QString BuildSalesFilter(const TSalesFilterInput& in, DbConnection* c, TSalesFilter& out, QStringList& memo);

// The card indexes of a statement over composite items, the main items' and the components', each a range list,
// with their memo lines: a list or range named as typed, a single card index with its name. Returns the error
// text of a list that cannot be one, empty when both were read.
QString CompositeCardIndexes(DbConnection& c, const QString& wk, const QString& wkSkl, TRangeList& main,
                             TRangeList& components, QStringList& memo);

} // namespace kalvero::statements
