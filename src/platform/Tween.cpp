/*
 * Turns elapsed time into an eased value and passes it to a callback. Start fills in a tween and
 * hands it to the current World, which steps it each frame and drops it once done. Step works out
 * the progress, shapes it with Evaluate, then calls apply and, at the end, onComplete.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace platform {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutCubic: {
            const float u = t - 1;
            return u * u * u + 1;
        }
        // Overshoots before it settles: t = 0.5 gives u = -0.5 and a result of about 1.088, so
        // apply can receive values beyond the end value.
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutSine:
            return -(std::cos(3.14159265f * t) - 1) / 2;
    }
    return t;
}

bool Tween::Step(float dt) {
    if (done_) {
        return true;
    }
    elapsed += dt;
    // A zero or negative duration counts as full progress, which avoids the division and applies
    // the end value on the first step.
    const float t = duration <= 0 ? 1.f : std::min(elapsed / duration, 1.f);
    if (apply) {
        apply(from + (to - from) * Evaluate(ease, t));
    }
    if (t >= 1.f) {
        // Set before the callback, so onComplete sees a finished tween and a further Step returns
        // early without calling it again.
        done_ = true;
        if (onComplete) {
            onComplete();
        }
    }
    return done_;
}

std::shared_ptr<Tween> Tween::Start(float from, float to, float seconds,
                                    std::function<void(float)> apply, Object* owner, Ease ease) {
    auto t = std::make_shared<Tween>();
    t->from = from;
    t->to = to;
    t->duration = seconds;
    t->ease = ease;
    t->apply = std::move(apply);
    // Keeps the id and not the pointer, so the World can find out that the owner has died.
    if (owner) {
        t->owner = owner->Id();
    }
    World::Current().AddTween(t);
    return t;
}

}  // namespace platform
