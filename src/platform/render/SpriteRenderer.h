#pragma once
#include <memory>

#include "platform/Assets.h"
#include "platform/EnumField.h"
#include "platform/Reflect.h"
#include "platform/render/Sprite.h"

namespace platform {

enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };

// Draws a sprite at its object's transform. Order: sortingOrder, then farther (larger z) first,
// then creation order.
class SpriteRenderer : public Component {
public:
    AssetRef<Sprite> sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    static void Describe(FieldTable<SpriteRenderer>& t) {
        t.Field("sprite", &SpriteRenderer::sprite);
        t.Field("color", &SpriteRenderer::color);
        t.Field("flipX", &SpriteRenderer::flipX);
        t.Field("flipY", &SpriteRenderer::flipY);
        t.Field("sortingOrder", &SpriteRenderer::sortingOrder);
        t.Field("maskInteraction", &SpriteRenderer::maskInteraction);
    }

    Sprite* GetSprite() const { return sprite.get(); }
    void SetSprite(std::shared_ptr<Sprite> s) {
        sprite.path = s ? s->name : std::string();
        sprite.asset = std::move(s);
    }
    // The world-space box around the drawn sprite (empty without a sprite).
    Rect WorldBounds() const;

    void DumpState(Json& out) const override;
};

// A mask shape: sprites with a mask interaction show only inside (or only outside) the union
// of the visible masks' alpha.
class SpriteMask : public Component {
public:
    AssetRef<Sprite> sprite;
    static void Describe(FieldTable<SpriteMask>& t) { t.Field("sprite", &SpriteMask::sprite); }

    Sprite* GetSprite() const { return sprite.get(); }
    void SetSprite(std::shared_ptr<Sprite> s) {
        sprite.path = s ? s->name : std::string();
        sprite.asset = std::move(s);
    }
};

template <>
struct FieldCodec<SpriteMaskInteraction> {
    static const std::vector<std::pair<const char*, SpriteMaskInteraction>>& Names();
    static void Read(const Json& j, SpriteMaskInteraction& v, LoadContext& ctx) {
        ReadNamedEnum(j, v, ctx, Names());
    }
    static Json Write(SpriteMaskInteraction v) { return WriteNamedEnum(v, Names()); }
};

// Corner points of a sprite drawn by a transform, in world units: bottom-left, bottom-right,
// top-right, top-left.
void SpriteWorldCorners(const Sprite& sprite, const Transform& t, Vec2 out[4]);

}  // namespace platform
