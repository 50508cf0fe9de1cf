// The scratch-off puzzle on level 5 (the zebra in disguise).
#include <algorithm>

#include "../../bench/BrushReference.h"
#include "PuzzleTest.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "puzzles/Gameplay_Erase.h"
#include "puzzles/TextureAccess.h"

namespace {

using platform::Vec3;

class Erase : public PuzzleTest {
protected:
    // The zebra level, cut to its first three trigger points: the cases below are drawn on
    // those three (the level needs more of the body scratched). Without its eraser the finger
    // rubs; WithTheLevelsSponge keeps it.
    Gameplay_Erase* Open(bool sponge = false) {
        return OpenLevel<Gameplay_Erase>(LevelOfDesign("zebra"), [sponge](Gameplay_Erase& e) {
            e.listTranformTriggerWins.resize(3);
            e.hints.resize(3);
            if (!sponge) {
                e.eraser = nullptr;
            }
        });
    }
    // Alpha of the mask texture under a world point.
    static int AlphaAt(Gameplay_Erase* p, float x, float y) {
        return PuzzleTest::AlphaAt(*p, p->tran_SpriteErase.Get(), *p->sprite_Erase.get(),
                                   *p->texture_Erase, x, y);
    }
    static bool Blank(Gameplay_Erase* p) { return PuzzleTest::Blank(*p->texture_Erase); }
};

TEST_F(Erase, StartsWithAnEmptyMaskOnTheSpritesOwnTexture) {
    auto* p = Open();
    ASSERT_TRUE(p->texture_Erase);
    EXPECT_EQ(p->texture_Erase, p->sprite_Erase->texture);
    EXPECT_TRUE(Blank(p));
    EXPECT_EQ(p->spriteMask_SpriteErase->GetSprite(), p->sprite_Erase.get());
    EXPECT_EQ(p->listPixelTriggerWin.size(), 3u);
}

TEST_F(Erase, TriggersCountWhilePaintingButTheLevelIsWonOnlyAtTheRelease) {
    auto* p = Open();
    const Vec3 t0 = PosOf("Trigger0"), t1 = PosOf("Trigger1"), t2 = PosOf("Trigger2");
    Press(t0.x - 0.6f, t0.y);
    DragTo(t0.x - 0.6f, t0.y, t0.x + 0.6f, t0.y);
    DragTo(t0.x + 0.6f, t0.y, t2.x + 0.05f, t2.y);
    DragTo(t2.x + 0.05f, t2.y, t1.x - 0.05f, t1.y);
    EXPECT_EQ(p->listIDTriggerWin, (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(AlphaAt(p, t1.x, t1.y), 255);
    EXPECT_FALSE(Paused());
    Release();
    EXPECT_TRUE(Paused());
}

TEST_F(Erase, PartialScratchKeepsPlayingAndTheHintShowsTheFirstMissingMarker) {
    auto* p = Open();
    Part("Hint")->SetActive(true);
    const Vec3 t0 = PosOf("Trigger0"), t2 = PosOf("Trigger2");
    Press(t0.x, t0.y);
    DragTo(t0.x, t0.y, t2.x + 0.05f, t2.y);
    Release();
    EXPECT_EQ(p->listIDTriggerWin, (std::vector<int32_t>{0, 2}));
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Part("Hint/Mark0")->IsActiveSelf());
    EXPECT_TRUE(Part("Hint/Mark1")->IsActiveSelf());
    EXPECT_FALSE(Part("Hint/Mark2")->IsActiveSelf());
}

TEST_F(Erase, WithoutTriggersTheFirstReleaseWins) {
    auto* p = Open();
    p->listPixelTriggerWin.clear();
    Press(3.0f, -0.6f);
    EXPECT_FALSE(Paused());
    Release();
    EXPECT_TRUE(Paused());
}

TEST_F(Erase, ALooseObjectIsDraggedAfterOneStampAndSpringsBack) {
    auto* p = Open();
    const Vec3 sponge = PosOf("Sponge");
    // The sponge sits below the scratch area; move it over so its first stamp shows.
    Part("Sponge")->transform().SetPosition({-3.0f, -0.6f, 0});
    Press(-3.0f, -0.6f);
    EXPECT_EQ(AlphaAt(p, -3.0f, -0.6f), 255);  // painting comes before the pick
    DragTo(-3.0f, -0.6f, -1.0f, -0.6f);
    EXPECT_NEAR(PosOf("Sponge").x, -1.0f, 1e-3);
    EXPECT_FLOAT_EQ(PosOf("Sponge").z, 0);
    EXPECT_EQ(AlphaAt(p, -1.5f, -0.6f), 0);  // no stroke while dragging
    Release();
    EXPECT_NEAR(PosOf("Sponge").x, -3.0f, 1e-3);
    EXPECT_NE(PosOf("Sponge").x, sponge.x);  // back where it was picked, not where authored
}

// With an eraser only the tool rubs, under itself: a bare finger over the paint leaves it,
// the sponge carried there rubs from where it is held, and it counts the points it passes.
TEST_F(Erase, WithTheLevelsSpongeOnlyTheSpongeRubs) {
    auto* p = Open(true);
    ASSERT_TRUE(p->eraser);
    const Vec3 t0 = PosOf("Trigger0"), t2 = PosOf("Trigger2"), sponge = PosOf("Sponge");
    Press(t0.x - 0.6f, t0.y);
    DragTo(t0.x - 0.6f, t0.y, t2.x, t2.y);
    Release();
    EXPECT_TRUE(Blank(p));
    EXPECT_TRUE(p->listIDTriggerWin.empty());
    // Held still on the paint, it rubs there at once.
    Part("Sponge")->transform().SetPosition({t0.x, t0.y, 0});
    Press(t0.x, t0.y);
    host->StepFrames(1);
    EXPECT_EQ(AlphaAt(p, t0.x, t0.y), 255);
    EXPECT_EQ(p->listIDTriggerWin, (std::vector<int32_t>{0}));
    DragTo(t0.x, t0.y, t2.x, t2.y);
    EXPECT_EQ(AlphaAt(p, t2.x, t2.y), 255);
    EXPECT_EQ(p->listIDTriggerWin, (std::vector<int32_t>{0, 2}));
    Release();
    EXPECT_NE(PosOf("Sponge"), sponge);
}

TEST_F(Erase, StrokesAtTheEdgeNeitherWrapNorClampAndOutsideTriggersStillCount) {
    auto* p = Open();
    const auto& t = *p->texture_Erase;
    // Pixel (5, 200) of the 900 x 420 area; a trigger 15 pixels to its left, off the texture.
    p->listPixelTriggerWin = {{-10, 200}};
    const Vec3 w = p->tran_SpriteErase->transform().TransformPoint(
        {(5 - 450) / 100.0f, (200 - 210) / 100.0f, 0});
    Press(w.x, w.y);
    EXPECT_EQ(p->listIDTriggerWin, (std::vector<int32_t>{0}));
    const auto px = texture_access::Pixels(*p->texture_Erase);
    EXPECT_EQ(px.At(0, 200)[3], 255);
    for (int y = 160; y <= 240; ++y) {
        ASSERT_EQ(px.At(t.width() - 1, y)[3], 0) << y;  // nothing wrapped round
    }
    Release();
    EXPECT_TRUE(Paused());
}

// A press, a frame of less than one step and two fast ones, against the plain loop on the same
// pixels.
TEST_F(Erase, PenBrushPaintsAndReachesWhatThePlainLoopDoes) {
    auto* p = Open();
    PixelCopy ref(*p->texture_Erase);
    std::vector<platform::Vec2> triggers = p->listPixelTriggerWin;
    std::vector<int> reached;
    std::vector<brush::TriggerSet> sets{{&triggers, &reached}};
    auto toPixel = [p](Vec3 w) {
        return texture_access::WorldToPixel(p->tran_SpriteErase.Get(), {w.x, w.y}, p->pixelPerUnit,
                                            texture_access::RectSize(*p->sprite_Erase.get()));
    };
    const Vec3 t0 = PosOf("Trigger0"), t1 = PosOf("Trigger1");
    platform::Vec2 prev{0, 0};
    auto follow = [&] {
        const platform::Vec2 c = toPixel(puzzle_input::WorldPoint());
        brush_reference::Stroke(ref.view, prev, c, p->stepCount, p->penWidth, {}, p->snapSensivity,
                                sets);
        prev = c;
    };
    Press(t0.x - 0.9f, t0.y);
    follow();
    MoveTo(t0.x - 0.8f, t0.y);  // less than one step
    follow();
    MoveTo(t0.x + 0.5f, t0.y);  // over trigger 0
    follow();
    MoveTo(t1.x, t1.y - 0.3f);
    follow();
    EXPECT_TRUE(ref.SameAs(*p->texture_Erase));
    EXPECT_EQ(p->listIDTriggerWin, reached);
    EXPECT_FALSE(reached.empty());
}

TEST_F(Erase, OneUploadPerFrameHoweverManyStamps) {
    auto* p = Open();
    const auto& t = *p->texture_Erase;
    Press(-3.0f, -0.6f);
    uint64_t before = t.version();
    MoveTo(3.0f, -0.6f);  // 600 pixels: 30 stamps at stepCount 20
    EXPECT_EQ(t.version(), before + 1);
    EXPECT_EQ(AlphaAt(p, 0.0f, -0.6f), 255);
    before = t.version();
    Release();
    EXPECT_EQ(t.version(), before);  // the release paints nothing
}

TEST(WorldToPixel, RoundsHalvesToEven) {
    struct Case {
        float width;
        float expected;
    };
    // The local origin lands on the rectangle's centre, width * 0.5.
    for (const Case& c : {Case{21, 10}, Case{23, 12}, Case{-5, -2}, Case{7, 4}, Case{10, 5}}) {
        EXPECT_EQ(texture_access::WorldToPixel(nullptr, {0, 0}, 100, {c.width, c.width}).x,
                  c.expected)
            << c.width;
    }
    EXPECT_EQ(texture_access::WorldToPixel(nullptr, {0.25f, -0.5f}, 100, {100, 100}),
              (platform::Vec2{75, 0}));
}

}  // namespace
