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

}  // namespace
