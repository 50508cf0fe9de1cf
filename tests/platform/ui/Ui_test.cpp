#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prototype.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComponentMethods.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "support/TestHost.h"

namespace {

using platform::Rect;
using platform::RectTransform;
using platform::Vec2;

// A game-side component with operations bound by buttons, which also reads the pointer the way
// puzzles do.
class Clicks : public platform::Component {
public:
    // Static, because the template loader creates the component and the tests read the results
    // without looking up the instance.
    static inline int clicks = 0;
    static inline int lastArg = -1;
    static inline int scenePresses = 0;
    void Hit() { ++clicks; }
    void Choose(int n) { lastArg = n; }
    // A press that the UI has taken is not reported here, so this counts just the presses that got
    // through to the scene.
    void OnFrame() override {
        if (platform::Input::GetMouseButtonDown(0)) {
            ++scenePresses;
        }
    }
};

class UiTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        RegisterTestComponent<Clicks>("TestClicks");
        // Method bindings are registered by class and outlast the fixture object, so the static
        // flag adds them once per process, while the counters are cleared for each test.
        static bool methods = false;
        if (!methods) {
            platform::ComponentMethods::Add<Clicks>("Hit", &Clicks::Hit);
            platform::ComponentMethods::Add<Clicks>("Choose", &Clicks::Choose);
            methods = true;
        }
        Clicks::clicks = 0;
        Clicks::lastArg = -1;
        Clicks::scenePresses = 0;
        StartEmpty();
    }
    // The same path is rewritten for each load, so the prototypes are cleared first; otherwise a
    // template loaded earlier under that name could be used again.
    platform::GameObject* Load(const std::string& json) {
        assets.Write("templates/ui.json", json);
        platform::Prototypes::Clear();
        return host->world().Instantiate(*platform::Prototypes::Load("templates/ui.json"));
    }
    TempAssets assets;
};

void ExpectRect(Rect r, Rect e) {
    EXPECT_NEAR(r.x, e.x, 0.01f);
    EXPECT_NEAR(r.y, e.y, 0.01f);
    EXPECT_NEAR(r.width, e.width, 0.01f);
    EXPECT_NEAR(r.height, e.height, 0.01f);
}

TEST_F(UiTest, RectTransformsLayOutInTheirParents) {
    auto* root = Load(R"({"root": {"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
          "anchorMax": [1, 1], "sizeDelta": [-80, -200], "anchoredPosition": [0, 50]}],
         "children": [
           {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [1, 1],
             "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [100, 60],
             "anchoredPosition": [-10, -20]}]},
           {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
             "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 40]}]}]}]}})");
    auto rect = [&](const char* path) {
        return root->transform().Find(path)->gameObject().GetComponent<RectTransform>();
    };
    auto* panel = root->transform().Find("Panel")->gameObject().GetComponent<RectTransform>();
    ExpectRect(panel->CanvasRect(), {40, 150, 1000, 1720});
    auto* corner = panel->transform().Find("Corner")->gameObject().GetComponent<RectTransform>();
    ExpectRect(corner->CanvasRect(), {40 + 1000 - 10 - 100, 150 + 1720 - 20 - 60, 100, 60});
    auto* bar = panel->transform().Find("Bar")->gameObject().GetComponent<RectTransform>();
    ExpectRect(bar->CanvasRect(), {40, 150, 1000, 40});
    (void)rect;

    // Scaling the panel about its centre pivot scales its children with it.
    panel->transform().localScale = {0.5f, 0.5f, 1};
    ExpectRect(panel->CanvasRect(), {290, 580, 500, 860});
    ExpectRect(bar->CanvasRect(), {290, 580, 500, 20});
    // The transform's local position is an extra offset in reference pixels.
    panel->transform().localPosition = {10, -20, 0};
    ExpectRect(bar->CanvasRect(), {300, 560, 500, 20});

    // A window twice as wide as tall: the canvas reaches both sides (4000 reference pixels
    // wide at half a pixel each), so the stretched panel does too.
    platform::Screen::width = 2000;
    platform::Screen::height = 960;
    ExpectRect(bar->ScreenRect(), {(1020 + 10) * 0.5f, 560 * 0.5f, 1960 * 0.5f, 10});
    platform::Screen::width = 1080;
    platform::Screen::height = 1920;
}

// A tall phone (1080x2400) with a notch and a home bar: the canvas covers the screen, the
// 9:16 play area sits in the middle of the safe area, the top bar's column reaches from the
// safe area's top to its bottom, and the camera draws the world in the play area.
TEST_F(UiTest, ScreenAreasOfATallScreenWithInsets) {
    auto* root = Load(R"({"root": {"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [
        {"name": "Back", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
          "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
        {"name": "Card", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1],
          "anchorMax": [0.5, 1], "sizeDelta": [100, 100], "anchoredPosition": [0, -50],
          "screenArea": "PlayArea"}]},
        {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1],
          "anchorMax": [0.5, 1], "sizeDelta": [100, 100], "anchoredPosition": [0, -50],
          "screenArea": "SafeColumn"}]},
        {"name": "Foot", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0],
          "anchorMax": [0.5, 0], "sizeDelta": [100, 100], "anchoredPosition": [0, 50],
          "screenArea": "SafeColumn"}]}]}})");
    platform::Screen::width = 1080;
    platform::Screen::height = 2400;
    platform::Screen::insetTop = 100;
    platform::Screen::insetBottom = 60;
    auto screen = [&](const char* name) {
        return root->transform()
            .Find(name)
            ->gameObject()
            .GetComponent<RectTransform>()
            ->ScreenRect();
    };
    ExpectRect(platform::LetterboxViewport(1080, 2400), {0, 60 + 160, 1080, 1920});
    ExpectRect(screen("Back"), {0, 0, 1080, 2400});
    ExpectRect(screen("Card"), {490, 60 + 160 + 1920 - 100, 100, 100});
    ExpectRect(screen("Bar"), {490, 2400 - 100 - 100, 100, 100});
    ExpectRect(screen("Foot"), {490, 60, 100, 100});
    // Insets that leave less than half the screen are not believed.
    platform::Screen::insetTop = 1500;
    ExpectRect(platform::SafeArea(1080, 2400), {0, 0, 1080, 2400});
    platform::Screen::insetTop = 0;
    platform::Screen::insetBottom = 0;
    platform::Screen::height = 1920;
}

// Twelve levels deep, with scales, offsets and one plain object between: the walk that lays
// out each rect once from its parent's places every item where its own walk up the parents
// does, and the stretched chain shrinks by its margins at every level.
TEST_F(UiTest, ADeepChainIsLaidOutOnceFromTheTop) {
    constexpr int kDepth = 12;
    std::string json = R"({"root": {"name": "Canvas", "components": [{"type": "Canvas"}])";
    for (int i = 0; i < kDepth; ++i) {
        // Level 5 gets an Image but no RectTransform, so the chain has one link that must pass its
        // parent's rect on unchanged.
        const bool plain = i == 5;
        // The pivots rotate through two corners and the centre, so that scaling later moves the
        // levels in different ways.
        const std::string pivot = i % 3 == 0 ? "[0, 1]" : i % 3 == 1 ? "[1, 0]" : "[0.5, 0.5]";
        json += R"(, "children": [{"name": "N)" + std::to_string(i) + R"(", "components": [)";
        if (!plain) {
            json += R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "sizeDelta": [-20, -40], "pivot": )" +
                    pivot + "},";
        }
        json += R"({"type": "Image"}])";
    }
    // Each level left its object and its children array open; they are closed here in one go, and
    // the root and the document after them.
    for (int i = 0; i < kDepth; ++i) {
        json += "}]";
    }
    json += "}}";
    auto* root = Load(json);

    std::vector<platform::GameObject*> chain;
    // Follows the first child down to the leaf. The canvas itself isn't added, so chain[i] is the
    // object named N followed by i.
    for (platform::Transform* t = &root->transform(); !t->children().empty();) {
        t = t->children().front();
        chain.push_back(&t->gameObject());
    }
    ASSERT_EQ(chain.size(), size_t(kDepth));
    // Stretched and unscaled, each level is its parent less the margins.
    {
        const auto items = platform::CollectUi(host->world());
        ASSERT_EQ(items.size(), size_t(kDepth));
        const float s = platform::CanvasPixelScale();
        const Rect deepest = items.back().screen;
        // Eleven margins, not twelve, as the plain level has none: 1080 - 220 = 860 wide and 1920
        // - 440 = 1480 high before the pixel scale.
        EXPECT_NEAR(deepest.width, (1080 - 20 * (kDepth - 1)) * s, 0.05f);
        EXPECT_NEAR(deepest.height, (1920 - 40 * (kDepth - 1)) * s, 0.05f);
    }
    for (int i = 0; i < kDepth; ++i) {
        platform::Transform& t = chain[i]->transform();
        // Scales and offsets differ between levels and axes, so a swapped axis or a skipped parent
        // shows. Level 11 has x scale 0.67, y scale 1.06 and offset (47, -22).
        t.localScale = {1 - 0.03f * i, 1 + 0.02f * (i % 4), 1};
        t.localPosition = {float(7 * i - 30), float(11 - 3 * i), 0};
    }
    const auto items = platform::CollectUi(host->world());
    ASSERT_EQ(items.size(), size_t(kDepth));
    for (int i = 0; i < kDepth; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        // Items must come parent first, in chain order; the comparisons below pair them by index.
        ASSERT_EQ(&items[i].graphic->gameObject(), chain[i]);
        if (auto* rt = chain[i]->GetComponent<RectTransform>()) {
            ExpectRect(items[i].screen, rt->ScreenRect());
            EXPECT_NEAR(items[i].pixelScale, rt->ScreenScale(), 1e-4f);
        } else {
            // Without a RectTransform there is no ScreenRect to ask, so the expected value comes
            // from the layout rect converted to screen pixels.
            ExpectRect(items[i].screen,
                       platform::CanvasToScreen(platform::LayoutRectOf(*chain[i])));
        }
    }
}

// A fill of 0.25 keeps the left quarter of both the target and the source, 100 of 400 px, so the
// picture is cut and not squeezed.
TEST_F(UiTest, ImageFillCutsTheQuadAndTheSourceFromTheLeft) {
    auto* root = Load(R"({"root": {"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Bar", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 40]},
        {"type": "Image", "sprite": "shape:bar?w=400&h=40&color=#88cc66", "fillAmount": 0.25}]}]}})");
    auto* img = root->transform().Find("Bar")->gameObject().GetComponent<platform::Image>();
    ASSERT_TRUE(img && img->GetSprite());
    platform::Image::Quad q;
    ASSERT_TRUE(img->ComputeQuad({100, 200, 400, 40}, q));
    ExpectRect(q.screen, {100, 200, 100, 40});
    EXPECT_EQ(q.source.width, 100);
    EXPECT_EQ(q.source.height, 40);
    // Art stored at half its size is cut in its own pixels.
    auto small = std::make_shared<platform::Texture2D>(200, 20);
    small->SetArtSize(400, 40);
    img->SetSprite(platform::Sprite::Create(small));
    ASSERT_TRUE(img->ComputeQuad({100, 200, 400, 40}, q));
    // The texture has 200 by 20 real pixels although it counts as 400 by 40, so a quarter is 50
    // source pixels.
    EXPECT_EQ(q.source, (platform::PixelRect{0, 0, 50, 20}));
    img->fillAmount = 0;
    // An empty fill yields no quad at all, and the caller learns this from the false result.
    EXPECT_FALSE(img->ComputeQuad({100, 200, 400, 40}, q));
    img->fillAmount = 3;  // clamped
    ASSERT_TRUE(img->ComputeQuad({100, 200, 400, 40}, q));
    EXPECT_FLOAT_EQ(q.screen.width, 400);
}

// Targets starting with @ refer to ids, which may belong to a component or to an object. The
// blocker is the last child, so it lies over the button once active, and it stretches over the
// full canvas.
constexpr const char* kButtons = R"({"root": {"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Logic", "id": "logic", "components": [{"type": "TestClicks", "id": "clicks"}]},
    {"name": "Play", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 160]},
      {"type": "Image", "sprite": "shape:roundrect?w=400&h=160&r=40&color=#ffcc00"},
      {"type": "Button", "onClick": [{"target": "@clicks", "method": "Hit"},
                                     {"target": "@logic", "method": "Choose", "argument": 7}]}]},
    {"name": "Blocker", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": "#00000040"}]}]}})";

TEST_F(UiTest, ButtonClickRunsBoundOperationsAndHidesThePressFromTheScene) {
    auto* root = Load(kButtons);
    auto* button = root->transform().Find("Play")->gameObject().GetComponent<platform::Button>();
    int listened = 0;
    button->AddListener([&] { ++listened; });

    // One tap runs both bindings in the list and the listener added in code, and the scene must
    // not see that press.
    Tap(0, 0);  // the centre of the screen, where the button sits
    EXPECT_EQ(Clicks::clicks, 1);
    EXPECT_EQ(Clicks::lastArg, 7);
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(Clicks::scenePresses, 0);

    // A press outside any raycast target reaches the scene.
    Tap(0, 8);
    EXPECT_EQ(Clicks::clicks, 1);
    EXPECT_EQ(Clicks::scenePresses, 1);

    // Pressing on the button and releasing elsewhere is no click.
    Drag(0, 0, 4, 8, 4);
    // Neither count moves: the press was taken by the button, and the release came outside it.
    EXPECT_EQ(Clicks::clicks, 1);
    EXPECT_EQ(Clicks::scenePresses, 1);

    // The blocker on top swallows everything under it.
    root->transform().Find("Blocker")->gameObject().SetActive(true);
    Tap(0, 0);
    Tap(0, 8);
    EXPECT_EQ(Clicks::clicks, 1);
    EXPECT_EQ(Clicks::scenePresses, 1);

    // A click through the script command path: press and release in the same frame.
    root->transform().Find("Blocker")->gameObject().SetActive(false);
    // A button that isn't interactable ignores a tap on it, so the click count stays at 1 until it
    // is enabled again.
    button->interactable = false;
    Tap(0, 0);
    EXPECT_EQ(Clicks::clicks, 1);
    button->interactable = true;
    host->Play({0, ScriptEvent::Kind::Click, 0, 0, "Play"});
    host->StepFrames(3);
    EXPECT_EQ(Clicks::clicks, 2);
}

// A misspelt method has to stop the load with an error, not surface later at the click. The
// message must hold both the method name and the file name, so the content can be found.
TEST_F(UiTest, BindingToAnUnknownOperationFailsTheLoadNamingIt) {
    std::string text = kButtons;
    // The quotes are part of the match, making it five characters long, so the method name is
    // replaced and nothing else.
    text.replace(text.find("\"Hit\""), 5, "\"Hop\"");
    assets.Write("templates/bad.json", text);
    try {
        host->world().Instantiate(*platform::Prototypes::Load("templates/bad.json"));
        FAIL() << "loaded";
    } catch (const platform::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Hop"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    }
}

}  // namespace
