#pragma once

// What every benchmark reports besides its timings' comparison: the median of repeated timings, so that one slow
// run (a checkpoint, another process) does not decide it, and the process's peak resident memory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The peak since the last ResetPeakRss(): Linux keeps a resettable high-water mark (VmHWM) beside the process's
// lifetime peak, so one phase of a benchmark (the program's side, not the data it built before) can be measured
// alone. Where the mark cannot be read, the lifetime peak stands in.
inline void ResetPeakRss() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// A line of /proc/self/status ("VmHWM:", "VmRSS:") in kB; -1 where it cannot be read.
inline long StatusKb(const char* field) {
    long kb = -1;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t n = std::strlen(field);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, n) == 0)
                kb = std::atol(line + n);
        std::fclose(f);
    }
    return kb;
}

inline long PhasePeakRssMb() {
    const long kb = StatusKb("VmHWM:");
    return kb < 0 ? PeakRssMb() : kb / 1024;
}

// The resident memory now.
inline long RssMb() {
    const long kb = StatusKb("VmRSS:");
    return kb < 0 ? -1 : kb / 1024;
}

} // namespace kalvero::bench
