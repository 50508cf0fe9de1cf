#include "platform/vendor/AdOverlayViews.h"

#include <cmath>
#include <string>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vendor/StandInAdNetwork.h"

namespace platform {
namespace {
// Above every game canvas, so the ad draws on top and is hit first.
constexpr int kFullscreenOrder = 30000;
// Below the full-screen order, so a full-screen ad covers the banner.
constexpr int kBannerOrder = 29000;

// A function-local static exists from its first use, so the source can be set at any point of
// start-up. While it is empty, the default texts apply.
std::function<AdOverlayTexts()>& TextSource() {
    static std::function<AdOverlayTexts()> source;
    return source;
}
AdOverlayTexts TextsNow() {
    return TextSource() ? TextSource()() : AdOverlayTexts{};
}
// The countdown's wording of the ad on screen (one full-screen ad at a time).
std::string& CountdownFormat() {
    // Overwritten for each full-screen ad, so the ad keeps the wording it was built with for its
    // whole countdown, even if the language changes meanwhile.
    static std::string format = AdOverlayTexts{}.countdown;
    return format;
}
std::string CountdownText(double left) {
    if (left <= 0) {
        return "";
    }
    // Rounding up keeps a running countdown from showing 0: 4.2 seconds left gives "Close in 5"
    // and 0.3 gives "Close in 1".
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(left)));
    std::string text = CountdownFormat();
    const size_t at = text.find("{0}");
    // A wording without the placeholder shows just the number; 3 is the length of "{0}", and only
    // its first occurrence is replaced.
    return at == std::string::npos ? seconds : text.replace(at, 3, seconds);
}

// A shape that fails to load is logged and gives null. AddImage then leaves the sprite unset, so
// the ad still appears with its buttons working.
std::shared_ptr<Sprite> Shape(const std::string& ref) {
    try {
        return AssetCache::Load<Sprite>(ref);
    } catch (const std::exception& e) {
        Log::Error(std::string("ads: ") + e.what());
        return nullptr;
    }
}

// Equal anchors pin a child of the given size to one point of its parent. Anchors {0, 0} and {1,
// 1} stretch it instead, and the size becomes a difference: {-40, -30} makes a label 40 narrower
// and 30 lower than its button.
GameObject* Child(GameObject* parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                  Vec2 size, Vec2 position) {
    GameObject* go = World::Current().CreateObject(name, &parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return go;
}

Image* AddImage(GameObject* go, const std::string& shape, Color color, bool raycast) {
    auto* image = go->AddComponent<Image>();
    if (!shape.empty()) {
        if (auto sprite = Shape(shape)) {
            image->SetSprite(sprite);
        }
    }
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

Text* AddText(GameObject* go, const std::string& text, int size, Color color, bool bold) {
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    label->bestFit = true;
    return label;
}

const char* FormatTitle(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::Rewarded:
            return "Rewarded";
        case AdKind::AppOpen:
            return "App Open";
        case AdKind::Banner:
            return "Banner";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new kind lacks a title.
    return "";
}

// The root has no parent and outlives scene changes, so whoever receives the pointer has to see to
// its removal.
GameObject* Root(const std::string& name, int order) {
    auto& world = World::Current();
    GameObject* go = world.CreateObject(name);
    world.KeepAcrossScenes(go);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = order;
    canvas->coversScene = true;  // the SDK's own window: the game never sees its touches
    go->AddComponent<RectTransform>()->StretchToParent();
    return go;
}

GameObject* MakeFullscreen(StandInAdNetwork& sdk, const StandInAdNetwork::Fullscreen& ad,
                           GameObject*) {
    // The listeners hold the network weakly: a view left in the world neither keeps it alive nor
    // calls into it once it is gone.
    std::weak_ptr<StandInAdNetwork> weak = sdk.weak_from_this();
    const AdOverlayTexts words = TextsNow();
    CountdownFormat() = words.countdown;
    GameObject* root = Root("AdOverlay", kFullscreenOrder);

    // Dims the game and swallows every press that misses the card.
    GameObject* blocker = Child(root, "AdBlocker", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    AddImage(blocker, "", Color{0.05f, 0.04f, 0.1f, 0.86f}, true);

    GameObject* card = Child(root, "AdCard", {0.5f, 0.5f}, {0.5f, 0.5f}, {880, 1280}, {0, 0});
    AddImage(card, "shape:roundrect?w=880&h=1280&r=56&color=#fff4d8&color2=#ffd0dc&shadow=18",
             Color{1, 1, 1, 1}, true);
    card->AddComponent<Button>()->AddListener([weak] {
        if (auto s = weak.lock()) {
            s->ClickCard();
        }
    });
    AddText(Child(card, "AdBrand", {0.5f, 1}, {0.5f, 1}, {760, 90}, {0, -110}), "HOUSE AD", 44,
            Color{0.55f, 0.3f, 0.45f, 1}, true);
    AddText(Child(card, "AdFormat", {0.5f, 1}, {0.5f, 1}, {760, 150}, {0, -230}),
            FormatTitle(ad.kind), 96, Color{0.2f, 0.16f, 0.3f, 1}, true);
    GameObject* badge = Child(card, "AdBadge", {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 360}, {0, 40});
    // Takes no raycasts, so a press on the badge still counts as a press on the card.
    AddImage(badge, "shape:circle?d=360&color=#7a5cff&color2=#c45cff", Color{1, 1, 1, 1}, false);
    AddText(Child(badge, "AdBadgeText", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Q?", 150,
            Color{1, 1, 1, 1}, true);
    AddText(Child(card, "AdPitch", {0.5f, 0}, {0.5f, 0}, {760, 200}, {0, 330}),
            ad.kind == AdKind::Rewarded ? words.rewardedPitch : words.interstitialPitch, 52,
            Color{0.3f, 0.25f, 0.4f, 1}, false);
    AddText(Child(card, "AdCountdown", {0.5f, 0}, {0.5f, 0}, {760, 140}, {0, 140}),
            CountdownText(ad.countdown), 72, Color{0.48f, 0.36f, 1, 1}, true);

    // Appears when the countdown ends: light on the dark backdrop, with a ring to stand out.
    GameObject* close = Child(root, "AdCloseButton", {1, 1}, {1, 1}, {300, 120}, {-190, -140});
    AddImage(close,
             "shape:roundrect?w=300&h=120&r=60&color=#ffffff&border=6&borderColor=#7a5cff"
             "&shadow=10",
             Color{1, 1, 1, 1}, true);
    AddText(Child(close, "AdCloseLabel", {0, 0}, {1, 1}, {-40, -30}, {0, 0}), words.close, 52,
            Color{0.18f, 0.15f, 0.25f, 1}, true);
    close->AddComponent<Button>()->AddListener([weak] {
        if (auto s = weak.lock()) {
            s->Close();
        }
    });
    // Hidden even if the countdown is 0 from the start; UpdateFullscreen reveals it on its first
    // call with no time left.
    close->SetActive(false);

    // Unlike the close button, this one is usable from the start.
    if (ad.kind == AdKind::Rewarded) {
        GameObject* skip = Child(root, "AdSkipButton", {0.5f, 0}, {0.5f, 0}, {520, 120}, {0, 150});
        AddImage(skip, "shape:roundrect?w=520&h=120&r=60&color=#ffffff", Color{1, 1, 1, 0.9f},
                 true);
        AddText(Child(skip, "AdSkipLabel", {0, 0}, {1, 1}, {-40, -20}, {0, 0}), words.skip, 48,
                Color{0.3f, 0.25f, 0.4f, 1}, false);
        skip->AddComponent<Button>()->AddListener([weak] {
            if (auto s = weak.lock()) {
                s->Skip();
            }
        });
    }
    return root;
}

// Searches depth first and returns the first match, or null; the root's own name is not tested.
GameObject* FindChild(GameObject& root, const std::string& name) {
    for (Transform* t : root.transform().children()) {
        if (t->gameObject().name == name) {
            return &t->gameObject();
        }
        if (GameObject* found = FindChild(t->gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

void UpdateFullscreen(const StandInAdNetwork::Fullscreen& ad, double left) {
    GameObject* root = ad.view.Get();
    if (!root) {
        return;
    }
    if (GameObject* count = FindChild(*root, "AdCountdown")) {
        if (auto* text = count->GetComponent<Text>()) {
            text->text = CountdownText(left);
        }
    }
    if (GameObject* close = FindChild(*root, "AdCloseButton")) {
        // The active check makes this a one-time switch, though the update keeps being called
        // after the countdown ends.
        if (left <= 0 && !close->IsActiveSelf()) {
            close->SetActive(true);
        }
    }
}

GameObject* MakeBanner(StandInAdNetwork&, const std::string&,
                       const StandInAdNetwork::BannerState& banner, GameObject*) {
    GameObject* root = Root("AdBanner", kBannerOrder);
    bool top = banner.position == BannerPosition::TopLeft ||
               banner.position == BannerPosition::TopCenter ||
               banner.position == BannerPosition::TopRight;
    float y = top ? 1.0f : 0.0f;
    // The bar spans the full width, so left, center and right make no difference. It is 160 high
    // and its middle lies 80 inside the edge, which puts it flush with the top or bottom.
    GameObject* bar =
        Child(root, "AdBannerBar", {0, y}, {1, y}, {0, 160}, {0, top ? -80.0f : 80.0f});
    Color bg = banner.background;
    // A banner's background starts fully transparent, so one that was never given a color gets an
    // opaque black bar.
    if (bg.a <= 0) {
        bg = Color{0, 0, 0, 1};
    }
    AddImage(bar, "", bg, true);
    AddText(Child(bar, "AdBannerText", {0, 0}, {1, 1}, {-60, -30}, {0, 0}), TextsNow().banner, 44,
            Color{1, 0.93f, 0.75f, 1}, false);
    return root;
}
}  // namespace

void RefreshAdOverlayTexts() {
    if (!World::HasCurrent()) {
        return;
    }
    // The path must match the names given in MakeBanner. With no banner there is nothing to
    // reword, and the next one asks for its text anyway.
    GameObject* banner = World::Current().Find("AdBanner/AdBannerBar/AdBannerText");
    if (Text* label = banner ? banner->GetComponent<Text>() : nullptr) {
        label->text = TextsNow().banner;
    }
}

// Only stores the source; a banner already on screen changes with RefreshAdOverlayTexts.
void SetAdOverlayTexts(std::function<AdOverlayTexts()> source) {
    TextSource() = std::move(source);
}

void InstallAdOverlayViews() {
    auto& v = StandInAdNetwork::Views();
    v.makeFullscreen = MakeFullscreen;
    v.updateFullscreen = UpdateFullscreen;
    v.makeBanner = MakeBanner;
}

}  // namespace platform
