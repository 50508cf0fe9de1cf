#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Object.h"
#include "platform/render/Texture2D.h"

namespace platform {

class Sprite;
class SpriteMask;
class SpriteRenderer;

// Where a mask's texels (of its rect) fall along a baked sprite's texel grid: affine, as every
// transform is.
struct MaskTexelMap {
    const Sprite* sprite;
    float u0, ux, uy, v0, vx, vy;
};

// Masking on the CPU, for renderers without custom blend modes: each masked sprite's texels
// with their alpha scaled by the masks' coverage (the union of the masks' alpha), kept inside
// the masks or only outside them. A bake is kept and made again only when the sprite, a mask,
// or where they stand changes; a painted mask (scratch-off) bakes again on the frames it
// changes.
class MaskBakes {
public:
    // The baked texture of a masked sprite, drawn over the sprite's own rectangle. `masks` are
    // the visible masks, each with a sprite.
    Texture2D* Get(const SpriteRenderer& sprite, const std::vector<SpriteMask*>& masks);
    // Drops the bakes of sprites that were not drawn since the last call.
    void EndFrame();
    // Bakes made since start (tests, benchmarks).
    uint64_t bakes() const { return bakes_; }

private:
    struct Entry {
        ObjectId owner;
        std::vector<uint64_t> key;
        std::shared_ptr<Texture2D> texture;
        bool used = false;
    };
    std::vector<Entry> entries_;
    std::vector<uint64_t> key_;
    std::vector<MaskTexelMap> maps_;
    uint64_t bakes_ = 0;
};

}  // namespace platform
