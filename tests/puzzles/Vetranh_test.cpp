// The drawing puzzle on level 8 (around the maze).
#include <algorithm>

#include "../../bench/BrushReference.h"
#include "PuzzleTest.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "puzzles/Gameplay_Vetranh.h"
#include "puzzles/TextureAccess.h"

namespace {

using platform::Vec3;

// Stroke ends come from the level's own Mouse and Cheese parts, so the tests follow the level's
// layout. The fixed points (0, -5.2) and (0, 3) are places where no collider lies.
class Vetranh : public PuzzleTest {
protected:
    Gameplay_Vetranh* Open() { return OpenLevel<Gameplay_Vetranh>(LevelOfDesign("maze")); }
    static bool Blank(Gameplay_Vetranh* p) { return PuzzleTest::Blank(*p->textureErase); }
    // From the mouse straight to the cheese, through the maze.
    void DrawThroughTheMaze() {
        // The press is still held on return. The stroke is judged at the release, so callers can
        // look at the reached points first and must call Release() themselves.
        const Vec3 m = PosOf("Mouse"), c = PosOf("Cheese");
        Press(m.x, m.y);
        DragTo(m.x, m.y, c.x, c.y, 30);
    }
    // Takes a world position, not a pixel. 0 means nothing is drawn there and 255 means full ink.
    static int AlphaAt(Gameplay_Vetranh* p, float x, float y) {
        return PuzzleTest::AlphaAt(*p, p->tranSpriteErase.Get(), *p->spriteErase.get(),
                                   *p->textureErase, x, y);
    }
};

TEST_F(Vetranh, OneStrokeAroundTheMazeWinsAndTheDrawingStays) {
    auto* p = Open();
    // The renderer must show the very sprite whose texture the pen paints, or the strokes would
    // change pixels nobody sees.
    EXPECT_EQ(p->spriteDraw->GetSprite(), p->spriteErase.get());
    EXPECT_TRUE(Blank(p));
    const Vec3 m = PosOf("Mouse"), c = PosOf("Cheese");
    Press(m.x, m.y);
    EXPECT_TRUE(Part("Pencil")->IsActiveSelf());
    // Two straight legs with the corner at the cheese's x and the mouse's y. The direct diagonal
    // would cross the walls and collect false points.
    DragTo(m.x, m.y, c.x, m.y, 30);
    DragTo(c.x, m.y, c.x, c.y, 30);
    // The reached lists hold indices into the trigger lists, so {0, 1} means both win points. They
    // fill during the drag, before the release decides.
    EXPECT_EQ(p->ReachedWin(), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(p->ReachedFalse().empty());
    Release();
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(Part("Pencil")->IsActiveSelf());
    EXPECT_FALSE(Blank(p));
}

// One press and one fast frame across the maze, against the plain loop on the same pixels.
TEST_F(Vetranh, PenBrushPaintsAndReachesWhatThePlainLoopDoes) {
    auto* p = Open();
    // Copied before the press, so the reference strokes start from the same blank pixels as the
    // puzzle's.
    PixelCopy ref(*p->textureErase);
    // Uses the puzzle's own transform, scale and sprite size, so the points land in the pixel
    // space of the copied texture.
    auto toPixel = [p](Vec3 w) {
        return texture_access::WorldToPixel(p->tranSpriteErase.Get(), {w.x, w.y}, p->pixelPerUnit,
                                            texture_access::RectSize(*p->spriteErase.get()));
    };
    std::vector<platform::Vec2> win, fls;
    for (const auto& t : p->listTransTriggerWin) {
        win.push_back(toPixel(t->transform().position()));
    }
    for (const auto& t : p->listTransTriggerFalse) {
        fls.push_back(toPixel(t->transform().position()));
    }
    std::vector<int> reachedWin, reachedFalse;
    // Each set points at a list of points and at its result list. Both Stroke calls below
    // therefore add to the same results, as the puzzle does over its two frames.
    std::vector<brush::TriggerSet> sets{{&win, &reachedWin}, {&fls, &reachedFalse}};
    const Vec3 m = PosOf("Mouse"), c = PosOf("Cheese");
    Press(m.x, m.y);
    // Read back from the input rather than taken from m: the trip through screen coordinates can
    // shift the position slightly, and the pixels are compared exactly.
    const platform::Vec2 a = toPixel(puzzle_input::WorldPoint());
    MoveTo(c.x, c.y);
    const platform::Vec2 b = toPixel(puzzle_input::WorldPoint());
    brush_reference::Stroke(ref.view, {0, 0}, a, 5, p->Pen_Width, {}, p->snapSensitivity, sets);
    brush_reference::Stroke(ref.view, a, b, 5, p->Pen_Width, {}, p->snapSensitivity, sets);
    EXPECT_TRUE(ref.SameAs(*p->textureErase));
    EXPECT_EQ(p->ReachedWin(), reachedWin);
    EXPECT_EQ(p->ReachedFalse(), reachedFalse);
    // Guards the comparison itself: the fast frame must cross at least four false points, or two
    // empty lists would match and prove nothing.
    EXPECT_GT(reachedFalse.size(), 3u);
}

TEST_F(Vetranh, AStrokeThroughAWallIsWipedAndFlashesTheFailureForAMoment) {
    auto* p = Open();
    DrawThroughTheMaze();
    EXPECT_FALSE(p->ReachedFalse().empty());
    Release();
    EXPECT_TRUE(Blank(p));
    EXPECT_TRUE(p->ReachedWin().empty());
    EXPECT_TRUE(Part("Fail")->IsActiveSelf());
    EXPECT_FALSE(Part("Pencil")->IsActiveSelf());
    EXPECT_TRUE(Paused());  // the failure visual pauses the puzzle
    host->StepSeconds(0.35f);
    EXPECT_FALSE(Part("Fail")->IsActiveSelf());
    EXPECT_FALSE(Paused());
}

TEST_F(Vetranh, APopupOpenedDuringTheFailureKeepsThePuzzlePaused) {
    Open();
    DrawThroughTheMaze();
    Release();
    // The popup opens 0.1 s into the failure visual. At 0.5 s the visual is gone, so the pause
    // still seen belongs to the popup and the visual's end must not lift it.
    host->StepSeconds(0.1f);
    GameSceneManager::Instance->ShowPopupSetting();
    host->StepSeconds(0.4f);
    EXPECT_FALSE(Part("Fail")->IsActiveSelf());
    EXPECT_TRUE(GameSceneManager::Instance->IsOpenPopUp());
    EXPECT_TRUE(Paused());
}

TEST_F(Vetranh, AWinDuringTheFailureVisualStaysPaused) {
    auto* p = Open();
    DrawThroughTheMaze();
    Release();
    host->StepSeconds(0.1f);
    // Won directly while the visual still runs. Its end, within the next 0.3 s, must not resume a
    // finished level.
    p->Win();
    host->StepSeconds(0.3f);
    EXPECT_FALSE(Part("Fail")->IsActiveSelf());
    EXPECT_TRUE(Paused());
}

TEST_F(Vetranh, TheWipeIsOneCopyOfTheBlankBytesAndOneUpload) {
    auto* p = Open();
    const auto& t = *p->textureErase;
    const Vec3 m = PosOf("Mouse");
    Press(m.x, m.y);
    // The texture's version rises once per upload, so the differences below count uploads, however
    // many stamps a frame makes.
    uint64_t before = t.version();
    MoveTo(m.x + 4, m.y + 3);  // one frame, a hundred stamps
    EXPECT_EQ(t.version(), before + 1);
    EXPECT_FALSE(Blank(p));
    before = t.version();
    Release();
    EXPECT_EQ(t.version(), before + 1);
    EXPECT_TRUE(Blank(p));
}

TEST_F(Vetranh, TheAnswerTakesOneStroke) {
    auto* p = Open();
    const Vec3 m = PosOf("Mouse"), c = PosOf("Cheese");
    Press(m.x, m.y);
    DragTo(m.x, m.y, c.x, m.y, 30);
    Release();  // the first half alone fails and is wiped
    EXPECT_TRUE(Part("Fail")->IsActiveSelf());
    EXPECT_TRUE(p->ReachedWin().empty());
    host->StepSeconds(0.35f);
    // The second half cannot start where the first ended: no collider there.
    Press(c.x, m.y);
    DragTo(c.x, m.y, c.x, c.y, 30);
    // The pencil stays hidden because no stroke began, so the release has nothing to judge. A
    // judged failure would have paused the puzzle.
    EXPECT_FALSE(Part("Pencil")->IsActiveSelf());
    Release();
    EXPECT_TRUE(Blank(p));
    EXPECT_FALSE(Paused());
}

TEST_F(Vetranh, WithoutPointsTheFirstReleaseWinsEvenWithoutAStroke) {
    // With both lists empty there is nothing left to reach and nothing to avoid, so the release
    // wins. With its points in place, the level ignores a release after a press at this same spot.
    OpenLevel<Gameplay_Vetranh>(LevelOfDesign("maze"), [](Gameplay_Vetranh& v) {
        v.listTransTriggerWin.clear();
        v.listTransTriggerFalse.clear();
    });
    Press(0.0f, -5.2f);
    EXPECT_FALSE(Paused());
    Release();
    EXPECT_TRUE(Paused());
}

TEST_F(Vetranh, AReleaseDuringAPauseIsNotSeenSoTheNextTouchDrawsAnywhere) {
    auto* p = Open();
    const Vec3 m = PosOf("Mouse");
    Press(m.x, m.y);
    DragTo(m.x, m.y, m.x + 1, m.y, 4);
    // Pauses the puzzle just for the release, so the stroke is still open when play resumes.
    GameSceneManager::Instance->isFinish = true;
    Release();
    GameSceneManager::Instance->isFinish = false;
    // Had the release been seen, one win point out of two would have failed: the list would be
    // empty and Fail showing.
    EXPECT_EQ(p->ReachedWin(), (std::vector<int32_t>{0}));  // kept
    EXPECT_FALSE(Part("Fail")->IsActiveSelf());
    EXPECT_EQ(AlphaAt(p, 0.0f, 3.0f), 0);
    Press(0.0f, 3.0f);  // on no collider
    EXPECT_TRUE(Part("Pencil")->IsActiveSelf());
    EXPECT_EQ(AlphaAt(p, 0.0f, 3.0f), 255);
}

TEST_F(Vetranh, ATouchOffEveryColliderDrawsNothingAndItsReleaseDoesNothing) {
    auto* p = Open();
    Press(0.0f, -5.2f);
    DragTo(0.0f, -5.2f, 3.0f, -5.2f);
    EXPECT_FALSE(Part("Pencil")->IsActiveSelf());
    Release();
    EXPECT_TRUE(Blank(p));
    EXPECT_FALSE(Part("Fail")->IsActiveSelf());
    EXPECT_FALSE(Paused());
}

}  // namespace
