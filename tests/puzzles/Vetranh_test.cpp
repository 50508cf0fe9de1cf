// The drawing puzzle on level 8 (around the maze).
#include <algorithm>

#include "PuzzleTest.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "puzzles/Gameplay_Vetranh.h"

namespace {

using platform::Vec3;

class Vetranh : public PuzzleTest {
protected:
    Gameplay_Vetranh* Open() { return OpenLevel<Gameplay_Vetranh>("levels/level_08.json"); }
    static bool Blank(Gameplay_Vetranh* p) {
        const auto& t = *p->textureErase;
        return std::all_of(t.data(), t.data() + t.byteSize(), [](uint8_t b) { return b == 0; });
    }
    // From the mouse straight to the cheese, through the maze.
    void DrawThroughTheMaze() {
        const Vec3 m = PosOf("Mouse"), c = PosOf("Cheese");
        Press(m.x, m.y);
        DragTo(m.x, m.y, c.x, c.y, 30);
    }
};

TEST_F(Vetranh, OneStrokeAroundTheMazeWinsAndTheDrawingStays) {
    auto* p = Open();
    EXPECT_EQ(p->spriteDraw->GetSprite(), p->spriteErase.get());
    EXPECT_TRUE(Blank(p));
    const Vec3 m = PosOf("Mouse"), c = PosOf("Cheese");
    Press(m.x, m.y);
    EXPECT_TRUE(Part("Pencil")->activeSelf());
    DragTo(m.x, m.y, c.x, m.y, 30);
    DragTo(c.x, m.y, c.x, c.y, 30);
    EXPECT_EQ(p->ReachedWin(), (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(p->ReachedFalse().empty());
    Release();
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(Part("Pencil")->activeSelf());
    EXPECT_FALSE(Blank(p));
}

TEST_F(Vetranh, AStrokeThroughAWallIsWipedAndFlashesTheFailureForAMoment) {
    auto* p = Open();
    DrawThroughTheMaze();
    EXPECT_FALSE(p->ReachedFalse().empty());
    Release();
    EXPECT_TRUE(Blank(p));
    EXPECT_TRUE(p->ReachedWin().empty());
    EXPECT_TRUE(Part("Fail")->activeSelf());
    EXPECT_FALSE(Part("Pencil")->activeSelf());
    EXPECT_TRUE(Paused());  // the failure visual pauses the puzzle
    host->StepSeconds(0.35f);
    EXPECT_FALSE(Part("Fail")->activeSelf());
    EXPECT_FALSE(Paused());
}

TEST_F(Vetranh, APopupOpenedDuringTheFailureKeepsThePuzzlePaused) {
    Open();
    DrawThroughTheMaze();
    Release();
    host->StepSeconds(0.1f);
    GameSceneManager::Instance->ShowPopupSetting();
    host->StepSeconds(0.4f);
    EXPECT_FALSE(Part("Fail")->activeSelf());
    EXPECT_TRUE(GameSceneManager::Instance->IsOpenPopUp());
    EXPECT_TRUE(Paused());
}

TEST_F(Vetranh, ATouchOffEveryColliderDrawsNothingAndItsReleaseDoesNothing) {
    auto* p = Open();
    Press(0.0f, -5.2f);
    DragTo(0.0f, -5.2f, 3.0f, -5.2f);
    EXPECT_FALSE(Part("Pencil")->activeSelf());
    Release();
    EXPECT_TRUE(Blank(p));
    EXPECT_FALSE(Part("Fail")->activeSelf());
    EXPECT_FALSE(Paused());
}

}  // namespace
