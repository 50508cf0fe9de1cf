#pragma once
#include <memory>

#include "platform/Assets.h"
#include "platform/Reflect.h"
#include "platform/render/Sprite.h"

namespace platform {

// A drawn UI element. raycastTarget makes it take pointer presses (a full-screen Image with it
// is an input blocker).
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    static void Describe(FieldTable<Graphic>& t) {
        t.Field("color", &Graphic::color);
        t.Field("raycastTarget", &Graphic::raycastTarget);
    }
};

// A sprite stretched over its rect, filled from the left by fillAmount (0..1).
class Image : public Graphic {
public:
    AssetRef<Sprite> sprite;
    float fillAmount = 1;
    bool preserveAspect = false;
    static void Describe(FieldTable<Image>& t) {
        t.Field("sprite", &Image::sprite);
        t.Base<Graphic>();
        t.Field("fillAmount", &Image::fillAmount);
        t.Field("preserveAspect", &Image::preserveAspect);
    }
    Sprite* GetSprite() const { return sprite.get(); }
    void SetSprite(std::shared_ptr<Sprite> s) {
        sprite.path = s ? s->name : std::string();
        sprite.asset = std::move(s);
    }
    // The screen rect actually covered, after fill and aspect; the sprite's source rect in
    // texture pixels (top-down rows) to match.
    struct Quad {
        Rect screen;
        PixelRect source;
    };
    bool ComputeQuad(Rect screenRect, Quad& out) const;
    void DumpState(Json& out) const override;
};

}  // namespace platform
