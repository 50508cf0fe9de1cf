#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "puzzles/BrushPainter.h"

namespace platform {
class Sprite;
class Texture2D;
class GameObject;
}  // namespace platform

// The painting puzzles' view of a sprite's texture: raw RGBA8 pixels and uploads.
namespace texture_access {

brush::PixelView Pixels(platform::Texture2D& texture);
// Every pixel to transparent black, then one upload.
void ClearAndUpload(platform::Texture2D& texture);
// Uploads the painted rectangle (once per frame at most).
void Upload(platform::Texture2D& texture, const brush::DirtyRect& dirty);

// A sprite's texture and rectangle size.
platform::Texture2D* TextureOf(const platform::Sprite& sprite);
platform::Vec2 RectSize(const platform::Sprite& sprite);

// World point -> whole pixel of the area's sprite: local space, scaled, centred, rounded
// halves to even.
platform::Vec2 WorldToPixel(const platform::GameObject* area, platform::Vec2 world,
                            int32_t pixelPerUnit, platform::Vec2 rectSize);

}  // namespace texture_access
