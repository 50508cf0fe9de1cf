#pragma once
#include "platform/Reflect.h"

namespace platform {

// The reference screen is 1080x1920 portrait with 100 pixels per world unit, so the world's
// half-height is 9.6 units; wider or taller screens are letterboxed to it.
constexpr float kReferenceHalfHeight = 9.6f;

// The orthographic main camera.
class Camera : public Component {
public:
    float orthographicSize = kReferenceHalfHeight;
    Color background{0.96f, 0.93f, 0.86f, 1};
    static void Describe(FieldTable<Camera>& t) {
        t.Field("orthographicSize", &Camera::orthographicSize);
        t.Field("background", &Camera::background);
    }

    static Camera* main();
    // Screen pixels (origin bottom left) to world, and back. Depth is passed through.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The letterboxed viewport in screen pixels.
    Rect Viewport() const;
    float PixelsPerUnit() const;

    void OnEnable() override;
    void OnDisable() override;
};

// Screen mapping when there is no camera: the reference view centred on the origin.
Rect LetterboxViewport(int screenWidth, int screenHeight);

}  // namespace platform
