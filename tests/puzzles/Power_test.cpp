// The timing bar on level 7 (too fast? miss once).
#include <set>

#include "PuzzleTest.h"
#include "app/Replay.h"
#include "app/Script.h"
#include "platform/Assets.h"
#include "platform/anim/Animator.h"
#include "puzzles/GamePlay_Power.h"

namespace {

// Drives the timing bar by writing the marker's local x directly, tapping the bar, then reading
// back speed, the animator flags and the Miss object. Positions are compared as local x, while
// taps use the bar's world position.
class Power : public PuzzleTest {
protected:
    GamePlay_Power* Open() { return OpenLevel<GamePlay_Power>(LevelOfDesign("miss_once")); }
    static float X(const platform::ObjectRef<platform::GameObject>& o) {
        return o->transform().localPosition.x;
    }
    // Takes two frames, one for the press and one for the release, so a marker at normal speed
    // keeps moving during the tap.
    void TapBar() {
        const auto bar = PosOf("Bar");
        Press(bar.x, bar.y);
        Release();
    }
};

TEST_F(Power, OnlyATapStrictlyInsideTheZoneWins) {
    struct Case {
        const char* where;
        bool wins;
    };
    for (const Case& c :
         {Case{"p1", false}, Case{"p2", false}, Case{"mid", true}, Case{"left", false}}) {
        SCOPED_TRACE(c.where);
        // A tap leaves speed at 0, so each case needs a freshly opened level.
        auto* p = Open();
        const float p1 = X(p->point1), p2 = X(p->point2);
        const std::string w = c.where;
        const float x = w == "p1" ? p1 : w == "p2" ? p2 : w == "mid" ? (p1 + p2) / 2 : p1 - 1;
        // Barely moving, so the tap sees exactly this position.
        p->speed = 1e-9f;
        p->control->transform().localPosition.x = x;
        TapBar();
        EXPECT_EQ(Paused(), c.wins);
        EXPECT_EQ(p->speed, 0);
        EXPECT_EQ(p->animator->GetBool("isWin"), c.wins);
        EXPECT_EQ(p->animator->GetBool("isFail"), !c.wins);
    }
}

TEST_F(Power, AMissPausesTheMarkerThenItComesBackAtSpeedThree) {
    auto* p = Open();
    EXPECT_FLOAT_EQ(p->speed, 8);
    p->control->transform().localPosition.x = X(p->point1) - 2;
    TapBar();
    EXPECT_EQ(p->speed, 0);
    EXPECT_TRUE(Part("Miss")->IsActiveSelf());
    const float halted = X(p->control);
    host->StepSeconds(0.5f);
    TapBar();  // ignored while halted
    EXPECT_FLOAT_EQ(X(p->control), halted);
    EXPECT_TRUE(Part("Miss")->IsActiveSelf());
    // With the 0.5 s above this makes timeReactive + 0.1 s since the miss, just past the pause.
    // Had the ignored tap restarted the pause, the marker would still be halted here.
    host->StepSeconds(p->timeReactive - 0.4f);
    EXPECT_FLOAT_EQ(p->speed, 3);
    EXPECT_FALSE(Part("Miss")->IsActiveSelf());
    EXPECT_FALSE(p->animator->GetBool("isFail"));
    const float before = X(p->control);
    host->StepFrames(6);
    // The start direction is random, so only the distance is checked.
    EXPECT_NEAR(std::abs(X(p->control) - before), 6 * host->options().dt * 3, 1e-4);
}

TEST_F(Power, TapsOffTheBarAreIgnoredAndTheSweepFollowsFrameTime) {
    auto* p = Open();
    const float before = X(p->control);
    host->StepFrames(3);
    EXPECT_NEAR(std::abs(X(p->control) - before), 3 * host->options().dt * 8, 1e-4);
    Press(0.0f, -6.0f);
    Release();
    EXPECT_FLOAT_EQ(p->speed, 8);
    EXPECT_FALSE(Part("Miss")->IsActiveSelf());
}

TEST_F(Power, TheStartDirectionIsDrawnOneOrTwo) {
    std::set<float> seen;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // OpenLevel seeds again with the same value, so the puzzle's first draw repeats the one
        // made here: 1 gives -1, 2 gives 1.
        puzzle_random::Seed(seed);
        const float expected = puzzle_random::Range(1, 2) == 1 ? -1.0f : 1.0f;
        auto* p = OpenLevel<GamePlay_Power>(LevelOfDesign("miss_once"), nullptr, seed);
        EXPECT_EQ(p->direction().x, expected) << seed;  // the marker starts between the bounds
        seen.insert(p->direction().x);
    }
    // Both directions must turn up within the twelve seeds, which a fixed direction would fail.
    EXPECT_EQ(seen.size(), 2u);
}

// The fishing line's stored timing, played hours into a run: the game clock keeps the pace of
// the frames, so the script's press still comes when the marker is over the fish (a long run of
// the catalogue once lost this level hours into its game time).
TEST_F(Power, TheStoredTimingWinsHoursIntoARun) {
    const std::string level = LevelOfDesign("fishing");
    for (double hours : {0.0, 8.5, 30.0}) {
        SCOPED_TRACE(hours);
        OpenLevel<GamePlay_Power>(level);
        platform::Clock::gameSeconds += hours * 3600;
        platform::Clock::gameTime = static_cast<float>(platform::Clock::gameSeconds);
        auto events = LoadScript(platform::AssetCache::PathOf(ScriptsOf(level).solution));
        const float start = platform::Clock::gameTime;
        for (auto& e : events) {
            e.time += start;
        }
        host->AddScript(std::move(events));
        EXPECT_TRUE(host->StepUntil([] { return EndPopupOpen(); }, 6));
    }
}

// Days into a run, a wait in game time still ends after its seconds' worth of frames.
TEST_F(Power, AWaitInGameTimeEndsOnTimeDaysIntoARun) {
    auto* p = Open();
    platform::Clock::gameSeconds = 7 * 24 * 3600.0;
    platform::Clock::gameTime = static_cast<float>(platform::Clock::gameSeconds);
    p->control->transform().localPosition.x = X(p->point1) - 2;
    TapBar();  // a miss: the marker halts for timeReactive seconds
    int frames = 0;
    while (p->speed == 0 && frames < 1000) {
        host->StepFrames(1);
        ++frames;
    }
    // The float clock moves in steps of 1/16 s there: four frames either way.
    EXPECT_NEAR(frames, p->timeReactive / host->options().dt, 4);
}

TEST_F(Power, AMarkerBeyondTheUpperBoundTurnsBackFirst) {
    auto* p = Open();
    p->control->transform().localPosition.x = p->maxPosX + 0.5f;
    host->StepFrames(1);
    EXPECT_EQ(p->direction().x, -1);
    // A step to the right taken before the turn would have left x larger.
    EXPECT_LT(X(p->control), p->maxPosX + 0.5f);
}

}  // namespace
