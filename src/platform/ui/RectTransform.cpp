/*
 * Turns anchors, pivots and Transform offsets into rects, first in canvas reference pixels and
 * then in screen pixels. Layout runs down from the canvas: a rect is computed inside its parent's
 * layout rect, untouched by the offsets and scales, which are composed separately into a
 * scale-and-offset map and applied last. RectTransform finds both by climbing the parents for each
 * query, while UiPlacement carries them down the tree one child at a time. Nothing is cached, so
 * results follow the current fields and Screen size.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/ui/Canvas.h"

namespace platform {
namespace {

// Maps a point of an object's layout space to its parent's: the object's own offset and its
// scale about its pivot.
struct Affine {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
};

// An object's own step: its offset, and its scale about its pivot in its layout rect.
Affine StepOf(const GameObject& g, const RectTransform* rt, const Rect& layout) {
    // Rotation is not read, so the rects built from this step ignore it. Without a RectTransform
    // the scale is about the layout origin.
    const Transform& t = g.transform();
    Vec2 pivot{0, 0};
    if (rt) {
        pivot = {layout.x + rt->pivot.x * layout.width, layout.y + rt->pivot.y * layout.height};
    }
    // With the pivot at 100, scale 2 and no offset, tx is 100 - 200 = -100, so 150 maps to 200 and
    // 100 stays put.
    const float sx = t.localScale.x, sy = t.localScale.y;
    // p' = pivot + (p - pivot) * s + offset.
    return {sx, sy, pivot.x - pivot.x * sx + t.localPosition.x,
            pivot.y - pivot.y * sy + t.localPosition.y};
}

Affine ToCanvas(const GameObject& go) {
    Affine m;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        // Stops before the canvas's own step, so moving or scaling the canvas object changes
        // nothing here.
        if (g.GetComponent<Canvas>()) {
            break;
        }
        const auto* rt = g.GetComponent<RectTransform>();
        const Affine step = StepOf(g, rt, rt ? rt->LayoutRect() : Rect{});
        // Composed after what is already in m.
        m = {m.sx * step.sx, m.sy * step.sy, m.tx * step.sx + step.tx, m.ty * step.sy + step.ty};
    }
    return m;
}

Rect MapRect(const Affine& m, Rect r) {
    // A negative scale swaps the corners; min and fabs keep the size from going negative.
    const Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.width, r.y + r.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

}  // namespace

const std::vector<std::pair<const char*, ScreenArea>>& FieldCodec<ScreenArea>::Names() {
    static const std::vector<std::pair<const char*, ScreenArea>> names = {
        {"Parent", ScreenArea::Parent},
        {"PlayArea", ScreenArea::PlayArea},
        {"SafeColumn", ScreenArea::SafeColumn},
    };
    return names;
}

Rect LayoutRectOf(const GameObject& go) {
    if (go.GetComponent<Canvas>()) {
        return CanvasReferenceRect();
    }
    if (auto* rt = go.GetComponent<RectTransform>()) {
        return rt->LayoutRect();
    }
    // An object without a RectTransform is transparent to layout: its children use the nearest
    // ancestor's rect.
    if (Transform* p = go.transform().parent()) {
        return LayoutRectOf(p->gameObject());
    }
    return CanvasReferenceRect();
}

Rect RectTransform::LayoutRect() const {
    const GameObject& go = gameObject();
    if (go.GetComponent<Canvas>()) {
        return CanvasReferenceRect();
    }
    Rect parent = CanvasReferenceRect();
    if (Transform* p = go.transform().parent()) {
        parent = LayoutRectOf(p->gameObject());
    }
    return LayoutIn(parent);
}

Rect RectTransform::LayoutIn(Rect parent) const {
    // A named screen area replaces the parent rect altogether.
    if (screenArea != ScreenArea::Parent) {
        parent = ScreenAreaRect(screenArea);
    }
    const float ax0 = parent.x + anchorMin.x * parent.width;
    const float ax1 = parent.x + anchorMax.x * parent.width;
    const float ay0 = parent.y + anchorMin.y * parent.height;
    const float ay1 = parent.y + anchorMax.y * parent.height;
    // Across a 1080 wide parent at x 0, anchors 0 to 1, sizeDelta -40 and a centred pivot give w
    // 1040, px 540 and x 20.
    const float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

Rect RectTransform::CanvasRect() const {
    return MapRect(ToCanvas(gameObject()), LayoutRect());
}

Rect RectTransform::ScreenRect() const {
    return CanvasToScreen(CanvasRect());
}

float RectTransform::ScreenScale() const {
    const Affine m = ToCanvas(gameObject());
    return CanvasPixelScale() * std::max(std::fabs(m.sx), std::fabs(m.sy));
}

UiPlacement UiPlacement::OfCanvas() {
    return {CanvasReferenceRect()};
}

UiPlacement UiPlacement::Child(const GameObject& child) const {
    // A nested canvas starts over with the whole canvas and an identity map, matching where
    // ToCanvas stops.
    if (child.GetComponent<Canvas>()) {
        return OfCanvas();
    }
    const auto* rt = child.GetComponent<RectTransform>();
    UiPlacement out = *this;
    if (rt) {
        out.layout = rt->LayoutIn(layout);
    }
    // The child's step first, then this one's way to the canvas.
    const Affine step = StepOf(child, rt, out.layout);
    out.sx = sx * step.sx;
    out.sy = sy * step.sy;
    // The child's offset is in this object's space, so it is scaled first: sx 2, tx 10 and a step
    // of 5 give 20.
    out.tx = sx * step.tx + tx;
    out.ty = sy * step.ty + ty;
    return out;
}

Rect UiPlacement::CanvasRect() const {
    return MapRect({sx, sy, tx, ty}, layout);
}

float UiPlacement::Scale() const {
    return std::max(std::fabs(sx), std::fabs(sy));
}

// Leaves pivot and screenArea alone; with a screenArea other than Parent it fills that area.
void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

float CanvasPixelScale() {
    return LetterboxViewport(Screen::width, Screen::height).height / Canvas::kReferenceHeight;
}

Rect CanvasReferenceRect() {
    const float s = CanvasPixelScale();
    // Written as a negation so that NaN also takes the fallback, before the divisions below.
    if (!(s > 0)) {
        return {0, 0, Canvas::kReferenceWidth, Canvas::kReferenceHeight};
    }
    return {0, 0, float(Screen::width) / s, float(Screen::height) / s};
}

Rect ScreenAreaRect(ScreenArea area) {
    const Rect play = LetterboxViewport(Screen::width, Screen::height);
    Rect r = play;
    if (area == ScreenArea::SafeColumn) {
        const Rect safe = SafeArea(Screen::width, Screen::height);
        // Only the vertical extent comes from the safe area; x and width stay the play area's.
        r.y = safe.y;
        r.height = safe.height;
    } else if (area == ScreenArea::Parent) {
        return CanvasReferenceRect();
    }
    const float s = CanvasPixelScale();
    return s > 0 ? Rect{r.x / s, r.y / s, r.width / s, r.height / s} : CanvasReferenceRect();
}

// Needs no offset, since the canvas and the screen share their bottom left corner.
Rect CanvasToScreen(Rect r) {
    const float s = CanvasPixelScale();
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vec2 ScreenToCanvas(Vec2 p) {
    const float s = CanvasPixelScale();
    return s > 0 ? Vec2{p.x / s, p.y / s} : Vec2{0, 0};
}

}  // namespace platform
