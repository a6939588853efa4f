#pragma once
// Milliseconds since the process started, for the start-up log. The origin
// is the kernel's start time of the process (kept in 10 ms ticks, so a
// figure reads up to 10 ms long, never short); `step` logs a named moment at
// debug level, so `-v` shows where the start goes.

#include <string_view>

namespace rm {

class StartClock {
public:
    static double sinceProcessStart();
    // The part of that spent before the program's own code ran (loading and linking).
    static double loadMs();
    static void step(std::string_view what);
};

} // namespace rm
