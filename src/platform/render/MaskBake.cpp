/*
 * Bakes masked sprites on the CPU into textures the size of the sprite's rect, copying color and
 * scaling alpha by mask coverage. Get gathers what the result depends on into a key, looks up the
 * entry by the renderer's id and bakes again when the key differs. EndFrame belongs after the
 * frame's Get calls, because it drops the entries they did not touch. The key and map buffers are
 * members so that their memory is reused.
 */
#include "platform/render/MaskBake.h"

#include <algorithm>

#include "platform/Math.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {
namespace {

void Put(std::vector<uint64_t>& key, const void* p) {
    key.push_back(reinterpret_cast<uintptr_t>(p));
}
void Put(std::vector<uint64_t>& key, float v) {
    key.push_back(FloatBits(v));
}

// What a bake of `s` drawn by `t` depends on: the sprite, its texels, and where it stands.
void PutSprite(std::vector<uint64_t>& key, const Sprite& s, const Transform& t) {
    Put(key, &s);
    Put(key, s.texture.get());
    // The address stays the same when a texture is painted, so the version has to tell the change.
    key.push_back(s.texture->version());
    // Going through uint32_t keeps a negative x or y from spilling sign bits into the other half.
    key.push_back((uint64_t(uint32_t(s.rect.x)) << 32) | uint32_t(s.rect.y));
    key.push_back((uint64_t(uint32_t(s.rect.width)) << 32) | uint32_t(s.rect.height));
    Put(key, s.pivot.x);
    Put(key, s.pivot.y);
    Put(key, s.pixelsPerUnit);
    Vec2 c[4];
    SpriteWorldCorners(s, t, c);
    for (const Vec2& p : c) {
        Put(key, p.x);
        Put(key, p.y);
    }
}

MaskTexelMap MapOf(const SpriteMask& m, const Sprite& s, const Transform& where) {
    const Sprite& ms = *m.GetSprite();
    const Rect b = s.localBounds();
    const Rect mb = ms.localBounds();
    auto texel = [&](float x, float y) {
        const Vec3 local{b.x + (x + 0.5f) / s.pixelsPerUnit, b.y + (y + 0.5f) / s.pixelsPerUnit, 0};
        const Vec3 p = m.transform().InverseTransformPoint(where.TransformPoint(local));
        return Vec2{(p.x - mb.x) / mb.width * ms.rect.width,
                    (p.y - mb.y) / mb.height * ms.rect.height};
    };
    // The map is affine, so three texel centers fix it: the origin, and one step along x and y for
    // the slopes. Bake then needs no transform per texel.
    const Vec2 o = texel(0, 0), ox = texel(1, 0), oy = texel(0, 1);
    return {&ms, o.x, ox.x - o.x, oy.x - o.x, o.y, ox.y - o.y, oy.y - o.y};
}

void Bake(const Sprite& s, const Transform& where, const std::vector<SpriteMask*>& masks,
          bool inside, Texture2D& out, std::vector<MaskTexelMap>& maps) {
    maps.clear();
    for (const SpriteMask* m : masks) {
        maps.push_back(MapOf(*m, s, where));
    }
    const Texture2D& src = *s.texture;
    for (int y = 0; y < s.rect.height; ++y) {
        // Rows are stored top first while y counts from the bottom: in a texture 64 high, bottom
        // row 0 is stored row 63.
        const uint8_t* in =
            src.data() + size_t(src.height() - 1 - (s.rect.y + y)) * src.rowBytes() + s.rect.x * 4;
        uint8_t* dst = out.BottomRow(y);
        for (int x = 0; x < s.rect.width; ++x, in += 4, dst += 4) {
            float keep = 1;
            for (const MaskTexelMap& mm : maps) {
                const float u = mm.u0 + x * mm.ux + y * mm.uy;
                const float v = mm.v0 + x * mm.vx + y * mm.vy;
                const PixelRect& r = mm.sprite->rect;
                // Outside its rect a mask covers nothing. This must precede the casts, which would
                // turn -0.3 into texel 0.
                if (u < 0 || v < 0 || u >= float(r.width) || v >= float(r.height)) {
                    continue;
                }
                const Texture2D& mt = *mm.sprite->texture;
                const int px = r.x + static_cast<int>(u), py = r.y + static_cast<int>(v);
                // Multiplies what the masks leave uncovered: two of alpha 0.5 leave 0.25, a cover
                // of 0.75. With no masks the cover is 0, which hides an inside sprite and leaves
                // an outside one unchanged.
                keep *= 1 - mt.data()[size_t(mt.height() - 1 - py) * mt.rowBytes() + px * 4 + 3] /
                                255.0f;
            }
            const float cover = 1 - keep;
            dst[0] = in[0];
            dst[1] = in[1];
            dst[2] = in[2];
            dst[3] = ToByte(in[3] / 255.0f * (inside ? cover : 1 - cover));
        }
    }
    out.Apply();
}

}  // namespace

// The entry owns the returned texture, and a later bake of the same size overwrites it in place.
Texture2D* MaskBakes::Get(const SpriteRenderer& sr, const std::vector<SpriteMask*>& masks) {
    const Sprite* s = sr.GetSprite();
    if (!s || !s->texture || s->rect.Empty()) {
        return nullptr;
    }
    const bool inside = sr.maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
    key_.clear();
    key_.push_back(inside);
    PutSprite(key_, *s, sr.transform());
    for (const SpriteMask* m : masks) {
        PutSprite(key_, *m->GetSprite(), m->transform());
    }
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.owner == sr.Id(); });
    if (it == entries_.end()) {
        entries_.push_back({sr.Id(), {}, nullptr, false});
        // Taken anew because push_back may move the entries.
        it = entries_.end() - 1;
    }
    it->used = true;
    if (it->texture && it->key == key_) {
        return it->texture.get();
    }
    if (!it->texture || it->texture->width() != s->rect.width ||
        it->texture->height() != s->rect.height) {
        it->texture = std::make_shared<Texture2D>(s->rect.width, s->rect.height);
    }
    Bake(*s, sr.transform(), masks, inside, *it->texture, maps_);
    it->key = key_;
    ++bakes_;
    return it->texture.get();
}

void MaskBakes::EndFrame() {
    // Erase before clearing the flags, or all bakes would go.
    std::erase_if(entries_, [](const Entry& e) { return !e.used; });
    for (Entry& e : entries_) {
        e.used = false;
    }
}

}  // namespace platform
