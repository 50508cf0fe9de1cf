/*
 * Gives the puzzles their view of pointer, fingers and motion by forwarding to the platform input,
 * with no state of its own. Screen positions go through one conversion to world points, and the
 * finger and shake counts read as none while the scene's touch is taken.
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

namespace {
platform::Vec3 ToWorld(platform::Vec2 screen) {
    const platform::Camera* camera = platform::Camera::main();
    // Without a main camera the pixel coordinates are passed on as world units.
    if (!camera) {
        return {screen.x, screen.y, 0};
    }
    return camera->ScreenToWorldPoint({screen.x, screen.y, 0});
}
}  // namespace

platform::Vec3 WorldPoint() {
    return ToWorld(platform::Input::mousePosition());
}

Hit Pick() {
    Hit out;
    const platform::RaycastHit2D hit =
        platform::Physics2D::PickAtScreen(platform::Input::mousePosition());
    // A miss returns both pointers null, which makes the Hit test false.
    if (!hit) {
        return out;
    }
    out.collider = &hit.collider->gameObject();
    // The hit's transform can belong to another object than the collider; without one, both
    // pointers name the collider's object.
    out.picked = hit.transform ? &hit.transform->gameObject() : out.collider;
    return out;
}

bool FingerHeld(int finger) {
    return platform::Input::FingerHeld(finger) && !platform::Input::SceneTaken();
}
int FingersHeld() {
    return platform::Input::SceneTaken() ? 0 : platform::Input::FingersHeld();
}
platform::Vec3 FingerWorldPoint(int finger) {
    // Not gated by SceneTaken, so FingerHeld has to be asked before the point is relied on.
    return ToWorld(platform::Input::FingerPosition(finger));
}
platform::Vec3 Gravity() {
    return platform::Input::Gravity();
}
int Shakes() {
    return platform::Input::SceneTaken() ? 0 : platform::Input::ShakesThisFrame();
}
bool Touched() {
    // Reads the platform directly, without the SceneTaken gate: a touch on a view above the game
    // still counts here, although FingersHeld gives 0.
    if (platform::Input::ShakesThisFrame() > 0) {
        return true;
    }
    for (int f = 0; f < platform::Input::kFingers; ++f) {
        if (platform::Input::FingerHeld(f) || platform::Input::FingerReleased(f)) {
            return true;
        }
    }
    return false;
}

}  // namespace puzzle_input
