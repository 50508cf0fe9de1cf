#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/render/ShapeCache.h"
#include "platform/render/Shapes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/GlWindow.h"
#include "support/TestHost.h"

namespace {

using platform::SpriteMaskInteraction;

// 108x192 pixels: the reference screen at a tenth, so 10 pixels per world unit.
constexpr int kW = 108, kH = 192;

class MaskTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartEmpty();
        platform::Screen::width = kW;
        platform::Screen::height = kH;
        auto& w = host->world();
        auto* cam = w.CreateObject("Camera")->AddComponent<platform::Camera>();
        cam->background = {0, 0, 1, 1};
        cam->transform().localPosition = {0, 0, -10};
        cover = w.CreateObject("Cover")->AddComponent<platform::SpriteRenderer>();
        auto tex = std::make_shared<platform::Texture2D>(40, 40, platform::Color{1, 0, 0, 1});
        cover->SetSprite(platform::Sprite::Create(tex, {0.5f, 0.5f}, 10));
        hole = w.CreateObject("Hole")->AddComponent<platform::SpriteMask>();
        hole->SetSprite(platform::Sprite::LoadAsset("shape:circle?d=20&ppu=10"));
    }
    // Draws the frame and returns the pixel at world (x, y) as 0xRRGGBB.
    uint32_t PixelAt(platform::sdl::SdlRenderer& r, float x, float y) {
        r.DrawWorld(host->world());
        const auto img = r.ReadPixels();
        const int px = static_cast<int>(kW / 2 + x * 10), py = static_cast<int>(kH / 2 - y * 10);
        const uint8_t* p = &img.rgba[(size_t(py) * img.width + px) * 4];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    void ExpectBothDirections(platform::sdl::SdlRenderer& r) {
        constexpr uint32_t red = 0xFF0000, blue = 0x0000FF;
        cover->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
        EXPECT_EQ(PixelAt(r, 0, 0), blue);    // the hole shows the background
        EXPECT_EQ(PixelAt(r, 1.5f, 0), red);  // the cover around it stays
        EXPECT_EQ(PixelAt(r, 3, 0), blue);    // beyond the cover
        cover->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
        EXPECT_EQ(PixelAt(r, 0, 0), red);
        EXPECT_EQ(PixelAt(r, 1.5f, 0), blue);
        EXPECT_EQ(PixelAt(r, 0, 1.6f), blue);
        cover->maskInteraction = SpriteMaskInteraction::None;
        EXPECT_EQ(PixelAt(r, 0, 0), red);
    }
    platform::SpriteRenderer* Add(const char* name, int w, int h, platform::Color fill,
                                  platform::Vec2 at, int order, SpriteMaskInteraction mask) {
        auto* sr = host->world().CreateObject(name)->AddComponent<platform::SpriteRenderer>();
        sr->SetSprite(platform::Sprite::Create(std::make_shared<platform::Texture2D>(w, h, fill),
                                               {0.5f, 0.5f}, 10));
        sr->transform().localPosition = {at.x, at.y, 0};
        sr->sortingOrder = order;
        sr->maskInteraction = mask;
        return sr;
    }
    // The cover, an unmasked bar over it, and a masked patch over both: the masked sprites on
    // either side of the bar are masked apart, and the bar stays between them.
    void ExpectMaskedAroundAnUnmaskedOne(platform::sdl::SdlRenderer& r) {
        constexpr uint32_t red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00, yellow = 0xFFFF00;
        cover->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
        Add("Bar", 60, 6, {0, 1, 0, 1}, {0, 0}, 1, SpriteMaskInteraction::None);
        Add("Patch", 20, 20, {1, 1, 0, 1}, {0, 0.8f}, 2, SpriteMaskInteraction::VisibleOutsideMask);
        EXPECT_EQ(PixelAt(r, 0, -0.5f), blue);      // the hole
        EXPECT_EQ(PixelAt(r, 0, 0), green);         // the bar over the hole
        EXPECT_EQ(PixelAt(r, 1.5f, 0), green);      // the bar over the cover
        EXPECT_EQ(PixelAt(r, 1.5f, -1), red);       // the cover alone
        EXPECT_EQ(PixelAt(r, 0.5f, 1.5f), yellow);  // the patch over the cover
        EXPECT_EQ(PixelAt(r, 0, 0.6f), blue);       // the patch in the hole
    }
    // After a small masked frame, the cover grows to 10x10 units and moves with its hole to
    // the right edge, half off screen: the offscreen pass follows it there and grows with it.
    void ExpectMaskFollowsAGrowingSprite(platform::sdl::SdlRenderer& r) {
        constexpr uint32_t red = 0xFF0000, blue = 0x0000FF;
        cover->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
        EXPECT_EQ(PixelAt(r, 0, 0), blue);
        cover->transform().localPosition = {3, 0, 0};
        cover->transform().localScale = {2.5f, 2.5f, 1};
        hole->transform().localPosition = {3, 0, 0};
        const struct {
            float x, y;
            uint32_t want;
            const char* what;
        } cases[] = {
            {3, 0, blue, "the hole"},
            {4.5f, 0, red, "beside the hole"},
            {5.2f, -4.5f, red, "near the screen's right edge, low"},
            {-1.5f, 4.5f, red, "the far corner"},
            {-2.5f, 0, blue, "left of the cover"},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(PixelAt(r, c.x, c.y), c.want) << c.what;
        }
        cover->transform().localPosition = {0, 0, 0};
        cover->transform().localScale = {1, 1, 1};
        hole->transform().localPosition = {0, 0, 0};
    }
    platform::SpriteRenderer* cover = nullptr;
    platform::SpriteMask* hole = nullptr;
};

TEST_F(MaskTest, SoftwareRendererMasksOnTheCpu) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_TRUE(surface);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    {
        platform::sdl::SdlRenderer r(sdl);
        EXPECT_TRUE(r.cpuMasks());
        ExpectBothDirections(r);
        ExpectMaskFollowsAGrowingSprite(r);
        ExpectMaskedAroundAnUnmaskedOne(r);
    }

    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

using testing_support::GlWindow;

// Needs a display (the suite runs it under Xvfb); the GL driver composites through render
// targets with custom blend modes.
TEST_F(MaskTest, GlRendererMasksThroughRenderTargets) {
    // Without a display SDL would fall back to an offscreen driver; window.gl_masks runs this
    // under Xvfb instead, where leak checking can be set for the GL driver.
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "needs a display";
    }
    GlWindow gl("mask", kW, kH);
    if (!gl.video) {
        GTEST_SKIP() << "no display: " << gl.why;
    }
    ASSERT_TRUE(gl.renderer) << gl.why;
    {
        platform::sdl::SdlRenderer r(gl.renderer);
        EXPECT_FALSE(r.cpuMasks()) << r.driverName();
        ExpectBothDirections(r);
        ExpectMaskFollowsAGrowingSprite(r);
        // One run of masked sprites: the masks and the run offscreen, then the frame itself.
        cover->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
        PixelAt(r, 0, 0);
        EXPECT_EQ(r.targetSwitchesLastFrame(), 3);
        ExpectMaskedAroundAnUnmaskedOne(r);
    }
}

// A wide shape the GL renderer stores as its two ends and a middle column draws as its whole
// bitmap at the same size does: plain, mirrored, turned, and as a UI image.
TEST_F(MaskTest, GlRendererDrawsAShapesEndsAsTheWholeShape) {
    if (!std::getenv("DISPLAY")) {
        GTEST_SKIP() << "needs a display";
    }
    GlWindow gl("ends", kW, kH);
    if (!gl.video) {
        GTEST_SKIP() << "no display: " << gl.why;
    }
    ASSERT_TRUE(gl.renderer) << gl.why;
    cover->SetEnabled(false);
    hole->SetEnabled(false);
    {
        platform::sdl::SdlRenderer r(gl.renderer);
        const char* ref =
            "roundrect?w=900&h=400&r=90&border=24&color=#ff0000&color2=#ffff00&borderColor="
            "#00ff00";
        auto ends = platform::Sprite::LoadAsset(std::string("shape:") + ref);
        ASSERT_GT(ends->texture->endColumns(), 0);
        const platform::ShapeParams shape = platform::ParseShape(ref);
        const float scale = float(ends->texture->height()) / float(shape.height);
        platform::DecodedImage whole =
            platform::RasterizeShape(platform::ScaledShape(shape, scale));
        auto wholeTex =
            std::make_shared<platform::Texture2D>(whole.width, whole.height, std::move(whole.rgba));
        wholeTex->SetArtSize(shape.width, shape.height);
        auto full = platform::Sprite::Create(wholeTex, {0.5f, 0.5f}, 100);

        auto& w = host->world();
        auto* sr = w.CreateObject("Shape")->AddComponent<platform::SpriteRenderer>();
        auto* ui = w.CreateObject("Ui");
        ui->AddComponent<platform::Canvas>();
        ui->AddComponent<platform::RectTransform>()->StretchToParent();
        auto* panel = w.CreateObject("Panel", &ui->transform());
        panel->AddComponent<platform::RectTransform>()->sizeDelta = {900, 400};
        auto* image = panel->AddComponent<platform::Image>();
        const struct {
            const char* what;
            bool flipX, inUi;
            float degrees;
        } cases[] = {{"plain", false, false, 0},
                     {"mirrored", true, false, 0},
                     {"turned", false, false, 30},
                     {"ui image", false, true, 0},
                     {"turned ui image", false, true, -20}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            sr->SetEnabled(!c.inUi);
            panel->SetActive(c.inUi);
            sr->flipX = c.flipX;
            sr->transform().localRotation = c.degrees;
            panel->transform().localRotation = c.degrees;
            const auto draw = [&](const std::shared_ptr<platform::Sprite>& s) {
                sr->SetSprite(s);
                image->SetSprite(s);
                r.DrawWorld(w);
                return r.ReadPixels();
            };
            const auto a = draw(ends), b = draw(full);
            ASSERT_EQ(a.rgba.size(), b.rgba.size());
            int worst = 0, lit = 0;
            for (size_t i = 0; i < a.rgba.size(); ++i) {
                worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
                lit += i % 4 == 0 && b.rgba[i] > 128;
            }
            EXPECT_LE(worst, 2);
            EXPECT_GT(lit, 500) << "the shape is on screen";
        }
    }
}

// Sprites on the software renderer: sorting, colour, flips, pivot and pixels per unit.
class SpriteDrawTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartEmpty();
        platform::Screen::width = kW;
        platform::Screen::height = kH;
        auto* cam = host->world().CreateObject("Camera")->AddComponent<platform::Camera>();
        cam->background = {0, 0, 1, 1};
        cam->transform().localPosition = {0, 0, -10};
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ABGR8888);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        ASSERT_TRUE(sdl);
        renderer = std::make_unique<platform::sdl::SdlRenderer>(sdl);
    }
    void TearDown() override {
        renderer.reset();
        if (sdl) {
            SDL_DestroyRenderer(sdl);
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
        HostTest::TearDown();
    }
    // A sprite of `w`x`h` texels of `fill`, or red on the left half and green on the right.
    platform::SpriteRenderer* Make(int w, int h, platform::Vec2 pivot = {0.5f, 0.5f},
                                   float ppu = 10, bool halves = false,
                                   platform::Color fill = {1, 0, 0, 1}) {
        auto tex = std::make_shared<platform::Texture2D>(w, h, fill);
        if (halves) {
            for (int y = 0; y < h; ++y) {
                for (int x = w / 2; x < w; ++x) {
                    tex->SetPixel(x, y, {0, 1, 0, 1});
                }
            }
        }
        auto* sr = host->world().CreateObject("Sprite")->AddComponent<platform::SpriteRenderer>();
        sr->SetSprite(platform::Sprite::Create(tex, pivot, ppu));
        return sr;
    }
    uint32_t PixelAt(float x, float y) {
        renderer->DrawWorld(host->world());
        const auto img = renderer->ReadPixels();
        const int px = static_cast<int>(kW / 2 + x * 10), py = static_cast<int>(kH / 2 - y * 10);
        const uint8_t* p = &img.rgba[(size_t(py) * img.width + px) * 4];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    static constexpr uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<platform::sdl::SdlRenderer> renderer;
};

TEST_F(SpriteDrawTest, SortingOrderThenDepthThenCreationOrder) {
    auto* first = Make(20, 20);
    auto* second = Make(20, 20, {0.5f, 0.5f}, 10, false, {0, 1, 0, 1});
    EXPECT_EQ(PixelAt(0, 0), green);  // equal order and depth: the later one on top
    first->sortingOrder = 1;
    EXPECT_EQ(PixelAt(0, 0), red);
    first->sortingOrder = 0;
    second->transform().localPosition = {0, 0, 5};  // farther away: drawn first
    EXPECT_EQ(PixelAt(0, 0), red);
}

TEST_F(SpriteDrawTest, ColourTintsAndFlipsMirror) {
    auto* sr = Make(40, 20, {0.5f, 0.5f}, 10, true);
    EXPECT_EQ(PixelAt(-1, 0), red);
    EXPECT_EQ(PixelAt(1, 0), green);
    sr->flipX = true;
    EXPECT_EQ(PixelAt(-1, 0), green);
    EXPECT_EQ(PixelAt(1, 0), red);
    sr->flipX = false;
    sr->color = {0, 0, 0, 1};
    EXPECT_EQ(PixelAt(1, 0), 0x000000u);
    sr->color = {1, 1, 1, 0};
    EXPECT_EQ(PixelAt(1, 0), blue);  // fully transparent: the background shows
}

TEST_F(SpriteDrawTest, PivotAndPixelsPerUnitPlaceTheSprite) {
    // 10 texels at 5 per unit: 2 units square, its bottom-left corner on the object.
    Make(10, 10, {0, 0}, 5);
    EXPECT_EQ(PixelAt(1.5f, 1.5f), red);
    EXPECT_EQ(PixelAt(2.5f, 1.0f), blue);
    EXPECT_EQ(PixelAt(-0.5f, 0.5f), blue);
    EXPECT_EQ(PixelAt(0.5f, -0.5f), blue);
}

TEST_F(SpriteDrawTest, DrawsAgainOnlyWhenTheFrameWouldChange) {
    auto* sr = Make(20, 20);
    struct Case {
        const char* what;
        std::function<void()> change;
        bool draws;
    };
    const std::vector<Case> cases = {
        {"the first frame", [] {}, true},
        {"nothing", [] {}, false},
        {"moved",
         [&] {
             sr->transform().localPosition = {1, 0, 0};
         },
         true},
        {"tinted",
         [&] {
             sr->color = {0, 1, 0, 1};
         },
         true},
        {"painted",
         [&] {
             sr->GetSprite()->texture->SetPixel(0, 0, {0, 0, 1, 1});
             sr->GetSprite()->texture->Apply();
         },
         true},
        {"another sprite",
         [&] {
             Make(4, 4, {0.5f, 0.5f}, 10, false, {1, 1, 1, 1});
         },
         true},
        {"the window lost its pixels", [&] { renderer->Invalidate(); }, true},
        {"hidden", [&] { sr->SetEnabled(false); }, true},
        {"still hidden", [] {}, false},
    };
    for (const Case& c : cases) {
        c.change();
        host->StepFrames(1);
        EXPECT_EQ(renderer->DrawWorldIfChanged(host->world()), c.draws) << c.what;
    }
}

}  // namespace

// SDL's software renderer maps a texture in 32-bit fixed point, which overflows on a large quad
// of a large texture and shifts the texture along it; drawn in tiles, its edges stay in place.
class LargeQuadTest : public HostTest {};

TEST_F(LargeQuadTest, SoftwareRendererDrawsALargeQuadWhole) {
    StartEmpty();
    platform::Screen::width = 720;
    platform::Screen::height = 1280;
    auto& w = host->world();
    auto* cam = w.CreateObject("Camera")->AddComponent<platform::Camera>();
    cam->background = {0, 0, 1, 1};
    cam->transform().localPosition = {0, 0, -10};
    // 10 x 12.5 units (667 x 833 output pixels, from x = 27), red with a green right edge of
    // 40 texels (27 pixels).
    auto tex = std::make_shared<platform::Texture2D>(1000, 1250, platform::Color{1, 0, 0, 1});
    for (int y = 0; y < 1250; ++y) {
        for (int x = 960; x < 1000; ++x) {
            tex->SetPixel(x, y, {0, 1, 0, 1});
        }
    }
    w.CreateObject("Panel")->AddComponent<platform::SpriteRenderer>()->SetSprite(
        platform::Sprite::Create(tex, {0.5f, 0.5f}, 100));
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_TRUE(surface);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(sdl);
    platform::DecodedImage img;
    {
        platform::sdl::SdlRenderer r(sdl);
        r.DrawWorld(w);
        img = r.ReadPixels();
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    const auto at = [&](int x, int y) {
        const uint8_t* p = &img.rgba[(size_t(y) * img.width + x) * 4];
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    };
    for (int y : {300, 640, 1000}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(at(40, y), 0xFF0000u);
        EXPECT_EQ(at(650, y), 0xFF0000u);
        EXPECT_EQ(at(680, y), 0x00FF00u);
        EXPECT_EQ(at(705, y), 0x0000FFu);
    }
}
