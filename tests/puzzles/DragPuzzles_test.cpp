// The drag-to-target puzzles on their real level templates.
#include <cmath>

#include "PuzzleTest.h"
#include "platform/anim/Animator.h"
#include "puzzles/DragTargetPuzzle.h"
#include "puzzles/Gameplay_Kinhlup.h"
#include "puzzles/Gameplay_Kinhlup_mutiple.h"
#include "puzzles/Gameplay_Move.h"
#include "puzzles/Gameplay_Moveout.h"

namespace {

using platform::Vec3;

class DragPuzzles : public PuzzleTest {
protected:
    // Picks the object at its centre, drags it to (x, y) and holds it there.
    void PickAndHold(const std::string& part, float x, float y) {
        const Vec3 p = PosOf(part);
        Press(p.x, p.y);
        DragTo(p.x, p.y, x, y);
    }
    // Past a wrong drop's shake.
    void AfterShake() { host->StepSeconds(DragPuzzle::kShakeSeconds + 0.05f); }
};

// The drop test compares the same planar distance as the puzzle, so boundaries are exact.
TEST_F(DragPuzzles, MoveWinsOnlyStrictlyInsideTheSnapDistanceAndOnlyForTheAnswer) {
    struct Case {
        const char* part;
        float snapOffset;  // snap = distance + offset ulps
        bool wins;
    };
    for (const Case& c :
         {Case{"Whale", 0, false}, Case{"Whale", 1, true}, Case{"Elephant", 1, false}}) {
        SCOPED_TRACE(c.part + std::to_string(c.snapOffset));
        auto* puzzle = OpenLevel<Gameplay_Move>(LevelOfDesign("whale"));
        const Vec3 start = PosOf(c.part);
        const Vec3 target = puzzle->triggerWin->transform().position();
        PickAndHold(c.part, target.x + 0.3f, target.y + 0.2f);
        EXPECT_FLOAT_EQ(PosOf(c.part).z, 10);  // dragged at depth 10
        float d = PlanarDistance(*puzzle->triggerWin, *Part(c.part));
        puzzle->snapSensivity = c.snapOffset > 0 ? std::nextafter(d, 1e9f) : d;
        Release();
        EXPECT_EQ(Paused(), c.wins);
        AfterShake();
        if (c.wins) {
            EXPECT_NEAR(PosOf(c.part).x, target.x + 0.3f, 1e-4);  // stays where dropped
        } else {
            EXPECT_EQ(PosOf(c.part), start);  // back, with its own depth
        }
    }
}

// The level's own snap distance set back to the component's default.
TEST_F(DragPuzzles, MoveWithTheDefaultSnapDistance) {
    struct Case {
        float dx, dy;
        bool wins;
    };
    for (const Case& c : {Case{0.49f, 0, true}, Case{0, -0.49f, true}, Case{0.51f, 0, false},
                          Case{0.36f, 0.36f, false}}) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        auto* puzzle = OpenLevel<Gameplay_Move>(LevelOfDesign("whale"),
                                                [](Gameplay_Move& m) { m.snapSensivity = 0.5f; });
        const Vec3 target = puzzle->triggerWin->transform().position();
        PickAndHold("Whale", target.x + c.dx, target.y + c.dy);
        Release();
        EXPECT_EQ(Paused(), c.wins);
    }
}

TEST_F(DragPuzzles, MoveoutWinsFarFromTheTargetAndHidesTheAnswer) {
    struct Case {
        const char* part;
        float dx, dy;
        bool wins;
    };
    for (const Case& c : {Case{"Sun", 0.5f, 1.0f, false}, Case{"Sun", -4.6f, 3.2f, true},
                          Case{"Hat", 0.0f, 9.0f, false}}) {
        SCOPED_TRACE(c.part);
        auto* puzzle = OpenLevel<Gameplay_Moveout>(LevelOfDesign("snowman"));
        const Vec3 start = PosOf(c.part);
        PickAndHold(c.part, start.x + c.dx, start.y + c.dy);
        Release();
        EXPECT_EQ(Paused(), c.wins);
        EXPECT_EQ(Part(c.part)->IsActiveSelf(), !c.wins);
        AfterShake();
        if (!c.wins) {
            EXPECT_EQ(PosOf(c.part), start);
        }
        // The snowman cheers up with the win (the animator is enabled by it).
        EXPECT_EQ(puzzle->animator->enabled(), c.wins);
    }
}

TEST_F(DragPuzzles, MoveoutAtExactlyTheSnapDistanceGoesBack) {
    auto* puzzle = OpenLevel<Gameplay_Moveout>(LevelOfDesign("snowman"));
    const Vec3 start = PosOf("Sun");
    PickAndHold("Sun", start.x - 6, start.y + 2);
    puzzle->snapSensivity = PlanarDistance(*puzzle->triggerWin, *Part("Sun"));
    Release();
    EXPECT_FALSE(Paused());
    AfterShake();
    EXPECT_EQ(PosOf("Sun"), start);
}

TEST_F(DragPuzzles, TouchStartingOnEmptySpaceDragsNothing) {
    OpenLevel<Gameplay_Move>(LevelOfDesign("whale"));
    const Vec3 whale = PosOf("Whale");
    Press(-4.5f, -6.0f);
    DragTo(-4.5f, -6.0f, whale.x, whale.y);
    DragTo(whale.x, whale.y, 0, -4.3f);
    Release();
    EXPECT_EQ(PosOf("Whale"), whale);
    EXPECT_FALSE(Paused());
}

TEST_F(DragPuzzles, PressDuringAPausePicksInTheFirstFrameAfterIt) {
    OpenLevel<Gameplay_Move>(LevelOfDesign("whale"));
    const Vec3 whale = PosOf("Whale");
    GameSceneManager::Instance->isFinish = true;
    Press(whale.x, whale.y);
    MoveTo(whale.x + 0.1f, whale.y);
    EXPECT_EQ(PosOf("Whale"), whale);  // paused: nothing moves
    GameSceneManager::Instance->isFinish = false;
    MoveTo(whale.x + 0.2f, whale.y);  // still held and nothing selected: picks now
    MoveTo(whale.x + 1.2f, whale.y);
    EXPECT_NEAR(PosOf("Whale").x, whale.x + 1.0f, 1e-3);  // gripped where the late pick was
    Release();
    AfterShake();
    EXPECT_EQ(PosOf("Whale"), whale);
}

TEST_F(DragPuzzles, KinhlupWinsOnTheHiddenTarget) {
    auto* puzzle = OpenLevel<Gameplay_Kinhlup>(LevelOfDesign("ladybug"));
    const Vec3 start = PosOf("Magnifier");
    const Vec3 flower = PosOf("Flower5");
    PickAndHold("Magnifier", flower.x, flower.y);
    Release();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(PosOf("Magnifier"), start);
    const Vec3 bug = puzzle->triggerWin->transform().position();
    PickAndHold("Magnifier", bug.x, bug.y);
    Release();
    EXPECT_TRUE(Paused());
    EXPECT_NEAR(PosOf("Magnifier").x, bug.x, 1e-3);
    host->StepSeconds(0.2f);
    EXPECT_TRUE(Part("Success")->IsActiveSelf());
}

TEST_F(DragPuzzles, KinhlupWinsWhenTheTargetItselfIsPicked) {
    OpenLevel<Gameplay_Kinhlup>(LevelOfDesign("ladybug"), [](Gameplay_Kinhlup& k) {
        k.triggerWin = &k.transform().Find("Magnifier")->gameObject();
    });
    const Vec3 start = PosOf("Magnifier");
    PickAndHold("Magnifier", start.x + 2, start.y + 1);  // its distance to itself is 0
    Release();
    EXPECT_TRUE(Paused());
}

TEST_F(DragPuzzles, SeveralTargetsStayFoundAndTheHintPointsAtTheFirstMissingOne) {
    auto* puzzle = OpenLevel<Gameplay_Kinhlup_mutiple>(LevelOfDesign("ghosts"));
    Part("Hint")->SetActive(true);
    host->StepFrames(1);
    EXPECT_TRUE(Part("Hint/Mark0")->IsActiveSelf());
    // Targets 0 and 2 close together: one drop finds both.
    const Vec3 t2 = PosOf("Spot2");
    Part("Spot0")->transform().SetPosition({t2.x + 0.3f, t2.y, 0});
    const Vec3 start = PosOf("Magnifier");
    PickAndHold("Magnifier", t2.x + 0.15f, t2.y);
    Release();
    EXPECT_EQ(puzzle->FoundTargets(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(Part("Ghost0")->IsActiveSelf());
    EXPECT_TRUE(Part("Ghost2")->IsActiveSelf());
    EXPECT_FALSE(Part("Ghost1")->IsActiveSelf());
    EXPECT_EQ(PosOf("Magnifier"), start);  // back even though it found something
    EXPECT_FALSE(Part("Hint/Mark0")->IsActiveSelf());
    EXPECT_TRUE(Part("Hint/Mark1")->IsActiveSelf());
    EXPECT_FALSE(Part("Hint/Mark2")->IsActiveSelf());
    // Dropping on a found target again finds nothing new.
    PickAndHold("Magnifier", t2.x, t2.y);
    Release();
    EXPECT_EQ(puzzle->FoundTargets().size(), 2u);
    const Vec3 t1 = PosOf("Spot1");
    PickAndHold("Magnifier", t1.x, t1.y);
    Release();
    EXPECT_TRUE(Paused());
    EXPECT_NEAR(PosOf("Magnifier").x, t1.x, 1e-3);  // stays at the winning drop
    EXPECT_FALSE(Part("Hint")->IsActiveSelf());     // the win hides the hint
}

TEST_F(DragPuzzles, NoTargetsMeansTheFirstDropWins) {
    auto* puzzle = OpenLevel<Gameplay_Kinhlup_mutiple>(LevelOfDesign("ghosts"));
    puzzle->triggerWin.clear();
    const Vec3 start = PosOf("Magnifier");
    PickAndHold("Magnifier", start.x + 1, start.y + 1);
    Release();
    EXPECT_TRUE(Paused());
}

// A losing drop of a drag-to-answer puzzle shakes where it landed and buzzes, then goes back;
// a drop close to where it was picked, a magnifier's look and a win do neither.
TEST_F(DragPuzzles, AWrongDropShakesAndBuzzesBeforeItGoesBack) {
    auto* puzzle = OpenLevel<Gameplay_Move>(LevelOfDesign("whale"));
    platform::AudioSource* buzz = WrongSound();
    const Vec3 start = PosOf("Elephant");
    const Vec3 target = puzzle->triggerWin->transform().position();
    PickAndHold("Elephant", target.x, target.y);
    Release();
    EXPECT_TRUE(buzz->isPlaying());
    EXPECT_EQ(buzz->clip.path, "sounds/wrong.wav");
    float widest = 0;
    // Frame by frame through most of the shake.
    for (float t = 0; t < DragPuzzle::kShakeSeconds * 0.8f; t += 1.0f / 60) {
        EXPECT_NEAR(PosOf("Elephant").y, target.y, 1e-3);  // shaking where it landed
        widest = std::max(widest, std::abs(PosOf("Elephant").x - target.x));
        host->StepFrames(1);
    }
    EXPECT_GT(widest, 0.03f);
    AfterShake();
    EXPECT_EQ(PosOf("Elephant"), start);
    EXPECT_FALSE(Paused());
}

TEST_F(DragPuzzles, NoShakeNorBuzzForANearDropALookOrAWin) {
    enum class Drop { Near, Look, Win };
    for (Drop drop : {Drop::Near, Drop::Look, Drop::Win}) {
        SCOPED_TRACE(static_cast<int>(drop));
        const std::string design = drop == Drop::Look ? "ladybug" : "whale";
        const std::string part = drop == Drop::Look ? "Magnifier" : "Whale";
        auto* puzzle = OpenLevel<GameplayBase>(LevelOfDesign(design));
        platform::AudioSource* buzz = WrongSound();
        const Vec3 start = PosOf(part);
        const Vec3 target =
            dynamic_cast<DragTargetPuzzle&>(*puzzle).triggerWin->transform().position();
        const float d = DragPuzzle::kWrongDropDistance * 0.9f;
        if (drop == Drop::Near) {
            PickAndHold(part, start.x + d, start.y);
        } else if (drop == Drop::Look) {
            PickAndHold(part, target.x + 3, target.y);  // a miss
        } else {
            PickAndHold(part, target.x, target.y);
        }
        Release();
        EXPECT_FALSE(buzz->isPlaying());
        EXPECT_EQ(puzzle->HasWon(), drop == Drop::Win);
        if (drop != Drop::Win) {
            EXPECT_EQ(PosOf(part), start);  // back at once
        }
    }
}

// A new touch does not wait for a shake: the shaken object is home at once and can be taken.
TEST_F(DragPuzzles, ATouchDuringTheShakeEndsItAndCanTakeTheShakenObject) {
    OpenLevel<Gameplay_Move>(LevelOfDesign("whale"));
    const Vec3 start = PosOf("Elephant");
    PickAndHold("Elephant", start.x + 2, start.y + 1);
    Release();
    host->StepSeconds(DragPuzzle::kShakeSeconds / 3);
    ASSERT_NE(PosOf("Elephant"), start);
    Press(start.x, start.y);
    EXPECT_NEAR(PosOf("Elephant").x, start.x, 1e-3);  // home, held at drag depth
    EXPECT_NEAR(PosOf("Elephant").y, start.y, 1e-3);
    MoveTo(start.x + 0.5f, start.y);
    EXPECT_NEAR(PosOf("Elephant").x, start.x + 0.5f, 1e-3);  // held again
    MoveTo(start.x + 1.5f, start.y);
    host->StepSeconds(DragPuzzle::kShakeSeconds);  // the old shake must not pull it home
    EXPECT_NEAR(PosOf("Elephant").x, start.x + 1.5f, 1e-3);
    Release();
}

}  // namespace
