#pragma once
// What the system counts for this process, read the same way by the benchmarks and their
// floors: its memory from /proc/self/status, and the time since the kernel started it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace tessivar::bench {

// A value of /proc/self/status in KB ("VmHWM", "RssAnon"), 0 when it cannot be read.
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

// Resident memory now and at its peak; both count the clean pages of the program's own
// files, which the kernel drops and reads again at will.
inline long CurrentRssKb() { return StatusKb("VmRSS"); }
inline long PeakRssKb() { return StatusKb("VmHWM"); }
// The resident pages no file holds: what the process really costs the machine.
inline long AnonymousKb() { return StatusKb("RssAnon"); }

// Milliseconds since the kernel started this process, so that loading the program and its
// libraries counts: its start time is field 22 of /proc/self/stat, in clock ticks since
// boot, set against CLOCK_BOOTTIME. The start is known to a tick (10 ms here) and rounded
// down, so a figure is up to a tick long: compare medians of many runs, program and floor
// alike. Negative when the start time cannot be read.
inline double MsSinceProcessStart() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    char buffer[1024] = {};
    FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1;
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = '\0';
    // The command name (field 2) is in parentheses and may hold blanks: count after its end.
    const char* p = std::strrchr(buffer, ')');
    if (!p) return -1;
    for (int field = 2; field < 22 && p; ++field) p = std::strchr(p + 1, ' ');
    if (!p) return -1;
    const double startTicks = std::strtod(p + 1, nullptr);
    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - startTicks / ticksPerSecond) * 1000.0;
}

} // namespace tessivar::bench
