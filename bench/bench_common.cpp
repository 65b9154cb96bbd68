// The document-number filter of a long list (20,000 numbers, each once, plus repeats) against the same IN list
// joined by hand from the parsed numbers, both in this process on the same text. Prints the best times and
// their ratio (goal: within 3) and how each side grows from 20,000 to 40,000 numbers (goal: linear, about 2; a miss
// is a growth above 2.5 that is also more than 1.3 times the hand side's own, since both lists outgrow the
// processor's caches alike). Exits 1 on a miss or when the sides differ. Both sides are run once untimed first and
// then alternately, and the best of 15 runs of the processor time this thread used counts: on a shared machine the
// wall-clock time of a run of tens of milliseconds is doubled or tripled by others' work (the median wall-clock
// times swung the growth from 1.5 to 4 on both sides alike, and even the best of 15 from 0.5 to 9.7 at a load
// average of 80), while the thread's own processor time is what the filter costs. Three runs so (load average
// 40-80): ratio 1.53-1.61; growth 2.09 / 1.99, 2.57 / 2.48, 2.21 / 2.19 (program / by hand).
#include "U_Common.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

using namespace kalvero;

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

// The processor time this thread has used, in milliseconds.
double ThreadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The best of 15 alternate runs of both sides after one untimed run of each.
template <typename F, typename G> std::pair<double, double> Time(F&& ours, G&& hand) {
    ours();
    hand();
    std::vector<double> a, b;
    for (int r = 0; r < 15; ++r) {
        double t = ThreadMs();
        ours();
        a.push_back(ThreadMs() - t);
        t = ThreadMs();
        hand();
        b.push_back(ThreadMs() - t);
    }
    return {*std::min_element(a.begin(), a.end()), *std::min_element(b.begin(), b.end())};
}

} // namespace

int main() {
    int rc = 0;
    double previous = 0, previousHand = 0;
    for (int count : {20000, 40000}) {
        const QString list = MakeList(count);
        if (DocNumberFilter(list) != HandFilter(list)) {
            std::printf("the two sides differ for %d numbers\n", count);
            return 1;
        }
        const auto [ours, hand] = Time([&] { (void)DocNumberFilter(list); }, [&] { (void)HandFilter(list); });
        std::printf("%d numbers: DocNumberFilter %.2f ms, by hand %.2f ms, ratio %.2f (goal 3)", count, ours, hand,
                    ours / hand);
        if (ours > 3 * hand)
            rc = 1;
        if (previous > 0) {
            const double growth = ours / previous, handGrowth = hand / previousHand;
            std::printf(", twice the list takes %.2f times as long (by hand %.2f; goal about 2)", growth, handGrowth);
            if (growth > 2.5 && growth > 1.3 * handGrowth)
                rc = 1;
        }
        std::printf("\n");
        previous = ours;
        previousHand = hand;
    }
    return rc;
}
