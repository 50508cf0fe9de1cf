#pragma once
#include "platform/EnumField.h"
#include "platform/Reflect.h"

namespace platform {

// What a rect lays out in: its parent's rect, or (under a canvas that reaches every edge of a
// taller or wider screen) the 9:16 play area where the world is drawn, or the play area's
// columns from the safe area's top to its bottom (for the top bar and the bottom controls).
enum class ScreenArea { Parent, PlayArea, SafeColumn };

template <>
struct FieldCodec<ScreenArea> {
    static const std::vector<std::pair<const char*, ScreenArea>>& Names();
    static void Read(const Json& j, ScreenArea& v, LoadContext& ctx) {
        ReadNamedEnum(j, v, ctx, Names());
    }
    static Json Write(ScreenArea v) { return WriteNamedEnum(v, Names()); }
};

// The UI layout of an object, next to its Transform. Sizes and positions are reference pixels
// (the 1080x1920 screen). The rect sits in its parent's rect: anchors pick a box in the parent
// (0..1), sizeDelta is added to that box's size, and the pivot lands at the box's pivot point
// plus anchoredPosition. The Transform's localPosition (x, y) is an extra offset and its
// localScale scales about the pivot, so motions and tweens work on UI objects too.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};
    ScreenArea screenArea = ScreenArea::Parent;

    static void Describe(FieldTable<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin);
        t.Field("anchorMax", &RectTransform::anchorMax);
        t.Field("pivot", &RectTransform::pivot);
        t.Field("sizeDelta", &RectTransform::sizeDelta);
        t.Field("anchoredPosition", &RectTransform::anchoredPosition);
        t.Field("screenArea", &RectTransform::screenArea);
    }

    // Layout only, without any transform offsets or scales, in canvas reference pixels.
    Rect LayoutRect() const;
    // The same, in a parent rect already known.
    Rect LayoutIn(Rect parent) const;
    // As drawn: offsets and scales of this object and its parents applied (reference pixels,
    // origin at the canvas's bottom left).
    Rect CanvasRect() const;
    // As drawn, in screen pixels (origin bottom left).
    Rect ScreenRect() const;
    // How many screen pixels one reference pixel of this object takes (for crisp text).
    float ScreenScale() const;
    // Stretch to fill the parent.
    void StretchToParent();
};

// Where an object lays out, found from its parent's placement: a walk down from a canvas lays
// out every rect once instead of walking up the parents for each object.
struct UiPlacement {
    Rect layout;  // the rect its children lay out in (LayoutRectOf)
    // Its layout space to the canvas: the offsets and scales of it and its parents.
    float sx = 1, sy = 1, tx = 0, ty = 0;

    static UiPlacement OfCanvas();
    UiPlacement Child(const GameObject& child) const;
    // Its layout rect as drawn (RectTransform::CanvasRect).
    Rect CanvasRect() const;
    // RectTransform::ScreenScale, without the screen's factor.
    float Scale() const;
};

// The whole screen in reference pixels: 1080x1920 on a 9:16 screen, taller or wider on others
// (a reference pixel is as large as in the play area).
Rect CanvasReferenceRect();
// A screen area in the canvas's reference pixels.
Rect ScreenAreaRect(ScreenArea area);
// Reference pixels of the canvas to screen pixels.
Rect CanvasToScreen(Rect canvasRect);
Vec2 ScreenToCanvas(Vec2 screenPoint);
float CanvasPixelScale();

// The rect an object's children lay out in: its RectTransform's, or the whole canvas.
Rect LayoutRectOf(const GameObject& go);

}  // namespace platform
