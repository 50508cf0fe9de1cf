#include "core/LevelCounter.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Counters the screens never show (a record from a longer catalogue, a hand-edited one): the
// buttons and a win still land inside the catalogue, and nothing overflows.
TEST(LevelCounterTest, OutOfRangeCountersComeBackInside) {
    struct Case {
        int32_t counter, next, previous;
    };
    for (const Case& k : std::vector<Case>{{0, 1, 9},
                                           {9, 0, 8},
                                           {-1, 0, 9},
                                           {INT32_MIN, 0, 9},
                                           {12, 0, 11},
                                           {INT32_MAX, 0, INT32_MAX - 1}}) {
        EXPECT_EQ(NextPosition(k.counter, 10), k.next) << k.counter;
        EXPECT_EQ(PreviousPosition(k.counter, 10), k.previous) << k.counter;
    }
}

TEST(LevelCounterTest, WinRuleByBuildAndCountry) {
    struct Case {
        int32_t counter;
        bool promotional, vietNam;
        int32_t level;
        std::optional<bool> startedOver;
    };
    for (const Case& k : std::vector<Case>{
             {3, false, false, 4, false},
             {9, false, false, 0, true},
             {INT32_MAX, false, false, 0, true},
             {-5, false, false, -4, false},  // below the catalogue: counts up, as the game did
             {4, false, true, 0, true},      // Vietnam's limit (5 here)
             {4, true, true, 0, true},       // the promotional build keeps the limit too
             {9, true, false, 0, std::nullopt},
             {6, false, true, 7, false},  // past the limit: only the end wraps
         }) {
        WinRules rules;
        rules.catalogueSize = 10;
        rules.promotional = k.promotional;
        rules.vietNam = k.vietNam;
        rules.levelShowInVietNam = 5;
        const WinAdvance next = AdvanceAfterWin(k.counter, rules);
        EXPECT_EQ(next.level, k.level) << k.counter << " " << k.promotional << k.vietNam;
        EXPECT_EQ(next.startedOver, k.startedOver) << k.counter << " " << k.promotional;
    }
}

}  // namespace
