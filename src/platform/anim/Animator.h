#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Reflect.h"
#include "platform/anim/Motion.h"

namespace platform {

// One state of an animator: its motions, entered while `parameter` equals `value` (a state
// without a parameter is the default).
struct AnimatorState {
    std::string name;
    std::string parameter;
    bool value = true;
    std::vector<Motion> motions;
    static void Describe(FieldTable<AnimatorState>& t) {
        t.Field("name", &AnimatorState::name);
        t.Field("parameter", &AnimatorState::parameter);
        t.Field("value", &AnimatorState::value);
        t.Field("motions", &AnimatorState::motions);
    }
};

// A small state machine with boolean parameters. Each frame the first state (in authored
// order) whose condition holds plays; otherwise the default state. Entering a state puts the
// pose back and starts its motions from the top. Playing only while enabled.
class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    static void Describe(FieldTable<Animator>& t) { t.Field("states", &Animator::states); }

    void SetBool(const std::string& name, bool value) { parameters_[name] = value; }
    bool GetBool(const std::string& name) const;
    const std::string& currentState() const { return current_; }

    void OnFrame() override;
    void OnDisable() override;
    void DumpState(Json& out) const override;

private:
    std::map<std::string, bool> parameters_;
    std::string current_;
    bool entered_ = false;
    MotionPlayer player_;
};

// A named animation: a set of motions or frame sequences ("idle", "happy", "cry").
struct NamedAnimation {
    std::string name;
    std::vector<Motion> motions;
    static void Describe(FieldTable<NamedAnimation>& t) {
        t.Field("name", &NamedAnimation::name);
        t.Field("motions", &NamedAnimation::motions);
    }
};

// Plays animations by name, like a skeletal animation component: setting AnimationName
// switches to that set (an unknown name logs an error and keeps the current one).
class SkeletalAnimation : public Component {
public:
    std::vector<NamedAnimation> animations;
    std::string startingAnimation;
    static void Describe(FieldTable<SkeletalAnimation>& t) {
        t.Field("animations", &SkeletalAnimation::animations);
        t.Field("startingAnimation", &SkeletalAnimation::startingAnimation);
    }

    const std::string& AnimationName() const { return current_; }
    void SetAnimationName(const std::string& name);

    void OnCreate() override;
    void OnFrame() override;
    void OnDisable() override;
    void DumpState(Json& out) const override { out["animation"] = current_; }

private:
    const NamedAnimation* Find(const std::string& name) const;
    std::string current_;
    bool restart_ = false;
    MotionPlayer player_;
};

}  // namespace platform
