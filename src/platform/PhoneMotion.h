#pragma once
#include "platform/Math.h"

namespace platform {

// Turns accelerometer readings into the input's motion events. A reading is in m/s² with
// gravity included, in the phone's frame (x right, y up, z out of the screen), as the phone's
// sensor and the browser's motion event give it: a phone at rest reads 9.8 away from the
// ground. Out come where down points (smoothed, queued when it turns by a degree or more) and
// shakes (a jolt well beyond gravity, at most one per kShakeGap).
class PhoneMotion {
public:
    static constexpr float kStandardGravity = 9.80665f;
    // A jolt this far from the smoothed gravity is a shake.
    static constexpr float kShakeJolt = 1.2f * kStandardGravity;
    static constexpr double kShakeGap = 0.25;
    // Gravity follows readings with this time constant (hand tremor stays out).
    static constexpr double kSmoothing = 0.08;

    void Feed(Vec3 acceleration, double seconds);

private:
    bool started_ = false;
    double lastTime_ = 0;
    double lastShake_ = -1e9;
    Vec3 smoothed_;
    Vec3 sentDown_;
};

}  // namespace platform
