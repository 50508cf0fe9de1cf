/*
 * Checks how "shape:" references become bitmaps and how their textures are shared and stored. One
 * group compares RasterizeShape with a slower per-pixel reference, on a table of edge cases and on
 * the shapes found in the content. The other loads sprites and looks at texture identity, lifetime
 * and stored size, comparing compact textures with the whole bitmap they replace. The output scale
 * is global state read while a sprite loads, so tests set it just before loading and put it back
 * to 0 afterwards.
 */
#include "platform/render/Shapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "../../../bench/ShapeReference.h"
#include "platform/Assets.h"
#include "platform/render/ShapeCache.h"
#include "platform/render/Sprite.h"

namespace {

// The texture of a drawn shape in a window showing 50 output pixels per unit (half size).
std::shared_ptr<platform::Texture2D> DrawnAtHalfSize(const char* shape) {
    platform::SetShapeOutputScale(50);
    auto tex = platform::Sprite::LoadAsset(std::string("shape:") + shape)->texture;
    // Back to 0, which means authored size; a scale left behind would change the textures that
    // later tests load.
    platform::SetShapeOutputScale(0);
    return tex;
}

// A shape drawn at half size, and the whole bitmap it stands for.
struct HalfSize {
    // AtHalfSize results are unpacked by structured bindings, which go by position, so the order
    // of these members matters.
    platform::ShapeParams shape;
    std::shared_ptr<platform::Texture2D> tex;
    platform::DecodedImage whole;
};
HalfSize AtHalfSize(const char* text) {
    HalfSize h;
    h.shape = platform::ParseShape(text);
    h.tex = DrawnAtHalfSize(text);
    // The factor has to agree with DrawnAtHalfSize: 50 output pixels per unit over the default 100
    // shape pixels per unit is 0.5. The parsed shape itself keeps its authored size.
    h.whole = platform::RasterizeShape(platform::ScaledShape(h.shape, 0.5f));
    return h;
}

// The texture holds the bitmap's two ends (endColumns each) around one middle column, which
// equals every column of the bitmap between the ends and the one next to each end.
void ExpectEndsAndMiddleOf(const platform::DecodedImage& whole, const platform::Texture2D& tex) {
    const int n = tex.endColumns();
    // Zero end columns would mean a texture that is not split. A failed ASSERT leaves just this
    // helper, and the calling test goes on.
    ASSERT_GT(n, 0);
    ASSERT_EQ(tex.width(), 2 * n + 1);
    ASSERT_EQ(tex.height(), whole.height);
    ASSERT_TRUE(tex.hasPixels());
    for (int x = 0; x < whole.width; ++x) {
        // Maps a bitmap column to its texture column. With n = 3 and a bitmap 10 wide the texture
        // has 7 columns: bitmap columns 0 to 2 map to themselves, 3 to 6 to the middle column 3,
        // and 7 to 9 to columns 4 to 6.
        const int from = x < n ? x : x >= whole.width - n ? x - (whole.width - n) + n + 1 : n;
        // The innermost column of either end must also equal the middle one, or filtering across
        // the seam would blend in a different colour. In the same example these are columns 2 and
        // 7; for other columns this repeats the first comparison.
        const int checked = x == n - 1 || x == whole.width - n ? n : from;
        for (int sx : {from, checked}) {
            for (int y = 0; y < whole.height; ++y) {
                ASSERT_EQ(0, std::memcmp(tex.data() + (size_t(y) * tex.width() + sx) * 4,
                                         &whole.rgba[(size_t(y) * whole.width + x) * 4], 4))
                    << "column " << x << " against " << sx << ", row " << y;
            }
        }
    }
}

// Largest per-channel difference between the span rasteriser and the per-pixel one.
int MaxDifference(const std::string& text) {
    std::string spriteOptions;
    // Whatever lands in spriteOptions is dropped, since only the bitmaps are compared.
    const platform::ShapeParams shape = platform::ParseShape(text, &spriteOptions);
    const platform::DecodedImage fast = platform::RasterizeShape(shape);
    const platform::DecodedImage slow = shape_reference::RasterizeShape(shape);
    EXPECT_EQ(fast.width, slow.width) << text;
    EXPECT_EQ(fast.height, slow.height) << text;
    if (fast.rgba.size() != slow.rgba.size()) {
        // One more than two bytes can differ by, so the caller's comparison with 0 fails, and the
        // loop below cannot run past the shorter buffer.
        return 256;
    }
    int worst = 0;
    for (size_t i = 0; i < fast.rgba.size(); ++i) {
        // Widened to int before subtracting, so that the sign is kept for abs.
        worst = std::max(worst, std::abs(int(fast.rgba[i]) - int(slow.rgba[i])));
    }
    return worst;
}

// Every "shape:" reference of the game's content.
std::set<std::string> ContentShapes() {
    std::set<std::string> out;
    // Captures what follows "shape:" up to the closing quote. Files are searched as plain text, so
    // a reference is found under whatever key it stands, and the set keeps one copy of repeated
    // ones.
    const std::regex ref("\"shape:([^\"]*)\"");
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(platform::AssetCache::PathOf(""))) {
        if (e.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), ref), end; it != end; ++it) {
            out.insert((*it)[1].str());
        }
    }
    return out;
}

TEST(ShapeSpans, MatchThePerPixelRasteriserOnEdgeCases) {
    // The table goes to the limits: a single pixel, odd sizes, radii larger than the box allows,
    // fractional radius, border and shadow, translucent fills and borders, and a ring as thick as
    // its diameter.
    const char* table[] = {
        "roundrect?w=1&h=1",
        "roundrect?w=2&h=3&r=5",
        "roundrect?w=41&h=20&r=8&color=#ff0000",
        "roundrect?w=40&h=21&r=30&color=#ff000080&color2=#0000ff20",
        "roundrect?w=300&h=120&r=0&border=7&borderColor=#00000080",
        "roundrect?w=260&h=220&r=36&color=#ffffff&border=6&borderColor=#d9c6a5&shadow=8",
        "roundrect?w=200&h=90&r=20&color=#ffffff55&border=3&borderColor=#112233&shadow=30",
        "roundrect?w=99&h=40&r=10&color=#ffffff00&shadow=9",
        "roundrect?w=120&h=60&r=4.5&border=0.3&borderColor=#ff00ff&shadow=2.5",
        "circle?d=1",
        "circle?d=7&color=#ffffffcc",
        "circle?w=90&h=30&color=#e03131&shadow=6",
        "bar?w=600&h=41&color=#88cc66&color2=#224411",
        "ring?d=200&t=16&color=#ffffff",
        "ring?d=121&t=10&color=#ff4d6d&shadow=12",
        "ring?d=60&t=60&color=#ff4d6d80&border=4&borderColor=#000000",
        "ring?w=180&h=100&t=3&color=#51cf66",
        "gradient?w=108&h=192&color=#fff3d6&color2=#ffd6e0",
        "gradient?w=33&h=17&r=6&color=#fff3d6&color2=#ffd6e000&border=2&shadow=3",
    };
    for (const char* shape : table) {
        EXPECT_EQ(MaxDifference(shape), 0) << shape;
    }
}

TEST(ShapeSpans, MatchThePerPixelRasteriserOnEveryContentShape) {
    const std::set<std::string> shapes = ContentShapes();
    // Guards against an empty or misplaced content folder, where the loop below would pass without
    // comparing anything.
    ASSERT_GT(shapes.size(), 20u);
    for (const std::string& shape : shapes) {
        EXPECT_EQ(MaxDifference(shape), 0) << shape;
    }
}

TEST(ShapeSharing, SameParametersShareOneTextureUntilTheLastHolderGoes) {
    auto a = platform::Sprite::LoadAsset("shape:circle?d=40&color=#ff0000");
    // The same shape with its parameters in another order. ppu and pivot belong to the sprite, so
    // with no output scale set they do not stand in the way of sharing.
    auto b = platform::Sprite::LoadAsset("shape:circle?color=#ff0000&d=40&ppu=50&pivot=0,0");
    auto other = platform::Sprite::LoadAsset("shape:circle?d=40&color=#ff0001");
    auto painted =
        platform::Sprite::LoadAsset("shape:circle?d=40&color=#ff0000", platform::AssetUse::Pixels);
    EXPECT_EQ(a->texture, b->texture);
    EXPECT_NE(a->texture, other->texture);
    EXPECT_NE(a->texture, painted->texture) << "painting must not show on the shared one";
    EXPECT_FALSE(a->texture->keepPixels);
    EXPECT_TRUE(painted->texture->keepPixels);

    // A weak pointer watches the texture without keeping it alive. That it expires once both
    // sprites are gone shows that the sharing itself holds no owning reference.
    std::weak_ptr<platform::Texture2D> shared = a->texture;
    a.reset();
    EXPECT_FALSE(shared.expired());
    b.reset();
    EXPECT_TRUE(shared.expired());
}

// A window showing 50 output pixels per unit: drawn art at 100 px per unit is stored at half
// its size and art shown larger than authored at its own; sprites keep their authored sizes.
TEST(ShapeSharing, DrawnShapesAreStoredAtTheSizeTheyAreShown) {
    const std::string card = "shape:roundrect?w=400&h=120&r=30&border=6&shadow=8&color=#ff0000";
    platform::SetShapeOutputScale(50);
    // 50 output pixels over 100 per unit halves the height from 120 to 60. At ppu=25 the ratio
    // would be 2, but drawn art is not enlarged beyond its authored size, so 120 stays.
    // AssetUse::Pixels ignores the scale, as painting needs the full 400 by 120.
    auto half = platform::Sprite::LoadAsset(card);
    auto shownLarger = platform::Sprite::LoadAsset(card + "&ppu=25");
    auto painted = platform::Sprite::LoadAsset(card, platform::AssetUse::Pixels);
    platform::SetShapeOutputScale(0);
    auto authored = platform::Sprite::LoadAsset(card);

    struct Case {
        const char* what;
        // A reference, not an owner: the sprites loaded above have to outlive the table.
        const platform::Sprite& sprite;
        int texW, texH;
    } cases[] = {{"half", *half, 2 * half->texture->endColumns() + 1, 60},
                 {"shown larger", *shownLarger, 2 * shownLarger->texture->endColumns() + 1, 120},
                 {"painted", *painted, 400, 120},
                 {"no output scale", *authored, 400, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.sprite.texture->width(), c.texW);
        EXPECT_EQ(c.sprite.texture->height(), c.texH);
        // Stored width and height vary, yet the art size and the sprite's rect stay authored, so
        // layout does not depend on the window's scale.
        EXPECT_EQ(c.sprite.texture->artWidth(), 400);
        EXPECT_EQ(c.sprite.texture->artHeight(), 120);
        EXPECT_EQ(c.sprite.rect, (platform::PixelRect{0, 0, 400, 120}));
    }
    EXPECT_NE(half->texture, authored->texture);
    // 400 authored pixels at 100 per unit, whatever the stored width.
    EXPECT_FLOAT_EQ(half->size().x, 4.0f);
    // Every length halves, so the rim, the border and the shadow keep their look.
    ExpectEndsAndMiddleOf(platform::RasterizeShape(platform::ParseShape(
                              "roundrect?w=200&h=60&r=15&border=3&shadow=4&color=#ff0000")),
                          *half->texture);
}

// Box-like shapes wider than their ends are stored as the two ends around one middle column,
// which stands for every column between them and the one on either side (for filtering).
TEST(ShapeSharing, WideBoxesAreStoredAsTheirEndsAroundOneColumn) {
    struct Case {
        const char* shape;
        bool sliced;
    } cases[] = {
        {"roundrect?w=1000&h=1250&r=60&color=#fff6e6&border=6&borderColor=#f0d9b5", true},
        {"roundrect?w=1000&h=1250&r=60&color=#fff0f6&color2=#ffdeeb", true},
        {"roundrect?w=700&h=700&r=40&color=#ffffff&border=6&borderColor=#dee2e6&shadow=10", true},
        {"roundrect?w=860&h=420&r=24&color=#2b8a3e&color2=#237032&border=16", true},
        {"bar?w=600&h=40&color=#88cc66", true},
        {"roundrect?w=1000&h=1250&r=0&color=#ffffff&border=6", true},
        {"roundrect?w=190&h=180&r=80&color=#ffe066", false},  // all corners
        {"circle?d=150&color=#ffe06666", false},
        {"ring?d=104&t=9&color=#343a40", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const auto [shape, tex, whole] = AtHalfSize(c.shape);
        // shape still has its authored size while whole is at half size, so this compares against
        // the full width, and the unsplit case below against the halved one.
        EXPECT_EQ(tex->artWidth(), shape.width);
        // endColumns is 0 for a texture stored whole.
        EXPECT_EQ(tex->endColumns() > 0, c.sliced);
        if (c.sliced) {
            ExpectEndsAndMiddleOf(whole, *tex);
        } else {
            EXPECT_EQ(tex->width(), whole.width);
        }
    }
}

// Square-cornered boxes without border or shadow are one column stretched over their width,
// equal row for row to the inner columns of the whole bitmap.
TEST(ShapeSharing, PlainBoxesAreStoredAsOneColumn) {
    struct Case {
        const char* shape;
        bool column;
    } cases[] = {{"gradient?w=1080&h=1920&color=#7B6CF6&color2=#B388FF", true},
                 {"roundrect?w=1000&h=1250&r=0&color=#ffffff80", true},
                 {"roundrect?w=1000&h=1250&r=0&color=#ffffff&border=6", false},
                 {"roundrect?w=380&h=130&r=36&color=#F1F0F7", false},
                 {"gradient?w=300&h=200&color=#000000&color2=#ffffff&shadow=8", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        const auto [shape, tex, whole] = AtHalfSize(c.shape);
        EXPECT_EQ(tex->artWidth(), shape.width);
        EXPECT_EQ(tex->height(), whole.height);
        // An ASSERT, because the loop below steps through the texture as if a row were a single
        // pixel.
        ASSERT_EQ(tex->width(), c.column ? 1 : 2 * tex->endColumns() + 1);
        if (!c.column) {
            continue;
        }
        // Samples both sides and the middle, leaving out the outermost columns, as only inner ones
        // are promised to match. For a bitmap 540 wide these are columns 1, 270 and 538.
        for (int x : {1, whole.width / 2, whole.width - 2}) {
            for (int y = 0; y < whole.height; ++y) {
                ASSERT_EQ(0, std::memcmp(tex->data() + size_t(y) * 4,
                                         &whole.rgba[(size_t(y) * whole.width + x) * 4], 4))
                    << "column " << x << ", row " << y;
            }
        }
    }
}

}  // namespace
