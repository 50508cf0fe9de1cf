/*
 * Maps world positions and objects to screen pixels. An installed resolver gets the first say on
 * an object; if it has no answer, the object's position goes through WorldToScreen.
 */
#include "platform/Backend.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"

namespace platform {
namespace {
ScreenCenterResolver g_resolver = nullptr;
}

void SetScreenCenterResolver(ScreenCenterResolver resolver) {
    g_resolver = resolver;
}

Vec2 WorldToScreen(Vec2 world) {
    if (Camera* cam = Camera::main()) {
        return cam->WorldToScreenPoint({world.x, world.y, 0}).xy();
    }
    // On a 1080x1920 screen ppu is 1920 / 19.2 = 100, so world (1, 0) lands on pixel (640, 960).
    const Rect v = LetterboxViewport(Screen::width, Screen::height);
    const float ppu = v.height / (2 * kReferenceHalfHeight);
    return {v.x + v.width / 2 + world.x * ppu, v.y + v.height / 2 + world.y * ppu};
}

std::optional<Vec2> ScreenCenterOf(GameObject& object) {
    if (g_resolver) {
        if (auto p = g_resolver(object)) {
            return p;
        }
    }
    return WorldToScreen(object.transform().position().xy());
}

}  // namespace platform
