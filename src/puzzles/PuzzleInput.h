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

// Every finger (0 is the pointer) and the phone's motion, kept from the puzzles like the
// pointer is while a view above the game holds the touch.
bool FingerHeld(int finger);
int FingersHeld();
platform::Vec3 FingerWorldPoint(int finger);
// Where down points in the phone's frame (x right, y up, z out of the screen), in g.
platform::Vec3 Gravity();
int Shakes();
// Whether a finger is down or lifted, or the phone shook, this frame.
bool Touched();

}  // namespace puzzle_input
