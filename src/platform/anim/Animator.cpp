/*
 * Picks which set of motions plays on an object and drives it through a MotionPlayer, either by
 * testing boolean parameters against states or by a requested name. A changed parameter or name is
 * only recorded; the next OnFrame acts on it, calling Start to capture the pose before Step moves
 * it. Disabling puts that pose back.
 */
#include "platform/anim/Animator.h"

#include "platform/Clock.h"
#include "platform/Log.h"

namespace platform {

// A parameter that was never set reads as false, so a state whose value is false can hold before
// the first SetBool.
bool Animator::GetBool(const std::string& name) const {
    auto it = parameters_.find(name);
    return it != parameters_.end() && it->second;
}

void Animator::OnFrame() {
    const AnimatorState* next = nullptr;
    for (const AnimatorState& s : states) {
        if (!s.parameter.empty() && GetBool(s.parameter) == s.value) {
            next = &s;
            break;
        }
    }
    if (!next) {
        for (const AnimatorState& s : states) {
            if (s.parameter.empty()) {
                next = &s;
                break;
            }
        }
    }
    const std::string name = next ? next->name : std::string();
    if (!entered_ || name != current_) {
        entered_ = true;
        current_ = name;
        // With no state to play, Start still gets an empty list so that the old pose is put back.
        player_.Start(gameObject(), next ? next->motions : std::vector<Motion>{});
        if (next) {
            player_.Step(gameObject(), next->motions, 0);
        }
        return;
    }
    if (next) {
        player_.Step(gameObject(), next->motions, Clock::deltaTime);
    }
}

void Animator::OnDisable() {
    player_.Restore(gameObject());
    // Restore dropped the captured poses, so the next OnFrame must enter its state again, even an
    // unchanged one.
    entered_ = false;
}

void Animator::DumpState(Json& out) const {
    out["state"] = current_;
    Json params = Json::object();
    for (const auto& [k, v] : parameters_) {
        params[k] = v;
    }
    out["parameters"] = params;
}

const NamedAnimation* SkeletalAnimation::Find(const std::string& name) const {
    for (const NamedAnimation& a : animations) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

void SkeletalAnimation::OnCreate() {
    if (!startingAnimation.empty()) {
        current_ = startingAnimation;
        restart_ = true;
    }
}

void SkeletalAnimation::SetAnimationName(const std::string& name) {
    if (!Find(name)) {
        Log::Error("SkeletalAnimation on " + gameObject().name + ": no animation named " + name);
        return;
    }
    current_ = name;
    // Set even when the name is unchanged, so asking for the current animation again replays it
    // from the top.
    restart_ = true;
}

void SkeletalAnimation::OnFrame() {
    const NamedAnimation* a = Find(current_);
    if (!a) {
        return;
    }
    if (restart_) {
        restart_ = false;
        player_.Start(gameObject(), a->motions);
        player_.Step(gameObject(), a->motions, 0);
        return;
    }
    player_.Step(gameObject(), a->motions, Clock::deltaTime);
}

void SkeletalAnimation::OnDisable() {
    player_.Restore(gameObject());
    restart_ = !current_.empty();
}

}  // namespace platform
