/*
 * Builds a strip of text along the top of the screen and refreshes it from the pointer's position.
 * Create makes three nested objects, the canvas root, the dark strip and the text line, and gives
 * the component pointers to the last two. Each shown frame, OnFrame turns the pointer's screen
 * position into a world point, has Describe word it and puts the result in the label. Describe is
 * static and uses no overlay state, so it also answers without an overlay.
 */
#include "app/DevOverlay.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// Above the game and below the stand-in SDKs' own windows.
constexpr int kOrder = 28000;
// Applies to colliders and to pictures separately, so one point lists up to four of each.
constexpr size_t kMaxNames = 4;

// "Close < FakeAd": the object and its parents up to the level's root, nearest first.
std::string PathOf(const platform::GameObject& go) {
    std::string out = go.name;
    // The loop stops at the transform without a parent, so the root's name is left out: Close
    // inside FakeAd inside Level gives "Close < FakeAd". An object that is itself a root gives
    // just its own name.
    for (const platform::Transform* t = go.transform().parent(); t && t->parent();
         t = t->parent()) {
        out += " < " + t->gameObject().name;
    }
    return out;
}
}  // namespace

DevOverlay* DevOverlay::Create() {
    platform::World& world = platform::World::Current();
    platform::GameObject* root = world.CreateObject("DevOverlay");
    world.KeepAcrossScenes(root);
    root->AddComponent<platform::Canvas>()->sortingOrder = kOrder;
    root->AddComponent<platform::RectTransform>()->StretchToParent();
    auto* overlay = root->AddComponent<DevOverlay>();

    platform::GameObject* strip = world.CreateObject("DevOverlayStrip", &root->transform());
    auto* rect = strip->AddComponent<platform::RectTransform>();
    // Both anchors lie on the parent's top edge and span its width, so sizeDelta adds nothing to
    // the width and sets the height to 64.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 64};
    rect->anchoredPosition = {0, -32};
    auto* back = strip->AddComponent<platform::Image>();
    back->color = {0, 0, 0, 0.6f};
    back->raycastTarget = false;

    platform::GameObject* line = world.CreateObject("DevOverlayText", &strip->transform());
    line->AddComponent<platform::RectTransform>()->StretchToParent();
    auto* text = line->AddComponent<platform::Text>();
    text->fontSize = 34;
    text->color = {1, 1, 1, 1};
    text->alignment = platform::TextAnchor::MiddleLeft;
    text->wrap = false;
    text->bestFit = true;
    text->minSize = 18;
    overlay->label_ = text;
    overlay->strip_ = strip;
    return overlay;
}

std::string DevOverlay::Describe(platform::Vec2 world) {
    char at[64];
    // The buffer size bounds the write: huge coordinates are cut short, not written past the end.
    std::snprintf(at, sizeof at, "  x %.2f  y %.2f", static_cast<double>(world.x),
                  static_cast<double>(world.y));
    std::string out = at;
    const auto under = platform::Physics2D::AllAt(world, ~0);
    for (size_t i = 0; i < under.size() && i < kMaxNames; ++i) {
        out += (i == 0 ? "   " : "  |  ") + PathOf(under[i]->gameObject());
    }
    // Six colliders give four paths and then "+2".
    if (under.size() > kMaxNames) {
        out += "  | +" + std::to_string(under.size() - kMaxNames);
    }
    // Pictures without a collider, to place things by: topmost first.
    std::vector<const platform::SpriteRenderer*> art;
    // Without a current world the text simply has no art part.
    if (platform::World::HasCurrent()) {
        platform::World::Current().ForEach<platform::SpriteRenderer>(
            [&](const platform::SpriteRenderer* r) {
                if (!r->gameObject().GetComponent<platform::Collider2D>() &&
                    r->WorldBounds().Contains(world)) {
                    art.push_back(r);
                }
            });
    }
    // Pictures with equal sortingOrder keep the order in which ForEach visited them.
    std::stable_sort(art.begin(), art.end(), [](const auto* a, const auto* b) {
        return a->sortingOrder > b->sortingOrder;
    });
    // Pictures past the fourth are dropped without a count, unlike the colliders above.
    for (size_t i = 0; i < art.size() && i < kMaxNames; ++i) {
        out += (i == 0 ? "   art: " : ", ") + art[i]->gameObject().name;
    }
    return out;
}

void DevOverlay::Show(bool shown) {
    shown_ = shown;
    // Null until Create has filled it in.
    if (strip_) {
        strip_->SetActive(shown);
    }
}

void DevOverlay::OnFrame() {
    const platform::Camera* camera = platform::Camera::main();
    if (!shown_ || !label_ || !camera) {
        return;
    }
    const platform::Vec2 screen = platform::Input::mousePosition();
    const std::string text = Describe(camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy());
    if (text != label_->text) {
        label_->text = text;
    }
}
