/*
 * Fits a 1080x1920 play area into the part of the screen inside the insets and converts between
 * screen pixels and world units through it. Each conversion goes through Viewport,
 * LetterboxViewport and SafeArea afresh, so it follows the current Screen values with nothing to
 * refresh after a resize. A camera registers itself as main when enabled and withdraws when
 * disabled.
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

Rect SafeArea(int w, int h) {
    // Insets that leave less than half the screen are not believed.
    const float l = Screen::insetLeft, r = Screen::insetRight;
    const float t = Screen::insetTop, b = Screen::insetBottom;
    // Testing for >= 0 and negating makes a NaN inset fall back to the whole screen too.
    if (!(l >= 0 && r >= 0 && t >= 0 && b >= 0) || l + r > w / 2.0f || t + b > h / 2.0f) {
        return {0, 0, float(w), float(h)};
    }
    return {l, b, w - l - r, h - t - b};
}

Rect LetterboxViewport(int w, int h) {
    const Rect safe = SafeArea(w, h);
    // The smaller ratio fits both ways: 1080x2400 without insets gives scale 1 and a viewport at y
    // 240.
    const float scale = std::min(safe.width / kRefWidth, safe.height / kRefHeight);
    const float vw = kRefWidth * scale, vh = kRefHeight * scale;
    return {safe.x + (safe.width - vw) / 2, safe.y + (safe.height - vh) / 2, vw, vh};
}

Camera* Camera::main() {
    return g_main;
}

void Camera::OnEnable() {
    // The first camera enabled stays main; a later one does not replace it.
    if (!g_main) {
        g_main = this;
    }
}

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
