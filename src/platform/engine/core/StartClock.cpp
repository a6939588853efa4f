#include "platform/engine/core/StartClock.h"
#include "platform/engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace rm {
namespace {

using Clock = std::chrono::steady_clock;

struct Origin {
    Clock::time_point loaded = Clock::now();
    double loadMs = 0.0;

    Origin() {
        // Field 22 of /proc/self/stat: start time in clock ticks after boot.
        std::FILE* f = std::fopen("/proc/self/stat", "r");
        if (!f) return;
        char buf[1024] = {};
        const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        buf[n] = 0;
        // The command name may hold spaces and brackets: count from the last ')'.
        const char* p = std::strrchr(buf, ')');
        if (!p) return;
        unsigned long long ticks = 0;
        int field = 2;
        for (const char* s = p + 1; *s && field < 22; ++s)
            if (*s == ' ' && ++field == 22) ticks = std::strtoull(s + 1, nullptr, 10);
        timespec boot{};
        const long hz = sysconf(_SC_CLK_TCK);
        if (ticks == 0 || hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return;
        const double nowMs = double(boot.tv_sec) * 1e3 + double(boot.tv_nsec) / 1e6;
        const double startMs = double(ticks) * 1e3 / double(hz);
        if (nowMs >= startMs && nowMs - startMs < 60e3) loadMs = nowMs - startMs;
    }
};

// Made while the program's statics are set up, before main.
const Origin& origin() {
    static const Origin o;
    return o;
}
[[maybe_unused]] const Origin& g_early = origin();

} // namespace

double StartClock::sinceProcessStart() {
    const Origin& o = origin();
    return o.loadMs + std::chrono::duration<double, std::milli>(Clock::now() - o.loaded).count();
}

double StartClock::loadMs() { return origin().loadMs; }

void StartClock::step(std::string_view what) { Log::debugf("start-up: {} at {:.1f} ms", what, sinceProcessStart()); }

} // namespace rm
