#pragma once

// A routine's rows against the bare query that computes the same: both run `runs` times in turn, the medians
// compared, and the rows themselves (amounts as numbers: 12.5 and 12.5000 are one amount) checked equal.
#include "BenchMeasure.h"
#include "U_DbConnection.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>
#include <cstdio>
#include <vector>

namespace kalvero::bench {

inline QStringList RowsOf(DbConnection& db, const QString& sql, double& ms, const QVariantList& args = {}) {
    QElapsedTimer t;
    t.start();
    const DbRows rows = db.exec(sql, args);
    ms = t.nsecsElapsed() / 1e6;
    static const QRegularExpression trailingZeros(QStringLiteral("\\.?0+$"));
    QStringList out;
    for (const DbRow& r : rows) {
        QStringList cells;
        for (int i = 0; i < r.count(); ++i) {
            const QString v = r.record().value(i).toString();
            cells << (v.contains(QLatin1Char('.')) ? QString(v).remove(trailingZeros) : v);
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Prints the medians and their ratio; 0 when the rows agree and the routine is within `goal` times the bare query.
inline int CompareRows(DbConnection& db, const char* name, const QString& ours, const QString& bare, int runs,
                       double goal = 2) {
    std::vector<double> a, b;
    QStringList ra, rb;
    for (int i = 0; i < runs; ++i) {
        double ms = 0;
        ra = RowsOf(db, ours, ms);
        a.push_back(ms);
        rb = RowsOf(db, bare, ms);
        b.push_back(ms);
    }
    const double ma = median(a), mb = median(b);
    const bool same = ra == rb;
    std::printf("%-26s statement %9.1f ms   bare %9.1f ms   ratio %.2f (goal <= %.0f)   results %s\n", name, ma, mb,
                ma / mb, goal, same ? "equal" : "DIFFER");
    if (!same)
        std::fprintf(stderr, "%s\n%s\n", qPrintable(ra.mid(0, 5).join(QLatin1Char(' '))),
                     qPrintable(rb.mid(0, 5).join(QLatin1Char(' '))));
    return same && ma <= goal * mb ? 0 : 1;
}

} // namespace kalvero::bench
