#pragma once
#include "platform/Assets.h"
#include "platform/Reflect.h"
#include "platform/render/Sprite.h"

namespace platform {

// The reference screen is 1080x1920 portrait with 100 pixels per world unit, so the world's
// half-height is 9.6 units; wider or taller screens show it in a 9:16 play area.
constexpr float kReferenceHalfHeight = 9.6f;

// The orthographic main camera.
class Camera : public Component {
public:
    float orthographicSize = kReferenceHalfHeight;
    Color background{0.96f, 0.93f, 0.86f, 1};
    // The scene's backdrop: stretched over the whole screen behind the world, so that a
    // screen taller or wider than 9:16 shows no bars around the play area.
    AssetRef<Sprite> backdrop;
    static void Describe(FieldTable<Camera>& t) {
        t.Field("orthographicSize", &Camera::orthographicSize);
        t.Field("background", &Camera::background);
        t.Field("backdrop", &Camera::backdrop);
    }

    static Camera* main();
    // Screen pixels (origin bottom left) to world, and back. Depth is passed through.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The play area in screen pixels.
    Rect Viewport() const;
    float PixelsPerUnit() const;

    void OnEnable() override;
    void OnDisable() override;
};

// The screen less its insets, in screen pixels (origin bottom left).
Rect SafeArea(int screenWidth, int screenHeight);
// The play area: the reference screen as large as the safe area allows, centred in it. The
// world is drawn there; the UI and the backdrop reach past it to the screen's edges.
Rect LetterboxViewport(int screenWidth, int screenHeight);

}  // namespace platform
