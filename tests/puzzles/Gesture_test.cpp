/*
 * Plays scripted touches, shakes and poses against a small level built in memory and checks which
 * of them win it. The JSON text with a case's goals goes through the prototype parser, the fixture
 * opens the result as a running level, and a script is then fed to the host while the game steps
 * on. A level has to be open before a script is played, because script times count from the game
 * clock at that moment. The cases cover each gesture with near misses, ordered steps, wrong
 * targets, poses held from before the start and a rejected goal.
 */
#include <gtest/gtest.h>

#include "PuzzleTest.h"
#include "app/Script.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "puzzles/Gameplay_Gesture.h"

namespace {

// A lamp at the centre and a door up and to the right, each 2 units square; the goals and the
// wrong targets come from the case.
std::shared_ptr<const platform::Prototype> GestureLevel(const std::string& goals,
                                                        const std::string& extra = "") {
    const std::string box =
        R"({"type": "BoxCollider2D", "size": [2, 2]}, {"type": "SpriteRenderer", "sprite": "shape:circle?d=200"})";
    // The goals text must be a whole JSON array. The extra text lands right after it inside the
    // component, so it has to begin with its own comma, as in , "wrongTargets": ["@door"].
    const std::string text = R"({"root": {"name": "Level_Test", "components": [
        {"type": "Gameplay_Gesture", "objectTrue": "@success", "timePopupWin": 0.5,
         "goals": )" + goals +
                             extra + R"(}],
      "children": [
        {"name": "Lamp", "id": "lamp", "position": [0, 0, 0], "components": [)" +
                             box + R"(]},
        {"name": "Door", "id": "door", "position": [3, 3, 0], "components": [)" +
                             box + R"(]},
        {"name": "Glow", "id": "glow", "active": false},
        {"name": "Success", "id": "success", "active": false}]}})";
    return platform::Prototypes::Parse("levels/test_gesture.json", platform::Json::parse(text));
}

class GestureTest : public PuzzleTest {
protected:
    Gameplay_Gesture* Open(const std::string& goals, const std::string& extra = "") {
        return OpenLevelOf<Gameplay_Gesture>([&] { return GestureLevel(goals, extra); });
    }
    // Plays a script from now, as --replay does, and runs the game on for `seconds`.
    void PlayScript(const std::string& script, float seconds = 4) {
        auto events = ParseScript(script, "case");
        for (ScriptEvent& e : events) {
            // Script times start at 0 while the game clock is already running: with the clock at
            // 2.5, an event written at 0.5 is due at 3.0.
            e.time += platform::Clock::gameTime;
        }
        host->AddScript(std::move(events));
        host->StepSeconds(seconds);
    }
};

TEST_F(GestureTest, EachGestureWinsOnlyAsAuthored) {
    struct Case {
        const char* goal;
        const char* wins;
        std::vector<const char*> losing;
    };
    // Losing scripts miss by one condition where they can: the wrong place, too few taps, too
    // short a hold, the opposite direction, or a pose given up after 0.1 seconds. The Wait case
    // leans on the default run of 4 seconds: a shake at 1.5 leaves only 2.5 of the 3 quiet seconds
    // needed.
    const std::vector<Case> cases = {
        {R"({"gesture": "Tap", "target": "@lamp"})", "0 tap 0 0", {"0 tap 3 3", "0 hold 0 0 1"}},
        {R"({"gesture": "DoubleTap", "target": "@lamp"})",
         "0 doubletap 0 0",
         {"0 tap 0 0\n0.8 tap 0 0", "0 doubletap 3 3", "0 tap 0 0\n0.15 tap 3 3"}},
        {R"({"gesture": "RapidTaps", "target": "@lamp", "count": 5})",
         "0 taps 0 0 5",
         {"0 taps 0 0 4", "0 taps 0 0 5 0.6"}},
        {R"({"gesture": "LongPress", "target": "@lamp", "seconds": 1})",
         "0 hold 0 0 1.2",
         {"0 hold 0 0 0.6", "0 press 0 0\n0.2 move 2 -2\n1.5 release", "0 hold 3 3 2"}},
        {R"({"gesture": "TwoFingerTap", "target": "@lamp"})",
         "0 tap2 0 0",
         {"0 tap 0 0", "0 pinch 0 0 0.8 3 0.5"}},
        {R"({"gesture": "Pinch"})", "0 pinch 0 0 3 1 0.5", {"0 pinch 0 0 1 3 0.5", "0 tap2 0 0"}},
        {R"({"gesture": "Spread"})", "0 pinch 0 0 1 3 0.5", {"0 pinch 0 0 3 1 0.5"}},
        {R"({"gesture": "TwoFingerDrag", "direction": [0, 1], "distance": 2})",
         "0 drag2 0 -3 0 0 0.5",
         {"0 drag2 0 0 3 0 0.5", "0 drag2 0 0 0 -3 0.5",
          "0 press 0 -3\n0.1 move 0 -1\n0.2 move 0 0\n0.3 release"}},
        {R"({"gesture": "Shake", "count": 3})",
         "0 shake\n0.2 shake\n0.4 shake",
         {"0 shake\n0.2 shake"}},
        {R"({"gesture": "Tilt", "angle": 30})",
         "0 tilt 40",
         {"0 tilt -40", "0 tilt 40\n0.1 upright"}},
        {R"({"gesture": "TurnOver"})", "0 flip", {"0 flat", "0 flip\n0.1 upright"}},
        {R"({"gesture": "Wait", "seconds": 3})",
         "",
         {"0 tap 3 3\n1 tap 3 3\n2 tap 3 3\n3 tap 3 3", "1.5 shake", "1.5 tilt 45"}},
        // Two steps in order: the lamp, then a shake; the first step lights the glow.
        {R"({"gesture": "Tap", "target": "@lamp", "show": ["@glow"]}, {"gesture": "Shake"})",
         "0 tap 0 0\n0.5 shake",
         {"0 shake\n0.5 tap 0 0"}},
    };
    for (const Case& c : cases) {
        // The brackets are added here, so a case may hold several goals separated by commas, as
        // the last one does.
        const std::string goals = std::string("[") + c.goal + "]";
        Gameplay_Gesture* puzzle = Open(goals);
        ASSERT_NE(puzzle, nullptr) << c.goal;
        PlayScript(c.wins);
        EXPECT_TRUE(puzzle->HasWon()) << c.goal << " by: " << c.wins;
        for (const char* losing : c.losing) {
            // Each losing script gets a fresh level, since progress or a win left by the previous
            // script would spoil the result.
            puzzle = Open(goals);
            PlayScript(losing);
            EXPECT_FALSE(puzzle->HasWon()) << c.goal << " by: " << losing;
        }
    }
}

TEST_F(GestureTest, StepsShowTheirObjects) {
    Gameplay_Gesture* puzzle =
        Open(R"([{"gesture": "Tap", "target": "@lamp", "show": ["@glow"], "hide": ["@lamp"]},
                 {"gesture": "Shake"}])");
    PlayScript("0 tap 0 0", 1);
    // One of two goals is done, so the objects have already changed although the level is not won.
    EXPECT_EQ(puzzle->reached(), 1);
    EXPECT_TRUE(Part("Glow")->IsActiveSelf());
    EXPECT_FALSE(Part("Lamp")->IsActiveSelf());
    EXPECT_FALSE(puzzle->HasWon());
}

TEST_F(GestureTest, WrongTargetFreezesAndSoundsWrong) {
    Gameplay_Gesture* puzzle =
        Open(R"([{"gesture": "Tap", "target": "@lamp"}])", R"(, "wrongTargets": ["@door"])");
    platform::AudioSource* wrong = WrongSound();
    // The run is kept to 0.2 seconds so that the checks below fall inside the freeze.
    PlayScript("0 tap 3 3", 0.2f);
    EXPECT_TRUE(wrong->isPlaying());
    EXPECT_TRUE(Paused());
    // The freeze swallows a right tap; after it the lamp wins.
    PlayScript("0 tap 0 0", 0.1f);
    EXPECT_FALSE(puzzle->HasWon());
    // This tap comes about 0.8 seconds after the wrong one (0.2 + 0.1 + 0.5), when the freeze has
    // to be over.
    PlayScript("0.5 tap 0 0", 2);
    EXPECT_TRUE(puzzle->HasWon());
}

// A phone already face down (or tilted) when the level starts has not been turned over yet.
TEST_F(GestureTest, APoseHeldFromBeforeTheLevelIsNoTurn) {
    for (const char* goal : {R"([{"gesture": "TurnOver"}])", R"([{"gesture": "Tilt"}])"}) {
        const auto facedown = [](Gameplay_Gesture&) {
            // Queued from the setup hook because PlayScript can only act once the level is open.
            // Equal x and z parts make one pose serve both goals.
            platform::Input::Queue({platform::Input::Event::Kind::Gravity, {}, 0, {0.7f, 0, 0.7f}});
        };
        Gameplay_Gesture* puzzle =
            OpenLevelOf<Gameplay_Gesture>([&] { return GestureLevel(goal); }, facedown);
        PlayScript("", 2);
        EXPECT_FALSE(puzzle->HasWon()) << goal;
        // Going upright first makes the same gravity count as a new turn.
        PlayScript("0 upright\n0.5 gravity 0.7 0 0.7");
        EXPECT_TRUE(puzzle->HasWon()) << goal;
    }
}

TEST_F(GestureTest, BadGoalNamesTheField) {
    StartEmpty();
    try {
        GestureLevel(R"([{"gesture": "Wave"}])");
        // Without this, a parser that accepted the unknown name would let the test pass unnoticed.
        ADD_FAILURE() << "accepted a gesture named Wave";
    } catch (const platform::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("goals[0]"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Tap, DoubleTap"), std::string::npos) << e.what();
    }
}

}  // namespace
