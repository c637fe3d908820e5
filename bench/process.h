#pragma once
// Memory as the system counts it for this process, from /proc/self/status: resident now
// (VmRSS) and the peak so far (VmHWM), in KB. Both benchmarks and the floor read the same.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tessivar::bench {

inline long StatusKb(const char* key) {
    long kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t n = std::strlen(key);
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
                kb = std::atol(line + n + 1);
                break;
            }
        std::fclose(f);
    }
    return kb;
}

inline long CurrentRssKb() { return StatusKb("VmRSS"); }
inline long PeakRssKb() { return StatusKb("VmHWM"); }

} // namespace tessivar::bench
