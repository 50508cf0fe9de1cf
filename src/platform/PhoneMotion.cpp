/*
 * Low-pass filters accelerometer readings, queueing a gravity event when the filtered direction
 * has turned enough and a shake event when a raw reading leaps far from the filtered one.
 */
#include "platform/PhoneMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"

namespace platform {
namespace {
constexpr float kMinTurnCos = 0.99985f;  // cos 1°

// Returns -1 for a zero vector, so the first direction, compared with the zero sentDown_, counts
// as a turn.
float CosBetween(Vec3 a, Vec3 b) {
    const float la = a.Length(), lb = b.Length();
    if (la <= 0 || lb <= 0) {
        return -1;
    }
    return (a.x * b.x + a.y * b.y + a.z * b.z) / (la * lb);
}
}  // namespace

void PhoneMotion::Feed(Vec3 a, double seconds) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) {
        return;
    }
    if (!started_) {
        started_ = true;
        smoothed_ = a;
    } else {
        const double dt = std::clamp(seconds - lastTime_, 0.0, 1.0);
        // Weights by elapsed time: readings 0.02 s apart give k = 0.02 / 0.1 = 0.2, while a clock
        // that steps back gives 0 and leaves the average alone.
        const auto k = static_cast<float>(dt / (kSmoothing + dt));
        const Vec3 jolt = a - smoothed_;
        if (jolt.Length() > kShakeJolt && seconds - lastShake_ >= kShakeGap) {
            lastShake_ = seconds;
            Input::Queue({Input::Event::Kind::Shake, {}});
        }
        smoothed_ = smoothed_ + jolt * k;
    }
    lastTime_ = seconds;
    // A free fall reads nothing: keep the last direction.
    if (smoothed_.Length() < 0.2f * kStandardGravity) {
        return;
    }
    const Vec3 down = smoothed_ * (-1 / kStandardGravity);
    if (CosBetween(down, sentDown_) < kMinTurnCos) {
        sentDown_ = down;
        Input::Queue({Input::Event::Kind::Gravity, {}, 0, down});
    }
}

}  // namespace platform
