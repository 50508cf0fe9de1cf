#pragma once
#include "platform/Reflect.h"

namespace platform {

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

    static void Describe(FieldTable<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin);
        t.Field("anchorMax", &RectTransform::anchorMax);
        t.Field("pivot", &RectTransform::pivot);
        t.Field("sizeDelta", &RectTransform::sizeDelta);
        t.Field("anchoredPosition", &RectTransform::anchoredPosition);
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

// Reference pixels of the letterboxed screen to screen pixels.
Rect CanvasToScreen(Rect canvasRect);
Vec2 ScreenToCanvas(Vec2 screenPoint);
float CanvasPixelScale();

// The rect an object's children lay out in: its RectTransform's, or the whole canvas.
Rect LayoutRectOf(const GameObject& go);

}  // namespace platform
