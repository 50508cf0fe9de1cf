/*
 * Checks the growth, jitter and cap of retry delays. The random number is passed to Next, so each
 * delay can be worked out by hand, and each call also advances the attempt count until Reset.
 */
#include "platform/net/Backoff.h"

#include <gtest/gtest.h>

namespace platform::net {
namespace {

TEST(Backoff, FollowsTheJsFormula) {
    Backoff b(1000, 5000, 0.5);
    // r = 0.25: floor(2.5) = 2 is even, so the deviation is subtracted.
    EXPECT_EQ(b.Next(0.25), 1000 - 125);
    // r = 0.35: floor(3.5) = 3 is odd, so it is added: 2000 + floor(0.35 * 0.5 * 2000).
    EXPECT_EQ(b.Next(0.35), 2000 + 350);
    EXPECT_EQ(b.Next(0.0), 4000);
    EXPECT_EQ(b.Next(0.0), 5000);  // 8000 capped
    EXPECT_EQ(b.Attempts(), 4);
    b.Reset();
    EXPECT_EQ(b.Next(0.0), 1000);
}

TEST(Backoff, StaysWithinTheDocumentedRanges) {
    struct Range {
        int lo, hi;
    };
    const Range ranges[] = {{500, 1500}, {1000, 3000}, {2000, 5000}, {4000, 5000}, {5000, 5000}};
    for (int step = 0; step <= 1000; ++step) {
        double r = step / 1000.0;
        Backoff b(1000, 5000, 0.5);
        // A fresh Backoff per r keeps attempts and ranges in step. The third delay is 4000 plus or
        // minus up to 2000, so 2000 to 6000, cut to 5000.
        for (const auto& range : ranges) {
            int d = b.Next(r);
            EXPECT_GE(d, range.lo) << "r=" << r;
            EXPECT_LE(d, range.hi) << "r=" << r;
        }
    }
}

TEST(Backoff, NeverCollapsesAfterManyAttempts) {
    Backoff b(1000, 5000, 0.5);
    // Plain doubling from 1000 would leave the range of a 32-bit int at the 23rd attempt, so
    // thousands of calls show that the growth is bounded.
    for (int i = 0; i < 5000; ++i) {
        int d = b.Next((i % 10) / 10.0);
        ASSERT_GE(d, 500) << "attempt " << i + 1;
        ASSERT_LE(d, 5000) << "attempt " << i + 1;
    }
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(b.Next(i / 20.0) >= 2500, true);
    }
}

TEST(Backoff, WithoutJitterDoublesUpToTheCap) {
    Backoff b(100, 1000, 0.0);
    int expected[] = {100, 200, 400, 800, 1000, 1000};
    for (int e : expected) {
        EXPECT_EQ(b.Next(0.7), e);
    }
}

}  // namespace
}  // namespace platform::net
