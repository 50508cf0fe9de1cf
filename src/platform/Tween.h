#pragma once
#include <functional>
#include <memory>

#include "platform/Object.h"

namespace platform {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack, InOutSine };
float Evaluate(Ease ease, float t);

// A value interpolated over game time (or real time). Await it from a routine with co_await.
class Tween {
public:
    float from = 0, to = 1, duration = 0, elapsed = 0;
    Ease ease = Ease::OutQuad;
    bool realTime = false;
    ObjectId owner;  // the tween stops when this object dies; none: runs on its own
    std::function<void(float)> apply;
    std::function<void()> onComplete;

    bool IsDone() const { return done_; }
    void Kill() { done_ = true; }
    // Advances by dt; applies the value; returns true once finished.
    bool Step(float dt);

    // Starts a tween from `from` to `to` over `seconds`. A duration of 0 applies `to` at the
    // next tween pass.
    static std::shared_ptr<Tween> Start(float from, float to, float seconds,
                                        std::function<void(float)> apply, Object* owner = nullptr,
                                        Ease ease = Ease::OutQuad);

private:
    bool done_ = false;
};

}  // namespace platform
