#include "platform/engine/core/StartClock.h"
#include "platform/engine/core/Log.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace rm {
namespace {

// The kernel's own figure, read here independently: milliseconds since
// this process started, to its 10 ms ticks.
double kernelAge() {
    std::ifstream in("/proc/self/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream rest(all.substr(all.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) rest >> field;  // the state is field 3, the start time field 22
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    return double(boot.tv_sec) * 1e3 + double(boot.tv_nsec) / 1e6 - std::stod(field) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

TEST(StartClock, CountsFromTheProcessStartAsTheKernelDoes) {
    const double loaded = StartClock::loadMs();
    EXPECT_GT(loaded, 0.0);  // the start time was read
    EXPECT_LT(loaded, 60e3);
    const double ours = StartClock::sinceProcessStart(), theirs = kernelAge();
    EXPECT_GE(ours, loaded);
    // Both count from the same tick; they differ by the moments they were read.
    EXPECT_NEAR(ours, theirs, 25.0);
    EXPECT_LE(ours, StartClock::sinceProcessStart());
}

TEST(StartClock, StepsAreDebugLinesWithTheirTime) {
    LogCapture log;
    StartClock::step("window made");
    EXPECT_TRUE(log.contains("start-up: window made at ")) << log.text();
    EXPECT_TRUE(log.contains(" ms")) << log.text();
}

} // namespace
} // namespace rm
