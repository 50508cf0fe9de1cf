/*
 * Works out where a sprite lies in the world and what a renderer reports of itself.
 * SpriteWorldCorners passes the sprite's local bounds through a transform, and WorldBounds puts an
 * axis-aligned box around the four points, which also covers rotated sprites. The name table
 * serves FieldCodec for both reading and writing.
 */
#include "platform/render/SpriteRenderer.h"

#include <algorithm>

namespace platform {

const std::vector<std::pair<const char*, SpriteMaskInteraction>>&
FieldCodec<SpriteMaskInteraction>::Names() {
    static const std::vector<std::pair<const char*, SpriteMaskInteraction>> names = {
        {"None", SpriteMaskInteraction::None},
        {"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask},
        {"VisibleOutsideMask", SpriteMaskInteraction::VisibleOutsideMask},
    };
    return names;
}

void SpriteWorldCorners(const Sprite& sprite, const Transform& t, Vec2 out[4]) {
    const Rect b = sprite.localBounds();
    const Vec3 local[4] = {{b.x, b.y, 0},
                           {b.x + b.width, b.y, 0},
                           {b.x + b.width, b.y + b.height, 0},
                           {b.x, b.y + b.height, 0}};
    for (int i = 0; i < 4; ++i) {
        out[i] = t.TransformPoint(local[i]).xy();
    }
}

Rect SpriteRenderer::WorldBounds() const {
    if (!sprite) {
        return {};
    }
    Vec2 c[4];
    SpriteWorldCorners(*sprite.get(), transform(), c);
    // Seeded from a corner rather than zero, so the box does not stretch to the world origin.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::DumpState(Json& out) const {
    out["sprite"] = sprite.path;
    // A reader of the dump must take a missing sortingOrder as 0 and a missing alpha as not below
    // 1.
    if (sortingOrder != 0) {
        out["sortingOrder"] = sortingOrder;
    }
    if (color.a < 1) {
        out["alpha"] = color.a;
    }
}

}  // namespace platform
