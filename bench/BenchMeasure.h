#pragma once

// What every benchmark reports besides its timings' comparison: the median of repeated timings, so that one slow
// run (a checkpoint, another process) does not decide it, and the process's peak resident memory.
#include <algorithm>
#include <sys/resource.h>
#include <vector>

namespace kalvero::bench {

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline long PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

} // namespace kalvero::bench
