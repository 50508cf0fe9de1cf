/*
 * Boots the game at several level counters, enters a level, then sends a pause and a resume and
 * counts the app-open ads shown after each.
 */
#include <gtest/gtest.h>

#include "core/RemoteConfig.h"
#include "services/MaxManager.h"
#include "support/GameTestHost.h"

namespace {

using AppOpenOnResumeTest = GameTest;

// Returning to the app offers the app-open ad only below levelShowAOA (3 by default).
TEST_F(AppOpenOnResumeTest, ShownBelowTheLevelOnlyAndNotOnPause) {
    struct Case {
        int counter;
        int shownOnResume;
    };
    for (const Case& c : {Case{0, 1}, Case{2, 1}, Case{3, 0}, Case{5, 0}}) {
        BootAt(c.counter);
        EnterLevel();
        // The count keeps growing, so only the difference matters: counter 2 adds one on resume,
        // counter 3 none.
        const int before = ads->Count("appopen");
        host->world().SendPause(true);
        Frames(1);
        EXPECT_EQ(ads->Count("appopen"), before) << "pausing does nothing, counter " << c.counter;
        host->world().SendPause(false);
        Frames(1);
        EXPECT_EQ(ads->Count("appopen") - before, c.shownOnResume) << "counter " << c.counter;
        StopGame();
    }
}

}  // namespace
