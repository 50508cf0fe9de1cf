#include "platform/LogThrottle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

// A few lines at once, then one a second with the count of what was held back; after a quiet
// spell a new burst is logged in full again.
TEST(LogThrottle, PassesABurstThenOneAnIntervalAndCountsTheRest) {
    LogThrottle throttle(3, 1s);
    const auto t0 = LogThrottle::Clock::time_point{} + 100s;
    struct Step {
        LogThrottle::Clock::duration at;
        std::string shown;
    } steps[] = {
        {0ms, "x"},   {0ms, "x"},
        {10ms, "x"},  {20ms, ""},
        {500ms, ""},  {1010ms, "x (2 more like it not logged)"},
        {1500ms, ""}, {2010ms, "x (1 more like it not logged)"},
        {60s, "x"},   {60s, "x"},
        {60s, "x"},   {60s, ""},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(throttle.Pass("x", t0 + s.at), s.shown)
            << std::chrono::duration_cast<std::chrono::milliseconds>(s.at).count() << " ms";
    }
}

TEST(Shorten, CutsAtACharacterBoundaryAndSaysTheLength) {
    EXPECT_EQ(Shorten("short", 10), "short");
    EXPECT_EQ(Shorten("abcdefghij", 4), "abcd… (10 bytes)");
    // "é" is two bytes: a cut inside it goes back to its start.
    EXPECT_EQ(Shorten("aéé", 4), "aé… (5 bytes)");
}

}  // namespace
}  // namespace platform
