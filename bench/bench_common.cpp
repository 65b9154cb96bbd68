// The document-number filter of a long list (20,000 numbers, each once, plus repeats) against the same IN list
// joined by hand from the parsed numbers, both in this process on the same text. Prints the median times and
// their ratio (goal: within 3, and linear: the 40,000-number list takes about twice the 20,000 one).
#include "BenchMeasure.h"
#include "U_Common.h"

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

QString MakeList(int count) {
    QStringList items;
    for (int i = count; i >= 1; --i)
        items << QString::number(i);
    for (int i = 1; i <= count / 10; ++i)
        items << QString::number(i * 7 % count + 1); // repeats, dropped by both sides
    return items.join(QLatin1Char(','));
}

// The hand-written side: split, parse, drop repeats with a set, join.
QString HandFilter(const QString& list) {
    QStringList numbers;
    QSet<qint64> seen;
    for (const QString& item : list.split(QLatin1Char(','))) {
        const qint64 n = item.trimmed().toLongLong();
        if (!seen.contains(n)) {
            seen.insert(n);
            numbers << QString::number(n);
        }
    }
    return QStringLiteral("(NrDokumentu IN (%1))").arg(numbers.join(QLatin1Char(',')));
}

template <typename F> double Time(F&& f) {
    std::vector<double> runs;
    for (int r = 0; r < 7; ++r) {
        QElapsedTimer t;
        t.start();
        f();
        runs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return median(runs);
}

} // namespace

int main() {
    double previous = 0;
    for (int count : {20000, 40000}) {
        const QString list = MakeList(count);
        if (DocNumberFilter(list) != HandFilter(list)) {
            std::printf("the two sides differ for %d numbers\n", count);
            return 1;
        }
        const double ours = Time([&] { (void)DocNumberFilter(list); });
        const double hand = Time([&] { (void)HandFilter(list); });
        std::printf("%d numbers: DocNumberFilter %.2f ms, by hand %.2f ms, ratio %.2f", count, ours, hand, ours / hand);
        if (previous > 0)
            std::printf(", twice the list takes %.2f times as long", ours / previous);
        std::printf("\n");
        previous = ours;
    }
    return 0;
}
