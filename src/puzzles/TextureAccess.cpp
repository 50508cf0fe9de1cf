/*
 * Gives the painting puzzles access to a texture's pixels and turns world points into pixel
 * positions. Painting through the view changes memory only, so an Upload or ClearAndUpload has to
 * follow before the change is drawn.
 */
#include "puzzles/TextureAccess.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

namespace texture_access {

brush::PixelView Pixels(platform::Texture2D& texture) {
    // Stored top row first; the brush counts rows from the lower edge.
    return {texture.BottomRow(0), -static_cast<ptrdiff_t>(texture.rowBytes()), texture.width(),
            texture.height()};
}

void ClearAndUpload(platform::Texture2D& texture) {
    std::memset(texture.data(), 0, texture.byteSize());
    texture.Apply();
}

void Upload(platform::Texture2D& texture, const brush::DirtyRect& dirty) {
    if (dirty.Empty()) {
        return;
    }
    // The rectangle's far edges are inclusive, hence the + 1: x0 = 10 and x1 = 14 upload 5
    // columns.
    texture.Apply(dirty.x0, dirty.y0, dirty.x1 - dirty.x0 + 1, dirty.y1 - dirty.y0 + 1);
}

platform::Texture2D* TextureOf(const platform::Sprite& sprite) {
    return sprite.texture.get();
}

platform::Vec2 RectSize(const platform::Sprite& sprite) {
    return {static_cast<float>(sprite.rect.width), static_cast<float>(sprite.rect.height)};
}

platform::Vec2 WorldToPixel(const platform::GameObject* area, platform::Vec2 world,
                            int32_t pixelPerUnit, platform::Vec2 rectSize) {
    platform::Vec3 local{world.x, world.y, 0};
    if (area) {
        local = area->transform().InverseTransformPoint(local);
    }
    const float ppu = static_cast<float>(pixelPerUnit);
    // The local origin is the sprite's centre, so half the size is added: x = 1.5 at 100 pixels
    // per unit on an 800 wide sprite gives 150 + 400 = 550.
    const float px = local.x * ppu + rectSize.x * 0.5f;
    const float py = local.y * ppu + rectSize.y * 0.5f;
    // Default rounding: nearest, halves to even.
    return {std::nearbyint(px), std::nearbyint(py)};
}

}  // namespace texture_access
