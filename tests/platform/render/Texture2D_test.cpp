/*
 * Checks how a texture maps bottom-up pixel coordinates to top-down rows and merges changed areas
 * into one pending upload, then how shape texts are parsed, drawn and turned into sprites. A shape
 * text carries both the drawing's own keys and the sprite's options, so the last cases follow it
 * through the parser and then through the sprite loader.
 */
#include "platform/render/Texture2D.h"

#include <gtest/gtest.h>

#include "platform/Assets.h"
#include "platform/render/Shapes.h"
#include "platform/render/Sprite.h"

namespace {

using platform::PixelRect;
using platform::Texture2D;

TEST(Texture2DTest, PixelsAreBottomUpAndStoredTopDown) {
    Texture2D t(4, 3);
    t.SetPixel(1, 0, {1, 0, 0, 1});  // bottom row
    // With height 3, y = 0 is stored in row 3 - 1 - 0 = 2. At four bytes a pixel, x = 1 starts at
    // byte 4, so byte 4 is red and byte 7 alpha.
    const uint8_t* bottomRow = t.data() + 2 * t.rowBytes();
    EXPECT_EQ(bottomRow[4], 255);
    EXPECT_EQ(bottomRow[7], 255);
    EXPECT_EQ(t.GetPixel(1, 0).r, 1.0f);
    EXPECT_EQ(t.BottomRow(0), bottomRow);
    // Reads clamp, writes outside are ignored.
    EXPECT_EQ(t.GetPixel(-5, -5).a, 0.0f);
    // Were this write clamped as reads are, it would land on (3, 2), the pixel read next.
    t.SetPixel(9, 9, {1, 1, 1, 1});
    EXPECT_EQ(t.GetPixel(3, 2).a, 0.0f);
}

TEST(Texture2DTest, ApplyRecordsOneUploadRectangleUntilTaken) {
    Texture2D t(64, 32);
    EXPECT_TRUE(t.PendingUpload().Empty());
    t.Apply(4, 0, 8, 2);      // bottom-left area: top-down rows 30..31
    t.Apply(-10, 30, 5, 10);  // clipped to x 0..-5 -> nothing
    EXPECT_EQ(t.PendingUpload(), (PixelRect{4, 30, 8, 2}));
    t.Apply(20, 10, 4, 4);  // rows 18..21
    // The union spans x 4..23 and rows 18..31, so it also covers pixels that neither call named.
    EXPECT_EQ(t.TakePendingUpload(), (PixelRect{4, 18, 20, 14}));
    EXPECT_TRUE(t.PendingUpload().Empty());
    t.Apply();
    EXPECT_EQ(t.TakePendingUpload(), (PixelRect{0, 0, 64, 32}));
}

TEST(ShapeTest, RoundRectIsAntiAliasedAndOpaqueInside) {
    auto img =
        platform::RasterizeShape(platform::ParseShape("roundrect?w=40&h=20&r=8&color=#ff0000"));
    auto alpha = [&](int x, int y) { return img.rgba[(size_t(y) * img.width + x) * 4 + 3]; };
    EXPECT_EQ(alpha(20, 10), 255);
    EXPECT_EQ(alpha(0, 0), 0);  // the rounded corner is cut away
    EXPECT_GT(alpha(20, 0), 100);
    EXPECT_EQ(img.rgba[(size_t(10) * 40 + 20) * 4 + 0], 255);
}

TEST(ShapeTest, BadShapesNameWhatIsWrong) {
    const std::pair<const char*, const char*> cases[] = {
        {"blob?w=3", "unknown shape"},
        {"circle?d=abc", "'d'"},
        {"circle?d=10&color=#12", "colour"},
        {"roundrect?w=0&h=10", "size"},
        {"roundrect?w=10&h=10&wobble=2", "wobble"},
        {"circle?d=10&color", "'color' has no value"},
    };
    for (const auto& [text, fragment] : cases) {
        try {
            platform::ParseShape(text);
            ADD_FAILURE() << text << " parsed";
        } catch (const std::runtime_error& e) {
            // Only a fragment is compared, so the wording around it may change.
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos)
                << text << ": " << e.what();
        }
    }
}

TEST(ShapeTest, EmptyPairsAreSkippedAndSpriteOptionsPassedOnInOrder) {
    std::string rest;
    // Keys the shape doesn't use come back in rest, joined without the empty pairs.
    const auto s = platform::ParseShape("circle?&d=12&&ppu=50&pivot=0,1&", &rest);
    EXPECT_EQ(s.width, 12);
    EXPECT_EQ(rest, "ppu=50&pivot=0,1");
}

TEST(SpriteTest, ShapeReferenceTakesPixelsPerUnitAndPivot) {
    // 300 / 150 = 2 units wide and 60 / 150 = 0.4 high; pivot (0,1) is the top left corner, so the
    // bounds start 0.4 below it.
    auto s = platform::Sprite::LoadAsset("shape:bar?w=300&h=60&color=#88cc66&ppu=150&pivot=0,1");
    EXPECT_FLOAT_EQ(s->size().x, 2);
    EXPECT_FLOAT_EQ(s->size().y, 0.4f);
    const auto b = s->localBounds();
    EXPECT_FLOAT_EQ(b.x, 0);
    EXPECT_FLOAT_EQ(b.y, -0.4f);
    EXPECT_THROW(platform::Sprite::LoadAsset("sprites/missing.png"), std::runtime_error);
    EXPECT_THROW(platform::Sprite::LoadAsset("shape:bar?w=30&h=6&ppu=-1"), std::runtime_error);
    EXPECT_THROW(platform::Sprite::LoadAsset("shape:bar?w=30&h=6&ppu"), std::runtime_error);
}

}  // namespace
