#pragma once
#include <memory>
#include <string>

#include "platform/Assets.h"
#include "platform/Math.h"
#include "platform/render/Texture2D.h"

namespace platform {

// A rectangle of a texture placed in the world: pivot (0..1 of the rectangle) and pixels per
// world unit. Loaded by reference text:
//   "sprites/cover.png"                 a PNG under the assets folder
//   "emoji:🍎"                           a Noto Color Emoji glyph (its 136x128 strike)
//   "emoji:🍎?size=96"                   ... scaled to 96 pixels high
//   "emoji:🍎?scale=2.5"                 ... made 2.5 times as big at 2.5 times the pixels per
//                                        unit: the same world size, for an emoji drawn that
//                                        much bigger than its strike
//   "shape:roundrect?w=400&h=120&r=30&color=#ffcc00"   art drawn by code (see Shapes.h)
// Every form takes "ppu=N" (default 100) and "pivot=X,Y" (default 0.5,0.5) after a '?', e.g.
// "sprites/hand.png?pivot=0.5,1".
class Sprite {
public:
    std::shared_ptr<Texture2D> texture;
    PixelRect rect;  // in texture pixels, y = 0 at the bottom
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    std::string name;

    // Size in world units.
    Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Bounds in the object's local space (units), relative to the pivot.
    Rect localBounds() const;

    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, PixelRect rect,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // The whole texture as a sprite.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture,
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // Throws std::runtime_error naming the file or the reference. Safe off the main thread.
    // Shapes of the same parameters share one texture, except for AssetUse::Pixels, which
    // gets a texture of its own that keeps its pixels after the upload.
    static std::shared_ptr<Sprite> LoadAsset(const std::string& ref, AssetUse use = AssetUse::Draw);
    // The checks of LoadAsset that make nothing: the reference's syntax, the file is there.
    static void CheckRef(const std::string& ref);
};

}  // namespace platform
