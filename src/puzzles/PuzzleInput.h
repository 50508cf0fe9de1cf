#pragma once
#include "platform/GameObject.h"
#include "platform/Math.h"

// Pointer 0 as the puzzles read it: the three per-frame states, the world point and the pick.
// Presses on the game's UI reach the puzzles too (the pause gate stops them where needed);
// only a view above the game, such as a full-screen ad, keeps a touch from them.
namespace puzzle_input {

bool Pressed();
bool Held();
bool Released();
// The pointer in screen pixels (origin bottom left).
platform::Vec2 ScreenPoint();
// The pointer's screen position at depth 0 through the main camera (x and y are used).
platform::Vec3 WorldPoint();

struct Hit {
    platform::GameObject* collider = nullptr;  // the object carrying the hit collider
    platform::GameObject* picked = nullptr;    // that object, or its rigid body's object
    explicit operator bool() const { return collider != nullptr; }
};
// The first 2D collider under the pointer, on every layer but "ignore ray casts".
Hit Pick();

}  // namespace puzzle_input
