#pragma once
#include <limits>
#include <vector>

#include "platform/Math.h"

namespace platform {

class Collider2D;
class Rigidbody2D;
class Transform;

constexpr int kDefaultRaycastLayers = ~(1 << 2);

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    // The hit object: the rigid body's object for a collider on a body, else the collider's.
    Transform* transform = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// Picks against the 2D colliders of the loaded objects (a Box2D world kept in step with the
// transforms). Valid within the frame only: keep an ObjectRef, not the pointers.
class Physics2D {
public:
    // With a zero direction: the collider holding the point. Otherwise the first collider along
    // the ray. Among several at the point: the smallest z first, then the one drawn on top.
    // Objects on layer 2 ("ignore raycast") are skipped by the default mask.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction = {0, 0},
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = kDefaultRaycastLayers);
    // Every collider holding the point, the one a pick takes first.
    static std::vector<Collider2D*> AllAt(Vec2 point, int layerMask = kDefaultRaycastLayers);
    // The pick under a screen point (pixels, origin bottom left) through the main camera.
    static RaycastHit2D PickAtScreen(Vec2 screen, int layerMask = kDefaultRaycastLayers);
    static int ColliderCount();
    // Drops every body (test reset).
    static void Reset();
};

}  // namespace platform
