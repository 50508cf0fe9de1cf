/*
 * Converts between screen pixels and world units inside a letterboxed viewport, and tracks the
 * main camera. The viewport is worked out from the current screen size on each call, so a resize
 * needs no notification.
 */
#include "platform/Camera.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/World.h"

namespace platform {
namespace {
Camera* g_main = nullptr;
constexpr float kRefWidth = 1080, kRefHeight = 1920;
}  // namespace

Rect LetterboxViewport(int w, int h) {
    // The smaller ratio makes the whole reference view fit. A 1080x2400 screen gives scale 1 and a
    // viewport at (0, 240) of 1080x1920.
    const float scale = std::min(w / kRefWidth, h / kRefHeight);
    const float vw = kRefWidth * scale, vh = kRefHeight * scale;
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

Camera* Camera::main() {
    return g_main;
}

// The first camera enabled stays main; later ones don't replace it.
void Camera::OnEnable() {
    if (!g_main) {
        g_main = this;
    }
}

// No other camera is promoted here; main() returns null until some camera's OnEnable runs.
void Camera::OnDisable() {
    if (g_main == this) {
        g_main = nullptr;
    }
}

Rect Camera::Viewport() const {
    return LetterboxViewport(Screen::width, Screen::height);
}

float Camera::PixelsPerUnit() const {
    return Viewport().height / (2 * orthographicSize);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Rect v = Viewport();
    const float ppu = PixelsPerUnit();
    const Vec3 c = transform().position();
    return {c.x + (screen.x - (v.x + v.width / 2)) / ppu,
            c.y + (screen.y - (v.y + v.height / 2)) / ppu, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Rect v = Viewport();
    const float ppu = PixelsPerUnit();
    const Vec3 c = transform().position();
    return {v.x + v.width / 2 + (world.x - c.x) * ppu, v.y + v.height / 2 + (world.y - c.y) * ppu,
            world.z};
}

}  // namespace platform
