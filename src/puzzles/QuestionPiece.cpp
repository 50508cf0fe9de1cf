/*
 * Keeps an object and its label in step with a piece of text taken out of the question line. Each
 * frame OnFrame checks whether the line or the screen size has changed, and only then calls Lift,
 * which fetches the piece, places the object and sizes its collider. FollowWithLabel runs on every
 * frame with a screen, because a puzzle may have moved the object since the last one.
 */
#include "puzzles/QuestionPiece.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/RectTransform.h"
#include "puzzles/LevelScreen.h"

namespace {
// Room on both sides of the label's text, so that a font size rounded up never clips it.
constexpr float kLabelMargin = 24;
}  // namespace

void QuestionPiece::OnFrame() {
    LevelScreen* screen = LevelScreen::current;
    if (!screen) {
        return;
    }
    // The new values are stored before Lift runs, so a piece that was not found is looked for
    // again only after the next change, not every frame.
    if (screen->QuestionRevision() != revision_ || platform::Screen::width != screenWidth_ ||
        platform::Screen::height != screenHeight_) {
        revision_ = screen->QuestionRevision();
        screenWidth_ = platform::Screen::width;
        screenHeight_ = platform::Screen::height;
        Lift();
    }
    FollowWithLabel();
}

void QuestionPiece::Lift() {
    LiftedPiece piece;
    const platform::Camera* camera = platform::Camera::main();
    lifted_ = camera && LevelScreen::current->LiftFromQuestion(key, piece);
    platform::Text* text = label.Get();
    if (!lifted_) {
        // Logged once per object, however many later lifts fail.
        if (!reported_) {
            platform::Log::Error("QuestionPiece: the question line does not hold \"" + key + "\"");
            reported_ = true;
        }
        if (text) {
            text->text.clear();
        }
        return;
    }
    const platform::Rect& r = piece.screen;
    const platform::Vec3 lo = camera->ScreenToWorldPoint({r.x, r.y, 0});
    const platform::Vec3 hi = camera->ScreenToWorldPoint({r.x + r.width, r.y + r.height, 0});
    platform::Transform& t = transform();
    const platform::Vec3 now = t.position();
    // Still at home (not taken, not dropped elsewhere): it follows the line.
    if (!placed_ || (std::abs(now.x - home_.x) < 1e-3f && std::abs(now.y - home_.y) < 1e-3f)) {
        home_ = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, now.z};
        t.SetPosition(home_);
        placed_ = true;
    }
    if (auto* box = gameObject().GetComponent<platform::BoxCollider2D>()) {
        const platform::Vec3 s = t.lossyScale();
        // The box size is in local units, so the world size is divided by the object's scale. A
        // piece 0.4 wide at scale 0.5 is raised to a minSize of 0.9 and stored as 1.8. The 0.001
        // floor prevents division by zero.
        box->size = {std::max(minSize, std::abs(hi.x - lo.x)) / std::max(1e-3f, std::abs(s.x)),
                     std::max(minSize, std::abs(hi.y - lo.y)) / std::max(1e-3f, std::abs(s.y))};
    }
    if (text) {
        text->text = piece.text;
        text->fontSize = piece.fontSize;
        text->color = piece.color;
        text->bold = piece.bold;
        text->wrap = false;
        text->bestFit = false;
        text->alignment = platform::TextAnchor::MiddleCenter;
        if (auto* rt = text->gameObject().GetComponent<platform::RectTransform>()) {
            const float s = platform::CanvasPixelScale();
            // Anchored to the canvas's lower left corner, which is the point FollowWithLabel's
            // anchoredPosition is measured from.
            rt->anchorMin = rt->anchorMax = {0, 0};
            rt->pivot = {0.5f, 0.5f};
            // Screen pixels become canvas units: 120 pixels at scale 2 give 60, plus 24 on each
            // side, so 108.
            rt->sizeDelta = {r.width / s + 2 * kLabelMargin, r.height / s};
        }
    }
}

void QuestionPiece::FollowWithLabel() {
    platform::Text* text = label.Get();
    const platform::Camera* camera = platform::Camera::main();
    auto* rt = text ? text->gameObject().GetComponent<platform::RectTransform>() : nullptr;
    if (!rt || !camera) {
        return;
    }
    const platform::Vec3 at = camera->WorldToScreenPoint(transform().position());
    rt->anchoredPosition = platform::ScreenToCanvas({at.x, at.y});
}

void QuestionPiece::DumpState(platform::Json& out) const {
    out["lifted"] = lifted_;
}
