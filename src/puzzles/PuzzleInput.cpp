/*
 * Answers the puzzles' questions about the pointer by asking the platform at each call, so nothing
 * is cached between calls.
 */
#include "puzzles/PuzzleInput.h"

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace puzzle_input {

// The game's UI taking a press does not hide it from the mechanics; only the pause gate does.
bool Pressed() {
    return platform::Input::ScenePressed();
}
bool Held() {
    return platform::Input::SceneHeld();
}
bool Released() {
    return platform::Input::SceneReleased();
}

platform::Vec2 ScreenPoint() {
    return platform::Input::mousePosition();
}

platform::Vec3 WorldPoint() {
    const platform::Vec2 screen = platform::Input::mousePosition();
    const platform::Camera* camera = platform::Camera::main();
    // With no main camera the screen pixels are passed on unchanged as the world point.
    if (!camera) {
        return {screen.x, screen.y, 0};
    }
    return camera->ScreenToWorldPoint({screen.x, screen.y, 0});
}

Hit Pick() {
    Hit out;
    const platform::RaycastHit2D hit =
        platform::Physics2D::PickAtScreen(platform::Input::mousePosition());
    // A miss returns the default Hit, whose null collider makes it test false.
    if (!hit) {
        return out;
    }
    out.collider = &hit.collider->gameObject();
    // Falls back to the collider's object, so a successful pick has both pointers set.
    out.picked = hit.transform ? &hit.transform->gameObject() : out.collider;
    return out;
}

}  // namespace puzzle_input
