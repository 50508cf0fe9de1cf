/*
 * Checks the stored textures in which a sprite's alpha already has its masks worked in. The
 * fixture sets up one cover and one mask, and AlphaAt asks MaskBakes for the bake, which may be
 * made anew or reused. The first test looks at the alpha itself, the others at the bakes()
 * counter. EndFrame closes a frame and decides which bakes survive.
 */
#include "platform/render/MaskBake.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/World.h"
#include "platform/render/SpriteRenderer.h"
#include "support/TestHost.h"

namespace {

using platform::SpriteMaskInteraction;

// A 40x40 cover at 10 texels per unit with a 2-unit square mask over its centre; the mask's
// own texture, so that tests can paint it.
class MaskBakeTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartEmpty();
        auto& w = host->world();
        cover = w.CreateObject("Cover")->AddComponent<platform::SpriteRenderer>();
        cover->SetSprite(platform::Sprite::Create(
            std::make_shared<platform::Texture2D>(40, 40, platform::Color{1, 0, 0, 1}),
            {0.5f, 0.5f}, 10));
        cover->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
        hole = std::make_shared<platform::Texture2D>(20, 20, platform::Color{1, 1, 1, 1});
        mask = w.CreateObject("Hole")->AddComponent<platform::SpriteMask>();
        mask->SetSprite(platform::Sprite::Create(hole, {0.5f, 0.5f}, 10));
        masks = {mask};
    }
    // The baked alpha at a texel of the cover (bottom-up).
    int AlphaAt(int x, int y) {
        // Counts as a use of the bake in the current frame even where the caller ignores the
        // alpha. A null result gives -1, which no real alpha equals.
        platform::Texture2D* t = bakes.Get(*cover, masks);
        return t ? t->BottomRow(y)[x * 4 + 3] : -1;
    }
    platform::SpriteRenderer* cover = nullptr;
    platform::SpriteMask* mask = nullptr;
    std::shared_ptr<platform::Texture2D> hole;
    std::vector<platform::SpriteMask*> masks;
    platform::MaskBakes bakes;
};

TEST_F(MaskBakeTest, KeepsAlphaOutsideOrInsideTheMask) {
    EXPECT_EQ(AlphaAt(20, 20), 0);    // under the mask
    EXPECT_EQ(AlphaAt(2, 20), 255);   // beside it
    EXPECT_EQ(AlphaAt(20, 38), 255);  // above it
    cover->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    EXPECT_EQ(AlphaAt(20, 20), 255);
    EXPECT_EQ(AlphaAt(2, 20), 0);
    // Turned 45 degrees, the square reaches 1.41 units along the axes but not its old corners.
    EXPECT_EQ(AlphaAt(33, 20), 0);    // 1.35 units right of the centre
    EXPECT_EQ(AlphaAt(28, 28), 255);  // (0.85, 0.85)
    // Texel 33 has its centre at (33.5 - 20) / 10 = 1.35 units: outside the unturned half side of
    // 1, inside the half diagonal of 1.41. For texel (28, 28), 0.85 + 0.85 = 1.7 exceeds 1.41, so
    // turning uncovers it.
    mask->transform().localRotation = 45;
    EXPECT_EQ(AlphaAt(33, 20), 255);
    EXPECT_EQ(AlphaAt(28, 28), 0);
}

TEST_F(MaskBakeTest, BakesAgainOnlyWhenTheSpriteTheMaskOrWhereTheyStandChanges) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool bakesAgain;
    };
    // The changes pile up, as nothing is reset between cases, so their order matters: the last one
    // clears the masks of a cover already turned and set to VisibleInsideMask.
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"the cover's colour (applied when drawn)",
         [&] {
             cover->color = {0, 1, 0, 1};
         },
         false},
        {"the cover flipped (applied when drawn)", [&] { cover->flipX = true; }, false},
        {"the mask moved",
         [&] {
             mask->transform().localPosition = {0.5f, 0, 0};
         },
         true},
        {"the cover turned", [&] { cover->transform().localRotation = 10; }, true},
        {"the mask painted",
         [&] {
             hole->SetPixel(3, 3, {1, 1, 1, 0});
             hole->Apply();
         },
         true},
        {"the cover's texture painted", [&] { cover->GetSprite()->texture->Apply(); }, true},
        {"the other way round",
         [&] { cover->maskInteraction = SpriteMaskInteraction::VisibleInsideMask; }, true},
        {"no mask any more", [&] { masks.clear(); }, true},
    };
    for (const Case& c : cases) {
        // Brings the bake up to date first, so that the count taken next covers the case's own
        // change alone.
        AlphaAt(0, 0);
        const uint64_t before = bakes.bakes();
        c.change();
        AlphaAt(0, 0);
        EXPECT_EQ(bakes.bakes() - before, c.bakesAgain ? 1u : 0u) << c.what;
        bakes.EndFrame();
    }
}

TEST_F(MaskBakeTest, ASpriteNotDrawnInAFrameLosesItsBake) {
    AlphaAt(0, 0);
    bakes.EndFrame();
    AlphaAt(0, 0);
    bakes.EndFrame();
    EXPECT_EQ(bakes.bakes(), 1u);
    // Both frames before this one used the bake, so it lived on. Here no Get comes between two
    // EndFrame calls, which drops it and makes the next read bake a second time.
    bakes.EndFrame();  // a frame without the cover
    AlphaAt(0, 0);
    EXPECT_EQ(bakes.bakes(), 2u);
}

}  // namespace
